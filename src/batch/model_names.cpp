/*
 * Pairs each compiled-in state name with its 1-based position, stopping early at a null entry.
 */
#include "batch/model_names.h"

#include "models/model.h"

StateNames modelStateNames() {
  StateNames names;
  for (int i = 0; i < STATE_COUNT && STATE_NAMES[i] != nullptr; ++i) names.add(STATE_NAMES[i], i + 1);
  return names;
}
