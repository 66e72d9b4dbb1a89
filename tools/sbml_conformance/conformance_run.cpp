// sbml_conformance <suite folder> [--min-pass N] [--case ID] [--list yes]
//
// Runs every case the build generated from the suite (see generate_cases)
// and prints the conformance table. Fails (status 1) on any wrong or broken
// case and on fewer than N passes; --case runs one case, and --list yes
// prints every case's outcome on a line of its own before the table.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "conformance_table.h"
#include "generated_case.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sbml_conformance <suite folder> [--min-pass N] [--case ID] [--list yes]\n");
    return 2;
  }
  const std::string suite = argv[1];
  int minPass = 0;
  std::string only;
  bool list = false;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--min-pass") {
      minPass = std::atoi(argv[i + 1]);
    } else if (option == "--case") {
      only = argv[i + 1];
    } else if (option == "--list") {
      list = std::string(argv[i + 1]) == "yes";
    } else {
      std::fprintf(stderr, "sbml_conformance: unknown option '%s'\n", argv[i]);
      return 2;
    }
  }
  conformance::ConformanceTable table;
  try {
    for (const conformance::GeneratedCase& c : conformance::generatedCases()) {
      if (!only.empty() && only != c.id) continue;
      const conformance::Outcome outcome = conformance::runCase(suite, c);
      if (list || !only.empty()) std::cout << c.id << " (" << c.file << "): " << (outcome.verdict == conformance::Verdict::pass ? "pass" : outcome.reason) << " "
                                             << outcome.detail << "\n";
      table.add(c.id, conformance::readDescription(suite, c.id), outcome);
    }
  } catch (const conformance::CaseError& error) {
    std::fprintf(stderr, "sbml_conformance: %s\n", error.what());
    return 1;
  }
  table.print(std::cout);
  using conformance::Verdict;
  const int passed = table.count(Verdict::pass);
  if (table.count(Verdict::wrong) > 0 || table.count(Verdict::broken) > 0) {
    std::cout << "FAILED: wrong or broken cases\n";
    return 1;
  }
  if (passed < minPass) {
    std::cout << "FAILED: " << passed << " cases pass, fewer than the " << minPass << " this build reached before\n";
    return 1;
  }
  return 0;
}
