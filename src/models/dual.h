// A number with one directional derivative, for forward-mode differentiation
// of a templated odefun (models/templated_odefun.h): `value` is computed by
// exactly the operations the double instance makes, and `slope` is the
// derivative of that value along the seeded direction.
//
// Comparisons look at the values only, so a branch takes the side the plain
// instance takes and differentiates that side.
#pragma once

#include <cmath>

namespace models {

struct Dual {
  double value = 0;
  double slope = 0;
  Dual() = default;
  // Not explicit: constants and parameters mix with differentiated values.
  Dual(double v) : value(v) {}  // NOLINT(google-explicit-constructor)
  Dual(double v, double s) : value(v), slope(s) {}
};

inline Dual operator+(const Dual& a) { return a; }
inline Dual operator-(const Dual& a) { return {-a.value, -a.slope}; }
inline Dual operator+(const Dual& a, const Dual& b) { return {a.value + b.value, a.slope + b.slope}; }
inline Dual operator-(const Dual& a, const Dual& b) { return {a.value - b.value, a.slope - b.slope}; }
inline Dual operator*(const Dual& a, const Dual& b) {
  return {a.value * b.value, a.slope * b.value + a.value * b.slope};
}
inline Dual operator/(const Dual& a, const Dual& b) {
  const double q = a.value / b.value;
  return {q, (a.slope - q * b.slope) / b.value};
}
inline Dual operator+(const Dual& a, double b) { return {a.value + b, a.slope}; }
inline Dual operator+(double a, const Dual& b) { return {a + b.value, b.slope}; }
inline Dual operator-(const Dual& a, double b) { return {a.value - b, a.slope}; }
inline Dual operator-(double a, const Dual& b) { return {a - b.value, -b.slope}; }
inline Dual operator*(const Dual& a, double b) { return {a.value * b, a.slope * b}; }
inline Dual operator*(double a, const Dual& b) { return {a * b.value, a * b.slope}; }
inline Dual operator/(const Dual& a, double b) { return {a.value / b, a.slope / b}; }
inline Dual operator/(double a, const Dual& b) {
  const double q = a / b.value;
  return {q, -q * b.slope / b.value};
}
inline Dual& operator+=(Dual& a, const Dual& b) { return a = a + b; }
inline Dual& operator-=(Dual& a, const Dual& b) { return a = a - b; }
inline Dual& operator*=(Dual& a, const Dual& b) { return a = a * b; }
inline Dual& operator/=(Dual& a, const Dual& b) { return a = a / b; }

inline bool operator<(const Dual& a, const Dual& b) { return a.value < b.value; }
inline bool operator>(const Dual& a, const Dual& b) { return a.value > b.value; }
inline bool operator<=(const Dual& a, const Dual& b) { return a.value <= b.value; }
inline bool operator>=(const Dual& a, const Dual& b) { return a.value >= b.value; }
inline bool operator==(const Dual& a, const Dual& b) { return a.value == b.value; }
inline bool operator!=(const Dual& a, const Dual& b) { return a.value != b.value; }

// The elementary functions, each with its derivative (chain rule on slope).
namespace dual_detail {
inline Dual chain(double value, double derivative, const Dual& a) { return {value, derivative * a.slope}; }
}  // namespace dual_detail

inline Dual exp(const Dual& a) {
  const double e = std::exp(a.value);
  return dual_detail::chain(e, e, a);
}
inline Dual log(const Dual& a) { return dual_detail::chain(std::log(a.value), 1.0 / a.value, a); }
inline Dual log10(const Dual& a) { return dual_detail::chain(std::log10(a.value), 1.0 / (a.value * std::log(10.0)), a); }
inline Dual sqrt(const Dual& a) {
  const double r = std::sqrt(a.value);
  return dual_detail::chain(r, 0.5 / r, a);
}
inline Dual sin(const Dual& a) { return dual_detail::chain(std::sin(a.value), std::cos(a.value), a); }
inline Dual cos(const Dual& a) { return dual_detail::chain(std::cos(a.value), -std::sin(a.value), a); }
inline Dual tan(const Dual& a) {
  const double t = std::tan(a.value);
  return dual_detail::chain(t, 1.0 + t * t, a);
}
inline Dual asin(const Dual& a) { return dual_detail::chain(std::asin(a.value), 1.0 / std::sqrt(1.0 - a.value * a.value), a); }
inline Dual acos(const Dual& a) { return dual_detail::chain(std::acos(a.value), -1.0 / std::sqrt(1.0 - a.value * a.value), a); }
inline Dual atan(const Dual& a) { return dual_detail::chain(std::atan(a.value), 1.0 / (1.0 + a.value * a.value), a); }
inline Dual sinh(const Dual& a) { return dual_detail::chain(std::sinh(a.value), std::cosh(a.value), a); }
inline Dual cosh(const Dual& a) { return dual_detail::chain(std::cosh(a.value), std::sinh(a.value), a); }
inline Dual tanh(const Dual& a) {
  const double t = std::tanh(a.value);
  return dual_detail::chain(t, 1.0 - t * t, a);
}
inline Dual asinh(const Dual& a) { return dual_detail::chain(std::asinh(a.value), 1.0 / std::sqrt(a.value * a.value + 1.0), a); }
inline Dual acosh(const Dual& a) { return dual_detail::chain(std::acosh(a.value), 1.0 / std::sqrt(a.value * a.value - 1.0), a); }
inline Dual atanh(const Dual& a) { return dual_detail::chain(std::atanh(a.value), 1.0 / (1.0 - a.value * a.value), a); }
inline Dual fabs(const Dual& a) { return a.value < 0 ? -a : a; }
// Piecewise constant: derivative zero where it exists.
inline Dual floor(const Dual& a) { return std::floor(a.value); }
inline Dual ceil(const Dual& a) { return std::ceil(a.value); }
inline Dual trunc(const Dual& a) { return std::trunc(a.value); }
inline Dual tgamma(const Dual& a) {
  // d/dx Gamma(x) = Gamma(x) digamma(x); digamma by its asymptotic series
  // after shifting the argument up, accurate to about 1e-12 for x > 0.
  double x = a.value;
  double digamma = 0;
  for (; x < 8; x += 1) digamma -= 1.0 / x;
  const double r = 1.0 / (x * x);
  digamma += std::log(x) - 0.5 / x - r * (1.0 / 12 - r * (1.0 / 120 - r * (1.0 / 252)));
  const double g = std::tgamma(a.value);
  return dual_detail::chain(g, g * digamma, a);
}
inline Dual pow(const Dual& a, const Dual& b) {
  const double v = std::pow(a.value, b.value);
  // d(a^b) = b a^(b-1) da + a^b ln(a) db; the second term only where b varies.
  double slope = a.slope == 0 ? 0 : b.value * std::pow(a.value, b.value - 1) * a.slope;
  if (b.slope != 0) slope += v * std::log(a.value) * b.slope;
  return {v, slope};
}
inline Dual pow(const Dual& a, double b) { return pow(a, Dual(b)); }
inline Dual pow(double a, const Dual& b) { return pow(Dual(a), b); }
inline Dual fmax(const Dual& a, const Dual& b) { return (a.value >= b.value || std::isnan(b.value)) ? a : b; }
inline Dual fmin(const Dual& a, const Dual& b) { return (a.value <= b.value || std::isnan(b.value)) ? a : b; }
inline Dual fmod(const Dual& a, const Dual& b) {
  const double r = std::fmod(a.value, b.value);
  return {r, a.slope - std::trunc(a.value / b.value) * b.slope};
}
inline bool isnan(const Dual& a) { return std::isnan(a.value); }
inline bool isfinite(const Dual& a) { return std::isfinite(a.value); }

}  // namespace models
