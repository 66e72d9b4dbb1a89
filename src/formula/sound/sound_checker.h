// Checks one formula of the sound dialect online (see sound_formula.h for
// its meaning): fed the values of one step at a time, it answers after each
// step with the formula's verdict at step 1, 1 or 0 only when no
// continuation of the trace can change it, and always 1 or 0 on the update
// that carries the final-step flag.
#pragma once

#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/sound/sound_formula.h"
#include "formula/state_names.h"
#include "formula/stl/robustness_key.h"

class SoundChecker final : public Checker {
 public:
  // With `names`, propositions may name their states (see parseStrict).
  explicit SoundChecker(std::string text, const StateNames* names = nullptr);

  // True when the strict reading accepted the text.
  bool accepted() const override;
  // Why the text was refused, with the position; empty when accepted.
  const std::string& refusal() const override;
  // Largest atomic-proposition index in the formula; 0 when refused.
  int maxIndex() const override;

  // Feeds one step: `values` must hold at least maxIndex() doubles, `last` is
  // 1 on the step the caller treats as the final one. Returns the verdict.
  // A refused formula answers -1 and does nothing; once the verdict is 1 or 0
  // it is returned again and nothing changes.
  int update(const double* values, int last) override;
  // A checker of the same parsed formula, before any update.
  std::unique_ptr<Checker> fresh() const override;

  // Also keeps the robustness (sound_robustness.h) when called before the
  // first update: updates then go on reading steps after the verdict is
  // decided, never changing it, until the robustness is known, on the
  // final-step flag or at horizonStep().
  void keepRobustness() override;
  bool hasRobustness() const override { return robustnessWanted && accepted(); }
  bool robustnessKnown() const override { return robustnessDone; }
  // The robustness at step 1 once known; NaN before.
  double robustness() const override;
  // The same as a key, which also carries the verdict at a robustness of 0.
  stl::Key robustnessKey() const { return robustnessValue; }
  // The last step the verdict and the robustness depend on; sound::kNoEnd
  // when they depend on the whole trace.
  int horizonStep() const { return horizon; }

  const std::string& formulaText() const;
  // Steps received so far.
  int stepCount() const;

 private:
  // The verdicts of one subformula at the steps seen so far.
  struct NodeVerdicts {
    std::vector<signed char> atStep;  // atStep[s - 1]: the verdict at step s
    std::vector<int> decidedNow;      // steps that became 1 or 0 in this update
    int shared = -1;                  // I: the verdict at its step, shared by all steps
  };

  void updateNode(int position, const double* values);
  void keepStep(const double* values, int last);
  void settle(NodeVerdicts& verdicts, int step, int verdict);
  void settleAt(int position, int step);
  void settleBackwards(int position, int step);
  int verdictOf(int position, int step) const;
  int combined(int position, int step) const;
  int nextStep(int position, int step) const;
  int windowStep(int position, int step) const;

  sound::Formula formula;
  std::vector<NodeVerdicts> nodes;  // one per formula node, in the same order
  std::string text;
  int steps = 0;
  bool finalStep = false;
  int verdict = -1;
  int horizon = 0;
  // Robustness, when kept: the propositions' keys at every step so far.
  bool robustnessWanted = false;
  bool robustnessDone = false;
  std::vector<std::vector<stl::Key>> atomKeys;  // per node; empty for other nodes
  int robustnessSteps = 0;
  stl::Key robustnessValue = 0;
};
