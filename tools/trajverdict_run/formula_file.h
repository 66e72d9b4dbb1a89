// The formula file: one formula per line, checked before anything runs.
#pragma once

#include <string>
#include <vector>

#include "formula/dialects/dialect.h"
#include "models/model.h"
#include "input_file.h"

namespace runner {

struct FormulaLine {
  std::string text;
  int line = 0;  // 1-based, for messages
};

// What a formula file may hold at most.
constexpr std::size_t maxFormulaFileBytes = std::size_t{64} << 20;
constexpr std::size_t maxFormulaLineBytes = std::size_t{1} << 20;

// Every line is one formula, except lines that are blank or whose first
// non-blank character is '#' (comments). A trailing '\r' is dropped.
// Throws InputError when nothing is left, or for a line beyond maxLineBytes.
std::vector<FormulaLine> parseFormulaLines(const std::string& text, const std::string& name,
                                           std::size_t maxLineBytes = maxFormulaLineBytes);

// Throws InputError naming the file and line of the first formula the run
// could not check on the model: refused by the dialect's parser (states may
// be named), or reading a state the model lacks. dt is the run's step
// length, which the stl dialect's intervals are checked against.
void checkFormulas(const std::vector<FormulaLine>& formulas, const std::string& name, const models::Model& model,
                   Dialect dialect = Dialect::specified, double dt = 1.0);

// Reads at most maxFormulaFileBytes, asking `stop` after every megabyte.
std::vector<FormulaLine> readFormulaFile(const std::string& path, const models::Model& model,
                                         Dialect dialect = Dialect::specified, double dt = 1.0,
                                         const StopCheck& stop = {});

}  // namespace runner
