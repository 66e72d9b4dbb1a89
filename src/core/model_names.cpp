/*
 * Builds the name tables for states and observables, each numbered separately from 1, so a state
 * and an observable can share a number.
 */
#include "core/model_names.h"

StateNames modelStateNames(const models::Model& model) {
  StateNames names;
  for (std::size_t i = 0; i < model.stateNames.size(); ++i) names.add(model.stateNames[i], static_cast<int>(i) + 1);
  return names;
}

StateNames modelObservableNames(const models::Model& model) {
  StateNames names;
  for (std::size_t j = 0; j < model.observableNames.size(); ++j) {
    names.add(model.observableNames[j], static_cast<int>(j) + 1);
  }
  return names;
}
