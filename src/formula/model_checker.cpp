/*
 * Evaluates a formula over a chain of tree copies, one per step. Each update feeds the newest
 * copy, then asks the first one for the verdict, which can draw on later steps through the links.
 * While the answer is -1, another copy is duplicated and linked for the next update. The copies
 * share the round counter owned here.
 */
#include "formula/model_checker.h"

#include <cmath>
#include <utility>

#include "formula/build_tree.h"
#include "formula/node.h"

ModelChecker::ModelChecker(std::string text, const StateNames* names) {
  ParsedFormula parsed = buildTree(text, 0, names);
  if (parsed.root) {
    parsed.root->shareRound(round.get());
    copies.push_back(std::move(parsed.root));
  }
  refusalReason = std::move(parsed.refusal);
  largestIndex = parsed.maxIndex;
  indicesRead = std::move(parsed.indicesRead);
  current = 0;
  formula = std::move(text);
}

std::unique_ptr<Checker> ModelChecker::fresh() const {
  return std::unique_ptr<Checker>(new ModelChecker(*this, Fresh{}));
}

ModelChecker::ModelChecker(const ModelChecker& prototype, Fresh)
    : formula(prototype.formula),
      refusalReason(prototype.refusalReason),
      largestIndex(prototype.largestIndex),
      indicesRead(prototype.indicesRead) {
  // A refused prototype has no tree, so its fresh copy is refused too, with the same reason.
  if (!prototype.copies.empty()) {
    copies.push_back(prototype.copies.front()->duplicate());
    copies.front()->shareRound(round.get());
  }
}

// Frees the copies from first to last, an order the vector itself does not promise.
ModelChecker::~ModelChecker() {
  for (std::unique_ptr<Node>& copy : copies) copy.reset();
}

ModelChecker::ModelChecker(ModelChecker&&) noexcept = default;
ModelChecker& ModelChecker::operator=(ModelChecker&&) noexcept = default;

bool ModelChecker::accepted() const { return !copies.empty(); }

const std::string& ModelChecker::refusal() const { return refusalReason; }

int ModelChecker::maxIndex() const { return largestIndex; }

int ModelChecker::update(const double* values, int last) {
  if (!accepted() || verdict != -1) return verdict;
  if (firstNan == 0) {
    // Indexes are 1-based, as is the step recorded.
    for (int index : indicesRead) {
      if (std::isnan(values[index - 1])) firstNan = current + 1;
    }
  }
  copies[current]->update(values, last);
  // Must come before evalNode: copies remember a -1 by round number, and both numbers start at 0,
  // so without this step every copy would pass for already undecided.
  ++round->number;
  verdict = copies.front()->evalNode();
  if (verdict == -1) {
    copies.push_back(copies[current]->duplicate());
    copies[current]->link(*copies.back());
  }
  // Once decided, this is one past the last copy; the early return above keeps it from being used.
  ++current;
  return verdict;
}

int ModelChecker::copyCount() const { return static_cast<int>(copies.size()); }

const std::string& ModelChecker::formulaText() const { return formula; }

const Node* ModelChecker::copyAt(int position) const {
  if (position < 0 || position >= copyCount()) return nullptr;
  return copies[static_cast<std::size_t>(position)].get();
}
