#include "model_source.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "program_writer.h"
#include "table_source.h"

namespace sbml_import {

namespace {

// A comment line must not end in a backslash or hold a newline.
std::string commentText(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\n' || c == '\r' || c == '\\') ? ' ' : c;
  return out;
}

// The assignment rules' values and the reaction rates, as locals of the
// number type given.
void writeDefinitions(std::ostringstream& out, const OdeSystem& system, const char* type) {
  for (const Definition& d : system.definitions) {
    out << "  [[maybe_unused]] const " << type << " " << d.local << " = " << d.code << ";  // "
        << commentText(d.comment) << "\n";
  }
  if (!system.definitions.empty()) out << "\n";
}

// The opening of a generated function that reads the model's math from xs
// and ps: the state and parameter arrays and every definition.
void writeMathOpening(std::ostringstream& out, const OdeSystem& system) {
  out << "  [[maybe_unused]] const models::ReadOnly x{xs};\n"
      << "  [[maybe_unused]] const models::ReadOnly p{ps};\n";
  writeDefinitions(out, system, "double");
}

// Beyond this many definitions and derivatives, odefun is written in parts:
// a compiler's time on one function grows faster than its length (a
// function of 2,000 reaction rates took minutes).
constexpr std::size_t splitFrom = 300;
constexpr std::size_t linesPerPart = 200;

// odefun in parts: the definitions become members of a struct beside the
// state, parameters and time, so that each part, a member function of a few
// hundred lines, reads them by their names as the one-function form does;
// the parts run in order, then the derivatives' parts. Every value is
// computed by the same expression as in the one-function form. The struct
// stands on the stack (a few hundred kB for 10,000 species), as odefun
// allocates nothing.
void writeSplitOdefun(std::ostringstream& out, const OdeSystem& system) {
  out << "template <class Real>\n"
      << "struct Parts {\n"
      << "  sunrealtype t;\n"
      << "  models::ReadOnlyOf<Real> x;\n"
      << "  models::ReadOnly p;\n";
  for (const Definition& d : system.definitions) out << "  Real " << d.local << ";  // " << commentText(d.comment) << "\n";
  std::size_t parts = 0;
  for (std::size_t k = 0; k < system.definitions.size(); k += linesPerPart, ++parts) {
    out << "  void definitions" << parts << "() {\n";
    for (std::size_t j = k; j < std::min(k + linesPerPart, system.definitions.size()); ++j) {
      out << "    " << system.definitions[j].local << " = " << system.definitions[j].code << ";\n";
    }
    out << "  }\n";
  }
  std::size_t derivativeParts = 0;
  for (std::size_t k = 0; k < system.derivatives.size(); k += linesPerPart, ++derivativeParts) {
    out << "  void derivatives" << derivativeParts << "(models::WritableOf<Real> dx) const {\n";
    for (std::size_t i = k; i < std::min(k + linesPerPart, system.derivatives.size()); ++i) {
      out << "    dx(" << i + 1 << ") = " << system.derivatives[i] << ";  // " << commentText(system.states[i].id) << "\n";
    }
    out << "  }\n";
  }
  out << "};\n\n"
      << "template <class Real>\n"
      << "int odefun(sunrealtype t, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {\n"
      << "  Parts<Real> parts;\n"
      << "  parts.t = t;\n"
      << "  parts.x = x;\n"
      << "  parts.p = p;\n";
  for (std::size_t k = 0; k < parts; ++k) out << "  parts.definitions" << k << "();\n";
  for (std::size_t k = 0; k < derivativeParts; ++k) out << "  parts.derivatives" << k << "(dx);\n";
  out << "  return 0;\n}\n";
}

// observe(): every observable from a state and the parameters.
void writeObservables(std::ostringstream& out, const OdeSystem& system) {
  out << "\n// The observables, from the state at time t and the parameters.\n"
      << "void observe(double t, const double* xs, const double* ps, double* out);\n\n"
      << "void observe([[maybe_unused]] double t, const double* xs, const double* ps, double* out) {\n";
  writeMathOpening(out, system);
  for (std::size_t k = 0; k < system.observables.size(); ++k) {
    out << "  out[" << k << "] = " << system.observables[k].code << ";  // " << commentText(system.observables[k].id)
        << "\n";
  }
  out << "}\n";
}

std::string flag(bool value) { return value ? "true" : "false"; }

// The model's events (models/model_events.h): their triggers, their delays,
// priorities and assigned values, how those values are stored, and the
// value that joins them.
std::string eventSource(const OdeSystem& system) {
  std::ostringstream out;
  out << "\n// The events' triggers, nonzero where they hold.\n"
      << "void eventTriggers(double t, const double* xs, const double* ps, double* triggers);\n\n"
      << "void eventTriggers([[maybe_unused]] double t, const double* xs, const double* ps, double* triggers) {\n";
  writeMathOpening(out, system);
  for (std::size_t e = 0; e < system.events.size(); ++e) {
    out << "  triggers[" << e << "] = " << system.events[e].trigger << ";  // " << commentText(system.events[e].name) << "\n";
  }
  out << "}\n\n"
      << "// One event's delay and priority (where it has them) and the values it assigns.\n"
      << "void eventValues(int event, double t, const double* xs, const double* ps, double* delay, double* priority,\n"
      << "                 double* values);\n\n"
      << "void eventValues(int event, [[maybe_unused]] double t, const double* xs, const double* ps,\n"
      << "                 [[maybe_unused]] double* delay, [[maybe_unused]] double* priority,\n"
      << "                 [[maybe_unused]] double* values) {\n";
  writeMathOpening(out, system);
  out << "  switch (event) {\n";
  for (std::size_t e = 0; e < system.events.size(); ++e) {
    const EventCode& event = system.events[e];
    out << "    case " << e << ":  // " << commentText(event.name) << "\n";
    if (!event.delay.empty()) out << "      *delay = " << event.delay << ";\n";
    if (!event.priority.empty()) out << "      *priority = " << event.priority << ";\n";
    for (std::size_t k = 0; k < event.values.size(); ++k) out << "      values[" << k << "] = " << event.values[k] << ";\n";
    out << "      return;\n";
  }
  out << "    default: return;\n  }\n}\n\n";
  const std::size_t ruleSizeCount = system.ruleSizes.size();
  if (ruleSizeCount > 0) {
    out << "// The sizes assignment rules give the compartments whose concentrations\n"
        << "// events rescale.\n"
        << "void ruleSizes(double t, const double* xs, const double* ps, double* sizes);\n\n"
        << "void ruleSizes([[maybe_unused]] double t, const double* xs, const double* ps, double* sizes) {\n";
    writeMathOpening(out, system);
    for (std::size_t k = 0; k < ruleSizeCount; ++k) out << "  sizes[" << k << "] = " << system.ruleSizes[k] << ";\n";
    out << "}\n\n";
  }
  out << "// Stores one event's values; the concentrations in a compartment whose\n"
      << "// size it changes follow from their amounts at the size before.\n"
      << "void eventAssign(int event, double t, const double* values, const double* ps, double* xs);\n\n"
      << "void eventAssign(int event, [[maybe_unused]] double t, [[maybe_unused]] const double* values,\n"
      << "                 [[maybe_unused]] const double* ps, double* xs) {\n"
      << "  [[maybe_unused]] const models::Writable x{xs};\n  switch (event) {\n";
  for (std::size_t e = 0; e < system.events.size(); ++e) {
    const EventCode& event = system.events[e];
    const bool ruleSized = std::any_of(event.resized.begin(), event.resized.end(),
                                       [](const EventCode::Resized& r) { return r.ruleSize >= 0; });
    auto sizeAfter = [&](const EventCode::Resized& r) {
      return r.ruleSize >= 0 ? "sizesAfter[" + std::to_string(r.ruleSize) + "]" : r.size;
    };
    out << "    case " << e << ": {  // " << commentText(event.name) << "\n";
    if (ruleSized) out << "      double sizesBefore[" << ruleSizeCount << "];\n      ruleSizes(t, xs, ps, sizesBefore);\n";
    for (std::size_t k = 0; k < event.resized.size(); ++k) {
      const EventCode::Resized& r = event.resized[k];
      out << "      const double sizeBefore" << k + 1 << " = "
          << (r.ruleSize >= 0 ? "sizesBefore[" + std::to_string(r.ruleSize) + "]" : r.size) << ";\n";
    }
    for (std::size_t k = 0; k < event.targets.size(); ++k) out << "      " << event.targets[k] << " = values[" << k << "];\n";
    if (ruleSized) out << "      double sizesAfter[" << ruleSizeCount << "];\n      ruleSizes(t, xs, ps, sizesAfter);\n";
    for (std::size_t k = 0; k < event.resized.size(); ++k) {
      for (const std::string& c : event.resized[k].concentrations) {
        out << "      " << c << " = ((" << c << " * sizeBefore" << k + 1 << ") / " << sizeAfter(event.resized[k]) << ");\n";
      }
    }
    out << "      return;\n    }\n";
  }
  out << "    default: return;\n  }\n}\n\n"
      << "models::ModelEvents modelEvents();\n\n"
      << "models::ModelEvents modelEvents() {\n"
      << "  models::ModelEvents events;\n"
      << "  // persistent, initialValue, useValuesFromTriggerTime, delayed, prioritised, valueCount\n"
      << "  events.rules = {\n";
  for (const EventCode& event : system.events) {
    out << "      {" << flag(event.persistent) << ", " << flag(event.initialValue) << ", "
        << flag(event.useValuesFromTriggerTime) << ", " << flag(!event.delay.empty()) << ", "
        << flag(!event.priority.empty()) << ", " << event.values.size() << "},  // " << commentText(event.name) << "\n";
  }
  out << "  };\n"
      << "  events.triggers = eventTriggers;\n"
      << "  events.values = eventValues;\n"
      << "  events.assign = eventAssign;\n"
      << "  return events;\n"
      << "}\n";
  return out.str();
}

}  // namespace

std::string modelSource(const OdeSystem& system, const std::string& origin, const std::string& modelName,
                        UnitForm form) {
  const std::size_t size = system.definitions.size() + system.derivatives.size();
  TableSource tables;
  if (form == UnitForm::table) {
    tables = tableSource(system);
  } else if (form == UnitForm::automatic) {
    form = UnitForm::compiled;
    // Math the table form cannot hold keeps the compiled form: the same
    // results, only slower to build.
    if (size >= tableFrom && !system.states.empty()) {
      try {
        tables = tableSource(system);
        form = UnitForm::table;
      } catch (const UntranslatedCode&) {
      }
    }
  }
  std::ostringstream out;
  out << "// Generated by sbml_import from " << commentText(origin) << "; do not edit.\n"
      << "//\n"
      << "// States (x), as the model's species values: concentrations unless the\n"
      << "// species has only substance units:\n";
  for (std::size_t i = 0; i < system.states.size(); ++i) {
    out << "//   x" << i + 1 << "  " << commentText(system.states[i].id) << ": " << commentText(system.states[i].description) << "\n";
  }
  out << "// Parameters (p):\n";
  for (std::size_t j = 0; j < system.params.size(); ++j) {
    out << "//   p" << j + 1 << "  " << commentText(system.params[j].id) << ": " << commentText(system.params[j].description) << "\n";
  }
  out << "//\n"
      << "// Every expression is parenthesised as the model's math is nested, so the\n"
      << "// results follow its order to the last bit.\n"
      << "// odefun is templated over its number type (models/templated_odefun.h):\n"
      << "// the build differentiates it for the exact Jacobian.\n"
      << (form == UnitForm::table ? "#include <cmath>\n#include <cstddef>\n#include <cstdint>\n#include <limits>\n\n"
                                    "#include \"models/expression_program.h\"\n"
                                  : "#include <cmath>\n#include <limits>\n\n")
      << "#include \"models/templated_odefun.h\"\n\n"
      << "namespace " << modelName << " {\n\n"
      << "namespace math = models::math;\n\n"
      << "extern const int STATE_COUNT = " << system.states.size() << ";\n"
      << "extern const int PARAM_COUNT = " << system.params.size() << ";\n"
      << "\n"
      ;
  if (form == UnitForm::table) {
    out << tables.odefun;
  } else if (size > splitFrom) {
    writeSplitOdefun(out, system);
  } else {
    out << "template <class Real>\n"
        << "int odefun([[maybe_unused]] sunrealtype t, [[maybe_unused]] models::ReadOnlyOf<Real> x,\n"
        << "           [[maybe_unused]] models::ReadOnly p, models::WritableOf<Real> dx) {\n";
    writeDefinitions(out, system, "Real");
    for (std::size_t i = 0; i < system.derivatives.size(); ++i) {
      out << "  dx(" << i + 1 << ") = " << system.derivatives[i] << ";  // " << commentText(system.states[i].id) << "\n";
    }
    out << "  return 0;\n}\n";
  }
  out << "\nODEFUN_INSTANCES\n";
  if (system.derives) {
    out << "\n// The values the initial assignments define, from the parameters and the\n"
        << "// initial state, at the start of each run.\n"
        << "void derive(double* ps, double* xs);\n\n"
        << "void derive(double* ps, double* xs) {\n"
        << "  [[maybe_unused]] const models::Writable p{ps};\n"
        << "  [[maybe_unused]] const models::Writable x{xs};\n"
        << "  [[maybe_unused]] constexpr double t = 0.0;  // a run starts at time 0\n";
    for (const std::string& step : system.initialSteps) out << "  " << step << "\n";
    out << "}\n";
  }
  if (!system.observables.empty()) {
    if (form == UnitForm::table) {
      out << tables.observe;
    } else {
      writeObservables(out, system);
    }
  }
  if (!system.events.empty()) out << eventSource(system);
  out << "\n}  // namespace " << modelName << "\n";
  return out.str();
}

}  // namespace sbml_import
