/*
 * Builds the text of the files that accompany a generated model, each opening with a '%' comment
 * line; nothing here writes to disk. Values are listed in the order of the system's states and
 * parameters, and the name table numbers the same vectors, so the n-th value belongs to the entry
 * with index n.
 */
#include "data_files.h"

#include <cstdio>
#include <string>
#include <vector>

#include "solver_defaults.h"
#include "text/number_text.h"

namespace sbml_import {

namespace {

// The values carry no names; their position is the only link to nameLines(), so both must walk the
// vector in the same order.
std::string valueLines(const std::vector<Quantity>& quantities) {
  std::string out;
  for (const Quantity& q : quantities) out += text::exactDecimal(q.value) + "\n";
  return out;
}

// A description stays on its line and in its column, whatever names it quotes.
std::string oneField(std::string text) {
  // Each separator becomes one space, since a tab would start a new column and a line break a new
  // row.
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string nameLines(const char* kind, const std::vector<Quantity>& quantities) {
  std::string out;
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    out += std::string(kind) + "\t" + std::to_string(i + 1) + "\t" + quantities[i].id + "\t" +
           oneField(quantities[i].description) + "\n";
  }
  return out;
}

}  // namespace

std::string parameterFile(const OdeSystem& system, const std::string& modelName) {
  return "% " + modelName + ": default parameters, in the order of " + modelName + "_names.txt\n" +
         valueLines(system.params);
}

std::string initialStateFile(const OdeSystem& system, const std::string& modelName) {
  return "% " + modelName + ": initial state, in the order of " + modelName + "_names.txt\n" +
         valueLines(system.states);
}

std::string nameFile(const OdeSystem& system, const std::string& modelName) {
  // Each kind restarts its index at 1, so an entry is identified by kind and index together.
  std::string observables;
  for (std::size_t k = 0; k < system.observables.size(); ++k) {
    observables += "observable\t" + std::to_string(k + 1) + "\t" + system.observables[k].id + "\t" +
                   oneField(system.observables[k].description) + "\n";
  }
  return "% " + modelName + ": kind, index, SBML id, what it is\n" + nameLines("state", system.states) +
         nameLines("param", system.params) + observables;
}

std::string derivedFile(const OdeSystem& system, const std::string& modelName) {
  std::string out = "% " + modelName + ": the parameters its initial assignments derive from the others";
  out += "; whether it has events and reads time\n";
  // Derived parameters 2 and 5 give the line "derive 2 5". The flag decides whether the line is
  // written, so an empty list still leaves a bare "derive".
  if (system.derives) {
    out += "derive";
    for (int j : system.derivedParams) out += " " + std::to_string(j);
    out += "\n";
  }
  if (!system.events.empty()) out += "events\n";
  if (system.readsTime) out += "time\n";
  return out;
}

std::string solverFile(const OdeSystem& system, const std::string& modelName) {
  // The two numbers have no labels: relative comes first, absolute second.
  const Tolerances t = defaultTolerances(system);
  return "% " + modelName + ": default relative and absolute tolerance\n" + text::exactDecimal(t.relative) + "\n" +
         text::exactDecimal(t.absolute) + "\n";
}

}  // namespace sbml_import
