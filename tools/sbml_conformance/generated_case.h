// The conformance cases as the build imported them: generate_cases writes
// many cases into a few sources, each defining one list of these, and an
// index that joins the lists; the conformance run links them all.
#pragma once

#include <vector>

#include "models/model.h"

namespace conformance {

// A variable the case reports: the model's state or observable `name`,
// multiplied (or divided) by the state or observable `size` where the case
// asks for a species in the other unit than the model keeps it (null:
// reported as it is).
struct ReportedVariable {
  const char* name;
  const char* size;
  bool multiply;
};

struct GeneratedCase {
  const char* id;          // "00002"
  const char* file;        // the model file imported, "" when the case has none
  const char* refusal;     // why the importer refused the model; null when imported
  const char* unreported;  // why a variable cannot be reported; null when all can
  const models::Model& (*model)();  // null when refused or unreported
  std::vector<ReportedVariable> reported;  // in the order of the case's settings
};

// Every generated case, in the order of the suite's folders.
std::vector<GeneratedCase> generatedCases();

}  // namespace conformance
