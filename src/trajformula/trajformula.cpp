// trajformula(text, 'logic', dialect, 'model', name): how a formula text is
// read, printed when no output is asked for, else returned as a char row;
// for the stl dialect a second output outlines what the formula reads.
#include <climits>
#include <string>

#include "core/model_names.h"
#include "formula/dialects/describe_formula.h"
#include "formula/stl/stl_outline.h"
#include "formula/stl/stl_parser.h"
#include "host/console.h"
#include "host/error.h"
#include "host/plugin.h"
#include "models/model.h"
#include "trajverdict/options.h"

namespace {

// Collects the names that the 'model' option accepts. Given::choice answers with the spelling
// found in this list, so findBuiltModel gets a name exactly as a built model carries it.
std::vector<std::string> builtModelNames() {
  std::vector<std::string> names;
  for (const models::Model* m : models::builtModels()) names.push_back(m->name);
  return names;
}

// Copies the values into a 1 x n double row; an empty vector gives 1 x 0.
host::OwnedArray doubleRow(const std::vector<double>& values) {
  host::OwnedArray row = host::OwnedArray::doubleMatrix(1, static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) row.doubles()[i] = values[i];
  return row;
}

// Builds the second output as one struct whose fields bands and spans are themselves struct
// arrays, with one element for each band or span. A formula without bands still gets a 1 x 0
// struct array with its field names, so a script can loop over it without a special case.
host::OwnedArray outlineArray(const stl::Outline& outline) {
  host::OwnedArray result = host::OwnedArray::structMatrix(1, 1, {"states", "bands", "spans"});
  // The iterator pair turns the state indices into the doubles that doubleRow takes.
  result.setField(0, "states", doubleRow(std::vector<double>(outline.states.begin(), outline.states.end())));
  host::OwnedArray bands =
      host::OwnedArray::structMatrix(1, static_cast<int>(outline.bands.size()), {"state", "low", "high", "negated"});
  for (std::size_t i = 0; i < outline.bands.size(); ++i) {
    const stl::Band& band = outline.bands[i];
    bands.setField(i, "state", host::OwnedArray::scalar(band.state));
    bands.setField(i, "low", host::OwnedArray::scalar(band.low));
    bands.setField(i, "high", host::OwnedArray::scalar(band.high));
    bands.setField(i, "negated", host::OwnedArray::logical(band.negated));
  }
  // The nested array is moved in only after it is filled; bands must not be used after this line.
  result.setField(0, "bands", std::move(bands));
  host::OwnedArray spans =
      host::OwnedArray::structMatrix(1, static_cast<int>(outline.spans.size()), {"name", "first", "last"});
  for (std::size_t i = 0; i < outline.spans.size(); ++i) {
    spans.setField(i, "name", host::OwnedArray::charRow(outline.spans[i].name));
    spans.setField(i, "first", host::OwnedArray::scalar(outline.spans[i].first));
    spans.setField(i, "last", host::OwnedArray::scalar(outline.spans[i].last));
  }
  result.setField(0, "spans", std::move(spans));
  return result;
}

// Compiled as a run of the model with step length dt reads it, so that its
// windows are the run's.
host::OwnedArray stlOutline(const std::string& text, const StateNames* names, int stateCount, double dt) {
  const stl::CompiledFormula formula = stl::compileStl(text, names, stateCount, dt);
  // The refusal is tested before outlineOf, so an outline is taken only from an accepted formula,
  // and the user reads the parser's own reason.
  if (!formula->accepted()) host::fail("trajformula:badFormula", "stl dialect refuses the text: " + formula->refusal);
  return outlineArray(stl::outlineOf(*formula));
}

// Checks the text first, then the options, then works out which state names, state count and step
// length apply, and last produces the outputs. Each check ends the call through host::fail, so the
// later steps can rely on the earlier ones.
void trajformula(const host::Arguments& in, host::Results& out) {
  if (in.count() < 1) {
    host::fail("trajformula:usage", "expected a formula text, then optionally the options 'logic' and 'model'");
  }
  if (!in[0].isCharRow()) host::fail("trajformula:badText", "text must be a character row vector");
  const std::optional<std::string> text = in[0].text();
  if (!text) host::fail("trajformula:badText", "text cannot be read as 8-bit characters");
  // The 1 skips the formula text: options start at the second input.
  const options::Given given("trajformula", in, 1, {"logic", "model", "names", "dt"});
  const Dialect dialect = dialectNamed(given.choice("logic"));
  const std::string modelName = given.choice("model", builtModelNames(), "");
  // A null model means that none was chosen; names and state count then come from 'names', or stay
  // open.
  const models::Model* model = modelName.empty() ? nullptr : models::findBuiltModel(modelName);
  const std::vector<std::string> givenNames = given.texts("names");
  if (model != nullptr && !givenNames.empty()) {
    host::fail("trajformula:badOption", "give the state names by 'model' or by 'names', not both");
  }
  StateNames names = model != nullptr ? modelStateNames(*model) : StateNames();
  // States are numbered from 1: for names {'a', 'b'}, 'a' is state 1 and 'b' is state 2.
  for (std::size_t i = 0; i < givenNames.size(); ++i) names.add(givenNames[i], static_cast<int>(i) + 1);
  // Without a model or given names, a null pointer is handed on below instead of an empty table,
  // which keeps "no names known" apart from a table of names.
  const bool named = model != nullptr || !givenNames.empty();
  // The highest state a formula may read: the model's count, else the number of given names (three
  // names give 3), else INT_MAX, which sets no practical limit.
  const int stateCount = model != nullptr ? model->stateCount
                                          : givenNames.empty() ? INT_MAX : static_cast<int>(givenNames.size());
  // 0 (refused when given): not given, and the description reads the
  // intervals in whole time units.
  const double givenDt = given.positive("dt", 0.0);
  // The outline needs a step length in every case, so 1 stands in when none is given. givenDt is
  // kept beside it because the description must still know whether the user gave one.
  const double dt = givenDt > 0 ? givenDt : 1.0;
  // Tested before any output is made, so a refused call prints nothing.
  if (out.wanted(1) && dialect != Dialect::stl) {
    host::fail("trajformula:badOutput", "the outline (second output) is given for the 'stl' dialect only");
  }
  const std::string description = describeFormula(*text, dialect, named ? &names : nullptr,
                                                   givenDt > 0 ? std::optional<double>(dt) : std::nullopt);
  // Runs before the description is printed or set, so a text that the stl compiler refuses ends
  // the call with the error alone.
  if (out.wanted(1)) out.set(1, stlOutline(*text, named ? &names : nullptr, stateCount, dt));
  if (out.requested() == 0) {
    host::print(description);
  } else {
    out.set(0, host::OwnedArray::charRow(description));
  }
}

}  // namespace

HOST_PLUGIN("trajformula", trajformula)
