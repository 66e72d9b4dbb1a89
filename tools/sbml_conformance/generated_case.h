// The conformance cases as the build imported them: generate_cases writes
// many cases into a few sources, each defining one list of these, and an
// index that joins the lists; the conformance run links them all.
#pragma once

#include <vector>

#include "models/model.h"

namespace conformance {

// Writes the value of each of the case's reported variables, in the order
// of its settings, from a state and the parameters.
using ObserveFunction = void (*)(const double* state, const double* params, double* out);

struct GeneratedCase {
  const char* id;          // "00002"
  const char* file;        // the model file imported, "" when the case has none
  const char* refusal;     // why the importer refused the model; null when imported
  const char* unreported;  // why a variable cannot be reported; null when all can
  const models::Model& (*model)();  // null when refused
  ObserveFunction observe;           // null when refused or unreported
};

// Every generated case, in the order of the suite's folders.
std::vector<GeneratedCase> generatedCases();

}  // namespace conformance
