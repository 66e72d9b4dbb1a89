/*
 * Keeps a table from state names to 1-based indexes and words the refusal of a name that is not in
 * it. The same identifier scan decides which names add() accepts and, through identifierLength(),
 * where a name ends in a formula text, so a stored name can always be read back whole.
 */
#include "formula/state_names.h"

#include <algorithm>
#include <utility>

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Insertions, deletions and substitutions that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::size_t StateNames::identifierLength(std::string_view text) {
  if (text.empty() || !isLetter(text.front())) return 0;
  std::size_t length = 1;
  while (length < text.size() && (isLetter(text[length]) || isDigit(text[length]))) ++length;
  return length;
}

bool StateNames::isIdentifier(std::string_view text) {
  // The empty text needs its own test, since its identifier length 0 equals its size.
  return !text.empty() && identifierLength(text) == text.size();
}

bool StateNames::add(std::string_view name, int index) {
  if (index < 1 || !isIdentifier(name)) return false;
  // emplace() leaves an existing entry alone, so a repeated name keeps its first index.
  return indexes.emplace(std::string(name), index).second;
}

std::string StateNames::unknownNameText(std::string_view name, std::size_t position) const {
  std::vector<std::pair<std::size_t, const std::string*>> ranked;
  for (const auto& entry : indexes) ranked.emplace_back(editDistance(name, entry.first), &entry.first);
  const std::size_t shown = std::min<std::size_t>(3, ranked.size());
  // Names are compared through their pointers, as comparing the pairs directly would order ties by
  // address.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end(),
                    [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
  std::string text = "unknown state name '" + std::string(name) + "' at position " + std::to_string(position);
  for (std::size_t k = 0; k < shown; ++k) text += (k == 0 ? " (nearest: " : ", ") + *ranked[k].second;
  return shown == 0 ? text : text + ")";
}

int StateNames::indexOf(std::string_view name) const {
  // The map's std::less<> lets it search by string_view without building a string.
  const auto found = indexes.find(name);
  return found == indexes.end() ? 0 : found->second;
}
