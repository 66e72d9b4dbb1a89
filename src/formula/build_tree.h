#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formula/node.h"

// The outcome of parsing a formula text: a complete tree, or none and the
// reason in words a user understands.
struct ParsedFormula {
  std::unique_ptr<Node> root;  // null when the text was refused
  std::string refusal;         // empty when the text was accepted
  int maxIndex = 0;            // largest atomic-proposition index in the tree
};

// Deepest nesting of operators and parentheses a text may have; deeper texts
// are refused, since parsing, evaluation and destruction recurse along it.
constexpr int kMaxFormulaNesting = 1000;

// Parses a formula text by recursive descent; `bound` is the step bound the
// tree inherits (0: none). Never throws for any text, only on lack of memory.
ParsedFormula buildTree(std::string text, int bound);

// Running balance of two characters: entry 0 is 1 if text[0] is `open`;
// entry i adds 1 if text[i] is `open` and takes 1 off if text[i-1] is `close`.
std::vector<int> getBal(const std::string& text, char open, char close);

// Number of `open` characters in text minus the number of `close` ones.
int isBalanced(const std::string& text, char open, char close);
