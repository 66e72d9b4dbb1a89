// trajformula(text, 'logic', dialect, 'model', name): how a formula text is
// read, printed when no output is asked for, else returned as a char row.
#include <string>

#include "core/model_names.h"
#include "formula/dialects/describe_formula.h"
#include "host/console.h"
#include "host/error.h"
#include "host/plugin.h"
#include "models/model.h"
#include "trajverdict/options.h"

namespace {

std::vector<std::string> builtModelNames() {
  std::vector<std::string> names;
  for (const models::Model* m : models::builtModels()) names.push_back(m->name);
  return names;
}

void trajformula(const host::Arguments& in, host::Results& out) {
  if (in.count() < 1) {
    host::fail("trajformula:usage", "expected a formula text, then optionally the options 'logic' and 'model'");
  }
  if (!in[0].isCharRow()) host::fail("trajformula:badText", "text must be a character row vector");
  const std::optional<std::string> text = in[0].text();
  if (!text) host::fail("trajformula:badText", "text cannot be read as 8-bit characters");
  const options::Given given("trajformula", in, 1, {"logic", "model"});
  const Dialect dialect = dialectNamed(given.choice("logic", dialectNames(), dialectNames().front()));
  const std::string modelName = given.choice("model", builtModelNames(), "");
  const models::Model* model = modelName.empty() ? nullptr : models::findBuiltModel(modelName);
  const StateNames names = model != nullptr ? modelStateNames(*model) : StateNames();
  const std::string description = describeFormula(*text, dialect, model != nullptr ? &names : nullptr);
  if (out.requested() == 0) {
    host::print(description);
  } else {
    out.set(0, host::OwnedArray::charRow(description));
  }
}

}  // namespace

HOST_PLUGIN("trajformula", trajformula)
