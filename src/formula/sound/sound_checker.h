// Checks one formula of the sound dialect online (see sound_formula.h for
// its meaning): fed the values of one step at a time, it answers after each
// step with the formula's verdict at step 1, 1 or 0 only when no
// continuation of the trace can change it, and 1 or 0 on the update that
// carries the final-step flag unless the verdict rests on a NaN value: a
// proposition over a NaN is undecided, so such a verdict stays -1 to the
// end. Updates after the final step change nothing.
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
  // The robustness at step 1 once known; NaN before, and NaN when it rests
  // on a NaN value.
  double robustness() const override;
  // The same as keys, which also carry the verdict at a robustness of 0: the
  // least and the greatest value the robustness can take for any values in
  // place of the NaN ones read (equal when none was read, or none mattered).
  stl::Bounds robustnessBounds() const { return {robustnessValue, robustnessUpper}; }
  int firstNanStep() const override { return firstNan; }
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
  void noteNan(int step);
  stl::Key atomKey(std::size_t position, double value, bool upper) const;

  sound::Formula formula;
  std::vector<NodeVerdicts> nodes;  // one per formula node, in the same order
  std::string text;
  int steps = 0;
  bool finalStep = false;
  int verdict = -1;
  int horizon = 0;
  int firstNan = 0;  // the first step at which a proposition read NaN; 0 for none
  // Per node: true under an odd number of negations (an implication's left
  // side counts as one), where a lower proposition key lowers the formula's.
  std::vector<bool> negated;
  // Robustness, when kept: the propositions' keys at every step so far.
  bool robustnessWanted = false;
  bool robustnessDone = false;
  // Per node (empty for other nodes), with each NaN reading at the key that
  // makes the formula's robustness least; once a NaN was read, the same with
  // the keys that make it greatest.
  std::vector<std::vector<stl::Key>> atomKeys;
  std::vector<std::vector<stl::Key>> atomKeysUpper;
  int robustnessSteps = 0;
  stl::Key robustnessValue = 0;
  stl::Key robustnessUpper = 0;
};
