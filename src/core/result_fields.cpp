/*
 * Describes the reportable parts of a SetResult as one table, so that code listing or exporting
 * results can loop over rows. Each row gives two spellings of the name, a kind, when to show it, a
 * help text and a function that reads the value from a result. The verdicts, trajectory, times,
 * observables and warnings have no row.
 */
#include "core/result_fields.h"

namespace core {

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid.
const std::vector<ResultField>& resultFields() {
  using R = const SetResult&;
  // Each row fills one reader, and its position must match the kind: first for counts, flags and
  // times, all read as double; second for texts; third for int lists; fourth for real lists.
  // Earlier positions are nullptr, so a caller must pick the reader by kind. The list readers
  // spell out a reference return type, since a lambda would otherwise return a copy of the vector;
  // that reference is good only while the SetResult lives.
  static const std::vector<ResultField> fields = {
      {"stepsSimulated", "steps_simulated", FieldKind::count, FieldShown::always, false, false, "steps simulated",
       [](R r) -> double { return r.stepsSimulated; }},
      {"stepBoundReached", "step_bound_reached", FieldKind::flag, FieldShown::always, false, false,
       "true when step NSTEPS + 1 was simulated (\"TF\" lines due)",
       [](R r) -> double { return r.stepBoundReached ? 1 : 0; }},
      {"failedSteps", "failed_steps", FieldKind::count, FieldShown::always, false, false,
       "simulated steps whose solve failed (the run went on)",
       [](R r) -> double { return r.failedSteps; }},
      {"firstFailedStep", "first_failed_step", FieldKind::count, FieldShown::whenAStepFailed, false, false,
       "the first of them, simulated step j (0 for none)", [](R r) -> double { return r.firstFailedStep; }},
      {"firstFailedTime", "first_failed_time", FieldKind::time, FieldShown::whenAStepFailed, false, false,
       "its start time, (j - 1) * DT", [](R r) -> double { return r.firstFailedTime; }},
      {"decisionSteps", "d", FieldKind::perFormula, FieldShown::always, false, false,
       "the step that decided each verdict, 0 while undecided", nullptr, nullptr,
       [](R r) -> const std::vector<int>& { return r.decisionSteps; }},
      {"firstNanSteps", "nan", FieldKind::perFormula, FieldShown::always, false, false,
       "the step at which each formula first read a NaN state, 0 for none ('sound' and 'stl' leave a verdict "
       "resting on it -1)", nullptr, nullptr, [](R r) -> const std::vector<int>& { return r.firstNanSteps; }},
      {"robustness", "r", FieldKind::perFormulaReal, FieldShown::always, false, true,
       "each formula's degree of satisfaction ('sound' and 'stl'; NaN when unknown)", nullptr, nullptr, nullptr,
       [](R r) -> const std::vector<double>& { return r.robustness; }},
      {"refused", "refused", FieldKind::flag, FieldShown::always, true, false,
       "true when the set was not simulated (its verdicts are -1)", [](R r) -> double { return r.refused ? 1 : 0; }},
      {"firstFailure", "first_failure", FieldKind::text, FieldShown::whenAStepFailed, false, false,
       "the solver's name for the first failure", nullptr, [](R r) { return r.firstFailure; }},
      {"refusal", "refusal", FieldKind::text, FieldShown::whenRefused, true, false, "why the set was refused", nullptr,
       [](R r) { return r.refusal; }},
  };
  return fields;
}

}  // namespace core
