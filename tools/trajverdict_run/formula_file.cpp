/*
 * Turns a formula file into a list of formulas and refuses it before a run starts if one cannot be
 * checked on the model. Reading, splitting and checking follow in that order, so a size or line
 * error is reported before a formula error. Each formula keeps the line number it had in the file,
 * which the later check needs for its message.
 */
#include "formula_file.h"

#include "core/checked_formulas.h"
#include "formula/dialects/formula_checker.h"
#include "runner_errors.h"

namespace runner {

namespace {

bool isCommentOrBlank(const std::string& text) {
  // The caller has already dropped a trailing '\r', so an empty Windows line counts as blank here.
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos || text[first] == '#';
}

[[noreturn]] void failAt(const std::string& name, int line, const std::string& what) {
  throw InputError(name + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<FormulaLine> parseFormulaLines(const std::string& text, const std::string& name,
                                           std::size_t maxLineBytes) {
  std::vector<FormulaLine> formulas;
  int line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line;
    // Measured on the raw line, a '\r' included, before the line is copied out of the text.
    if (end - start > maxLineBytes) {
      failAt(name, line, "the line is longer than " + std::to_string(maxLineBytes) + " bytes, the limit for a formula");
    }
    std::string content = text.substr(start, end - start);
    if (!content.empty() && content.back() == '\r') content.pop_back();
    if (content.find('\0') != std::string::npos) failAt(name, line, "binary data in a formula file");
    if (!isCommentOrBlank(content)) formulas.push_back({content, line});
    // Without a final newline, end is text.size(), so start passes it and the loop ends. A final
    // newline leaves start equal to the size, so no extra empty line is counted.
    start = end + 1;
  }
  if (formulas.empty()) {
    throw InputError(name + ": holds no formulas (blank lines and lines starting with '#' are skipped)");
  }
  return formulas;
}

void checkFormulas(const std::vector<FormulaLine>& formulas, const std::string& name, const models::Model& model,
                   Dialect dialect, double dt) {
  const core::ModelNames names(model);
  for (const FormulaLine& formula : formulas) {
    // An empty answer means the formula is accepted; the first other answer ends the check.
    const std::string problem = core::formulaProblem(names.checker(formula.text, dialect, dt), model);
    if (!problem.empty()) failAt(name, formula.line, "formula " + problem);
  }
}

std::vector<FormulaLine> readFormulaFile(const std::string& path, const models::Model& model, Dialect dialect,
                                         double dt, const StopCheck& stop) {
  InputFile file(path, stop);
  std::vector<FormulaLine> formulas = parseFormulaLines(readAll(file, path, maxFormulaFileBytes, stop), path);
  checkFormulas(formulas, path, model, dialect, dt);
  return formulas;
}

}  // namespace runner
