#pragma once

#include <memory>

#include "formula/node.h"

// An atomic proposition: lower <= values[index - 1] <= upper, where an upper
// limit of exactly -1 means none. Any comparison with a NaN fails.
class AtomicNode final : public Node {
 public:
  AtomicNode(int valueIndex, double lowerLimit, double upperLimit);

  // The proposition's truth at this copy's step; never undecided.
  int evalNode() override;
  std::unique_ptr<Node> duplicate() const override;
  // Reads element `index` (1-based) of values; the final-step flag is ignored.
  void update(const double* values, int last) override;

  int getIndex() const { return index; }
  double getLower() const { return lower; }
  double getUpper() const { return upper; }

 private:
  int index;
  double lower;
  double upper;
};
