#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/node.h"
#include "formula/state_names.h"

// Checks one formula online: fed the values of one step at a time, it answers
// after each step with the formula's verdict at step 1 (1 true, 0 false,
// -1 undecided). It keeps one copy of the formula tree per step received
// while the verdict is undecided.
class ModelChecker final : public Checker {
 public:
  // With `names`, the formula may name states instead of giving their
  // indexes (see buildTree); the checker does not keep the pointer.
  explicit ModelChecker(std::string text, const StateNames* names = nullptr);
  ~ModelChecker() override;
  ModelChecker(const ModelChecker&) = delete;
  ModelChecker& operator=(const ModelChecker&) = delete;
  ModelChecker(ModelChecker&&) noexcept;
  ModelChecker& operator=(ModelChecker&&) noexcept;

  // True when the text parsed into a complete tree.
  bool accepted() const override;
  // Why the text was refused, in a short phrase; empty when accepted.
  const std::string& refusal() const override;
  // Largest atomic-proposition index in the formula; 0 when refused.
  int maxIndex() const override;
  // A NaN value read by a proposition leaves the verdict as the specified
  // comparisons make it (a NaN lies in no range); this only says where.
  int firstNanStep() const override { return firstNan; }

  // Feeds one step: `values` must hold at least maxIndex() doubles, `last` is
  // 1 on the step the caller treats as the final one. Returns the verdict.
  // A refused formula answers -1 and does nothing; once the verdict is 1 or 0
  // it is returned again and nothing changes.
  int update(const double* values, int last) override;
  // A checker of the same tree, duplicated from the first copy (whose
  // duplicate has empty caches), without parsing the text again.
  std::unique_ptr<Checker> fresh() const override;

  // The formula text the checker was built from.
  const std::string& formulaText() const;
  // The copies made so far; the copy at position k belongs to step k + 1.
  int copyCount() const;
  // The root of the copy at `position`; null outside 0 .. copyCount() - 1.
  const Node* copyAt(int position) const;

 private:
  // What fresh() makes: the prototype's tree before any update.
  struct Fresh {};
  ModelChecker(const ModelChecker& prototype, Fresh);

  std::vector<std::unique_ptr<Node>> copies;
  std::string formula;
  int current = 0;  // position in copies of the copy the next update fills
  std::string refusalReason;
  int largestIndex = 0;
  std::vector<int> indicesRead;  // the propositions' value indexes, each once
  int firstNan = 0;
  int verdict = -1;
  // On the heap, so that the copies' pointer to it survives a move.
  std::unique_ptr<EvaluationRound> round = std::make_unique<EvaluationRound>();
};
