// Events and time, imported from a Level 3 Version 2 file (events_time.xml):
// a species fed at the rate g t and decaying at k A, changed by events of
// every kind. Between events dA/dt = g t - k A has a closed form; the
// reference below chains it over the events as the file describes them, with
// the threshold's crossing found by bisection on that closed form, and the
// run through the core must follow it at every output time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "imported_runs.h"

namespace sbml_events_time {
const models::Model& model();
}

namespace {

const models::Model& eventsModel() { return sbml_events_time::model(); }

constexpr double k = 0.5;

// A at time t on from a0 at t0 with dA/dt = g t - k A.
double closedForm(double t, double t0, double a0, double g) {
  const double decay = std::exp(-k * (t - t0));
  return decay * a0 + g * ((t / k - 1.0 / (k * k)) - (t0 / k - 1.0 / (k * k)) * decay);
}

// One stretch between events: from `start` on, A follows the closed form
// from `a` with input factor `g`.
struct Stretch {
  double start;
  double a;
  double g;
};

double at(const Stretch& s, double t) { return closedForm(t, s.start, s.a, s.g); }

// The stretches the file's events make, worked out by hand:
// - at 0, A = 1 < 2 fires low_at_start (its trigger starts false): A = 1.5;
// - at 2, dose: A + 1.5;
// - A crosses 4 (before time 5) at tc; 0.75 later threshold sets g to g / 4
//   and A to its value at tc minus 1, that is 3;
// - at 7, double_first (priority 10) doubles A, then add_then (priority 1)
//   adds 1; `dropped` is triggered as A passes 5, but A falls below 5 again
//   long before its delay of 2 ends, and it is not persistent;
// - late, triggered at 8.25, adds 2 at 8.75 to the value A has then;
//   `dropped`, triggered again, falls below 5 once more before its delay ends.
std::vector<Stretch> referenceStretches() {
  std::vector<Stretch> s;
  s.push_back({0.0, 1.5, 0.8});
  s.push_back({2.0, at(s.back(), 2.0) + 1.5, 0.8});
  double below = 2.0;
  double above = 5.0;
  EXPECT_LT(at(s.back(), below), 4.0);
  EXPECT_GT(at(s.back(), above), 4.0);
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (below + above);
    (at(s.back(), middle) > 4.0 ? above : below) = middle;
  }
  const double executed = above + 0.75;
  s.push_back({executed, 4.0 - 1.0, 0.8 / 4.0});
  s.push_back({7.0, 2.0 * at(s.back(), 7.0) + 1.0, 0.2});
  s.push_back({8.75, at(s.back(), 8.75) + 2.0, 0.2});
  return s;
}

// The stretch that holds at t: at an event's time, the one after it.
const Stretch& stretchAt(const std::vector<Stretch>& stretches, double t) {
  const Stretch* found = &stretches.front();
  for (const Stretch& s : stretches) {
    if (s.start <= t) found = &s;
  }
  return *found;
}

TEST(SbmlEvents, ATrajectoryWithEventsAndTimeFollowsTheClosedFormOverTheEvents) {
  // Solved closely, so that an event a little off its time shows.
  models::Model m = eventsModel();
  m.solver.relativeTolerance = 1e-10;
  m.solver.absoluteTolerance = 1e-12;
  // g, which an event changes, is a state; k stays a parameter.
  EXPECT_EQ(m.paramNames, (std::vector<std::string>{"cell", "k"}));
  const std::size_t a = imported_runs::stateIndex(m, "A");
  const std::size_t g = imported_runs::stateIndex(m, "g");
  const std::vector<Stretch> reference = referenceStretches();
  const std::size_t n = static_cast<std::size_t>(m.stateCount);
  // The last column read is at 10.
  imported_runs::inEveryIntegration(m, 21, 0.5, "A", [&](const core::SetResult& result) {
    EXPECT_EQ(result.times.back(), 10.0);
    // The columns at time 0 are x0 as given (the events due then execute in
    // the first step); every later one is read after the events due at its
    // time.
    for (std::size_t column = 0; column < result.times.size(); ++column) {
      const double t = result.times[column];
      SCOPED_TRACE("t = " + std::to_string(t));
      if (t == 0.0) {
        EXPECT_EQ(result.trajectory[column * n + a], 1.0);
        continue;
      }
      const Stretch& s = stretchAt(reference, t);
      const double expected = at(s, t);
      EXPECT_NEAR(result.trajectory[column * n + a], expected, 1e-7 * std::fmax(1.0, std::fabs(expected)));
      EXPECT_DOUBLE_EQ(result.trajectory[column * n + g], s.g);
    }
  });
}

}  // namespace
