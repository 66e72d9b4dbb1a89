// What the run loop asks of a formula's online checker, whatever the
// dialect: fed the values of one step at a time, it answers after each
// update with the formula's verdict (1 true, 0 false, -1 undecided).
#pragma once

#include <limits>
#include <memory>
#include <string>

// Computes a model's observables (values that are not states) at time t
// from the state x and the parameters into out.
using ObserveFunction = void (*)(double t, const double* x, const double* params, double* out);

class Checker {
 public:
  virtual ~Checker() = default;

  // True when the text parsed into a formula the checker can check.
  virtual bool accepted() const = 0;
  // Why the text was refused, in words a user understands; empty when accepted.
  virtual const std::string& refusal() const = 0;
  // Largest state index the formula reads; 0 when refused.
  virtual int maxIndex() const = 0;
  // Feeds one update; `last` is 1 on the update the caller treats as the
  // final one. A refused formula answers -1 and does nothing; once the
  // verdict is 1 or 0 it is returned again and nothing changes.
  virtual int update(const double* values, int last) = 0;
  // A checker of the same formula as this one was before its first update,
  // without parsing the text again.
  virtual std::unique_ptr<Checker> fresh() const = 0;

  // Dialects with a degree of satisfaction: how far the formula is from
  // failing (positive) or holding (negative), known once the formula's
  // horizon or the final step has been read; until then the run goes on
  // feeding a checker that has one, when the caller asks for it, even after
  // its verdict is decided.
  virtual bool hasRobustness() const { return false; }
  // Asks a dialect that keeps its degree of satisfaction only on request to
  // keep it; called before the first update.
  virtual void keepRobustness() {}
  virtual bool robustnessKnown() const { return true; }
  // NaN while unknown, where the dialect has none, or where it rests on a NaN.
  virtual double robustness() const { return std::numeric_limits<double>::quiet_NaN(); }
  // Dialects whose formulas name observables compute them with `observe`
  // from each state they read and `params`, which outlives the run; called
  // before the first update.
  virtual void observeWith(ObserveFunction, const double*) {}

  // The first update (1-based) at which the formula read a NaN value; 0
  // while it has read none.
  virtual int firstNanStep() const = 0;
};
