#include "trajverdict/details.h"

#include <algorithm>
#include <cstddef>


namespace details {
namespace {

host::OwnedArray matrixOf(const std::vector<double>& values, int rows) {
  const int columns = rows == 0 ? 0 : static_cast<int>(values.size() / static_cast<std::size_t>(rows));
  host::OwnedArray m = host::OwnedArray::doubleMatrix(rows, columns);
  if (!values.empty()) std::copy(values.begin(), values.end(), m.doubles());
  return m;
}

host::OwnedArray status(const core::SetResult& r, bool withRefusal) {
  std::vector<std::string> names = {"failedSteps", "firstFailedStep", "firstFailedTime", "firstFailure"};
  if (withRefusal) {
    names.emplace_back("refused");
    names.emplace_back("refusal");
  }
  host::OwnedArray s = host::OwnedArray::structMatrix(1, 1, names);
  s.setField(0, "failedSteps", host::OwnedArray::scalar(r.failedSteps));
  s.setField(0, "firstFailedStep", host::OwnedArray::scalar(r.firstFailedStep));
  s.setField(0, "firstFailedTime", host::OwnedArray::scalar(r.firstFailedTime));
  s.setField(0, "firstFailure", host::OwnedArray::charRow(r.firstFailure));
  if (withRefusal) {
    s.setField(0, "refused", host::OwnedArray::logical(r.refused));
    s.setField(0, "refusal", host::OwnedArray::charRow(r.refusal));
  }
  return s;
}

}  // namespace

host::OwnedArray row(const std::vector<int>& values) {
  host::OwnedArray out = host::OwnedArray::doubleMatrix(1, static_cast<int>(values.size()));
  double* data = out.doubles();
  for (std::size_t c = 0; c < values.size(); ++c) data[c] = static_cast<double>(values[c]);
  return out;
}

std::vector<std::string> fieldNames(Fields fields) {
  std::vector<std::string> names;
  if (fields.trajectory) {
    names.emplace_back("trajectory");
    names.emplace_back("times");
  }
  names.emplace_back("decisionSteps");
  names.emplace_back("status");
  return names;
}

void fill(host::OwnedArray& details, std::size_t index, const core::SetResult& result, Fields fields,
          int stateCount) {
  if (fields.trajectory) {
    details.setField(index, "trajectory", matrixOf(result.trajectory, stateCount));
    details.setField(index, "times", matrixOf(result.times, 1));
  }
  details.setField(index, "decisionSteps", row(result.decisionSteps));
  details.setField(index, "status", status(result, fields.refusal));
}

}  // namespace details
