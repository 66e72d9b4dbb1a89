// The signal temporal logic dialect behind the one checker interface: its
// compiled formula is kept, so that fresh copies share it.
#pragma once

#include "formula/checker.h"
#include "formula/stl/stl_checker.h"

class StlDialectChecker final : public Checker {
 public:
  explicit StlDialectChecker(stl::CompiledFormula compiled) : formula(compiled), checker(std::move(compiled)) {}

  bool accepted() const override { return checker.accepted(); }
  const std::string& refusal() const override { return checker.refusal(); }
  int maxIndex() const override { return checker.maxIndex(); }
  int update(const double* values, int last) override { return checker.update(values, last); }
  std::unique_ptr<Checker> fresh() const override { return std::make_unique<StlDialectChecker>(formula); }

  bool hasRobustness() const override { return checker.accepted(); }
  bool robustnessKnown() const override { return checker.done(); }
  double robustness() const override { return checker.robustness(); }
  void observeWith(ObserveFunction observe, const double* params) override { checker.observeWith(observe, params); }
  // Sample k is read on update k + 1.
  int firstNanStep() const override {
    return checker.firstNanSample() < 0 ? 0 : static_cast<int>(checker.firstNanSample()) + 1;
  }

 private:
  stl::CompiledFormula formula;
  StlChecker checker;
};
