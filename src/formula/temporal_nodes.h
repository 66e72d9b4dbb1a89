#pragma once

#include <memory>

#include "formula/node.h"

// The temporal operators. They look at later steps through `next`: F, G, I
// and U walk their chain of copies with Node::walkChain, each copy adding its
// own part through lookAtCopy (its rule stands beside it in the .cpp file;
// the protocol is the ChainStep table in node.h); X looks one step on. Every
// bound test is an equality of the copy's step and the node's bound. The
// numbered lists below are the plain recursive evaluation that the walk
// agrees with, as the reference checker writes it.

// I: the operand at the bound step.
class INode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. step equals bound: cache L, also when L is -1.
  // 3. next is null: undecided.
  // 4. N undecided: undecided; else cache N.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;

 private:
  ChainStep lookAtCopy() override;
};

// X: the operand at the next step. Its cache is written but never consulted.
class XNode final : public Node {
 public:
  using Node::Node;
  // 1. last is 1, or step equals bound: cache 0.
  // 2. next is null: undecided.
  // 3. M undecided: undecided; else cache M.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
};

// F: eventually, up to the bound or the final step.
class FNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. Evaluate L.
  // 3. last is 1: cache L, also when L is -1.
  // 4. step equals bound: cache L, also when L is -1.
  // 5. L is 1: cache 1.
  // 6. next is null: undecided.
  // 7. N undecided: undecided; else cache N.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;

 private:
  ChainStep lookAtCopy() override;
};

// G: always, up to the bound or the final step.
class GNode final : public Node {
 public:
  using Node::Node;
  // As FNode, but step 5 reads: L is 0: cache 0.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;

 private:
  ChainStep lookAtCopy() override;
};

// U: the left side holds until the right side does.
class UNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. Evaluate R. R is 1: cache 1.
  // 3. last is 1, or step equals bound: cache R, also when R is -1.
  // 4. Evaluate L. L is 0: cache 0 when R is 0, else undecided.
  // 5. next is null: undecided.
  // 6. R or (L and N), Kleene's strong logic: cache it when 1 or 0, else
  //    undecided.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;

 private:
  ChainStep lookAtCopy() override;
};
