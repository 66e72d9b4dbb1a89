// A number that remembers which states it was computed from: the instance
// of a templated odefun (models/templated_odefun.h) over it gives, in one
// evaluation, the sparsity pattern of the model's Jacobian.
//
// `value` follows the double instance's operations, so branches take the
// side the plain instance takes at the same state; `states` holds the
// 0-based indices of the states the value reads (sorted, no repeats).
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace models {

struct Traced {
  double value = 0;
  std::vector<int> states;
  Traced() = default;
  Traced(double v) : value(v) {}  // NOLINT(google-explicit-constructor)
  Traced(double v, std::vector<int> read) : value(v), states(std::move(read)) {}
};

namespace traced_detail {

inline std::vector<int> both(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.empty()) return b;
  if (b.empty() || a == b) return a;
  std::vector<int> out;
  out.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

inline Traced of(double value, const Traced& a) { return {value, a.states}; }
inline Traced of(double value, const Traced& a, const Traced& b) { return {value, both(a.states, b.states)}; }

}  // namespace traced_detail

inline Traced operator+(const Traced& a) { return a; }
inline Traced operator-(const Traced& a) { return traced_detail::of(-a.value, a); }
inline Traced operator+(const Traced& a, const Traced& b) { return traced_detail::of(a.value + b.value, a, b); }
inline Traced operator-(const Traced& a, const Traced& b) { return traced_detail::of(a.value - b.value, a, b); }
inline Traced operator*(const Traced& a, const Traced& b) { return traced_detail::of(a.value * b.value, a, b); }
inline Traced operator/(const Traced& a, const Traced& b) { return traced_detail::of(a.value / b.value, a, b); }
inline Traced operator+(const Traced& a, double b) { return traced_detail::of(a.value + b, a); }
inline Traced operator+(double a, const Traced& b) { return traced_detail::of(a + b.value, b); }
inline Traced operator-(const Traced& a, double b) { return traced_detail::of(a.value - b, a); }
inline Traced operator-(double a, const Traced& b) { return traced_detail::of(a - b.value, b); }
inline Traced operator*(const Traced& a, double b) { return traced_detail::of(a.value * b, a); }
inline Traced operator*(double a, const Traced& b) { return traced_detail::of(a * b.value, b); }
inline Traced operator/(const Traced& a, double b) { return traced_detail::of(a.value / b, a); }
inline Traced operator/(double a, const Traced& b) { return traced_detail::of(a / b.value, b); }
inline Traced& operator+=(Traced& a, const Traced& b) { return a = a + b; }
inline Traced& operator-=(Traced& a, const Traced& b) { return a = a - b; }
inline Traced& operator*=(Traced& a, const Traced& b) { return a = a * b; }
inline Traced& operator/=(Traced& a, const Traced& b) { return a = a / b; }

inline bool operator<(const Traced& a, const Traced& b) { return a.value < b.value; }
inline bool operator>(const Traced& a, const Traced& b) { return a.value > b.value; }
inline bool operator<=(const Traced& a, const Traced& b) { return a.value <= b.value; }
inline bool operator>=(const Traced& a, const Traced& b) { return a.value >= b.value; }
inline bool operator==(const Traced& a, const Traced& b) { return a.value == b.value; }
inline bool operator!=(const Traced& a, const Traced& b) { return a.value != b.value; }

// A function of traced arguments reads what its arguments read.
inline Traced exp(const Traced& a) { return traced_detail::of(std::exp(a.value), a); }
inline Traced log(const Traced& a) { return traced_detail::of(std::log(a.value), a); }
inline Traced log10(const Traced& a) { return traced_detail::of(std::log10(a.value), a); }
inline Traced sqrt(const Traced& a) { return traced_detail::of(std::sqrt(a.value), a); }
inline Traced sin(const Traced& a) { return traced_detail::of(std::sin(a.value), a); }
inline Traced cos(const Traced& a) { return traced_detail::of(std::cos(a.value), a); }
inline Traced tan(const Traced& a) { return traced_detail::of(std::tan(a.value), a); }
inline Traced asin(const Traced& a) { return traced_detail::of(std::asin(a.value), a); }
inline Traced acos(const Traced& a) { return traced_detail::of(std::acos(a.value), a); }
inline Traced atan(const Traced& a) { return traced_detail::of(std::atan(a.value), a); }
inline Traced sinh(const Traced& a) { return traced_detail::of(std::sinh(a.value), a); }
inline Traced cosh(const Traced& a) { return traced_detail::of(std::cosh(a.value), a); }
inline Traced tanh(const Traced& a) { return traced_detail::of(std::tanh(a.value), a); }
inline Traced asinh(const Traced& a) { return traced_detail::of(std::asinh(a.value), a); }
inline Traced acosh(const Traced& a) { return traced_detail::of(std::acosh(a.value), a); }
inline Traced atanh(const Traced& a) { return traced_detail::of(std::atanh(a.value), a); }
inline Traced fabs(const Traced& a) { return traced_detail::of(std::fabs(a.value), a); }
inline Traced floor(const Traced& a) { return traced_detail::of(std::floor(a.value), a); }
inline Traced ceil(const Traced& a) { return traced_detail::of(std::ceil(a.value), a); }
inline Traced trunc(const Traced& a) { return traced_detail::of(std::trunc(a.value), a); }
inline Traced tgamma(const Traced& a) { return traced_detail::of(std::tgamma(a.value), a); }
inline Traced pow(const Traced& a, const Traced& b) { return traced_detail::of(std::pow(a.value, b.value), a, b); }
inline Traced pow(const Traced& a, double b) { return traced_detail::of(std::pow(a.value, b), a); }
inline Traced pow(double a, const Traced& b) { return traced_detail::of(std::pow(a, b.value), b); }
inline Traced fmax(const Traced& a, const Traced& b) { return traced_detail::of(std::fmax(a.value, b.value), a, b); }
inline Traced fmin(const Traced& a, const Traced& b) { return traced_detail::of(std::fmin(a.value, b.value), a, b); }
inline Traced fmod(const Traced& a, const Traced& b) { return traced_detail::of(std::fmod(a.value, b.value), a, b); }
inline bool isnan(const Traced& a) { return std::isnan(a.value); }
inline bool isfinite(const Traced& a) { return std::isfinite(a.value); }

}  // namespace models
