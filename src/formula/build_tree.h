#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula/node.h"
#include "formula/state_names.h"

// Text the parser reads past without a word, where a reader may think it
// counts: what follows an atomic proposition's first ']' when the text also
// ends in ']', and the characters of a bound after its leading integer.
struct IgnoredText {
  std::size_t position = 0;  // 0-based, in the whole formula text
  std::string text;          // what is not read
  std::string why;
};

// The outcome of parsing a formula text: a complete tree, or none and the
// reason in words a user understands.
struct ParsedFormula {
  std::unique_ptr<Node> root;  // null when the text was refused
  std::string refusal;         // empty when the text was accepted
  int maxIndex = 0;            // largest atomic-proposition index in the tree
  std::vector<int> indicesRead;  // every atomic proposition's index, each once, ascending
  std::vector<IgnoredText> ignored;  // of an accepted text, in reading order
};

// Deepest nesting of operands and parentheses a text may have, where the
// terms of an infix chain count as one level; deeper texts are refused,
// since parsing recurses along it.
constexpr int kMaxFormulaNesting = 1000;

// Most operator nodes on one path from the root of a tree, where each
// operator of an infix chain holds the rest of the chain and so counts as
// one level; evaluation, duplication, linking and destruction recurse along
// such a path, and this many levels fit well within a thread's stack.
constexpr int kMaxFormulaDepth = 4000;

// Parses a formula text by recursive descent; `bound` is the step bound the
// tree inherits (0: none). With `names`, an atomic proposition may name its
// state instead of giving its index; without, a name is refused as
// malformed. Never throws for any text, only on lack of memory.
ParsedFormula buildTree(std::string text, int bound, const StateNames* names = nullptr);

// Running balance of two characters: entry 0 is 1 if text[0] is `open`;
// entry i adds 1 if text[i] is `open` and takes 1 off if text[i-1] is `close`.
std::vector<int> getBal(std::string_view text, char open, char close);

// Number of `open` characters in text minus the number of `close` ones.
int isBalanced(std::string_view text, char open, char close);
