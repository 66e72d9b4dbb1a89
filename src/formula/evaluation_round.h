#pragma once

#include <vector>

class Node;

// What the copies of one chain share while the formula is evaluated once, so
// that no copy of a temporal operator is walked twice in one evaluation: a
// copy that answered -1 keeps answering -1 until the next update, since
// nothing its answer depends on changes before then. ModelChecker owns one
// and starts a new round before each evaluation.
struct EvaluationRound {
  unsigned long long number = 0;  // of the evaluation in progress; 0: none yet
  // The copies that the chain walks in progress have looked at, one segment
  // per walk: a walk looks at operands, whose own walks stack on top of it.
  std::vector<Node*> lookedAt;
};
