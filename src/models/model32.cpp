// The 32-state model: two reversible mass-action bindings (x1 + x3 <-> x4,
// x2 + x5 <-> x6) feeding a network of Michaelis-Menten conversions, each of
// which turns one state into its partner state. x13, x30, x31 and x32 act
// only as enzymes and keep their initial values.
//
// Every row is written term by term in a fixed order: products left to right,
// sums left to right, a leading minus negating the first term. Results are
// therefore reproducible to the last bit, and the derivatives of each
// conversion's two states are exact negatives of each other.
#include "models/templated_odefun.h"

namespace model32 {

extern const int STATE_COUNT = 32;
extern const int PARAM_COUNT = 48;

namespace {

// Michaelis-Menten rate of enzyme e converting substrate s.
template <class Real>
Real mm(double k, const Real& e, const Real& s, double K) {
  return k * e * s / (s + K);
}

}  // namespace

template <class Real>
int odefun(sunrealtype, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {
  dx(1) = -p(1) * x(1) * x(3) + p(2) * x(4);
  dx(2) = -p(3) * x(2) * x(5) + p(4) * x(6);
  dx(3) = -p(1) * x(1) * x(3) + p(2) * x(4);
  dx(4) = p(1) * x(1) * x(3) - p(2) * x(4);
  dx(5) = -p(3) * x(2) * x(5) + p(4) * x(6);
  dx(6) = p(3) * x(2) * x(5) - p(4) * x(6);
  dx(7) = -mm(p(5), x(4), x(7), p(6)) - mm(p(7), x(6), x(7), p(8)) + mm(p(9), x(10), x(8), p(10));
  dx(8) = mm(p(5), x(4), x(7), p(6)) + mm(p(7), x(6), x(7), p(8)) - mm(p(9), x(10), x(8), p(10));
  dx(9) = -mm(p(27), x(21), x(9), p(28));
  dx(10) = mm(p(27), x(21), x(9), p(28));
  dx(11) = -mm(p(11), x(8), x(11), p(12)) + mm(p(13), x(13), x(12), p(14));
  dx(12) = mm(p(11), x(8), x(11), p(12)) - mm(p(13), x(13), x(12), p(14));
  dx(13) = 0;
  dx(14) = -mm(p(15), x(12), x(14), p(16)) + mm(p(45), x(32), x(15), p(46)) +
           mm(p(35), x(25), x(15), p(36));
  dx(15) = mm(p(15), x(12), x(14), p(16)) - mm(p(45), x(32), x(15), p(46)) -
           mm(p(35), x(25), x(15), p(36));
  dx(16) = -mm(p(43), x(29), x(16), p(44)) + mm(p(47), x(32), x(17), p(48));
  dx(17) = mm(p(43), x(29), x(16), p(44)) - mm(p(47), x(32), x(17), p(48));
  dx(18) = -mm(p(17), x(15), x(18), p(18)) - mm(p(19), x(17), x(18), p(20)) +
           mm(p(21), x(31), x(19), p(22));
  dx(19) = mm(p(17), x(15), x(18), p(18)) + mm(p(19), x(17), x(18), p(20)) -
           mm(p(21), x(31), x(19), p(22));
  dx(20) = -mm(p(23), x(19), x(20), p(24)) + mm(p(25), x(31), x(21), p(26));
  dx(21) = mm(p(23), x(19), x(20), p(24)) - mm(p(25), x(31), x(21), p(26));
  dx(22) = -mm(p(29), x(4), x(22), p(30)) - mm(p(31), x(12), x(22), p(32));
  dx(23) = mm(p(29), x(4), x(22), p(30)) + mm(p(31), x(12), x(22), p(32));
  dx(24) = -mm(p(33), x(23), x(24), p(34));
  dx(25) = mm(p(33), x(23), x(24), p(34));
  dx(26) = -mm(p(37), x(6), x(26), p(38));
  dx(27) = mm(p(37), x(6), x(26), p(38));
  dx(28) = -mm(p(39), x(27), x(28), p(40)) + mm(p(41), x(30), x(29), p(42));
  dx(29) = mm(p(39), x(27), x(28), p(40)) - mm(p(41), x(30), x(29), p(42));
  dx(30) = 0;
  dx(31) = 0;
  dx(32) = 0;
  return 0;
}

ODEFUN_INSTANCES


}  // namespace model32
