/*
 * Builds the CSV headers and rows and counts what the run's warnings need. formatRows goes through
 * a chunk's sets once, appending text and updating the tallies together; chunks made separately
 * are later joined by concatenating their text and calling addLater in input order. Header and
 * status rows walk the same field table with the same robustness filter, which keeps columns and
 * values aligned, so a change to one walk must be made in the other.
 */
#include "result_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/result_fields.h"
#include "text/number_text.h"

namespace runner {

namespace {

// Each name brings its own leading comma: prefix d and count 3 give ",d1,d2,d3", and a count of 0
// adds nothing.
std::string numberedColumns(const char* prefix, std::size_t count) {
  std::string columns;
  for (std::size_t c = 1; c <= count; ++c) columns += "," + std::string(prefix) + std::to_string(c);
  return columns;
}

void appendInts(std::string& out, const std::vector<int>& values) {
  for (int v : values) {
    out += ',';
    out += std::to_string(v);
  }
}

}  // namespace

std::string verdictHeader(std::size_t formulaCount) { return "set" + numberedColumns("f", formulaCount) + "\n"; }

std::string statusHeader(std::size_t formulaCount, bool withRobustness) {
  std::string header = "set";
  for (const core::ResultField& f : core::resultFields()) {
    if (f.robustnessOnly && !withRobustness) continue;
    header += core::isPerFormula(f) ? numberedColumns(f.column, formulaCount) : "," + std::string(f.column);
  }
  return header + "\n";
}

// The text a "b" becomes "a ""b""", and a CR LF pair becomes two spaces.
std::string quotedField(const std::string& text) {
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') {
      field += "\"\"";
    } else if (c == '\n' || c == '\r') {
      field += ' ';
    } else {
      field += c;
    }
  }
  return field + "\"";
}

void appendVerdictRow(std::string& out, std::size_t setIndex, const core::SetResult& result) {
  out += std::to_string(setIndex + 1);
  appendInts(out, result.verdicts);
  out += '\n';
}

void appendStatusRow(std::string& out, std::size_t setIndex, const core::SetResult& result, bool withRobustness) {
  out += std::to_string(setIndex + 1);
  for (const core::ResultField& f : core::resultFields()) {
    if (f.robustnessOnly && !withRobustness) continue;
    if (f.kind == core::FieldKind::perFormula) {
      appendInts(out, f.perFormula(result));
      continue;
    }
    if (f.kind == core::FieldKind::perFormulaReal) {
      // NaN is spelled out here, so exactDecimal is never given one.
      for (double value : f.perFormulaReals(result)) out += ',' + (std::isnan(value) ? "NaN" : text::exactDecimal(value));
      continue;
    }
    // The comma comes before the test, so a field that is not shown leaves an empty cell and later
    // columns keep their place.
    out += ',';
    const bool shown = f.shown == core::FieldShown::always ||
                       (f.shown == core::FieldShown::whenAStepFailed && result.failedSteps > 0) ||
                       (f.shown == core::FieldShown::whenRefused && result.refused);
    if (!shown) continue;
    switch (f.kind) {
      case core::FieldKind::text: out += quotedField(f.text(result)); break;
      case core::FieldKind::time: out += text::exactDecimal(f.number(result)); break;
      case core::FieldKind::count:
      case core::FieldKind::flag:
      case core::FieldKind::perFormula:
      case core::FieldKind::perFormulaReal: out += std::to_string(static_cast<long long>(f.number(result))); break;
    }
  }
  out += '\n';
}

void SetTallies::addLater(const SetTallies& later) {
  setsWithFailedSteps += later.setsWithFailedSteps;
  refusedSets += later.refusedSets;
  setsReadingNan += later.setsReadingNan;
  // This must be tested before the count grows below, or the later set's details would be lost.
  // With none here and a later part whose first is set 7, 7 is taken; a following part starting at
  // 12 leaves it.
  if (setsWithReplacedParams == 0) {
    firstReplacedSet = later.firstReplacedSet;
    firstReplacedWarning = later.firstReplacedWarning;
  }
  setsWithReplacedParams += later.setsWithReplacedParams;
}

// results[k] must belong to sets[k], and results must be at least as long as sets.
ChunkRows formatRows(const std::vector<std::size_t>& sets, const std::vector<core::SetResult>& results,
                     bool withStatus, bool withRobustness) {
  ChunkRows rows;
  rows.setCount = sets.size();
  SetTallies& tallies = rows.tallies;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    appendVerdictRow(rows.verdicts, sets[k], results[k]);
    if (withStatus) appendStatusRow(rows.status, sets[k], results[k], withRobustness);
    if (results[k].failedSteps > 0) ++tallies.setsWithFailedSteps;
    if (results[k].refused) ++tallies.refusedSets;
    const std::vector<int>& nan = results[k].firstNanSteps;
    // A set counts once, however many of its formulas have a nonzero step.
    if (std::any_of(nan.begin(), nan.end(), [](int step) { return step != 0; })) ++tallies.setsReadingNan;
    // The increment runs only for a set with warnings, and it yields the old count, so just the
    // first such set in the chunk records its number and warning.
    if (!results[k].warnings.empty() && tallies.setsWithReplacedParams++ == 0) {
      tallies.firstReplacedSet = sets[k] + 1;
      tallies.firstReplacedWarning = results[k].warnings.front();
    }
  }
  return rows;
}

}  // namespace runner
