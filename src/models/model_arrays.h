// odefun's three arrays with 1-based names, as the models are written:
// x(i) is state i, p(j) parameter j, dx(i) the derivative of state i.
//
// ReadOnly and Writable serve the plain form of odefun (over doubles);
// ReadOnlyOf and WritableOf the templated form (models/templated_odefun.h),
// whose states and derivatives may be numbers that carry derivatives.
#pragma once

#include <nvector/nvector_serial.h>

namespace models {

struct ReadOnly {
  const double* data;
  double operator()(int i) const { return data[i - 1]; }
};

struct Writable {
  double* data;
  double& operator()(int i) const { return data[i - 1]; }
};

template <class Real>
struct ReadOnlyOf {
  const Real* data;
  const Real& operator()(int i) const { return data[i - 1]; }
};

template <class Real>
struct WritableOf {
  Real* data;
  Real& operator()(int i) const { return data[i - 1]; }
};

inline ReadOnly states(N_Vector y) { return {NV_DATA_S(y)}; }
inline ReadOnly parameters(void* user_data) { return {static_cast<const double*>(user_data)}; }
inline Writable derivatives(N_Vector ydot) { return {NV_DATA_S(ydot)}; }

}  // namespace models
