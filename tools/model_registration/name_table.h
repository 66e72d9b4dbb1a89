// A model's name table: one line per state and per parameter,
//   state<TAB><index><TAB><id><TAB><what it is>
//   param<TAB><index><TAB><id><TAB><what it is>
//   observable<TAB><index><TAB><id><TAB><what it is>
// indexes 1-based and in order per kind; lines starting with '%' are
// comments. State and observable ids are identifiers (formulas name them);
// parameter ids may also hold '.' (reaction.local). Observables are values
// the unit's observe() computes (models::Model::observe); sbml_import
// writes this format.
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
  std::vector<NamedEntry> observables;
};

// A table, a data file or an argument that cannot be used; what() names the
// file and line.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `name` is the file's name in messages.
NameTable parseNameTable(const std::string& text, const std::string& name);

}  // namespace registration
