/*
 * Searches the models linearly by exact name; the first registered match wins.
 */
#include "models/model.h"

namespace models {

const Model* findBuiltModel(const std::string& name) {
  for (const Model* model : builtModels()) {
    if (model->name == name) return model;
  }
  return nullptr;
}

}  // namespace models
