// trajformula(text, 'logic', dialect): how a formula text is read, printed
// when no output is asked for, else returned as a char row.
#include <string>

#include "formula/sound/describe_formula.h"
#include "host/console.h"
#include "host/error.h"
#include "host/plugin.h"
#include "trajformula/dialect_option.h"

namespace {

void trajformula(const host::Arguments& in, host::Results& out) {
  if (in.count() < 1) {
    host::fail("trajformula:usage", "expected a formula text, then optionally 'logic' and 'specified' or 'sound'");
  }
  if (!in[0].isCharRow()) host::fail("trajformula:badText", "text must be a character row vector");
  const std::optional<std::string> text = in[0].text();
  if (!text) host::fail("trajformula:badText", "text cannot be read as 8-bit characters");
  const Dialect dialect = readDialectOption(in, 1, "trajformula");
  const std::string description = describeFormula(*text, dialect);
  if (out.requested() == 0) {
    host::print(description);
  } else {
    out.set(0, host::OwnedArray::charRow(description));
  }
}

}  // namespace

HOST_PLUGIN("trajformula", trajformula)
