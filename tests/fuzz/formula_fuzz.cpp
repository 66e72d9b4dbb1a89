// libFuzzer harness for the formula parser and checker. An input is a
// formula text, optionally followed by a NUL and trace bytes: everything
// before the last NUL is the formula (NULs in it must be refused), the rest
// chooses a short trace. An accepted formula is checked along the trace by
// the engine and, where that stays cheap, by the reference checker, and the
// two must agree after every update. Without a NUL the formula's own bytes
// choose the trace.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formula/atomic_node.h"
#include "formula/build_tree.h"
#include "formula/model_checker.h"
#include "formula/state_names.h"
#include "formula/temporal_nodes.h"
#include "reference_checker.h"
#include "reference_tree.h"

namespace {

constexpr int kMaxValues = 64;       // propositions with larger indexes are only parsed
constexpr int kMaxEngineSteps = 48;  // the engine alone checks up to this many steps
constexpr double kReferenceBudget = 2e5;  // about the reference checker's node visits

[[noreturn]] void fail(const std::string& what, std::string_view formula) {
  std::fprintf(stderr, "formula_fuzz: %s\n  formula: %.*s\n", what.c_str(), static_cast<int>(formula.size()),
               formula.data());
  std::abort();
}

// Values a trace may take: NaN, infinities, and every limit of the formula
// with its neighbours just below and above, so that the inclusive interval
// edges are hit.
void collectEdges(const Node& node, std::vector<double>& pool) {
  if (const auto* atomic = dynamic_cast<const AtomicNode*>(&node)) {
    for (const double limit : {atomic->getLower(), atomic->getUpper()}) {
      pool.push_back(limit);
      pool.push_back(std::nextafter(limit, -std::numeric_limits<double>::infinity()));
      pool.push_back(std::nextafter(limit, std::numeric_limits<double>::infinity()));
    }
    return;
  }
  if (node.getLeft()) collectEdges(*node.getLeft(), pool);
  if (node.getRight()) collectEdges(*node.getRight(), pool);
}

// Nesting of the operators that walk their chain of copies; the reference
// checker's plain recursion costs about the trace length to its power.
int walkingDepth(const Node& node) {
  const int below = std::max(node.getLeft() ? walkingDepth(*node.getLeft()) : 0,
                             node.getRight() ? walkingDepth(*node.getRight()) : 0);
  const bool walks = dynamic_cast<const FNode*>(&node) || dynamic_cast<const GNode*>(&node) ||
                     dynamic_cast<const INode*>(&node) || dynamic_cast<const UNode*>(&node);
  return below + (walks ? 1 : 0);
}

int treeSize(const Node& node) {
  return 1 + (node.getLeft() ? treeSize(*node.getLeft()) : 0) + (node.getRight() ? treeSize(*node.getRight()) : 0);
}

// Reads trace choices from the bytes after the formula, cycling through them.
class TraceBytes {
 public:
  explicit TraceBytes(std::string_view bytes) : data(bytes) {}
  unsigned next() {
    if (data.empty()) return counter++ * 37u;
    const auto byte = static_cast<unsigned char>(data[position % data.size()]);
    ++position;
    return byte;
  }

 private:
  std::string_view data;
  std::size_t position = 0;
  unsigned counter = 0;
};

void checkFormula(std::string_view formula, std::string_view traceBytes) {
  StateNames names;
  names.add("RAS", 1);
  names.add("ERK_PP", 2);
  names.add("UR", 3);
  TraceBytes choices(traceBytes);
  const bool withNames = choices.next() % 2 == 1;
  ModelChecker checker(std::string(formula), withNames ? &names : nullptr);
  if (checker.accepted() == !checker.refusal().empty()) fail("acceptance and refusal disagree", formula);
  if (!checker.accepted()) {
    for (const char c : checker.refusal()) {
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in refusal: " + checker.refusal(), formula);
    }
    return;
  }
  if (formula.find('\0') != std::string_view::npos) fail("a text with a NUL was accepted", formula);
  if (checker.maxIndex() > kMaxValues) return;

  const Node& root = *checker.copyAt(0);
  std::vector<double> pool = {std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 0.0, 0.5, 1.0};
  collectEdges(root, pool);

  const int length = 1 + static_cast<int>(choices.next() % kMaxEngineSteps);
  const int lastStep = static_cast<int>(choices.next() % static_cast<unsigned>(length + 1));  // 0: none
  // The reference checker follows the first steps, as many as its budget
  // allows; the engine goes on alone.
  const int size = treeSize(root);
  const int depth = walkingDepth(root) + 1;
  int comparedSteps = length;
  while (comparedSteps > 0 && size * std::pow(comparedSteps, depth) > kReferenceBudget) --comparedSteps;
  reference::RefChecker reference(referenceTreeOf(root));

  // Values stay put for a while, as simulated states do, so that the
  // checker's runs of copies that answer alike form and break up.
  std::vector<double> values(static_cast<std::size_t>(kMaxValues), 0.5);
  const unsigned changeOneIn = 1 + choices.next() % 8;
  for (int step = 1; step <= length; ++step) {
    for (double& value : values) {
      if (step == 1 || choices.next() % changeOneIn == 0) value = pool[choices.next() % pool.size()];
    }
    const int last = step == lastStep ? 1 : 0;
    const int verdict = checker.update(values.data(), last);
    if (verdict < -1 || verdict > 1) fail("verdict out of range", formula);
    if (step <= comparedSteps) {
      const int expected = reference.update(values.data(), last);
      if (verdict != expected) {
        fail("engine " + std::to_string(verdict) + ", reference checker " + std::to_string(expected) +
                 " at update " + std::to_string(step),
             formula);
      }
    }
    if (verdict != -1) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\0');
  if (split == std::string_view::npos) {
    // Without trace bytes, the formula's own bytes choose the trace.
    checkFormula(input, input);
  } else {
    checkFormula(input.substr(0, split), input.substr(split + 1));
  }
  return 0;
}
