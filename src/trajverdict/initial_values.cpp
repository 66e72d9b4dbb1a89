/*
 * Answers the 'initial' request without running a simulation. The caller first asks
 * isInitialValuesRequest, then initialValues checks the parameters, lets the model's derive
 * function work on copies, and returns the results as columns.
 */
#include "trajverdict/initial_values.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/error.h"
#include "trajverdict/argument_readers.h"

namespace {

constexpr const char* kFunction = "trajverdict";

host::OwnedArray column(const std::vector<double>& values) {
  host::OwnedArray c = host::OwnedArray::doubleMatrix(static_cast<int>(values.size()), 1);
  std::copy(values.begin(), values.end(), c.doubles());
  return c;
}

}  // namespace

// The count is tested before in[0] is looked at, so a call without inputs is simply not this
// request.
bool isInitialValuesRequest(const host::Arguments& in) {
  if (in.count() < 1 || !in[0].isCharRow()) return false;
  const std::optional<std::string> text = in[0].text();
  return text && *text == "initial";
}

void initialValues(const host::Arguments& in, host::Results& out, const models::Model& model) {
  if (in.count() != 2) {
    host::fail("trajverdict:usage", "trajverdict ('initial', params) takes 2 inputs, got " + std::to_string(in.count()));
  }
  const auto paramCount = static_cast<std::size_t>(model.paramCount);
  // Values beyond paramCount are accepted but neither checked nor returned.
  const double* given = arguments::readValues(kFunction, in[1], "params", "badParams", paramCount, false);
  arguments::requireFinite(kFunction, given, paramCount, "params", "badParams");
  // A copy, so that derive works on it and the caller's array stays as it was.
  std::vector<double> params(given, given + paramCount);
  std::vector<double> x0 = model.defaultX0;
  // Without derive, the default state and the given parameters are returned unchanged.
  if (model.derive != nullptr) model.derive(params.data(), x0.data());
  out.set(0, column(x0));
  if (out.wanted(1)) out.set(1, column(params));
}
