// One formula checked in the dialect a call chose, behind one interface for
// the run loop: ModelChecker for the specified dialect, SoundChecker for the
// sound one.
//
// The sound dialect decides every formula on the update that carries the
// final-step flag, so a caller that wants that guarantee flags the last
// update it makes.
#pragma once

#include <string>
#include <variant>

#include "formula/model_checker.h"
#include "formula/sound/dialect.h"
#include "formula/sound/sound_checker.h"

class FormulaChecker {
 public:
  // names, when given, lets either dialect read states by name.
  FormulaChecker(std::string text, Dialect dialect, const StateNames* names = nullptr);

  bool accepted() const;
  const std::string& refusal() const;
  int maxIndex() const;
  // As ModelChecker::update and SoundChecker::update.
  int update(const double* values, int last);

 private:
  std::variant<ModelChecker, SoundChecker> checker;
};
