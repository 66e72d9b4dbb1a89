// The generated expressions (C++ text over x(i), p(j), t and the
// definitions' locals, as math_code.h and the builder write them) turned
// into instructions for models/expression_program.h: the table form of a
// model unit runs them where the compiled form has the text compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sbml_import {

// Text the writer does not know (a form of expression it was not made
// for); the caller keeps the compiled form.
struct UntranslatedCode : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes programs that share their slots (the definitions, by local name)
// and their constants.
class ProgramWriter {
 public:
  // The instructions that compute `code` and store it in a new slot, which
  // later code reads by the name `local`.
  void define(const std::string& local, const std::string& code);
  // The instructions that compute `code` into results[index].
  void result(std::size_t index, const std::string& code);
  // The instructions written since the last call, as one program.
  std::vector<std::uint32_t> takeProgram();

  const std::vector<double>& constants() const { return constantValues; }
  std::size_t slotCount() const { return slots.size(); }
  // The deepest the evaluation stack gets in any program written.
  std::size_t stackDepth() const { return deepest; }

 private:
  friend class ExpressionParser;
  void emit(std::uint32_t word, int stackChange);
  std::uint32_t constantIndex(double value);
  std::uint32_t slotIndex(const std::string& local) const;

  std::vector<std::uint32_t> program;
  std::vector<double> constantValues;
  std::map<std::uint64_t, std::uint32_t> constantByBits;
  std::map<std::string, std::uint32_t> slots;
  std::size_t depth = 0;
  std::size_t deepest = 0;
};

}  // namespace sbml_import
