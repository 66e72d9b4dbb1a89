/*
 * Recomputes the parameters a model derives and reports those whose given value was really
 * different. The model's derive function works on copies, so the given values remain at hand for
 * the comparison, and the recomputed vector is what the caller gets back.
 */
#include "core/derived_params.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace core {

namespace {

std::string shortNumber(double value) {
  std::ostringstream text;
  text << std::setprecision(6) << value;
  return text.str();
}

// The default data hold the derived values as libSBML evaluated them, which
// may differ from the compiled evaluation in the last bits: no warning for that.
bool sameBeyondRounding(double given, double derived) {
  // Equal infinities must be caught here: their difference is NaN, which would fail the test below
  // and count as a change.
  if (given == derived) return true;
  // The tolerance is relative: for values near 1000 it is about 1e-9. A NaN on either side
  // compares false and so counts as different.
  return std::fabs(given - derived) <= 1e-12 * std::max(std::fabs(given), std::fabs(derived));
}

}  // namespace

std::vector<double> derivedParameters(const models::Model& model, const double* params, const double* x0,
                                      std::vector<std::string>& warnings) {
  std::vector<double> derived(params, params + model.paramCount);
  std::vector<double> states(x0, x0 + model.stateCount);
  model.derive(derived.data(), states.data());
  std::string changed;
  for (int j : model.derivedParams) {
    // derivedParams holds 1-based numbers: entry 3 is params[2] here and "params(3)" in the
    // message.
    const std::size_t k = static_cast<std::size_t>(j - 1);
    if (sameBeyondRounding(params[k], derived[k])) continue;
    // A model may carry fewer names than parameters; such an entry is reported by number with an
    // empty name.
    const std::string& name = k < model.paramNames.size() ? model.paramNames[k] : std::string();
    changed += std::string(changed.empty() ? "" : ", ") + "params(" + std::to_string(j) + ") " + name + ": " +
               shortNumber(params[k]) + " given, " + shortNumber(derived[k]) + " derived";
  }
  if (!changed.empty()) {
    warnings.push_back("the model derives these parameters from the others by its initial assignments, "
                       "so the values given are replaced: " + changed);
  }
  return derived;
}

std::string replacedParamsSummary(std::size_t warned, std::size_t total, std::size_t firstSet,
                                  const std::string& firstWarning) {
  return std::to_string(warned) + " of " + std::to_string(total) +
         " sets gave derived parameters other values (first: set " + std::to_string(firstSet) + ", " + firstWarning +
         ")";
}

}  // namespace core
