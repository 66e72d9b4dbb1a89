// A model as a value: everything the solver, the formula checkers, the
// plug-ins and the runner need to know of one ODE system, in one place.
//
// Every model, compiled in, hand-written or imported from SBML, is a unit
// that defines odefun, STATE_COUNT and PARAM_COUNT in a namespace named after
// the model; the registration that add_model generates for it wraps them,
// with the model's name table and default data, into one Model value that
// <model>::model() returns. Nothing else reads those names, so any number of
// models can stand side by side in one program, and a test can make a Model
// at run time.
#pragma once

#include <nvector/nvector_serial.h>
#include <sundials/sundials_types.h>

#include <string>
#include <vector>

#include "models/model_events.h"

namespace models {

struct Dual;
struct Traced;
template <class Real>
struct ReadOnlyOf;
template <class Real>
struct WritableOf;
struct ReadOnly;

// The solver's right-hand-side function, as odefun is written: writes every
// derivative of the state y into ydot; user_data is the parameter array (at
// least paramCount doubles, read only). 0 is success, a positive result a
// recoverable failure, a negative one an unrecoverable failure.
using OdeFunction = int (*)(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data);

// The instances of a templated odefun (models/templated_odefun.h) that
// differentiate it: over Dual (models/dual.h) each derivative's slope along
// the seeded direction of the states, over Traced (models/traced.h) the
// states each derivative reads. Both null for a model in the plain form,
// whose Jacobian is then formed by difference quotients.
struct Derivatives {
  int (*dual)(sunrealtype t, ReadOnlyOf<Dual> x, ReadOnly p, WritableOf<Dual> dx) = nullptr;
  int (*traced)(sunrealtype t, ReadOnlyOf<Traced> x, ReadOnly p, WritableOf<Traced> dx) = nullptr;
  bool exact() const { return dual != nullptr && traced != nullptr; }
};

// The tolerances a model is solved with unless a call asks otherwise.
struct SolverSettings {
  double relativeTolerance = 1e-6;
  double absoluteTolerance = 1e-10;
};

struct Model {
  std::string name;         // as registered, e.g. "model32"
  std::string description;  // a few words for help texts
  std::string timeUnit;     // e.g. "s"; empty when the model does not say
  int stateCount = 0;       // states: the length of y and ydot
  int paramCount = 0;       // parameters odefun reads
  // stateNames[i - 1] names state i (an identifier formulas may use),
  // paramNames[j - 1] parameter j; the descriptions say what each is.
  std::vector<std::string> stateNames;
  std::vector<std::string> paramNames;
  std::vector<std::string> stateDescriptions;
  std::vector<std::string> paramDescriptions;
  OdeFunction rhs = nullptr;  // the model's odefun
  // odefun is straight-line arithmetic (no branch on the state): which
  // derivatives read which states can then be found by probing, and the
  // solver forms its difference quotients of independent columns together,
  // with the same results (solver/jacobian_pattern.h).
  bool straightLineRhs = false;
  Derivatives derivatives;  // the exact Jacobian and its pattern, when odefun is templated
  // odefun reads its t, the model's time (an imported model whose math
  // reads time); the solver drivers keep t absolute across their restarts.
  bool readsTime = false;
  std::vector<double> defaultParams;  // paramCount values
  std::vector<double> defaultX0;      // stateCount values
  SolverSettings solver;
  // Recomputes in place what the model derives at the start of a run: the
  // parameters its initial assignments define, from the others, and the
  // initial states they define (params: paramCount values, x0: stateCount).
  // Null when the model derives nothing, as every hand-written model.
  using DeriveFunction = void (*)(double* params, double* x0);
  DeriveFunction derive = nullptr;
  std::vector<int> derivedParams;  // the parameters derive writes, 1-based
  // Named values that are not states, reported beside the trajectory and
  // computed from the state at time t and the parameters: an imported
  // model's compartment sizes, parameters, assignment-rule values and
  // reaction rates. observe writes observableNames.size() values into out;
  // it is null exactly when there are none, as for every hand-written model.
  using ObserveFunction = void (*)(double t, const double* x, const double* params, double* out);
  ObserveFunction observe = nullptr;
  std::vector<std::string> observableNames;
  std::vector<std::string> observableDescriptions;
  // Changes of the state at discrete times (models/model_events.h); none
  // for every hand-written model.
  ModelEvents events;
};

// Throws std::logic_error naming the first table whose length disagrees with
// the model's counts (or a missing right-hand side), so that no caller reads
// past a table.
void checkConsistent(const Model& model);

// Every model this program was built with, in registration order
// (generated by the build for the programs that link them all).
const std::vector<const Model*>& builtModels();

// The built model named `name`; null when there is none.
const Model* findBuiltModel(const std::string& name);

}  // namespace models
