// The source of one imported case: its model unit and its Model value, and
// where the variables the case reports stand among the model's values.
#pragma once

#include <string>

#include "ode_system.h"
#include "suite_case.h"

namespace conformance {

struct CaseCode {
  std::string source;      // C++ defining <ns>::model() (empty when unreported)
  std::string reported;    // the initialiser of the case's ReportedVariable list
  std::string unreported;  // why a variable cannot be reported; "" when all can
};

// ns is the C++ namespace of the case; origin names the model file in comments.
CaseCode caseSource(const sbml_import::OdeSystem& system, const Settings& settings, const std::string& ns,
                    const std::string& origin);

}  // namespace conformance
