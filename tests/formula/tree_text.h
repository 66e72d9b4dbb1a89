#pragma once

#include <string>

class Node;

// A tree written out for comparison in tests: "F3([1,0.5,-1])" is an FNode
// with bound 3 over the proposition (1, 0.5, -1); connectives are named And,
// Or, Impl and Not, the others by their letter.
std::string treeText(const Node& node);
