// The formula file: one formula per line, checked before anything runs.
#pragma once

#include <string>
#include <vector>

#include "formula/sound/dialect.h"
#include "models/model.h"

namespace runner {

struct FormulaLine {
  std::string text;
  int line = 0;  // 1-based, for messages
};

// Every line is one formula, except lines that are blank or whose first
// non-blank character is '#' (comments). A trailing '\r' is dropped.
// Throws InputError when nothing is left.
std::vector<FormulaLine> parseFormulaLines(const std::string& text, const std::string& name);

// Throws InputError naming the file and line of the first formula the run
// could not check on the model: refused by the dialect's parser (states may
// be named), or reading a state the model lacks.
void checkFormulas(const std::vector<FormulaLine>& formulas, const std::string& name, const models::Model& model,
                   Dialect dialect = Dialect::specified);

std::vector<FormulaLine> readFormulaFile(const std::string& path, const models::Model& model,
                                         Dialect dialect = Dialect::specified);

}  // namespace runner
