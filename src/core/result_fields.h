// The fields of a set's result that the outputs report beside its verdicts,
// declared once: the plug-ins' details struct (decisionSteps beside status,
// the rest inside status), the runner's status table (one column each, a
// column per formula for decisionSteps) and the help texts are all made
// from this table, in its order. A new field is one entry here plus the code
// that computes it.
#pragma once

#include <string>
#include <vector>

#include "core/batch.h"

namespace core {

enum class FieldKind {
  count,       // a whole number
  flag,        // true or false (0/1 in the status table)
  time,        // a time, written so that it reads back exactly
  text,        // words; quoted in the status table
  perFormula,  // one whole number per formula
  perFormulaReal,  // one real number per formula
};

// When a field holds something worth showing; otherwise the status table
// leaves it empty (a details struct still holds the zero or empty value).
enum class FieldShown { always, whenAStepFailed, whenRefused };

struct ResultField {
  const char* name;    // in a details struct, e.g. "stepsSimulated"
  const char* column;  // in the runner's status table, e.g. "steps_simulated"; for perFormula the prefix "d"
  FieldKind kind;
  FieldShown shown;
  bool batchOnly;      // only where a set can be refused without stopping the call
  bool robustnessOnly;  // only when the call asks for the degree of satisfaction (RunSettings::robustness)
  const char* meaning;  // a few words for help texts
  // The field's value in a result; the one that fits its kind is set: a
  // number (count, flag as 0 or 1, time), a text, or one number per formula.
  double (*number)(const SetResult&) = nullptr;
  std::string (*text)(const SetResult&) = nullptr;
  const std::vector<int>& (*perFormula)(const SetResult&) = nullptr;
  const std::vector<double>& (*perFormulaReals)(const SetResult&) = nullptr;
};

// One number or one per formula (perFormula, perFormulaReal).
inline bool isPerFormula(const ResultField& field) {
  return field.kind == FieldKind::perFormula || field.kind == FieldKind::perFormulaReal;
}

const std::vector<ResultField>& resultFields();

}  // namespace core
