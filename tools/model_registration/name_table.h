// A model's name table: one line per state and per parameter,
//   state<TAB><index><TAB><id><TAB><what it is>
//   param<TAB><index><TAB><id><TAB><what it is>
// indexes 1-based and in order; lines starting with '%' are comments. State
// ids are identifiers (formulas name states by them); parameter ids may also
// hold '.' (reaction.local). sbml_import writes this format.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace registration {

struct NamedEntry {
  std::string id;
  std::string description;
};

struct NameTable {
  std::vector<NamedEntry> states;
  std::vector<NamedEntry> params;
};

// A table, a data file or an argument that cannot be used; what() names the
// file and line.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `name` is the file's name in messages.
NameTable parseNameTable(const std::string& text, const std::string& name);

}  // namespace registration
