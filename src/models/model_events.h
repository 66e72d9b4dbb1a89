// The events part of a model value: conditions on the state and time that,
// when they become true, change the state at once or after a delay. Models
// imported from SBML have one where the file defines events; hand-written
// models have none (an empty rule list), and their runs never look at it.
#pragma once

#include <vector>

namespace models {

// What one event is, apart from its math.
struct EventRule {
  bool persistent = true;                // once triggered, it executes even if its trigger turns false
  bool initialValue = true;              // its trigger's value just before the run starts
  bool useValuesFromTriggerTime = true;  // assigns the values computed when it was triggered
  bool delayed = false;                  // executes its delay after the trigger, not at once
  bool prioritised = false;              // has a priority; executes before lower ones at the same time
  int valueCount = 0;                    // the values its assignments store
};

// Writes each event's trigger (nonzero: true) at the model's time t, state
// x and parameters p.
using EventTriggerFunction = void (*)(double t, const double* x, const double* p, double* triggers);
// Writes event `event`'s delay and priority (where it has them) and the
// values its assignments store, at time t, state x and parameters p.
using EventValueFunction = void (*)(int event, double t, const double* x, const double* p, double* delay,
                                    double* priority, double* values);
// Stores event `event`'s values (as EventValueFunction wrote them) into the
// state x at time t, with what follows from them (the concentrations in a
// compartment whose size it changes, which may follow from t, x and the
// parameters p).
using EventAssignFunction = void (*)(int event, double t, const double* values, const double* p, double* x);

struct ModelEvents {
  std::vector<EventRule> rules;  // in document order, 0-based as the functions number them
  EventTriggerFunction triggers = nullptr;
  EventValueFunction values = nullptr;
  EventAssignFunction assign = nullptr;
  bool empty() const { return rules.empty(); }
};

}  // namespace models
