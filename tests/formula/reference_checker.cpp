/*
 * Evaluates a temporal formula step by step in three values: 1 true, 0 false, -1 undecided. Each
 * update fills the newest tree copy with that step's values, then evaluates the first copy, which
 * reaches later steps through next. A -1 appends and links an empty copy, which the following
 * update relies on.
 */
#include "reference_checker.h"

#include <utility>

namespace reference {

namespace {

// A 0 decides even beside -1: (-1, 0) gives 0, while (-1, 1) stays -1.
int kleeneAnd(int a, int b) {
  if (a == 0 || b == 0) return 0;
  if (a == 1 && b == 1) return 1;
  return -1;
}

int kleeneOr(int a, int b) {
  if (a == 1 || b == 1) return 1;
  if (a == 0 && b == 0) return 0;
  return -1;
}

}  // namespace

int RefNode::cache(int verdict) {
  value = verdict;
  known = 1;
  return verdict;
}

int RefNode::evalNode() {
  switch (op) {
    case Op::atomic:
      return value;
    case Op::notOp: {
      if (known) return value;
      const int l = left->evalNode();
      if (l == -1) return -1;
      return cache(l == 0 ? 1 : 0);
    }
    case Op::andOp: {
      if (known) return value;
      const int l = left->evalNode();
      if (l == 0) return cache(0);
      const int r = right->evalNode();
      if (r == 0) return cache(0);
      if (l == -1 || r == -1) return -1;
      return cache(1);
    }
    case Op::orOp: {
      if (known) return value;
      const int l = left->evalNode();
      if (l == 1) return cache(1);
      const int r = right->evalNode();
      if (r == 1) return cache(1);
      if (l == -1 || r == -1) return -1;
      return cache(0);
    }
    case Op::implOp: {
      if (known) return value;
      const int l = left->evalNode();
      if (l == 0) return cache(1);
      const int r = right->evalNode();
      if (r == 1) return cache(1);
      if (l == -1 || r == -1) return -1;
      return cache(0);
    }
    case Op::iOp: {
      if (known) return value;
      // The operand's verdict is stored even when it is -1, and known then holds this node at -1
      // whatever later steps bring.
      if (step == bound) return cache(left->evalNode());
      if (!next) return -1;
      const int n = next->evalNode();
      if (n == -1) return -1;
      return cache(n);
    }
    case Op::xOp: {
      if (last == 1 || step == bound) return cache(0);
      if (!next) return -1;
      const int m = next->left->evalNode();
      if (m == -1) return -1;
      return cache(m);
    }
    case Op::fOp:
    case Op::gOp: {
      if (known) return value;
      const int l = left->evalNode();
      if (last == 1) return cache(l);
      // Bound 0 means no bound. For F{2}, step 1 may pass on to next, while step 2 takes its
      // operand's verdict as final.
      if (bound >= 1 && step == bound) return cache(l);
      const int decisive = op == Op::fOp ? 1 : 0;
      if (l == decisive) return cache(decisive);
      if (!next) return -1;
      const int n = next->evalNode();
      if (n == -1) return -1;
      return cache(n);
    }
    case Op::uOp: {
      if (known) return value;
      const int r = right->evalNode();
      if (r == 1) return cache(1);
      if (last == 1 || (bound >= 1 && step == bound)) return cache(r);
      const int l = left->evalNode();
      // With r at -1 the node stays open and uncached, since r may yet become 1; l = 0 only rules
      // out later steps.
      if (l == 0) return r == 0 ? cache(0) : -1;
      if (!next) return -1;
      const int n = next->evalNode();
      const int verdict = kleeneOr(r, kleeneAnd(l, n));
      if (verdict == -1) return -1;
      return cache(verdict);
    }
  }
  return -1;
}

std::unique_ptr<RefNode> RefNode::duplicate() const {
  auto copy = std::make_unique<RefNode>();
  copy->op = op;
  copy->bound = bound;
  copy->index = index;
  copy->lower = lower;
  copy->upper = upper;
  if (left) copy->left = left->duplicate();
  if (right) copy->right = right->duplicate();
  return copy;
}

void RefNode::update(const double* values, int lastFlag) {
  if (op == Op::atomic) {
    known = 1;
    const double x = values[index - 1];
    // Upper -1 stands for no upper limit: lower 0.5 with upper -1 accepts 7. NaN fails the first
    // comparison and gives 0.
    value = (x >= lower && (upper == -1 || x <= upper)) ? 1 : 0;
    return;
  }
  last = lastFlag;
  if (left) left->update(values, lastFlag);
  if (right) right->update(values, lastFlag);
}

// Both trees need the same shape, as other's children are dereferenced wherever this node has its
// own. Steps count up from 1 along the chain.
void RefNode::link(RefNode& other) {
  if (left) left->link(*other.left);
  if (right) right->link(*other.right);
  next = &other;
  other.step = step + 1;
}

RefChecker::RefChecker(std::unique_ptr<RefNode> root) { copies.push_back(std::move(root)); }

int RefChecker::update(const double* values, int last) {
  copies[current]->update(values, last);
  const int verdict = copies.front()->evalNode();
  if (verdict == -1) {
    // Linking waits until after evaluation, so evalNode never reaches an unfilled copy, whose
    // propositions would read as 0 rather than -1.
    copies.push_back(copies[current]->duplicate());
    copies[current]->link(*copies.back());
  }
  ++current;
  return verdict;
}

}  // namespace reference
