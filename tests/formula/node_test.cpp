/*
 * Tests the node classes directly, without a ModelChecker. Connectives and propositions are built
 * by hand and get update before evalNode, since evaluation works on what update stored. The tests
 * of duplicate, link and update parse one formula that mixes the operators and walk two trees in
 * step, comparing nodes at the same place. A tree is duplicated first and then linked, and linking
 * gives the copy its step number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formula/atomic_node.h"
#include "formula/build_tree.h"
#include "formula/connective_nodes.h"
#include "formula/temporal_nodes.h"
#include "tree_text.h"

namespace {

// An operand with a fixed verdict once updated. The undecided one is an
// FNode over a plain Node: updated as the final step it caches -1 when it is
// evaluated, which shows whether its parent asked it.
std::unique_ptr<Node> operandWith(int verdict, int index) {
  // True and false give the same node, so the caller must put a matching value in element `index`:
  // at least 0.5 for 1, below 0.5 for 0.
  if (verdict != -1) return std::make_unique<AtomicNode>(index, 0.5, -1);
  auto probe = std::make_unique<FNode>(0);
  probe->setLeft(std::make_unique<Node>(0));
  return probe;
}

std::unique_ptr<Node> connective(const std::string& name) {
  if (name == "And") return std::make_unique<AndNode>(0);
  if (name == "Or") return std::make_unique<OrNode>(0);
  if (name == "Impl") return std::make_unique<ImplNode>(0);
  return std::make_unique<NotNode>(0);
}

struct ConnectiveCase {
  const char* name;
  int left;
  int right;  // ignored for Not
  int verdict;
  bool cached;
  bool rightAsked;  // observable when right is -1
};

TEST(Connectives, FollowKleenesStrongLogicAndCacheOnlyDecidedVerdicts) {
  // The right operand is not asked where the left one decides: 0 for And and Impl, 1 for Or. An
  // undecided left does not decide: And with -1 and 0 gives 0 and caches it, while -1 and 1 stays
  // -1 and uncached.
  const ConnectiveCase cases[] = {
      {"Not", 0, 0, 1, true, false},     {"Not", 1, 0, 0, true, false},     {"Not", -1, 0, -1, false, false},
      {"And", 0, 0, 0, true, false},     {"And", 0, 1, 0, true, false},     {"And", 0, -1, 0, true, false},
      {"And", 1, 0, 0, true, true},      {"And", 1, 1, 1, true, true},      {"And", 1, -1, -1, false, true},
      {"And", -1, 0, 0, true, true},     {"And", -1, 1, -1, false, true},   {"And", -1, -1, -1, false, true},
      {"Or", 1, 0, 1, true, false},      {"Or", 1, 1, 1, true, false},      {"Or", 1, -1, 1, true, false},
      {"Or", 0, 0, 0, true, true},       {"Or", 0, 1, 1, true, true},       {"Or", 0, -1, -1, false, true},
      {"Or", -1, 0, -1, false, true},    {"Or", -1, 1, 1, true, true},      {"Or", -1, -1, -1, false, true},
      {"Impl", 0, 0, 1, true, false},    {"Impl", 0, 1, 1, true, false},    {"Impl", 0, -1, 1, true, false},
      {"Impl", 1, 0, 0, true, true},     {"Impl", 1, 1, 1, true, true},     {"Impl", 1, -1, -1, false, true},
      {"Impl", -1, 0, -1, false, true},  {"Impl", -1, 1, 1, true, true},    {"Impl", -1, -1, -1, false, true},
  };
  for (const ConnectiveCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " L=" + std::to_string(c.left) + " R=" + std::to_string(c.right));
    std::unique_ptr<Node> node = connective(c.name);
    const bool unary = std::string(c.name) == "Not";
    node->setLeft(operandWith(c.left, 1));
    if (!unary) node->setRight(operandWith(c.right, 2));
    const double values[] = {c.left == 1 ? 1.0 : 0.0, c.right == 1 ? 1.0 : 0.0};
    node->update(values, 1);
    EXPECT_EQ(node->evalNode(), c.verdict);
    EXPECT_EQ(node->getKnown(), c.cached ? 1 : 0);
    // The second call must agree whether the answer comes from the cache or is worked out again.
    EXPECT_EQ(node->evalNode(), c.verdict);
    if (!unary && c.right == -1) {
      EXPECT_EQ(node->getRight()->getKnown(), c.rightAsked ? 1 : 0);
    }
  }
}

struct AtomicCase {
  int index;
  double lower;
  double upper;
  std::vector<double> values;
  int verdict;
};

// The limits themselves are inside: 0 and 1 pass [2,0,1] and 1.0000001 fails. An upper limit of -1
// means none, so 1000 passes [3,-5,-1]. A NaN as value or limit gives 0, because ordered
// comparisons with NaN are false.
TEST(AtomicNode, TestsInclusiveLimitsOfItsElement) {
  const double nan = std::nan("");
  const AtomicCase cases[] = {
      {2, 0, 1, {9, 1}, 1},          {2, 0, 1, {9, 0}, 1},        {2, 0, 1, {0.5, 1.0000001}, 0},
      {1, 0, 1, {-1e-300}, 0},       {3, -5, -1, {0, 0, 1000}, 1}, {3, -5, -1, {0, 0, -5}, 1},
      {3, -5, -1, {0, 0, -5.5}, 0},  {1, 0, 1, {nan}, 0},         {1, nan, 1, {0.5}, 0},
      {1, 0, nan, {0.5}, 0},         {1, -INFINITY, -1, {nan}, 0}, {1, -INFINITY, -1, {-1e308}, 1},
  };
  for (const AtomicCase& c : cases) {
    SCOPED_TRACE("[" + std::to_string(c.index) + "," + std::to_string(c.lower) + "," + std::to_string(c.upper) +
                 "] on element " + std::to_string(c.values[static_cast<std::size_t>(c.index) - 1]));
    AtomicNode node(c.index, c.lower, c.upper);
    node.update(c.values.data(), 0);
    EXPECT_EQ(node.evalNode(), c.verdict);
    EXPECT_EQ(node.getKnown(), 1);
  }
}

// Visits the nodes of two same-shaped trees in pairs.
void forEachPair(const Node& a, const Node& b, const std::function<void(const Node&, const Node&)>& visit) {
  visit(a, b);
  // The shapes are compared before going down, because below it is a's children that are tested
  // and b's that are then dereferenced too. A failed ASSERT leaves this call but not its callers.
  ASSERT_EQ(a.getLeft() == nullptr, b.getLeft() == nullptr);
  ASSERT_EQ(a.getRight() == nullptr, b.getRight() == nullptr);
  if (a.getLeft()) forEachPair(*a.getLeft(), *b.getLeft(), visit);
  if (a.getRight()) forEachPair(*a.getRight(), *b.getRight(), visit);
}

// Every node class, nested under bounds.
const char* const kAllKinds =
    "G{2}((![1,0,1])&((F{3}X[2,0,1])|((([1,0,1])U(I{2}[2,0,1]))~([3,-1,-1]))))";

TEST(Duplicate, GivesAFreshTreeOfTheSameShape) {
  ParsedFormula parsed = buildTree(kAllKinds, 0);
  ASSERT_TRUE(parsed.root);
  Node& first = *parsed.root;
  std::unique_ptr<Node> second = first.duplicate();
  first.link(*second);
  // 5 is outside [1,0,1], so the negation holds at both steps; 0.5 passes [3,-1,-1], so the
  // implication holds whatever U gives. The conjunction is thus true at steps 1 and 2, and G{2}
  // becomes 1 at its bound.
  const double values[] = {5, 0.5, 0.5};
  first.update(values, 0);
  second->update(values, 1);
  EXPECT_EQ(first.evalNode(), 1);
  ASSERT_EQ(first.getKnown(), 1);

  // The source is a used copy: it has step 2, a previous node and the final-step flag, so
  // leftovers of these would show below.
  const std::unique_ptr<Node> fresh = second->duplicate();
  EXPECT_EQ(treeText(*fresh), treeText(first));
  forEachPair(*second, *fresh, [](const Node& original, const Node& copy) {
    EXPECT_NE(&original, &copy);
    EXPECT_EQ(copy.getBound(), original.getBound());
    EXPECT_EQ(copy.getValue(), 0);
    EXPECT_EQ(copy.getKnown(), 0);
    EXPECT_EQ(copy.getStep(), 1);
    EXPECT_EQ(copy.getLast(), 0);
    EXPECT_EQ(copy.getPrev(), nullptr);
    EXPECT_EQ(copy.getNext(), nullptr);
  });
}

TEST(Link, JoinsEveryNodeToItsCounterpartOneStepOn) {
  ParsedFormula parsed = buildTree(kAllKinds, 0);
  ASSERT_TRUE(parsed.root);
  std::vector<std::unique_ptr<Node>> copies;
  copies.push_back(std::move(parsed.root));
  for (int k = 0; k < 3; ++k) {
    copies.push_back(copies.back()->duplicate());
    // size() - 2 is the copy that was newest before the push. The vector may move its pointers as
    // it grows, but the nodes stay put, so the links remain valid.
    copies[copies.size() - 2]->link(*copies.back());
  }
  for (std::size_t k = 0; k + 1 < copies.size(); ++k) {
    const int stepNumber = static_cast<int>(k) + 1;
    forEachPair(*copies[k], *copies[k + 1], [stepNumber](const Node& earlier, const Node& later) {
      EXPECT_EQ(earlier.getStep(), stepNumber);
      EXPECT_EQ(later.getStep(), stepNumber + 1);
      EXPECT_EQ(earlier.getNext(), &later);
      EXPECT_EQ(later.getPrev(), &earlier);
    });
  }
  // The same tree goes in twice, to visit a single tree with the pair walker.
  forEachPair(*copies.back(), *copies.back(), [](const Node& newest, const Node&) {
    EXPECT_EQ(newest.getNext(), nullptr);
  });
}

TEST(Update, RecordsTheFinalStepFlagInEveryOperator) {
  ParsedFormula parsed = buildTree(kAllKinds, 0);
  ASSERT_TRUE(parsed.root);
  const double values[] = {0.5, 0.5, 0.5};
  parsed.root->update(values, 1);
  forEachPair(*parsed.root, *parsed.root, [](const Node& node, const Node&) {
    if (!dynamic_cast<const AtomicNode*>(&node)) {
      EXPECT_EQ(node.getLast(), 1);
    }
  });
}

}  // namespace
