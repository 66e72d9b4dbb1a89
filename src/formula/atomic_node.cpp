/*
 * Tests one value against a range in update and stores the answer, which evalNode returns until
 * the next update.
 */
#include "formula/atomic_node.h"

AtomicNode::AtomicNode(int valueIndex, double lowerLimit, double upperLimit)
    : Node(0), index(valueIndex), lower(lowerLimit), upper(upperLimit) {}

int AtomicNode::evalNode() { return value; }

// Passes on only the index and limits, not the stored truth.
std::unique_ptr<Node> AtomicNode::duplicate() const {
  return std::make_unique<AtomicNode>(index, lower, upper);
}

void AtomicNode::update(const double* values, int /*last*/) {
  known = 1;
  const double x = values[index - 1];
  value = (x >= lower && (upper == -1 || x <= upper)) ? 1 : 0;
}
