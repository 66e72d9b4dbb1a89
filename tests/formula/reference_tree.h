#pragma once

#include <memory>

#include "reference_checker.h"

class Node;

// The reference checker's tree of the same shape, operators, bounds and
// propositions as an engine tree, with empty caches; for checking the
// engine's evaluation of any tree the parser builds.
std::unique_ptr<reference::RefNode> referenceTreeOf(const Node& node);
