// describe_fields single|batch
//
// Prints the lines of a plug-in's help text that list its details fields
// (m-code comment lines), from the one table of result fields, so that the
// help says exactly what the details hold: "single" for trajverdict,
// "batch" for trajverdict_batch.
#include <cstdio>
#include <string>

#include "core/result_fields.h"

namespace {

// A field's entry, `name` padded to a column, its meaning wrapped before 77
// columns onto continuation lines that start at the same column.
std::string entry(const std::string& indent, const std::string& name, std::size_t width, const std::string& meaning) {
  std::string out = indent + name + std::string(width > name.size() ? width - name.size() : 1, ' ');
  const std::string continuation = "%" + std::string(indent.size() - 1 + width, ' ');
  std::size_t column = out.size();
  std::size_t start = 0;
  while (start < meaning.size()) {
    std::size_t end = meaning.find(' ', start);
    if (end == std::string::npos) end = meaning.size();
    const std::string word = meaning.substr(start, end - start);
    if (column + word.size() + 1 > 77 && column > continuation.size()) {
      out += "\n" + continuation;
      column = continuation.size();
    } else if (column > continuation.size() && out.back() != ' ') {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    start = end + 1;
  }
  return out + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc == 2 ? argv[1] : "";
  if (which != "single" && which != "batch") {
    std::fprintf(stderr, "usage: describe_fields single|batch\n");
    return 2;
  }
  const bool batch = which == "batch";
  std::string top, inside;
  for (const core::ResultField& f : core::resultFields()) {
    if (f.batchOnly && !batch) continue;
    if (core::isPerFormula(f)) {
      top += entry("%             ", f.name, 15, std::string("1 x numel(FORMULAS): ") + f.meaning);
    } else {
      inside += entry("%               ", f.name, 18, f.meaning);
    }
  }
  std::fputs((top + "%             status         a struct with the fields\n" + inside).c_str(), stdout);
  return 0;
}
