#include "result_rows.h"

#include <cstdio>

namespace runner {

namespace {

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

// Enough digits to read back the same double.
std::string exactDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string verdictHeader(std::size_t formulaCount) { return "set" + numberedColumns("f", formulaCount) + "\n"; }

std::string statusHeader(std::size_t formulaCount) {
  return "set,steps_simulated,step_bound_reached,failed_steps,first_failed_step,first_failed_time" +
         numberedColumns("d", formulaCount) + ",refused,first_failure,refusal\n";
}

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

void appendStatusRow(std::string& out, std::size_t setIndex, const core::SetResult& result) {
  const bool failed = result.failedSteps > 0;
  out += std::to_string(setIndex + 1);
  out += ',' + std::to_string(result.stepsSimulated);
  out += result.stepBoundReached ? ",1" : ",0";
  out += ',' + std::to_string(result.failedSteps);
  out += ',' + (failed ? std::to_string(result.firstFailedStep) : std::string());
  out += ',' + (failed ? exactDecimal(result.firstFailedTime) : std::string());
  appendInts(out, result.decisionSteps);
  out += result.refused ? ",1" : ",0";
  out += ',' + (failed ? quotedField(result.firstFailure) : std::string());
  out += ',' + (result.refused ? quotedField(result.refusal) : std::string());
  out += '\n';
}

}  // namespace runner
