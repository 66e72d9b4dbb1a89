// What the run loop asks of a formula's online checker, whatever the
// dialect: fed the values of one step at a time, it answers after each
// update with the formula's verdict (1 true, 0 false, -1 undecided).
#pragma once

#include <memory>
#include <string>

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
};
