// Two runs did the same solver work, counter for counter.
#pragma once

#include <gtest/gtest.h>

#include "solver/work_counts.h"

namespace solvertest {

inline void expectSameWork(const solver::WorkCounts& work, const solver::WorkCounts& expected) {
  EXPECT_EQ(work.steps, expected.steps);
  EXPECT_EQ(work.rhsEvaluations, expected.rhsEvaluations);
  EXPECT_EQ(work.jacobianRhsEvaluations, expected.jacobianRhsEvaluations);
  EXPECT_EQ(work.jacobians, expected.jacobians);
  EXPECT_EQ(work.factorisations, expected.factorisations);
  EXPECT_EQ(work.newtonIterations, expected.newtonIterations);
}

}  // namespace solvertest
