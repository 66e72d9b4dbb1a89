// A model's events through one run: the solver's root finding stops the
// integration where a trigger changes, and the events then due execute there,
// one at a time in the order of their priorities, each followed by a new
// look at every trigger; executions a delay puts off wait in a queue and are
// reached exactly. The solver restarts from every state an event changes.
#pragma once

#include <vector>

#include "models/model.h"
#include "solver/solver_setup.h"
#include "solver/watched_model.h"

namespace solver {

// Most event executions at one time before the run is ended as endless.
constexpr int maxExecutionsAtOneTime = 10000;

class EventRun {
 public:
  // The model must have events and outlive the object.
  explicit EventRun(const models::Model& model);

  // Lets s's root finding watch the triggers (once per solver, after
  // setUpSolver; the solver's user data must be a WatchedModel).
  void attach(Solver& s) const;

  // Forgets what the run has seen: the next advance starts a run, with
  // each trigger at its initial value and no execution waiting.
  void restart();

  // Advances s, which holds the state at its time `from`, to its time `to`
  // (the model's times: watched.timeOffset later; `endTime` is the model's
  // time at `to`, given exactly), executing every event due on the way and
  // at both ends, and writes the state reached to out. Returns 0, or the
  // solver's negative flag, workLimitFlag or eventFailureFlag; out then
  // holds what was reached. Throws Interrupted when the stop check ends it.
  int advance(Solver& s, WatchedModel& watched, double from, double to, double endTime, double* out);

  // Executes the events due at the run's start (model time `time`) on x,
  // before any step: the state the run then reports at its start. False
  // when the events fail.
  bool executeAtStart(double time, const double* params, double* x);

 private:
  struct Pending {
    int event = 0;
    double time = 0.0;  // of its execution, the model's time
    long order = 0;     // in which the events were triggered
    std::vector<double> values;  // when computed at the trigger time
  };

  const models::ModelEvents& events;
  int stateCount;
  bool started = false;
  std::vector<char> triggered;  // each trigger's value at the last time looked at
  std::vector<Pending> pending;
  long triggerCount = 0;
  std::vector<double> state;
  std::vector<double> triggers;
  std::vector<double> values;

  // Executes what is due at the model's time `now` on `state`, as long as
  // any is; false when the events fail (see eventFailureFlag).
  bool executeDue(double now, const double* params, bool& changed);
  bool trigger(int event, double now, const double* params);
  double priority(const Pending& p, double now, const double* params);
  // The earliest waiting execution's time, or +infinity.
  double nextExecution() const;
  void startOnce();
  // executeDue at the solver's time `local`, restarting s from a changed state.
  bool settle(Solver& s, WatchedModel& watched, double local, double now);
};

}  // namespace solver
