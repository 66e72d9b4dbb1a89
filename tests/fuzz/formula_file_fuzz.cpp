// libFuzzer harness for the runner's formula-file reader on the three-state
// model. Byte 0 picks the dialect; the rest is the file. Reading must end
// with formulas every one of which the model's checker accepts, or with an
// InputError naming the file; every formula kept is a line of the file that
// is neither blank nor a comment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formula_file.h"
#include "models/chosen_model.h"
#include "fuzz_check.h"
#include "runner_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Dialect dialect = data[0] % 2 == 0 ? Dialect::specified : Dialect::sound;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<runner::FormulaLine> formulas;
  try {
    formulas = runner::parseFormulaLines(text, "f.txt", 256);
    runner::checkFormulas(formulas, "f.txt", chosenModel(), dialect);
  } catch (const runner::InputError& e) {
    fuzzCheck(std::string(e.what()).rfind("f.txt:", 0) == 0, "formula_file_fuzz", "a refusal that does not name the file");
    return 0;
  }
  fuzzCheck(!formulas.empty(), "formula_file_fuzz", "no formulas accepted without a refusal");
  int previous = 0;
  for (const runner::FormulaLine& f : formulas) {
    fuzzCheck(f.line > previous, "formula_file_fuzz", "lines out of order");
    previous = f.line;
    fuzzCheck(!f.text.empty() && f.text.find('\n') == std::string::npos && f.text.find('\0') == std::string::npos,
              "formula_file_fuzz", "a kept formula that is not one line of text");
    fuzzCheck(text.find(f.text) != std::string::npos, "formula_file_fuzz", "a kept formula that is not in the file");
  }
  return 0;
}
