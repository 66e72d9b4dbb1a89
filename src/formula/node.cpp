#include "formula/node.h"

#include <cstddef>
#include <utility>
#include <vector>

ChainStep ChainStep::endsWith(int verdict) {
  ChainStep here;
  here.ends = true;
  here.verdict = verdict;
  return here;
}

ChainStep ChainStep::followsNext(bool spoilsTrue, bool spoilsFalse, bool passThrough, bool tied) {
  ChainStep here;
  here.spoilsTrue = spoilsTrue;
  here.spoilsFalse = spoilsFalse;
  here.passThrough = passThrough;
  here.tied = tied && !passThrough;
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
  other.round = round;
}

void Node::shareRound(EvaluationRound* shared) {
  round = shared;
  if (left) left->shareRound(shared);
  if (right) right->shareRound(shared);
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
  // An operand that is known never changes again, so neither does the fact
  // that this copy answers as its successor. An operand that answers as its
  // successor gives every copy of the run the same operand verdict.
  return ChainStep::followsNext(false, false, left->known != 0, left->passesThrough());
}

Node* Node::skipRun(Node* copy) {
  const int tiedRun = copy->tied;
  Node* target = copy;
  while (target->ahead && target->tied == tiedRun) target = target->ahead;
  while (copy != target && copy->ahead != target) {
    Node* following = copy->ahead;
    copy->ahead = target;
    copy = following;
  }
  return target;
}

void Node::cacheRun(Node* from, const Node* settled, int verdict) {
  // The plain recursion stops at the first copy that is known already, and
  // so does its caching on the way back.
  for (Node* copy = from; copy != settled && !copy->known;) {
    copy->cache(verdict);
    // A copy passing through answers as the one it leads to, cached or not;
    // every copy of a tied run is cached, since its look may differ later.
    copy = copy->ahead && !copy->tied ? copy->ahead : copy->next;
  }
}

// The plain recursion gives every copy on the way a verdict that is a
// function of its successor's: the successor's own (F, G, I, and U when its
// left side holds and its right side fails), or one that stays undecided for
// one successor verdict (U with an undecided side). The loop visits the
// copies in the recursion's order, evaluating the same operands, until a
// copy settles the verdict; then it caches what the recursion caches on its
// way back: the copies after the last one that spoils that verdict.
//
// Two kinds of runs are skipped. A copy passing through answers as its
// successor whatever happens, so its operands need no evaluation. The copies
// of a tied run all see the same operand verdicts, so the look at the first
// one stands for all: either it settles the verdict there, as it would at
// each of them, or every copy of the run follows its successor in the same
// way, which comes to following the first copy after the run once.
//
// Within one evaluation nothing that a verdict depends on changes, so a
// copy that answered -1 answers -1 again: the walk marks the copies it
// looked at that answer -1, and a later walk that reaches one stops there.
// So no copy is looked at twice per update, whatever the nesting.
int Node::walkChain() {
  if (undecidedNow()) return -1;
  const std::size_t lookedAtBefore = round ? round->lookedAt.size() : 0;
  Node* cacheTrueFrom = this;  // a true verdict is cached from this copy on
  Node* cacheFalseFrom = this;
  Node* copy = this;
  int verdict = -1;
  for (;;) {
    if (copy->ahead && !copy->tied) copy = skipRun(copy);
    if (copy->known) {
      verdict = copy->value;
      break;
    }
    if (copy->undecidedNow()) break;
    const ChainStep here = copy->lookAtCopy();
    if (here.ends) {
      verdict = here.verdict;
      if (verdict == -1 && !copy->known) copy->markUndecided();
      break;
    }
    if (round) round->lookedAt.push_back(copy);
    if (here.passThrough || here.tied) {
      copy->tied = here.tied ? 1 : 0;
      if (!copy->ahead) copy->ahead = copy->next;
    }
    Node* const following = copy->tied ? skipRun(copy) : copy->next;
    if (here.spoilsTrue) cacheTrueFrom = following;
    if (here.spoilsFalse) cacheFalseFrom = following;
    copy = following;
  }
  Node* undecidedBefore = nullptr;  // every copy looked at before it answers -1; null: all
  if (verdict != -1) {
    undecidedBefore = verdict == 1 ? cacheTrueFrom : cacheFalseFrom;
    cacheRun(undecidedBefore, copy, verdict);
  }
  if (round) markLookedAt(lookedAtBefore, undecidedBefore);
  if (undecidedBefore == this) return verdict;
  markUndecided();
  return -1;
}

void Node::markLookedAt(std::size_t first, const Node* before) {
  std::vector<Node*>& lookedAt = round->lookedAt;
  for (std::size_t k = first; k < lookedAt.size(); ++k) {
    if (before && lookedAt[k]->step >= before->step) break;
    lookedAt[k]->markUndecided();
  }
  lookedAt.resize(first);
}
