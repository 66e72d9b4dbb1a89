#pragma once

#include <cstddef>
#include <memory>

#include "formula/evaluation_round.h"

// The chain walk. F, G, I and U are evaluated at a copy by Node::walkChain,
// a loop over the later copies of the same node, instead of the plain
// recursion along `next` that the reference checker spells out
// (tests/formula/reference_checker.cpp, the readable version of every
// operator; the differential test and the fuzzer hold the two together).
// Each copy the loop reaches says through lookAtCopy how its verdict
// depends on N, its successor's verdict:
//
// | ChainStep     | this copy's verdict              | what walkChain does                         |
// |---------------|----------------------------------|---------------------------------------------|
// | ends          | `verdict`, whatever N is         | stops there                                 |
// | (no flag set) | N                                | goes on to the successor                    |
// | spoilsTrue    | -1 when N is 1, else N           | caches a final 1 only after this copy       |
// | spoilsFalse   | -1 when N is 0, else N           | caches a final 0 only after this copy       |
// | passThrough   | N, now and after every update    | sets `ahead` (tied 0): later walks jump     |
// |               |                                  | over the copy without looking at it         |
// | tied          | as the spoils say; its operands  | sets `ahead` (tied 1): a look at the first  |
// |               | answer as the successor's do,    | copy of a run stands for the whole run      |
// |               | for good                         |                                             |
//
// A walk ends at a copy that ends it, at a cached copy, or at a copy that
// answered -1 earlier in the same evaluation (EvaluationRound); a decided
// verdict is then cached in every copy from the last one that spoils it on,
// and every copy the walk looked at before that answers -1. Each operator's
// own rule stands beside its lookAtCopy in temporal_nodes.cpp.
struct ChainStep {
  bool ends = false;  // the verdict is settled at this copy: `verdict`
  int verdict = -1;
  bool spoilsTrue = false;
  bool spoilsFalse = false;
  bool passThrough = false;
  bool tied = false;

  static ChainStep endsWith(int verdict);
  static ChainStep followsNext(bool spoilsTrue, bool spoilsFalse, bool passThrough, bool tied);
};

// One node of a formula tree. A checker keeps one copy of the tree per step;
// `next` joins a node to the node at the same position in the next copy.
// Verdicts are 1 (true), 0 (false) and -1 (undecided).
class Node {
 public:
  explicit Node(int stepBound);

  // The node's verdict at its copy's step. Base: the cached verdict, else -1.
  virtual int evalNode();
  // A fresh tree of the same shape and bounds, with empty caches and no links.
  virtual std::unique_ptr<Node> duplicate() const;
  // Feeds this copy's step: records the final-step flag, then updates the
  // operands, left before right.
  virtual void update(const double* values, int last);
  // Destroys the left operand subtree, then the right one.
  virtual ~Node();

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Joins this tree to `other`, the same-shaped copy of the next step:
  // operands first (left, then right), then this node itself.
  void link(Node& other);
  // Lets every node of this tree share `round` (see undecidedNow); link
  // passes it on to the next copy. Without one no verdict -1 is remembered,
  // and a copy evaluated again repeats its work.
  void shareRound(EvaluationRound* round);

  void setLeft(std::unique_ptr<Node> operand);
  void setRight(std::unique_ptr<Node> operand);
  void setBound(int stepBound);
  void setStep(int stepNumber);

  int getValue() const { return value; }
  int getKnown() const { return known; }
  int getStep() const { return step; }
  int getBound() const { return bound; }
  int getLast() const { return last; }
  Node* getLeft() const { return left.get(); }
  Node* getRight() const { return right.get(); }
  Node* getPrev() const { return prev; }
  Node* getNext() const { return next; }
  // True when this copy of a temporal operator is known to answer exactly as
  // its successor does, for good.
  bool passesThrough() const { return ahead && !tied; }

 protected:
  // Stores a final verdict and returns it.
  int cache(int verdict);
  // True when this copy answered -1 earlier in the same evaluation. Nothing
  // an answer depends on changes between two updates, so it is -1 again.
  bool undecidedNow() const { return round && undecidedIn == round->number; }
  // Remembers that this copy answers -1 in the current evaluation.
  void markUndecided() {
    if (round) undecidedIn = round->number;
  }
  bool atBound() const { return bound >= 1 && step == bound; }
  // Gives `fresh` duplicates of this node's operands and returns it.
  std::unique_ptr<Node> withCopiedOperands(std::unique_ptr<Node> fresh) const;

  // The strong three-valued connective whose verdict is `decisiveVerdict` as
  // soon as the left operand is `leftDecisive` (the right one is then not
  // evaluated) or the right operand is `rightDecisive`, and the opposite
  // verdict when both operands are decided otherwise.
  int evalConnective(int leftDecisive, int rightDecisive, int decisiveVerdict);

  // Evaluates the operator along its chain of copies, from this one to the
  // first copy that settles the verdict, in the order of the plain recursion
  // but in a loop (see ChainStep). Copies that pass their successor's
  // verdict through for good, and runs of tied copies, are skipped by way of
  // `ahead`.
  int walkChain();
  // This copy's part of walkChain; only temporal operators have one.
  virtual ChainStep lookAtCopy();
  // The copy-by-copy part shared by F and G: the operand at this copy settles
  // the verdict when it equals `decisiveOperand`, and at the bound or the
  // final step whatever it is.
  ChainStep lookForOperand(int decisiveOperand);

  int value = 0;  // the cached verdict
  int known = 0;  // 1 once `value` is final
  int step = 1;   // the 1-based step of this node's copy
  int bound = 0;  // step bound from the parser; 0 means none
  int last = 0;   // 1 when this copy was updated as the final step
  // Temporal operators: 1 when `ahead` leads over a run of tied copies (see
  // ChainStep::tied), which share one look; 0 when it leads over copies that
  // pass through.
  int tied = 0;
  std::unique_ptr<Node> left;
  std::unique_ptr<Node> right;
  Node* prev = nullptr;
  Node* next = nullptr;
  // Temporal operators: null, or a later copy whose verdict this one follows;
  // every copy up to it passes through (`tied` 0) or is tied (`tied` 1).
  Node* ahead = nullptr;
  EvaluationRound* round = nullptr;     // shared by the chain; may be null
  unsigned long long undecidedIn = 0;  // the round in which this copy answered -1

 private:
  // The first copy from `copy` on that is not of the run `copy` starts (of
  // tied copies, or of copies passing through), shortening the `ahead`
  // links on the way so that the next walk jumps at once.
  static Node* skipRun(Node* copy);
  // Caches `verdict` in the copies on the walk's way from `from` up to
  // `settled`, as the plain recursion does on its way back.
  static void cacheRun(Node* from, const Node* settled, int verdict);
  // Marks the copies that this walk looked at, from position `first` of the
  // round's list, as undecided up to the copy `before` (null: all of them),
  // and takes them off the list.
  void markLookedAt(std::size_t first, const Node* before);
};
