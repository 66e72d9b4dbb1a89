/*
 * Sorts definitions by a depth-first walk: place() first places whatever a definition reads, then
 * appends the definition itself. Starting the walk from each definition in the given order keeps
 * that order wherever nothing forces a change.
 */
#include "definition_order.h"

#include <map>
#include <set>
#include <string>

#include "code_names.h"

namespace sbml_import {

namespace {

// `placing` marks a definition that is still on the path; meeting it again means a cycle.
enum class Mark { unplaced, placing, placed };

struct Ordering {
  const std::vector<Definition>& definitions;
  std::map<std::string, std::size_t> byLocal;
  std::vector<Mark> marks;
  std::vector<std::size_t> path;  // the definitions being placed, outermost first
  std::vector<Definition> ordered;

  void place(std::size_t k) {
    if (marks[k] == Mark::placed) return;
    if (marks[k] == Mark::placing) refuseCycle(k);
    marks[k] = Mark::placing;
    path.push_back(k);
    for (const std::string& name : namesInCode(definitions[k].code)) {
      // Names that are no definition's local put no constraint on the order.
      const auto read = byLocal.find(name);
      if (read != byLocal.end()) place(read->second);
    }
    path.pop_back();
    marks[k] = Mark::placed;
    ordered.push_back(definitions[k]);
  }

  [[noreturn]] void refuseCycle(std::size_t k) const {
    std::string cycle;
    bool inCycle = false;
    // The path may lead into the cycle from outside, so output starts at k: with path a, b, c and
    // c reading b, the message names "b, then c".
    for (std::size_t on : path) {
      inCycle = inCycle || on == k;
      if (inCycle) cycle += (cycle.empty() ? "" : ", then ") + definitions[on].comment;
    }
    throw Refusal(definitions[k].comment + " is refused: it reads itself through a cycle of values (" + cycle + ")");
  }
};

}  // namespace

void orderDefinitions(std::vector<Definition>& definitions) {
  Ordering ordering{definitions, {}, std::vector<Mark>(definitions.size(), Mark::unplaced), {}, {}};
  // The table must be complete before the first place(), or a read of a later definition would go
  // unnoticed.
  for (std::size_t k = 0; k < definitions.size(); ++k) ordering.byLocal[definitions[k].local] = k;
  ordering.ordered.reserve(definitions.size());
  for (std::size_t k = 0; k < definitions.size(); ++k) ordering.place(k);
  // The list is replaced only after everything is placed, so a Refusal leaves the caller's order
  // untouched.
  definitions = std::move(ordering.ordered);
}

}  // namespace sbml_import
