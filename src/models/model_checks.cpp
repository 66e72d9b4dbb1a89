/*
 * Compares a model's tables and function pointers with the counts and lists they must match, and
 * throws std::logic_error naming the model at the first mismatch. Checks run in a fixed order: the
 * counts themselves, the right-hand side, table lengths, then observables and events.
 */
#include <stdexcept>
#include <string>

#include "models/model.h"

namespace models {
namespace {

// The cast would turn a negative count into a huge length, so the caller rejects negative counts
// first.
void requireLength(const Model& model, std::size_t length, int count, const char* table, const char* counted) {
  if (length != static_cast<std::size_t>(count)) {
    throw std::logic_error("model '" + model.name + "': " + table + " holds " + std::to_string(length) +
                           " entries for " + std::to_string(count) + " " + counted);
  }
}

}  // namespace

void checkConsistent(const Model& model) {
  // A model without states still reports its observables.
  if (model.stateCount < 0 || model.paramCount < 0 || (model.stateCount == 0 && model.observableNames.empty())) {
    throw std::logic_error("model '" + model.name + "': " + std::to_string(model.stateCount) + " states and " +
                           std::to_string(model.paramCount) + " parameters");
  }
  if (model.rhs == nullptr) throw std::logic_error("model '" + model.name + "' has no right-hand side");
  requireLength(model, model.stateNames.size(), model.stateCount, "the state names", "states");
  requireLength(model, model.stateDescriptions.size(), model.stateCount, "the state descriptions", "states");
  requireLength(model, model.paramNames.size(), model.paramCount, "the parameter names", "parameters");
  requireLength(model, model.paramDescriptions.size(), model.paramCount, "the parameter descriptions",
                "parameters");
  requireLength(model, model.defaultX0.size(), model.stateCount, "the default initial state", "states");
  requireLength(model, model.defaultParams.size(), model.paramCount, "the default parameters", "parameters");
  // Observables have no count of their own, so the list of names sets the length that the
  // descriptions must match.
  requireLength(model, model.observableDescriptions.size(), static_cast<int>(model.observableNames.size()),
                "the observable descriptions", "observables");
  // Both sides are true for a model without observables and both false for a complete one. Names
  // without a function and a function without names therefore both throw.
  if ((model.observe == nullptr) != model.observableNames.empty()) {
    throw std::logic_error("model '" + model.name + "': " + std::to_string(model.observableNames.size()) +
                           " observables, but " + (model.observe == nullptr ? "no" : "a") + " function computing them");
  }
  // An empty rule list skips the pointer test, so a model without events may leave its three
  // functions null.
  if (!model.events.empty() &&
      (model.events.triggers == nullptr || model.events.values == nullptr || model.events.assign == nullptr)) {
    throw std::logic_error("model '" + model.name + "' has events without their functions");
  }
}

}  // namespace models
