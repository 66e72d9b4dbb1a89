#include "case_outcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "solver/solver_contract.h"
#include "solver/fresh_step.h"
#include "tolerance_rule.h"

namespace conformance {

namespace {

bool hasTag(const Description& d, const std::string& tag) {
  return std::find(d.componentTags.begin(), d.componentTags.end(), tag) != d.componentTags.end() ||
         std::find(d.testTags.begin(), d.testTags.end(), tag) != d.testTags.end();
}

// A message with its quoted ids and numbers masked, so that cases refused
// for the same reason group together.
std::string category(const std::string& message) {
  std::string masked = std::regex_replace(message, std::regex("'[^']*'"), "'…'");
  masked = std::regex_replace(masked, std::regex("\\b[0-9]+\\b"), "N");
  masked = std::regex_replace(masked, std::regex("\\(line N\\)"), "");
  if (masked.size() > 110) masked = masked.substr(0, 107) + "...";
  return masked;
}

// The files an external model definition of the case's model names, which
// the folder does not hold.
bool needsMissingFile(const std::string& suiteDir, const GeneratedCase& c) {
  const std::string dir = caseDir(suiteDir, c.id);
  std::ifstream in(dir + "/" + c.file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex source("externalModelDefinition[^>]*source=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), source); m != std::sregex_iterator(); ++m) {
    if (!std::filesystem::exists(dir + "/" + (*m)[1].str())) return true;
  }
  return false;
}

Outcome outcome(Verdict verdict, const std::string& reason, const std::string& detail = "") {
  return {verdict, reason, detail};
}

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Where a value the case reports stands: state `index`, or observable
// `index` when not a state; index < 0 when the model has no value of that name.
struct ValueSlot {
  bool state = true;
  int index = -1;
};

ValueSlot slotOf(const models::Model& model, const std::string& name) {
  for (const std::vector<std::string>* names : {&model.stateNames, &model.observableNames}) {
    const auto at = std::find(names->begin(), names->end(), name);
    if (at != names->end()) return {names == &model.stateNames, static_cast<int>(at - names->begin())};
  }
  return {};
}

double valueAt(const ValueSlot& slot, const std::vector<double>& state, const std::vector<double>& observables) {
  return slot.state ? state[static_cast<std::size_t>(slot.index)] : observables[static_cast<std::size_t>(slot.index)];
}

}  // namespace

std::string exclusion(const std::string& suiteDir, const GeneratedCase& c, const Description& d) {
  if (d.testType != "TimeCourse") return "a " + d.testType + " case, not a time course";
  if (hasTag(d, "AlgebraicRule")) return "algebraic rules (need a DAE solver)";
  if (hasTag(d, "FastReaction")) return "fast reactions (need an algebraic solver)";
  if (hasTag(d, "CSymbolDelay")) return "delay() (needs past states)";
  if (hasTag(d, "RandomEventExecution")) return "events executed in random order";
  if (*c.file != '\0' && hasTag(d, "comp:ExternalModelDefinition") && needsMissingFile(suiteDir, c)) {
    return "an external model file the folder does not hold";
  }
  return "";
}

Outcome runCase(const std::string& suiteDir, const GeneratedCase& c) {
  const Description description = readDescription(suiteDir, c.id);
  const std::string excluded = exclusion(suiteDir, c, description);
  if (!excluded.empty()) return outcome(Verdict::excluded, excluded);
  if (c.refusal != nullptr) {
    const std::string message = c.refusal;
    if (message.rfind("import failed", 0) == 0) return outcome(Verdict::broken, "the import failed", message);
    return outcome(Verdict::refused, category(message), message);
  }
  if (c.unreported != nullptr) return outcome(Verdict::unreported, category(c.unreported), c.unreported);

  const Settings settings = readSettings(suiteDir, c.id);
  const Results results = readResults(suiteDir, c.id);
  if (settings.steps < 1 || !(settings.duration > 0.0)) return outcome(Verdict::broken, "the settings give no output times");
  // Where each variable's expected value stands in a results row, after
  // the time column (a model may name a parameter "Time").
  std::vector<std::size_t> column;
  for (const std::string& v : settings.variables) {
    const auto at = std::find(results.columns.begin() + (results.columns.empty() ? 0 : 1), results.columns.end(), v);
    if (at == results.columns.end()) return outcome(Verdict::broken, "the results lack a listed variable", v);
    column.push_back(static_cast<std::size_t>(at - results.columns.begin()));
  }
  if (results.rows.size() != static_cast<std::size_t>(settings.steps) + 1) {
    return outcome(Verdict::broken, "the results do not hold one row per output time");
  }

  // The tolerances a user would ask for to meet the case's: a hundredth of
  // them (relative: a ten-thousandth) where the model's defaults are looser.
  models::Model model = c.model();
  model.solver.relativeTolerance = std::min(model.solver.relativeTolerance, 1e-4 * settings.relative);
  model.solver.absoluteTolerance = std::min(model.solver.absoluteTolerance, 1e-2 * settings.absolute);
  const std::size_t n = static_cast<std::size_t>(model.stateCount);
  const double dt = settings.duration / settings.steps;
  std::vector<double> state = model.defaultX0;
  std::vector<double> record(2 * n);
  // Each reported variable, and the size it is converted with, among the
  // model's states and observables.
  std::vector<std::pair<ValueSlot, ValueSlot>> slots;
  for (const ReportedVariable& v : c.reported) {
    slots.emplace_back(slotOf(model, v.name), v.size != nullptr ? slotOf(model, v.size) : ValueSlot{});
    if (slots.back().first.index < 0 || (v.size != nullptr && slots.back().second.index < 0)) {
      return outcome(Verdict::broken, "a reported value is neither a state nor an observable", v.name);
    }
  }
  std::vector<double> observables(model.observableNames.size());
  std::vector<double> observed(slots.size());
  // What the initial assignments define, recomputed from the default data
  // as every run of the plug-ins and the runner does.
  std::vector<double> parameters = model.defaultParams;
  if (model.derive != nullptr) model.derive(parameters.data(), state.data());
  const double* params = parameters.data();
  try {
    if (settings.start > 0.0) {
      if (!solver::freshStep(model, state.data(), params, settings.start, record.data())) {
        return outcome(Verdict::broken, "the solver failed", "before the start time");
      }
      std::copy(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), state.begin());
    }
    solver::FreshStepper step(model, params, dt, nullptr, solver::LibraryReports::none);
    step.startAt(settings.start);
    // The values at the start time are those after the events due then.
    if (!step.executeEventsAtStart(state.data())) {
      return outcome(Verdict::broken, "the solver failed", solver::solverFlagName(solver::eventFailureFlag) + " at the start");
    }
    for (int k = 0; k <= settings.steps; ++k) {
      if (k > 0) {
        solver::SolveFailure failure;
        if (!step(state.data(), record.data(), &failure)) {
          return outcome(Verdict::broken, "the solver failed",
                         solver::solverFlagName(failure.flag) + " in output step " + std::to_string(k));
        }
        std::copy(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), state.begin());
      }
      if (model.observe != nullptr) model.observe(settings.start + k * dt, state.data(), params, observables.data());
      for (std::size_t v = 0; v < slots.size(); ++v) {
        observed[v] = valueAt(slots[v].first, state, observables);
        if (c.reported[v].size == nullptr) continue;
        const double size = valueAt(slots[v].second, state, observables);
        observed[v] = c.reported[v].multiply ? observed[v] * size : observed[v] / size;
      }
      const std::vector<double>& expected = results.rows[static_cast<std::size_t>(k)];
      for (std::size_t v = 0; v < observed.size(); ++v) {
        if (!withinTolerance(observed[v], expected[column[v]], settings.absolute, settings.relative)) {
          return outcome(Verdict::wrong, "a value outside the tolerance",
                         settings.variables[v] + " at t = " + numberText(settings.start + k * dt) + ": " +
                             numberText(observed[v]) + ", expected " + numberText(expected[column[v]]));
        }
      }
    }
  } catch (const std::exception& error) {
    return outcome(Verdict::broken, "the solver could not be set up", error.what());
  }
  return outcome(Verdict::pass, "");
}

}  // namespace conformance
