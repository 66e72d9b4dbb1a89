// Checks a few formulas on a made-up trajectory of three values and prints
// each verdict in words. Step 1 hands in the initial state; every later step
// hands in a step record, the state at the step's start followed by the state
// at its end, so indexes 1 to 3 read the start of each step.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/model_checker.h"
#include "formula/state_names.h"

namespace {

constexpr int kStates = 3;
constexpr int kSteps = 30;
using State = std::array<double, kStates>;

// A damped oscillation, its rate of change and a slowly filling store.
State stateAt(int step) {
  const double t = 0.3 * step;
  return {std::exp(-0.1 * t) * std::cos(t), -std::exp(-0.1 * t) * std::sin(t), 1 - std::exp(-0.2 * t)};
}

const char* inWords(int verdict) {
  if (verdict == 1) return "true";
  if (verdict == 0) return "false";
  return "undecided";
}

}  // namespace

int main() {
  const std::vector<std::string> formulas = {
      "G{30}[1,-1,1]",                 // value 1 stays within [-1, 1] up to step 30
      "F{20}[2,0.5,-1]",               // value 2 reaches 0.5 by step 20
      "F{5}[2,0.5,-1]",                // ... by step 5
      "([3,0,0.5])U([1,-1,-0.5])",     // value 3 stays below 0.5 until value 1 drops below -0.5
      "G(([1,0,-1])~(X[3,0.1,-1]))",   // whenever value 1 is positive, value 3 exceeds 0.1 next
      "I{40}[3,0.5,-1]",               // value 3 at step 40, beyond the run
      "F{0}[1,0,1]",                   // refused: a bound starts at 1
      "F{20}[rate,0.5,-1]",            // states by name: the same as F{20}[2,0.5,-1]
      "G{30}([position,-1,1])&([stor,0,1])",  // refused: no state is named stor
  };
  // The names of the values, for formulas that name them.
  StateNames names;
  names.add("position", 1);
  names.add("rate", 2);
  names.add("store", 3);
  std::printf("%d steps of a made-up trajectory of %d values\n\n", kSteps, kStates);
  for (const std::string& formula : formulas) {
    ModelChecker checker(formula, &names);
    if (!checker.accepted()) {
      std::printf("%-36s refused: %s\n", formula.c_str(), checker.refusal().c_str());
      continue;
    }
    const State initial = stateAt(0);
    int verdict = checker.update(initial.data(), 0);
    int step = 1;
    while (verdict == -1 && step < kSteps) {
      const State start = stateAt(step - 1);
      const State end = stateAt(step);
      const double record[2 * kStates] = {start[0], start[1], start[2], end[0], end[1], end[2]};
      ++step;
      verdict = checker.update(record, step == kSteps ? 1 : 0);
    }
    std::printf("%-36s %s after step %d\n", formula.c_str(), inWords(verdict), step);
  }
  return 0;
}
