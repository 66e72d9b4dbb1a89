/*
 * Negation is worked out here from its single operand, while and, or and implication differ only
 * in the values they hand to `evalConnective`; each `duplicate` makes a node with the same bound
 * and passes it through `withCopiedOperands`.
 */
#include "formula/connective_nodes.h"

int NotNode::evalNode() {
  if (known) return value;
  const int operand = left->evalNode();
  // Undecided is returned without caching, so a later call evaluates the operand again.
  if (operand == -1) return -1;
  return cache(operand == 0 ? 1 : 0);
}

std::unique_ptr<Node> NotNode::duplicate() const {
  return withCopiedOperands(std::make_unique<NotNode>(bound));
}

int AndNode::evalNode() { return evalConnective(0, 0, 0); }

std::unique_ptr<Node> AndNode::duplicate() const {
  return withCopiedOperands(std::make_unique<AndNode>(bound));
}

int OrNode::evalNode() { return evalConnective(1, 1, 1); }

std::unique_ptr<Node> OrNode::duplicate() const {
  return withCopiedOperands(std::make_unique<OrNode>(bound));
}

// A left 0 or a right 1 decides, and either one gives 1.
int ImplNode::evalNode() { return evalConnective(0, 1, 1); }

std::unique_ptr<Node> ImplNode::duplicate() const {
  return withCopiedOperands(std::make_unique<ImplNode>(bound));
}
