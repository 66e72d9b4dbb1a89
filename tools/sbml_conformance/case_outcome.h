// What one conformance case came to, and its run: simulate the case's model
// with its defaults over the case's output times, the way a user's call
// does (a fresh solver per output step), and compare each reported value
// with the expected one by the suite's rule.
#pragma once

#include <string>

#include "generated_case.h"
#include "suite_case.h"

namespace conformance {

enum class Verdict { pass, excluded, refused, unreported, wrong, broken };

struct Outcome {
  Verdict verdict = Verdict::broken;
  std::string reason;  // the category a table groups by
  std::string detail;  // the case's own message, e.g. the first value out of tolerance
};

// Why the case is set aside whatever the importer does ("" when it is not):
// algebraic rules, fast reactions, delay(), steady-state cases, random
// event order, or files the folder does not hold.
std::string exclusion(const std::string& suiteDir, const GeneratedCase& c, const Description& description);

Outcome runCase(const std::string& suiteDir, const GeneratedCase& c);

}  // namespace conformance
