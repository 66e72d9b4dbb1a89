// The conformance run's one table: counts by verdict, refusals and
// unreportable cases by reason, the excluded, wrong and broken cases by id,
// and which tags the passing cases cover fully, partly or not at all.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "case_outcome.h"

namespace conformance {

class ConformanceTable {
 public:
  void add(const std::string& id, const Description& description, const Outcome& outcome);
  int count(Verdict verdict) const;
  void print(std::ostream& out) const;

 private:
  struct TagCount {
    int cases = 0;
    int passed = 0;
  };
  std::map<Verdict, std::map<std::string, std::vector<std::string>>> byReason;  // verdict -> reason -> ids
  std::map<std::string, std::string> details;                                   // id -> message
  std::map<std::string, TagCount> tags;
  int total = 0;
};

}  // namespace conformance
