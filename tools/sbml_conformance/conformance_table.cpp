/*
 * Files the outcome of one case at a time and prints the totals at the end. add() stores the id
 * under its verdict and reason, keeps its detail text and counts its tags; count() and print()
 * work out their figures from those maps and the total. print() therefore shows just the cases
 * added before it is called.
 */
#include "conformance_table.h"

#include <cstdio>

namespace conformance {

namespace {

// A whole of zero gives "0.0 %" instead of a division by zero; 1 of 3 gives "33.3 %".
std::string percent(int part, int whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
  return text;
}

// Joins at most `most` ids with spaces and marks the cut: three ids a, b, c with most = 2 give "a
// b ...".
std::string idList(const std::vector<std::string>& ids, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < ids.size() && i < most; ++i) out += (i > 0 ? " " : "") + ids[i];
  if (ids.size() > most) out += " ...";
  return out;
}

}  // namespace

void ConformanceTable::add(const std::string& id, const Description& description, const Outcome& outcome) {
  ++total;
  byReason[outcome.verdict][outcome.reason].push_back(id);
  if (!outcome.detail.empty()) details[id] = outcome.detail;
  for (const std::vector<std::string>* list : {&description.componentTags, &description.testTags}) {
    for (const std::string& tag : *list) {
      // The entry is created before the verdict is looked at, so a tag that no passing case
      // carries still shows up, as 0 of n.
      ++tags[tag].cases;
      if (outcome.verdict == Verdict::pass) ++tags[tag].passed;
    }
  }
}

int ConformanceTable::count(Verdict verdict) const {
  // A verdict that no case has reached has no entry in the map and counts as 0.
  const auto at = byReason.find(verdict);
  int n = 0;
  if (at != byReason.end()) {
    for (const auto& reason : at->second) n += static_cast<int>(reason.second.size());
  }
  return n;
}

void ConformanceTable::print(std::ostream& out) const {
  const struct {
    Verdict verdict;
    const char* title;
    bool withDetails;
  } sections[] = {{Verdict::pass, "pass", false},
                  {Verdict::excluded, "excluded, by reason", false},
                  {Verdict::refused, "refused, by reason", false},
                  {Verdict::unreported, "not reportable, by cause", false},
                  {Verdict::wrong, "wrong", true},
                  {Verdict::broken, "broken", true}};
  out << "conformance: " << total << " cases\n";
  for (const auto& s : sections) {
    out << "  " << count(s.verdict) << "  " << s.title << "\n";
    const auto at = byReason.find(s.verdict);
    if (s.verdict == Verdict::pass || at == byReason.end()) continue;
    for (const auto& reason : at->second) {
      // Every excluded case is named; the other groups show their first ids.
      const std::size_t shown = s.verdict == Verdict::excluded ? reason.second.size() : 12;
      out << "      " << reason.second.size() << "  " << reason.first << ": " << idList(reason.second, shown) << "\n";
      if (!s.withDetails) continue;
      for (const std::string& id : reason.second) {
        const auto detail = details.find(id);
        if (detail != details.end()) out << "          " << id << ": " << detail->second << "\n";
      }
    }
  }
  // Excluded cases leave the denominator: with 10 cases, 2 excluded and 6 passing, the line reads
  // 75.0 % of 8.
  const int considered = total - count(Verdict::excluded);
  out << "  " << percent(count(Verdict::pass), considered) << " of the " << considered
      << " cases not excluded pass\n";
  std::string fully, partly, none;
  for (const auto& tag : tags) {
    const TagCount& t = tag.second;
    // 3/3 goes to the fully covered tags, 1/3 to the partly covered and 0/3 to the uncovered. A
    // tag has at least one case here, so 0 passes can't be taken for full coverage.
    const std::string entry = " " + tag.first + " (" + std::to_string(t.passed) + "/" + std::to_string(t.cases) + ")";
    (t.passed == t.cases ? fully : t.passed > 0 ? partly : none) += entry;
  }
  out << "  tags covered fully:" << fully << "\n  tags covered partly:" << partly << "\n  tags not covered:" << none
      << "\n";
}

}  // namespace conformance
