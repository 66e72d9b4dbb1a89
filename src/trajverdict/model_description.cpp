/*
 * Recognises the 'info' request and answers it with a struct copied from the model's own
 * description, without running anything.
 */
#include "trajverdict/model_description.h"

#include <optional>
#include <string>


namespace {

// Makes a 1 x n cell row with one char row per name, in the order given; no names give a 1 x 0
// row.
host::OwnedArray textRow(const std::vector<std::string>& names) {
  host::OwnedArray row = host::OwnedArray::cellRow(static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) row.setCell(static_cast<int>(i), host::OwnedArray::charRow(names[i]));
  return row;
}

}  // namespace

// Exactly one input is required, so 'info' followed by further inputs is not taken as this
// request.
bool isDescriptionRequest(const host::Arguments& in) {
  if (in.count() != 1 || !in[0].isCharRow()) return false;
  const std::optional<std::string> text = in[0].text();
  return text && *text == "info";
}

host::OwnedArray describeModel(const models::Model& model) {
  // Each name listed here has its setField below; a new field needs both.
  host::OwnedArray info = host::OwnedArray::structMatrix(
      1, 1, {"name", "description", "state_count", "param_count", "state_names", "param_names", "observable_names"});
  info.setField(0, "name", host::OwnedArray::charRow(model.name));
  info.setField(0, "description", host::OwnedArray::charRow(model.description));
  info.setField(0, "state_count", host::OwnedArray::scalar(model.stateCount));
  info.setField(0, "param_count", host::OwnedArray::scalar(model.paramCount));
  info.setField(0, "state_names", textRow(model.stateNames));
  info.setField(0, "param_names", textRow(model.paramNames));
  info.setField(0, "observable_names", textRow(model.observableNames));
  return info;
}
