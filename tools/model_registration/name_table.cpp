/*
 * Reads a name table line by line into three lists, one per kind, checking each line against the
 * list it is about to join: its index must be the next one, its id well formed and new to that
 * list. The kinds may be interleaved, since each list counts on its own. The first bad line
 * throws, so a caller gets a whole table or none.
 */
#include "name_table.h"

#include <sstream>

namespace registration {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An id starts with a letter or '_'; with `dotted`, '.' may follow from the second character on,
// so "r1.k" passes but ".k" does not.
bool isId(const std::string& id, bool dotted) {
  if (id.empty() || !isLetter(id[0])) return false;
  for (char c : id) {
    if (!isLetter(c) && !isDigit(c) && !(dotted && c == '.')) return false;
  }
  return true;
}

// Splits at the first three tabs at most, so a description keeps its own tabs: "state", "1", "A"
// and "x<TAB>y" are four fields, not five.
std::vector<std::string> tabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) break;
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

NameTable parseNameTable(const std::string& text, const std::string& name) {
  NameTable table;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline takes off only the line feed; a carriage return left behind would end up in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '%') continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    const std::vector<std::string> fields = tabFields(line);
    if (fields.size() < 3 || (fields[0] != "state" && fields[0] != "param" && fields[0] != "observable")) {
      throw InputError(where + "expected 'state', 'param' or 'observable', an index and an id, separated by tabs");
    }
    const bool param = fields[0] == "param";
    std::vector<NamedEntry>& entries =
        fields[0] == "state" ? table.states : param ? table.params : table.observables;
    // Compared as text, so after one state only "2" is accepted, not "02" or "3".
    const std::string expected = std::to_string(entries.size() + 1);
    if (fields[1] != expected) {
      throw InputError(where + fields[0] + " " + fields[1] + " is out of order (expected " + fields[0] + " " +
                       expected + ")");
    }
    if (!isId(fields[2], param)) {
      throw InputError(where + fields[0] + " " + expected + " has no valid id ('" + fields[2] + "')");
    }
    // Only ids of the same kind are compared: a parameter may share its id with a state here.
    for (const NamedEntry& e : entries) {
      if (e.id == fields[2]) throw InputError(where + fields[0] + " id '" + fields[2] + "' stands twice");
    }
    entries.push_back({fields[2], fields.size() > 3 ? fields[3] : std::string()});
  }
  // A model without states is one of observables only.
  if (table.states.empty() && table.observables.empty()) throw InputError(name + ": no state line");
  return table;
}

}  // namespace registration
