#include "trajverdict/model_description.h"

#include <optional>
#include <string>

#include "models/model.h"

namespace {

host::OwnedArray textRow(const char* const* names, int count) {
  host::OwnedArray row = host::OwnedArray::cellRow(count);
  for (int i = 0; i < count; ++i) row.setCell(i, host::OwnedArray::charRow(names[i]));
  return row;
}

}  // namespace

bool isDescriptionRequest(const host::Arguments& in) {
  if (in.count() != 1 || !in[0].isCharRow()) return false;
  const std::optional<std::string> text = in[0].text();
  return text && *text == "info";
}

host::OwnedArray describeModel() {
  host::OwnedArray info = host::OwnedArray::structMatrix(
      1, 1, {"name", "description", "state_count", "param_count", "state_names", "param_names"});
  info.setField(0, "name", host::OwnedArray::charRow(MODEL_NAME));
  info.setField(0, "description", host::OwnedArray::charRow(MODEL_DESCRIPTION));
  info.setField(0, "state_count", host::OwnedArray::scalar(STATE_COUNT));
  info.setField(0, "param_count", host::OwnedArray::scalar(PARAM_COUNT));
  info.setField(0, "state_names", textRow(STATE_NAMES, STATE_COUNT));
  info.setField(0, "param_names", textRow(PARAM_NAMES, PARAM_COUNT));
  return info;
}
