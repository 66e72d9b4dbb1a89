/*
 * Writes a compiled formula back as text by walking its nodes from the root. nodeText recurses
 * through the logical and temporal nodes; at a predicate it hands both sides to programText, which
 * replays the postfix program on a stack of strings instead of numbers. Parentheses go around each
 * operation, so the text shows the grouping without any knowledge of precedence.
 */
#include "compiled_text.h"

#include <cstdio>
#include <vector>

namespace {

// Fifteen digits keep a decimal as it was typed: 0.1 prints as 0.1, where seventeen would give
// 0.10000000000000001.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// The program must be well formed, leaving one entry on the stack. For x1, 1, + the stack grows to
// "x1", "1" and then shrinks to "(x1 + 1)".
std::string programText(const std::vector<stl::Instruction>& program) {
  std::vector<std::string> stack;
  for (const stl::Instruction& step : program) {
    if (step.op == stl::Op::constant) {
      stack.push_back(number(step.value));
      continue;
    }
    if (step.op == stl::Op::state) {
      // The program counts states from 0, the text from 1.
      stack.push_back("x" + std::to_string(step.index + 1));
      continue;
    }
    if (step.op == stl::Op::negate || step.op == stl::Op::absolute) {
      stack.back() = (step.op == stl::Op::negate ? "(-" : "abs(") + stack.back() + ")";
      continue;
    }
    // The right operand was pushed last, so it comes off first; the other order would turn x1 - x2
    // into x2 - x1.
    const std::string right = stack.back();
    stack.pop_back();
    // Indexed by the operation's own number, so the symbols must keep the order of stl::Op, with
    // the binary operations at 2 to 5.
    static const char* const symbols[] = {"", "", " + ", " - ", " * ", " / "};
    stack.back() = "(" + stack.back() + symbols[static_cast<int>(step.op)] + right + ")";
  }
  return stack.back();
}

std::string interval(const stl::Node& node) {
  return "[" + std::to_string(node.from) + "," + (node.to >= stl::kUnbounded ? "inf" : std::to_string(node.to)) +
         "]";
}

std::string nodeText(const stl::Formula& formula, int position) {
  const stl::Node& node = formula.nodes[static_cast<std::size_t>(position)];
  switch (node.kind) {
    case stl::Kind::predicate: {
      const stl::Predicate& p = formula.predicates[static_cast<std::size_t>(node.predicate)];
      // Also indexed by enum value: the order must follow that of the comparison type.
      static const char* const comparisons[] = {" < ", " <= ", " > ", " >= "};
      return "(" + programText(p.left) + comparisons[static_cast<int>(p.comparison)] + programText(p.right) + ")";
    }
    case stl::Kind::notOp: return "(not " + nodeText(formula, node.left) + ")";
    case stl::Kind::andOp: return "(" + nodeText(formula, node.left) + " and " + nodeText(formula, node.right) + ")";
    case stl::Kind::orOp: return "(" + nodeText(formula, node.left) + " or " + nodeText(formula, node.right) + ")";
    case stl::Kind::always: return "(always" + interval(node) + " " + nodeText(formula, node.left) + ")";
    case stl::Kind::eventually: return "(eventually" + interval(node) + " " + nodeText(formula, node.left) + ")";
    case stl::Kind::until:
      return "(" + nodeText(formula, node.left) + " until" + interval(node) + " " + nodeText(formula, node.right) +
             ")";
    case stl::Kind::once: return "(once" + interval(node) + " " + nodeText(formula, node.left) + ")";
    case stl::Kind::historically: return "(historically" + interval(node) + " " + nodeText(formula, node.left) + ")";
    case stl::Kind::since:
      return "(" + nodeText(formula, node.left) + " since" + interval(node) + " " + nodeText(formula, node.right) +
             ")";
  }
  return "?";
}

}  // namespace

std::string compiledText(const stl::Formula& formula) {
  // Tested before root() is used, so a refused formula gives an empty string and its nodes are not
  // walked.
  if (!formula.accepted()) return "";
  return nodeText(formula, formula.root());
}
