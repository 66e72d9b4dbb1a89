/*
 * Writes a formula tree as one line of text by walking it from the root, left operand before
 * right, so that tests can compare trees as strings.
 */
#include "tree_text.h"

#include <sstream>

#include "formula/atomic_node.h"
#include "formula/connective_nodes.h"
#include "formula/temporal_nodes.h"

namespace {

// A node class without a line here is written as "Node", so a new class needs its own test to be
// told apart.
const char* className(const Node& node) {
  if (dynamic_cast<const FNode*>(&node)) return "F";
  if (dynamic_cast<const GNode*>(&node)) return "G";
  if (dynamic_cast<const INode*>(&node)) return "I";
  if (dynamic_cast<const XNode*>(&node)) return "X";
  if (dynamic_cast<const UNode*>(&node)) return "U";
  if (dynamic_cast<const AndNode*>(&node)) return "And";
  if (dynamic_cast<const OrNode*>(&node)) return "Or";
  if (dynamic_cast<const ImplNode*>(&node)) return "Impl";
  if (dynamic_cast<const NotNode*>(&node)) return "Not";
  return "Node";
}

void write(std::ostringstream& out, const Node& node) {
  // Propositions end the recursion. Their limits are written with the stream's default six
  // significant digits, so 1.0000001 reads as 1.
  if (const auto* atomic = dynamic_cast<const AtomicNode*>(&node)) {
    out << '[' << atomic->getIndex() << ',' << atomic->getLower() << ',' << atomic->getUpper() << ']';
    return;
  }
  out << className(node) << node.getBound() << '(';
  if (node.getLeft()) write(out, *node.getLeft());
  // The comma depends on a right operand, so unary operators are written without one.
  if (node.getRight()) {
    out << ',';
    write(out, *node.getRight());
  }
  out << ')';
}

}  // namespace

std::string treeText(const Node& node) {
  std::ostringstream out;
  write(out, node);
  return out.str();
}
