#include "formula/node.h"

#include <utility>

ChainStep ChainStep::endsWith(int verdict) {
  ChainStep here;
  here.ends = true;
  here.verdict = verdict;
  return here;
}

ChainStep ChainStep::followsNext(bool spoilsTrue, bool spoilsFalse, bool passThrough) {
  ChainStep here;
  here.spoilsTrue = spoilsTrue;
  here.spoilsFalse = spoilsFalse;
  here.passThrough = passThrough;
  return here;
}

Node::Node(int stepBound) : bound(stepBound) {}

Node::~Node() {
  left.reset();
  right.reset();
}

int Node::evalNode() { return known ? value : -1; }

std::unique_ptr<Node> Node::duplicate() const {
  return withCopiedOperands(std::make_unique<Node>(bound));
}

void Node::update(const double* values, int lastFlag) {
  last = lastFlag != 0 ? 1 : 0;
  if (left) left->update(values, lastFlag);
  if (right) right->update(values, lastFlag);
}

void Node::link(Node& other) {
  if (left) left->link(*other.left);
  if (right) right->link(*other.right);
  next = &other;
  other.setStep(step + 1);
  other.prev = this;
}

void Node::setLeft(std::unique_ptr<Node> operand) { left = std::move(operand); }
void Node::setRight(std::unique_ptr<Node> operand) { right = std::move(operand); }
void Node::setBound(int stepBound) { bound = stepBound; }
void Node::setStep(int stepNumber) { step = stepNumber; }

int Node::cache(int verdict) {
  value = verdict;
  known = 1;
  return verdict;
}

std::unique_ptr<Node> Node::withCopiedOperands(std::unique_ptr<Node> fresh) const {
  if (left) fresh->left = left->duplicate();
  if (right) fresh->right = right->duplicate();
  return fresh;
}

int Node::evalConnective(int leftDecisive, int rightDecisive, int decisiveVerdict) {
  if (known) return value;
  const int leftVerdict = left->evalNode();
  if (leftVerdict == leftDecisive) return cache(decisiveVerdict);
  const int rightVerdict = right->evalNode();
  if (rightVerdict == rightDecisive) return cache(decisiveVerdict);
  if (leftVerdict == -1 || rightVerdict == -1) return -1;
  return cache(1 - decisiveVerdict);
}

ChainStep Node::lookAtCopy() { return ChainStep::endsWith(evalNode()); }

ChainStep Node::lookForOperand(int decisiveOperand) {
  const int operand = left->evalNode();
  if (last || atBound()) return ChainStep::endsWith(cache(operand));
  if (operand == decisiveOperand) return ChainStep::endsWith(cache(operand));
  if (!next) return ChainStep::endsWith(-1);
  // An operand that is known never changes again, so neither does the
  // fact that this copy answers as its successor.
  return ChainStep::followsNext(false, false, left->known != 0);
}

Node* Node::skipPassThrough(Node* copy) {
  Node* target = copy;
  while (target->ahead) target = target->ahead;
  // Path compression: the next walk from any of these copies jumps at once.
  while (copy->ahead && copy->ahead != target) {
    Node* following = copy->ahead;
    copy->ahead = target;
    copy = following;
  }
  return target;
}

// The recursive tables give every copy on the way a verdict that is a
// function of its successor's: the successor's own (F, G, I, and U when its
// left side holds and its right side fails), or one that stays undecided for
// one successor verdict (U with an undecided side). The loop visits the
// copies in the tables' order, evaluating the same operands, until a copy
// settles the verdict; then it caches what the tables cache on their way
// back: the copies after the last one that spoils that verdict. A copy
// skipped through `ahead` may stay uncached, as it answers as the copy it
// leads to in any case.
int Node::walkChain() {
  Node* spoilerOfTrue = nullptr;
  Node* spoilerOfFalse = nullptr;
  Node* copy = skipPassThrough(this);
  int verdict = -1;
  for (;;) {
    if (copy->known) {
      verdict = copy->value;
      break;
    }
    const ChainStep here = copy->lookAtCopy();
    if (here.ends) {
      verdict = here.verdict;
      break;
    }
    if (here.spoilsTrue) spoilerOfTrue = copy;
    if (here.spoilsFalse) spoilerOfFalse = copy;
    if (here.passThrough) copy->ahead = copy->next;
    copy = skipPassThrough(copy->next);
  }
  if (verdict == -1) return -1;
  Node* const settledCopy = copy;
  Node* const spoiler = verdict == 1 ? spoilerOfTrue : spoilerOfFalse;
  for (Node* on = spoiler ? spoiler->next : this; on != settledCopy;
       on = on->ahead ? on->ahead : on->next) {
    on->cache(verdict);
  }
  return spoiler ? -1 : verdict;
}
