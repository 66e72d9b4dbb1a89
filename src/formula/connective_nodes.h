#pragma once

#include <memory>

#include "formula/node.h"

// The connectives of Kleene's strong three-valued logic. They evaluate their
// operands in the same copy, left before right, and skip the right one when
// the left one already decides.

class NotNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. L is -1: undecided.
  // 3. Cache 1 if L is 0, else cache 0.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
};

class AndNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. L is 0: cache 0 (R is not evaluated).
  // 3. R is 0: cache 0.
  // 4. L or R is -1: undecided.
  // 5. Cache 1.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
};

class OrNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. L is 1: cache 1 (R is not evaluated).
  // 3. R is 1: cache 1.
  // 4. L or R is -1: undecided.
  // 5. Cache 0.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
};

class ImplNode final : public Node {
 public:
  using Node::Node;
  // 1. known: value.
  // 2. L is 0: cache 1 (R is not evaluated).
  // 3. R is 1: cache 1.
  // 4. L or R is -1: undecided.
  // 5. Cache 0.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
};
