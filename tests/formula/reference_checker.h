#pragma once

#include <memory>
#include <string>
#include <vector>

// The reference checker: a plain recursive evaluator of every operator, the
// readable statement of what the engine computes, kept to check the engine
// against. Nothing here is clever: every evaluation starts at the first copy
// and recurses along `next`, so its cost grows as the trace length to the
// power of the temporal nesting.
namespace reference {

enum class Op { atomic, notOp, andOp, orOp, implOp, fOp, gOp, iOp, xOp, uOp };

struct RefNode {
  Op op = Op::atomic;
  int value = 0;
  int known = 0;
  int step = 1;
  int bound = 0;
  int last = 0;
  std::unique_ptr<RefNode> left;
  std::unique_ptr<RefNode> right;
  RefNode* next = nullptr;
  int index = 0;
  double lower = 0;
  double upper = 0;

  int evalNode();
  std::unique_ptr<RefNode> duplicate() const;
  void update(const double* values, int lastFlag);
  void link(RefNode& other);

 private:
  int cache(int verdict);
};

// The step chain: one copy per update while the verdict is -1.
class RefChecker {
 public:
  explicit RefChecker(std::unique_ptr<RefNode> root);
  int update(const double* values, int last);

 private:
  std::vector<std::unique_ptr<RefNode>> copies;
  int current = 0;
};

}  // namespace reference
