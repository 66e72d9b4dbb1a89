/*
 * Alternates integration with event execution. advance() integrates to the nearest of a trigger
 * change, the next waiting execution and the output time; settle() then lets executeDue() work on
 * `state`, the object's own copy of the solver's vector, and if anything executed, copies it back
 * and reinitialises the solver. The last seen trigger values and the queue live on between calls,
 * so calls have to follow one another in time, and restart() has to come before a new run. The
 * solver works in its own time, while the queue and the model's functions use the model's, later
 * by watched.timeOffset.
 */
#include "solver/event_run.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

#include "solver/solver_contract.h"

namespace solver {
namespace {

// The root functions: +1 where a trigger holds, -1 where it does not, so
// that each sign change is a change of that trigger, whatever its math.
int triggerRoots(sunrealtype t, N_Vector y, sunrealtype* roots, void* userData) {
  const auto* watched = static_cast<const WatchedModel*>(userData);
  const models::ModelEvents& events = watched->model->events;
  events.triggers(watched->timeOffset + t, NV_DATA_S(y), watched->params, roots);
  // A false trigger has to give -1 and not 0, since the solver takes an exact zero for a root in
  // itself.
  for (std::size_t e = 0; e < events.rules.size(); ++e) roots[e] = roots[e] != 0.0 ? 1.0 : -1.0;
  return 0;
}

// An interval the solver cannot step over (it refuses one of a few units
// in the last place of its ends), and need not: nothing happens in it.
bool negligible(double from, double to) { return to - from <= 4.0 * DBL_EPSILON * std::max(std::fabs(from), std::fabs(to)); }

// All events share one `values` buffer, so it has to fit the largest count: rules with 2, 5 and 3
// values need 5.
std::size_t largestValueCount(const models::ModelEvents& events) {
  int largest = 0;
  for (const models::EventRule& rule : events.rules) largest = std::max(largest, rule.valueCount);
  return static_cast<std::size_t>(largest);
}

}  // namespace

EventRun::EventRun(const models::Model& model)
    : events(model.events),
      stateCount(model.stateCount),
      triggered(model.events.rules.size(), 0),
      state(static_cast<std::size_t>(model.stateCount)),
      triggers(model.events.rules.size()),
      values(largestValueCount(model.events)) {}

void EventRun::attach(Solver& s) const {
  if (CVodeRootInit(s.memory.get(), static_cast<int>(events.rules.size()), triggerRoots) != 0) {
    throw SetupError("ERROR: Failed to attach the model's event triggers");
  }
}

void EventRun::restart() {
  // Clearing this flag also takes care of `triggered`, which startOnce() then fills again.
  started = false;
  pending.clear();
  triggerCount = 0;
}

// Queues one execution of the event. Without a delay it is queued for `now`, so executeDue() finds
// it due in the same round.
bool EventRun::trigger(int event, double now, const double* params) {
  const models::EventRule& rule = events.rules[static_cast<std::size_t>(event)];
  double delay = 0.0;
  double unusedPriority = 0.0;
  events.values(event, now, state.data(), params, &delay, &unusedPriority, values.data());
  Pending p;
  p.event = event;
  p.order = triggerCount++;
  p.time = now;
  if (rule.delayed) {
    // Written as a negation so that a NaN delay is refused along with a negative one.
    if (!(delay >= 0.0)) return false;
    p.time = now + delay;
  }
  // For other rules the list stays empty, which tells executeDue() to compute the values at
  // execution.
  if (rule.useValuesFromTriggerTime) p.values.assign(values.begin(), values.begin() + rule.valueCount);
  pending.push_back(std::move(p));
  return true;
}

double EventRun::priority(const Pending& p, double now, const double* params) {
  if (!events.rules[static_cast<std::size_t>(p.event)].prioritised) return -std::numeric_limits<double>::infinity();
  double unusedDelay = 0.0;
  double value = 0.0;
  events.values(p.event, now, state.data(), params, &unusedDelay, &value, values.data());
  // A NaN would make both comparisons in executeDue() false and leave the ranking to the position
  // in the queue, so it ranks like an event without a priority.
  return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

// After every execution each trigger is looked at again: one that turned
// true is triggered, one that turned false drops its waiting executions
// unless it is persistent. Among the executions due, the highest priority
// goes first, then the one due earliest, then the one triggered first.
bool EventRun::executeDue(double now, const double* params, bool& changed) {
  const std::size_t count = events.rules.size();
  for (int executed = 0;; ++executed) {
    // Ends a run whose events keep triggering one another at the same time, which would otherwise
    // never leave this loop.
    if (executed > maxExecutionsAtOneTime) return false;
    events.triggers(now, state.data(), params, triggers.data());
    for (std::size_t e = 0; e < count; ++e) {
      const bool holds = triggers[e] != 0.0;
      if (holds && !triggered[e]) {
        if (!trigger(static_cast<int>(e), now, params)) return false;
      } else if (!holds && triggered[e] && !events.rules[e].persistent) {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [e](const Pending& p) { return p.event == static_cast<int>(e); }),
                      pending.end());
      }
      triggered[e] = holds;
    }
    std::size_t first = pending.size();
    double firstPriority = 0.0;
    for (std::size_t k = 0; k < pending.size(); ++k) {
      if (pending[k].time > now) continue;
      const double level = priority(pending[k], now, params);
      // With priorities 1, 5, 5 and times 2, 2, 1 the third entry wins: it ties with the second on
      // priority and is due earlier. `order` differs between entries, so no tie is left over.
      const bool before = first == pending.size() || level > firstPriority ||
                          (level == firstPriority && (pending[k].time < pending[first].time ||
                                                      (pending[k].time == pending[first].time &&
                                                       pending[k].order < pending[first].order)));
      if (before) {
        first = k;
        firstPriority = level;
      }
    }
    if (first == pending.size()) return true;
    const Pending due = std::move(pending[first]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(first));
    // priority() leaves the values of other events in the shared buffer, so the chosen event's are
    // computed afresh, from the state as earlier executions left it.
    if (due.values.empty() && events.rules[static_cast<std::size_t>(due.event)].valueCount > 0) {
      double unusedDelay = 0.0;
      double unusedPriority = 0.0;
      events.values(due.event, now, state.data(), params, &unusedDelay, &unusedPriority, values.data());
      events.assign(due.event, now, values.data(), params, state.data());
    } else {
      events.assign(due.event, now, due.values.data(), params, state.data());
    }
    changed = true;
  }
}

double EventRun::nextExecution() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Pending& p : pending) next = std::min(next, p.time);
  return next;
}

bool EventRun::settle(Solver& s, WatchedModel& watched, double local, double now) {
  bool changed = false;
  if (!executeDue(now, watched.params, changed)) return false;
  if (changed) {
    std::copy(state.begin(), state.end(), NV_DATA_S(s.vector.get()));
    // The solver's step history belongs to the state before the jump, so it has to start again
    // from the new one.
    if (CVodeReInit(s.memory.get(), local, s.vector.get()) != 0) return false;
  }
  return true;
}

// Loads the initial trigger values once per run. After executeAtStart(), the first advance() must
// not load them again, or events that fired at the start would fire twice. A trigger that holds at
// the start fires there only if its initial value is false.
void EventRun::startOnce() {
  if (started) return;
  for (std::size_t e = 0; e < events.rules.size(); ++e) triggered[e] = events.rules[e].initialValue;
  started = true;
}

bool EventRun::executeAtStart(double time, const double* params, double* x) {
  startOnce();
  std::copy(x, x + stateCount, state.begin());
  bool changed = false;
  const bool executed = executeDue(time, params, changed);
  std::copy(state.begin(), state.end(), x);
  return executed;
}

int EventRun::advance(Solver& s, WatchedModel& watched, double from, double to, double endTime, double* out) {
  const double* const held = NV_DATA_S(s.vector.get());
  std::copy(held, held + stateCount, state.begin());
  watched.evaluations = 0;
  watched.stopped = false;
  auto finish = [&](int flag) {
    std::copy(state.begin(), state.end(), out);
    return flag;
  };
  startOnce();
  double local = from;
  if (!settle(s, watched, local, watched.timeOffset + local)) return finish(eventFailureFlag);
  for (;;) {
    const double next = nextExecution();
    // An execution due exactly at endTime does not count here: the last settle() of this call
    // picks it up.
    const bool toExecution = next < endTime;
    const double target = toExecution ? std::min(next - watched.timeOffset, to) : to;
    // A step that is too short as a whole fails as the solver says.
    const bool wholeStep = local == from && target == to;
    if (wholeStep || !negligible(local, target)) {
      sunrealtype reached = local;
      int flag = CVode(s.memory.get(), target, s.vector.get(), &reached, CV_NORMAL);
      if (watched.stopped) throw Interrupted();
      if (flag < 0 && watched.evaluations > maxEvaluationsPerOutput) flag = workLimitFlag;
      const double* const y = NV_DATA_S(s.vector.get());
      std::copy(y, y + stateCount, state.begin());
      if (flag < 0) return finish(flag);
      // A root found at the target itself falls through, so that the settle() below gets the exact
      // model time instead of a rounded sum.
      if (flag == CV_ROOT_RETURN && reached < target) {
        local = reached;
        if (!settle(s, watched, local, watched.timeOffset + local)) return finish(eventFailureFlag);
        continue;
      }
    }
    local = target;
    // Passes the queued time itself, because subtracting timeOffset and adding it back may round
    // to just below `next`; the execution would then not be due yet.
    if (!settle(s, watched, local, toExecution ? next : endTime)) return finish(eventFailureFlag);
    if (!toExecution) return finish(0);
  }
}

}  // namespace solver
