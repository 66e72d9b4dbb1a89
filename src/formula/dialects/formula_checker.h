// One formula checked in the dialect a call chose, behind the one checker
// interface (formula/checker.h): ModelChecker for the specified dialect,
// SoundChecker for the sound one, StlChecker for signal temporal logic.
//
// The sound dialect decides every formula on the update that carries the
// final-step flag, so a caller that wants that guarantee flags the last
// update it makes.
#pragma once

#include <memory>
#include <string>

#include "formula/checker.h"
#include "formula/dialects/dialect.h"
#include "formula/state_names.h"

class FormulaChecker {
 public:
  // names, when given, lets every dialect read states by name. The signal
  // temporal logic dialect reads the end state of each step record of
  // stateCount-state models sampled every dt (its intervals are in time),
  // and its predicates may name the model's observables, observableCount
  // of them, by the names `observables` gives them (1-based).
  FormulaChecker(std::string text, Dialect dialect, const StateNames* names = nullptr, int stateCount = 0,
                 double dt = 0, const StateNames* observables = nullptr, int observableCount = 0);

  bool accepted() const { return checker->accepted(); }
  const std::string& refusal() const { return checker->refusal(); }
  int maxIndex() const { return checker->maxIndex(); }
  int update(const double* values, int last) { return checker->update(values, last); }
  bool hasRobustness() const { return checker->hasRobustness(); }
  void keepRobustness() { checker->keepRobustness(); }
  bool robustnessKnown() const { return checker->robustnessKnown(); }
  double robustness() const { return checker->robustness(); }
  void observeWith(ObserveFunction observe, const double* params) { checker->observeWith(observe, params); }
  int firstNanStep() const { return checker->firstNanStep(); }
  // The same formula before any update, without parsing its text again: a
  // request's formulas are read once and each parameter set gets a fresh copy.
  FormulaChecker fresh() const { return FormulaChecker(checker->fresh()); }

 private:
  explicit FormulaChecker(std::unique_ptr<Checker> made) : checker(std::move(made)) {}
  std::unique_ptr<Checker> checker;
};
