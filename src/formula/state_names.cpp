#include "formula/state_names.h"

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t StateNames::identifierLength(std::string_view text) {
  if (text.empty() || !isLetter(text.front())) return 0;
  std::size_t length = 1;
  while (length < text.size() && (isLetter(text[length]) || isDigit(text[length]))) ++length;
  return length;
}

bool StateNames::isIdentifier(std::string_view text) {
  return !text.empty() && identifierLength(text) == text.size();
}

bool StateNames::add(std::string_view name, int index) {
  if (index < 1 || !isIdentifier(name)) return false;
  return indexes.emplace(std::string(name), index).second;
}

int StateNames::indexOf(std::string_view name) const {
  const auto found = indexes.find(name);
  return found == indexes.end() ? 0 : found->second;
}
