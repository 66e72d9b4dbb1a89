#include "formula/temporal_nodes.h"

int INode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> INode::duplicate() const {
  return withCopiedOperands(std::make_unique<INode>(bound));
}

// At the bound step: ends with L, cached even when -1. Newest copy: ends
// undecided. Elsewhere it passes through, for good: away from its bound step
// an I copy never looks at its operand.
ChainStep INode::lookAtCopy() {
  if (step == bound) return ChainStep::endsWith(cache(left->evalNode()));
  if (!next) return ChainStep::endsWith(-1);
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

// Ends with L at the final step or the bound step (cached even when -1) and
// with 1 when L is 1; otherwise follows N (see Node::lookForOperand).
ChainStep FNode::lookAtCopy() { return lookForOperand(1); }

int GNode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> GNode::duplicate() const {
  return withCopiedOperands(std::make_unique<GNode>(bound));
}

// Ends with L at the final step or the bound step (cached even when -1) and
// with 0 when L is 0; otherwise follows N (see Node::lookForOperand).
ChainStep GNode::lookAtCopy() { return lookForOperand(0); }

int UNode::evalNode() { return known ? value : walkChain(); }

std::unique_ptr<Node> UNode::duplicate() const {
  return withCopiedOperands(std::make_unique<UNode>(bound));
}

// Ends with 1 when R is 1; with R at the final or bound step (cached even
// when -1); when L is 0, with 0 if R is 0 and undecided otherwise; undecided
// in the newest copy. Otherwise the verdict is R or (L and N): with L 1 and
// R 0 that is N, for good once both are known; an undecided L spoils a true
// N, an undecided R a false one; the copy is tied when both operands pass
// through.
ChainStep UNode::lookAtCopy() {
  const int rightVerdict = right->evalNode();
  if (rightVerdict == 1) return ChainStep::endsWith(cache(1));
  if (last || atBound()) return ChainStep::endsWith(cache(rightVerdict));
  const int leftVerdict = left->evalNode();
  if (leftVerdict == 0) return ChainStep::endsWith(rightVerdict == 0 ? cache(0) : -1);
  if (!next) return ChainStep::endsWith(-1);
  return ChainStep::followsNext(leftVerdict == -1, rightVerdict == -1, leftVerdict == 1 && rightVerdict == 0,
                                left->passesThrough() && right->passesThrough());
}
