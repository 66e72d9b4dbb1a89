// The registration unit of one model: <namespace>::model(), the Model value
// that wraps the unit's odefun, STATE_COUNT and PARAM_COUNT with the model's
// name table and default data.
#pragma once

#include <string>
#include <vector>

#include "name_table.h"

namespace registration {

struct ModelFacts {
  std::string name;  // the model's name and the namespace of its unit
  std::string description;
  std::string timeUnit;
  bool straightLineRhs = false;
  // The unit defines derivatives() beside odefun (models/templated_odefun.h).
  bool differentiable = false;
  NameTable names;  // with observables, the unit defines observe() (models::Model::observe)
  std::vector<double> defaultParams;
  std::vector<double> defaultX0;
  // The model's own solver tolerances; 0 keeps models::SolverSettings' default.
  double relativeTolerance = 0.0;
  double absoluteTolerance = 0.0;
  // The unit defines derive(params, x0) (models::Model::derive), which
  // writes these parameters (1-based); the defaults are derived with it.
  bool derives = false;
  std::vector<int> derivedParams;
  // The unit defines modelEvents() (models/model_events.h).
  bool events = false;
  bool readsTime = false;  // models::Model::readsTime
};

// Throws InputError when the name table and the data disagree in length.
std::string registrationSource(const ModelFacts& facts);

}  // namespace registration
