/*
 * Translates an engine tree into reference nodes by recursion, finding each operator from the
 * node's runtime class. Propositions take their index and limits and end the recursion; other
 * nodes take their bound and whichever children they have.
 */
#include "reference_tree.h"

#include "formula/atomic_node.h"
#include "formula/connective_nodes.h"
#include "formula/temporal_nodes.h"

namespace {

using reference::Op;

Op operatorOf(const Node& node) {
  if (dynamic_cast<const FNode*>(&node)) return Op::fOp;
  if (dynamic_cast<const GNode*>(&node)) return Op::gOp;
  if (dynamic_cast<const INode*>(&node)) return Op::iOp;
  if (dynamic_cast<const XNode*>(&node)) return Op::xOp;
  if (dynamic_cast<const UNode*>(&node)) return Op::uOp;
  if (dynamic_cast<const AndNode*>(&node)) return Op::andOp;
  if (dynamic_cast<const OrNode*>(&node)) return Op::orOp;
  if (dynamic_cast<const ImplNode*>(&node)) return Op::implOp;
  // Any class not tested above becomes notOp, so a new operator needs its own test here.
  return Op::notOp;
}

}  // namespace

std::unique_ptr<reference::RefNode> referenceTreeOf(const Node& node) {
  auto copy = std::make_unique<reference::RefNode>();
  // Propositions must be caught before operatorOf, which would label them notOp.
  if (const auto* atomic = dynamic_cast<const AtomicNode*>(&node)) {
    copy->op = Op::atomic;
    copy->index = atomic->getIndex();
    copy->lower = atomic->getLower();
    copy->upper = atomic->getUpper();
    return copy;
  }
  copy->op = operatorOf(node);
  copy->bound = node.getBound();
  if (node.getLeft()) copy->left = referenceTreeOf(*node.getLeft());
  if (node.getRight()) copy->right = referenceTreeOf(*node.getRight());
  return copy;
}
