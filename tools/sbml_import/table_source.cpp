/*
 * Turns an OdeSystem into the C++ text of its odefun and observe functions, with the math held in
 * arrays of numbers. One ProgramWriter compiles the definitions, the derivatives and the
 * observables in turn. Its constants, slot count and stack depth are read only after the last
 * program is taken, so they cover the three together. The arrays are printed once, ahead of
 * odefun, and observe refers to the same ones, so its text has to follow odefun's in the same
 * unit.
 */
#include "table_source.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "math_code.h"
#include "program_writer.h"

namespace sbml_import {

namespace {

// A program's words, sixteen a line, and their count (an array has at
// least one element: an empty program holds a word it never runs).
void writeWords(std::ostringstream& out, const std::string& name, const std::vector<std::uint32_t>& words) {
  out << "constexpr std::size_t " << name << "Length = " << words.size() << ";\n"
      << "const std::uint32_t " << name << "[] = {";
  // Words 0, 16, 32 and so on start a new line; the comma left after the last word is legal in an
  // initializer list.
  for (std::size_t k = 0; k < words.size(); ++k) out << (k % 16 == 0 ? "\n    " : " ") << words[k] << "u,";
  if (words.empty()) out << "0u";
  out << "\n};\n";
}

void writeConstants(std::ostringstream& out, const std::vector<double>& constants) {
  out << "const double constants[] = {";
  for (std::size_t k = 0; k < constants.size(); ++k) out << (k % 8 == 0 ? "\n    " : " ") << numberCode(constants[k]) << ",";
  // An array has at least one element; a model without constants reads none.
  if (constants.empty()) out << "0.0";
  out << "\n};\n";
}

// The evaluator's runs in a function of the model's math over `type`: the
// definitions into the scratch, then `program` into `results`.
std::string runs(const std::string& type, const std::string& x, const std::string& p, const std::string& program,
                 const std::string& results) {
  // Both runs share this one scratch array, so the slots the definitions fill are still there when
  // the second program runs.
  std::string text = "  " + type + " scratch[scratchSize];\n";
  // Each program's name serves twice: "derivativeCode" gives the array derivativeCode and its
  // length derivativeCodeLength, the names writeWords prints. The definitions run first and get
  // nullptr for results, as their values go to slots.
  for (const auto& [code, into] : {std::pair<std::string, std::string>{"definitionCode", "nullptr"}, {program, results}}) {
    text += "  models::runProgram<" + type + ">(models::ExpressionProgram{" + code + ", " + code +
            "Length, constants}, t, " + x + ", " + p + ", scratch, scratch + slotCount, " + into + ");\n";
  }
  return text;
}

}  // namespace

TableSource tableSource(const OdeSystem& system) {
  // A single writer for the three programs lets them share one table of constants and one
  // numbering of slots; takeProgram marks where one ends and the next begins.
  ProgramWriter writer;
  for (const Definition& d : system.definitions) writer.define(d.local, d.code);
  const std::vector<std::uint32_t> definitions = writer.takeProgram();
  for (std::size_t i = 0; i < system.derivatives.size(); ++i) writer.result(i, system.derivatives[i]);
  const std::vector<std::uint32_t> derivatives = writer.takeProgram();
  for (std::size_t k = 0; k < system.observables.size(); ++k) writer.result(k, system.observables[k].code);
  const std::vector<std::uint32_t> observables = writer.takeProgram();
  // Room for the slots and, after them, the stack: 5 slots and a depth of 3 give 8, with the stack
  // starting at scratch + 5. A sum of 0 is printed as 1 further down, since an array needs an
  // element.
  const std::size_t scratch = writer.slotCount() + writer.stackDepth();

  std::ostringstream tables;
  tables << "// The model's math as programs (models/expression_program.h): the\n"
         << "// definitions (assignment rules' values, then reaction rates) into\n"
         << "// slots, the derivatives, the observables.\n"
         << "namespace {\n\n"
         << "constexpr std::size_t slotCount = " << writer.slotCount() << ";\n"
         << "// The slots and the deepest evaluation stack of any program.\n"
         << "constexpr std::size_t scratchSize = " << (scratch > 0 ? scratch : 1) << ";\n\n";
  writeConstants(tables, writer.constants());
  writeWords(tables, "definitionCode", definitions);
  writeWords(tables, "derivativeCode", derivatives);
  writeWords(tables, "observableCode", observables);
  tables << "\n}  // namespace\n\n";

  TableSource source;
  std::ostringstream odefun;
  odefun << tables.str()
         << "// The scratch (the slots, then the stack) stands on the stack, as odefun\n"
         << "// allocates nothing.\n"
         << "template <class Real>\n"
         << "int odefun(sunrealtype t, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {\n"
         << runs("Real", "x.data", "p.data", "derivativeCode", "dx.data") << "  return 0;\n}\n";
  source.odefun = odefun.str();
  std::ostringstream observe;
  observe << "\n// The observables, from the state at time t and the parameters.\n"
          << "void observe(double t, const double* xs, const double* ps, double* out);\n\n"
          << "void observe(double t, const double* xs, const double* ps, double* out) {\n"
          << runs("double", "xs", "ps", "observableCode", "out") << "}\n";
  source.observe = observe.str();
  return source;
}

}  // namespace sbml_import
