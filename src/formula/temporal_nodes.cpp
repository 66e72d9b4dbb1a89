#include "formula/temporal_nodes.h"

int INode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> INode::duplicate() const {
  return withCopiedOperands(std::make_unique<INode>(bound));
}

ChainStep INode::lookAtCopy() {
  if (step == bound) return ChainStep::endsWith(cache(left->evalNode()));
  if (!next) return ChainStep::endsWith(-1);
  // Away from its bound step an I copy never looks at its operand.
  return ChainStep::followsNext(false, false, true, false);
}

int XNode::evalNode() {
  if (last || atBound()) return cache(0);
  if (!next) return -1;
  const int operandNext = next->getLeft()->evalNode();
  return operandNext == -1 ? -1 : cache(operandNext);
}

std::unique_ptr<Node> XNode::duplicate() const {
  return withCopiedOperands(std::make_unique<XNode>(bound));
}

int FNode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> FNode::duplicate() const {
  return withCopiedOperands(std::make_unique<FNode>(bound));
}

ChainStep FNode::lookAtCopy() { return lookForOperand(1); }

int GNode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> GNode::duplicate() const {
  return withCopiedOperands(std::make_unique<GNode>(bound));
}

ChainStep GNode::lookAtCopy() { return lookForOperand(0); }

int UNode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> UNode::duplicate() const {
  return withCopiedOperands(std::make_unique<UNode>(bound));
}

ChainStep UNode::lookAtCopy() {
  const int rightVerdict = right->evalNode();
  if (rightVerdict == 1) return ChainStep::endsWith(cache(1));
  if (last || atBound()) return ChainStep::endsWith(cache(rightVerdict));
  const int leftVerdict = left->evalNode();
  if (leftVerdict == 0) return ChainStep::endsWith(rightVerdict == 0 ? cache(0) : -1);
  if (!next) return ChainStep::endsWith(-1);
  // Here L is 1 or -1 and R is 0 or -1. With N true the verdict is L, with
  // N false it is R, with N undecided it is undecided.
  return ChainStep::followsNext(leftVerdict == -1, rightVerdict == -1, leftVerdict == 1 && rightVerdict == 0,
                                left->passesThrough() && right->passesThrough());
}
