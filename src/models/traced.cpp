/*
 * Arithmetic that computes plain double results while recording which states each result depends
 * on. A number carries its value, a pointer to a shared TraceSets and the index of one list of
 * states there. Operators and functions compute the value with ordinary double math and pass it to
 * one of the two helpers, which keeps the operand's index or unites two of them. Dependence
 * follows from the operands alone, so a product that happens to be zero still keeps the states of
 * both factors.
 */
#include "models/traced.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace models {
namespace {

Traced of(double value, const Traced& a) { return {value, a.sets, a.set}; }
// An operand with null sets contributes no states, so the other's pointer and index are taken
// over. Otherwise both indices are looked up in a's sets, so two operands that carry states must
// share one TraceSets.
Traced of(double value, const Traced& a, const Traced& b) {
  if (a.sets == nullptr) return {value, b.sets, b.set};
  return {value, a.sets, a.sets->unite(a.set, b.set)};
}

}  // namespace

// The list is stored as given and its position becomes its index. unite needs it sorted ascending,
// so the caller must pass it that way.
int TraceSets::add(std::vector<int> states) {
  sets.push_back(std::move(states));
  return static_cast<int>(sets.size()) - 1;
}

// A negative index stands for no states. If one list contains the other, its index is reused: {1,
// 3} with {3} gives back the index of {1, 3}, while {1, 3} with {3, 7} stores a new list {1, 3,
// 7}. This keeps long sums from adding a list per term.
int TraceSets::unite(int a, int b) {
  if (a < 0 || a == b) return b < 0 ? a : b;
  if (b < 0) return a;
  const std::vector<int>& first = sets[static_cast<std::size_t>(a)];
  const std::vector<int>& second = sets[static_cast<std::size_t>(b)];
  if (std::includes(first.begin(), first.end(), second.begin(), second.end())) return a;
  if (std::includes(second.begin(), second.end(), first.begin(), first.end())) return b;
  std::vector<int> out;
  out.reserve(first.size() + second.size());
  std::set_union(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(out));
  // first and second must not be used after this call, since the append may move the stored lists.
  return add(std::move(out));
}

Traced operator+(const Traced& a) { return a; }
Traced operator-(const Traced& a) { return of(-a.value, a); }
Traced operator+(const Traced& a, const Traced& b) { return of(a.value + b.value, a, b); }
// A plain double depends on no state, so the index passes through unchanged.
Traced operator+(const Traced& a, double b) { return of(a.value + b, a); }
Traced operator+(double a, const Traced& b) { return of(a + b.value, b); }
// Subtracting a number from itself gives 0 but keeps its states.
Traced operator-(const Traced& a, const Traced& b) { return of(a.value - b.value, a, b); }
Traced operator-(const Traced& a, double b) { return of(a.value - b, a); }
Traced operator-(double a, const Traced& b) { return of(a - b.value, b); }
Traced operator*(const Traced& a, const Traced& b) { return of(a.value * b.value, a, b); }
Traced operator*(const Traced& a, double b) { return of(a.value * b, a); }
Traced operator*(double a, const Traced& b) { return of(a * b.value, b); }
Traced operator/(const Traced& a, const Traced& b) { return of(a.value / b.value, a, b); }
Traced operator/(const Traced& a, double b) { return of(a.value / b, a); }
Traced operator/(double a, const Traced& b) { return of(a / b.value, b); }
Traced& operator+=(Traced& a, const Traced& b) { return a = a + b; }
Traced& operator-=(Traced& a, const Traced& b) { return a = a - b; }
Traced& operator*=(Traced& a, const Traced& b) { return a = a * b; }
Traced& operator/=(Traced& a, const Traced& b) { return a = a / b; }
// Comparisons look at values only and return a plain bool, so a branch follows the path the double
// computation would take, and the states in its condition are not recorded.
bool operator<(const Traced& a, const Traced& b) { return a.value < b.value; }
bool operator>(const Traced& a, const Traced& b) { return a.value > b.value; }
bool operator<=(const Traced& a, const Traced& b) { return a.value <= b.value; }
bool operator>=(const Traced& a, const Traced& b) { return a.value >= b.value; }
bool operator==(const Traced& a, const Traced& b) { return a.value == b.value; }
bool operator!=(const Traced& a, const Traced& b) { return a.value != b.value; }
Traced exp(const Traced& a) { return of(std::exp(a.value), a); }
Traced log(const Traced& a) { return of(std::log(a.value), a); }
Traced log10(const Traced& a) { return of(std::log10(a.value), a); }
Traced sqrt(const Traced& a) { return of(std::sqrt(a.value), a); }
Traced sin(const Traced& a) { return of(std::sin(a.value), a); }
Traced cos(const Traced& a) { return of(std::cos(a.value), a); }
Traced tan(const Traced& a) { return of(std::tan(a.value), a); }
Traced asin(const Traced& a) { return of(std::asin(a.value), a); }
Traced acos(const Traced& a) { return of(std::acos(a.value), a); }
Traced atan(const Traced& a) { return of(std::atan(a.value), a); }
Traced sinh(const Traced& a) { return of(std::sinh(a.value), a); }
Traced cosh(const Traced& a) { return of(std::cosh(a.value), a); }
Traced tanh(const Traced& a) { return of(std::tanh(a.value), a); }
Traced asinh(const Traced& a) { return of(std::asinh(a.value), a); }
Traced acosh(const Traced& a) { return of(std::acosh(a.value), a); }
Traced atanh(const Traced& a) { return of(std::atanh(a.value), a); }
Traced fabs(const Traced& a) { return of(std::fabs(a.value), a); }
// Step functions keep their operand's states too, although they are flat between jumps.
Traced floor(const Traced& a) { return of(std::floor(a.value), a); }
Traced ceil(const Traced& a) { return of(std::ceil(a.value), a); }
Traced trunc(const Traced& a) { return of(std::trunc(a.value), a); }
Traced tgamma(const Traced& a) { return of(std::tgamma(a.value), a); }
Traced pow(const Traced& a, const Traced& b) { return of(std::pow(a.value, b.value), a, b); }
// The states of both operands are kept, not just those of the one whose value is returned.
Traced fmax(const Traced& a, const Traced& b) { return of(std::fmax(a.value, b.value), a, b); }
Traced fmin(const Traced& a, const Traced& b) { return of(std::fmin(a.value, b.value), a, b); }
Traced fmod(const Traced& a, const Traced& b) { return of(std::fmod(a.value, b.value), a, b); }
Traced pow(const Traced& a, double b) { return of(std::pow(a.value, b), a); }
Traced pow(double a, const Traced& b) { return of(std::pow(a, b.value), b); }
bool isnan(const Traced& a) { return std::isnan(a.value); }
bool isfinite(const Traced& a) { return std::isfinite(a.value); }

}  // namespace models
