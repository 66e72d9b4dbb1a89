#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Names of a model's states, for formulas that name a state instead of giving
// its index: F{20}[ERK_PP,0.9,-1]. A name is an identifier,
// [A-Za-z_][A-Za-z0-9_]*, and stands for one 1-based state index; several
// names may stand for the same index.
class StateNames {
 public:
  // Adds `name` for the state `index`. False, and nothing added, when the
  // name is not an identifier, is known already, or the index is below 1.
  bool add(std::string_view name, int index);
  // The index that `name` stands for; 0 when it is unknown.
  int indexOf(std::string_view name) const;
  bool empty() const { return indexes.empty(); }
  // The refusal of a name no state has, for a message: "unknown state name
  // 'ERK_PQ' at position 20 (nearest: ERK_PP, ERK_P, ERK)", with up to
  // three known names closest by edit distance (ties in name order).
  std::string unknownNameText(std::string_view name, std::size_t position) const;

  static bool isIdentifier(std::string_view text);
  // Length of the identifier at the start of `text`; 0 when there is none.
  static std::size_t identifierLength(std::string_view text);

 private:
  std::map<std::string, int, std::less<>> indexes;
};
