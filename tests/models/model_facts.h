// What a model test checks a model against: facts written out for each
// registered model in <model>_facts.cpp, read by the one test source
// model_test.cpp that is built per model.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model_support.h"

namespace modeltest {

using odetest::Values;

// A derivative written out term by term, products left to right.
struct ReferenceRow {
  int row;  // 1-based
  double (*formula)(const Values& x, const Values& p);
};

// A point whose listed derivative is NaN, for instance a Michaelis-Menten
// term with substrate and constant both 0.
struct NonFinitePoint {
  Values x, p;
  int row;
};

struct ModelFacts {
  std::vector<unsigned> sampleSeeds;         // one random sample point per seed
  std::vector<ReferenceRow> referenceRows;   // rows whose every bit is fixed
  std::vector<int> zeroRows;                 // identically 0, reading nothing
  // What each row reads, "x <states> | p <parameters>", one entry per row;
  // empty when only the reference rows' reads are known.
  std::vector<std::string> designedReads;
  std::set<int> readByNoRow;                 // checked when designedReads is given
  std::vector<std::pair<int, int>> oppositeRows;  // exact negatives of each other
  std::vector<std::pair<int, int>> equalRows;     // bit for bit the same
  std::vector<int> accumulators;             // sums of first-order terms, positive
  std::vector<odetest::Law> conservationLaws;
  std::vector<NonFinitePoint> nonFinitePoints;
};

// Defined by each model's facts file.
const ModelFacts& modelFacts();

}  // namespace modeltest
