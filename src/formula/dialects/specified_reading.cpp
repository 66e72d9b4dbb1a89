/*
 * Finds the stretches of a formula that the specified dialect's parser reads past, by splitting
 * the text again without building a tree. scan trims a half-open range, chooses by its first and
 * last characters, and hands it to scanBound or scanInfix, which call scan again on smaller
 * ranges. Every range indexes the one whole text, so recorded positions need no adjusting, and
 * findings are collected from left to right.
 */
#include "formula/dialects/specified_reading.h"

#include <cstring>

namespace sound {

namespace {

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strchr also matches the terminating zero of its list, so without the first test a NUL in the
// text would count as an operator.
bool isOperatorCharacter(char c) { return c != '\0' && std::strchr("&|~UR", c) != nullptr; }

class SpecifiedScan {
 public:
  explicit SpecifiedScan(const std::string& formulaText) : text(formulaText) {}
  void scan(std::size_t begin, std::size_t end);
  std::vector<IgnoredText> ignored;

 private:
  bool enclosesWhole(std::size_t begin, std::size_t end) const;
  void scanBound(std::size_t begin, std::size_t end);
  void scanInfix(std::size_t begin, std::size_t end);
  const std::string& text;
};

// The "(" at `begin` stays open up to the last character.
bool SpecifiedScan::enclosesWhole(std::size_t begin, std::size_t end) const {
  int open = 0;
  // The last character is left out, since its ")" would bring the count to 0 even for a true outer
  // pair. In "([1])&([2])" the count already falls to 0 at the first ")", so the answer is false.
  for (std::size_t i = begin; i + 1 < end; ++i) {
    if (text[i] == '(') ++open;
    if (text[i] == ')') --open;
    if (open < 1) return false;
  }
  return true;
}

void SpecifiedScan::scan(std::size_t begin, std::size_t end) {
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end) return;
  const char first = text[begin];
  const char final = text[end - 1];
  if (first == '(' && final == ')') {
    if (enclosesWhole(begin, end)) {
      scan(begin + 1, end - 1);
    } else {
      scanInfix(begin, end);
    }
    return;
  }
  if (first == 'F' || first == 'G' || first == 'I') return scanBound(begin, end);
  if (first == 'X' || first == '!') return scan(begin + 1, end);
  if (first == '[' && final == ']') {
    const std::size_t close = text.find(']', begin);
    // In "[1]&[2]" the first ']' is at 2 and end is 7, so "&[2]" is recorded at position 3.
    if (close + 1 < end) {
      ignored.push_back({close + 1, text.substr(close + 1, end - close - 1),
                         "a text that starts with '[' and ends with ']' is read as one proposition, up to its "
                         "first ']'"});
    }
    return;
  }
  scanInfix(begin, end);
}

// F, G or I at `begin`: the bound is what atoi makes of the text up to the
// first '}', and the operand is the text after it.
void SpecifiedScan::scanBound(std::size_t begin, std::size_t end) {
  if (begin + 1 >= end || text[begin + 1] != '{') return scan(begin + 1, end);
  if (begin + 2 < end && text[begin + 2] == '}') return scan(begin + 3, end);
  const std::size_t close = text.find('}', begin);
  if (close == std::string::npos || close >= end) return;
  std::size_t at = begin + 2;
  while (at < close && isCSpace(text[at])) ++at;
  // At most one sign is skipped, as atoi does.
  if (at < close && (text[at] == '+' || text[at] == '-')) ++at;
  while (at < close && text[at] >= '0' && text[at] <= '9') ++at;
  // For "F{2,5}[1]" the digits stop at 3 and the '}' is at 5, so ",5" is recorded and the bound is
  // shown as F{2}.
  if (at < close) {
    const std::string readAs = text.substr(begin, at - begin) + "}";
    ignored.push_back({at, text.substr(at, close - at),
                       text[at] == ','
                           ? "this dialect has no step windows: the bound is read as " + readAs
                           : "a bound is read as the whole number at its start, as " + readAs});
  }
  scan(close + 1, end);
}

// The first operator character whose left-hand text holds as many "(" as ")".
void SpecifiedScan::scanInfix(std::size_t begin, std::size_t end) {
  int balance = 0;
  for (std::size_t at = begin; at < end; ++at) {
    // Splitting at the leftmost match gives the right side all the rest, so a&b|c becomes a and
    // b|c. An operator character at the very start does not split, which keeps the left part from
    // being empty.
    if (isOperatorCharacter(text[at]) && at > begin && balance == 0) {
      scan(begin, at);
      scan(at + 1, end);
      return;
    }
    if (text[at] == '(') ++balance;
    if (text[at] == ')') --balance;
  }
}

}  // namespace

std::vector<IgnoredText> ignoredBySpecifiedParser(const std::string& text) {
  SpecifiedScan scan(text);
  scan.scan(0, text.size());
  return scan.ignored;
}

}  // namespace sound
