// A number that remembers which states it was computed from: the instance
// of a templated odefun (models/templated_odefun.h) over it gives, in one
// evaluation, the sparsity pattern of the model's Jacobian.
//
// `value` follows the double instance's operations, so branches take the
// side the plain instance takes at the same state; `set` names, in the
// TraceSets of the evaluation, the 0-based indices of the states the value
// reads (none for a constant).
//
// Traced is trivially destructible and its operations are defined out of
// line (models/traced.cpp): the traced instance runs once per run, and a
// large generated model whose every operation inlined set unions and their
// clean-up would take minutes to compile.
#pragma once

#include <cstddef>
#include <vector>

namespace models {

// The sets of states the values of one traced evaluation read, each kept
// once: sets are sorted, without repeats.
class TraceSets {
 public:
  // A new set; returns its number.
  int add(std::vector<int> states);
  // The union of two sets (a number of one of them where it is the union).
  int unite(int a, int b);
  const std::vector<int>& operator[](int set) const { return sets[static_cast<std::size_t>(set)]; }

 private:
  std::vector<std::vector<int>> sets;
};

struct Traced {
  double value = 0;
  TraceSets* sets = nullptr;  // null for a constant
  int set = -1;               // -1: reads no state
  Traced() = default;
  Traced(double v) : value(v) {}  // NOLINT(google-explicit-constructor)
  Traced(double v, TraceSets* in, int s) : value(v), sets(in), set(s) {}
};

Traced operator+(const Traced& a);
Traced operator-(const Traced& a);
Traced operator+(const Traced& a, const Traced& b);
Traced operator+(const Traced& a, double b);
Traced operator+(double a, const Traced& b);
Traced operator-(const Traced& a, const Traced& b);
Traced operator-(const Traced& a, double b);
Traced operator-(double a, const Traced& b);
Traced operator*(const Traced& a, const Traced& b);
Traced operator*(const Traced& a, double b);
Traced operator*(double a, const Traced& b);
Traced operator/(const Traced& a, const Traced& b);
Traced operator/(const Traced& a, double b);
Traced operator/(double a, const Traced& b);
Traced& operator+=(Traced& a, const Traced& b);
Traced& operator-=(Traced& a, const Traced& b);
Traced& operator*=(Traced& a, const Traced& b);
Traced& operator/=(Traced& a, const Traced& b);

bool operator<(const Traced& a, const Traced& b);
bool operator>(const Traced& a, const Traced& b);
bool operator<=(const Traced& a, const Traced& b);
bool operator>=(const Traced& a, const Traced& b);
bool operator==(const Traced& a, const Traced& b);
bool operator!=(const Traced& a, const Traced& b);

// A function of traced arguments reads what its arguments read.
Traced exp(const Traced& a);
Traced log(const Traced& a);
Traced log10(const Traced& a);
Traced sqrt(const Traced& a);
Traced sin(const Traced& a);
Traced cos(const Traced& a);
Traced tan(const Traced& a);
Traced asin(const Traced& a);
Traced acos(const Traced& a);
Traced atan(const Traced& a);
Traced sinh(const Traced& a);
Traced cosh(const Traced& a);
Traced tanh(const Traced& a);
Traced asinh(const Traced& a);
Traced acosh(const Traced& a);
Traced atanh(const Traced& a);
Traced fabs(const Traced& a);
Traced floor(const Traced& a);
Traced ceil(const Traced& a);
Traced trunc(const Traced& a);
Traced tgamma(const Traced& a);
Traced pow(const Traced& a, const Traced& b);
Traced fmax(const Traced& a, const Traced& b);
Traced fmin(const Traced& a, const Traced& b);
Traced fmod(const Traced& a, const Traced& b);
Traced pow(const Traced& a, double b);
Traced pow(double a, const Traced& b);
bool isnan(const Traced& a);
bool isfinite(const Traced& a);

}  // namespace models
