#include "trajverdict/model_description.h"

#include <optional>
#include <string>

#include "models/model.h"

namespace {

host::OwnedArray number(int value) {
  host::OwnedArray a = host::OwnedArray::doubleMatrix(1, 1);
  a.doubles()[0] = static_cast<double>(value);
  return a;
}

host::OwnedArray textRow(const char* const* names, int count) {
  host::OwnedArray row = host::OwnedArray::cellRow(count);
  for (int i = 0; i < count; ++i) row.setCell(i, host::OwnedArray::text(names[i]));
  return row;
}

}  // namespace

bool isDescriptionRequest(const host::Arguments& in) {
  if (in.count() != 1 || !in[0].isCharRow()) return false;
  const std::optional<std::string> text = in[0].text();
  return text && *text == "info";
}

host::OwnedArray describeModel() {
  host::OwnedArray info = host::OwnedArray::structure(
      {"name", "description", "state_count", "param_count", "state_names", "param_names"});
  info.setField("name", host::OwnedArray::text(MODEL_NAME));
  info.setField("description", host::OwnedArray::text(MODEL_DESCRIPTION));
  info.setField("state_count", number(STATE_COUNT));
  info.setField("param_count", number(PARAM_COUNT));
  info.setField("state_names", textRow(STATE_NAMES, STATE_COUNT));
  info.setField("param_names", textRow(PARAM_NAMES, PARAM_COUNT));
  return info;
}
