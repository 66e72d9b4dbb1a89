#include "formula/build_tree.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <system_error>
#include <utility>

#include "formula/atomic_node.h"
#include "formula/connective_nodes.h"
#include "formula/temporal_nodes.h"

namespace {

const char* const kOperatorCharacters = "&|~UR";

std::string trimSpaces(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t final = text.find_last_not_of(' ');
  return text.substr(first, final - first + 1);
}

// A fragment of the user's text for a message, cut short when long.
std::string quoted(const std::string& fragment) {
  constexpr std::size_t kShown = 40;
  if (fragment.size() <= kShown) return "'" + fragment + "'";
  return "'" + fragment.substr(0, kShown) + "...'";
}

// The white space that atoi, "%d" and "%lf" skip, independent of the locale.
bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An integer read the way atoi and "%d" read one: white space, an optional
// sign, then decimal digits up to the first other character.
// Beyond the int range, where atoi and "%d" are undefined, the value only
// keeps its sign and lies beyond the range too.
struct IntegerText {
  std::size_t end = 0;     // position after the digits read
  bool hasDigits = false;  // atoi reads 0 without digits, "%d" fails
  long long value = 0;
};

IntegerText readInteger(const std::string& text, std::size_t from) {
  IntegerText number;
  std::size_t at = from;
  while (at < text.size() && isCSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  constexpr long long kBeyondInt = static_cast<long long>(INT_MAX) + 2;
  long long magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number.hasDigits = true;
    magnitude = std::min(magnitude * 10 + (text[at] - '0'), kBeyondInt);
  }
  number.value = negative ? -magnitude : magnitude;
  number.end = number.hasDigits ? at : from;
  return number;
}

enum class RealReading { read, malformed, outOfRange };

// A real number read the way "%lf" reads one (white space, optional sign,
// decimals, exponent, inf, nan), with '.' as the decimal point whatever the
// locale. Advances `at` past it.
RealReading readReal(const std::string& text, std::size_t& at, double& number) {
  while (at < text.size() && isCSpace(text[at])) ++at;
  std::size_t start = at;
  if (start < text.size() && text[start] == '+') {
    ++start;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) return RealReading::malformed;
  }
  const char* const first = text.data() + start;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
  if (error == std::errc::invalid_argument) return RealReading::malformed;
  at = start + static_cast<std::size_t>(end - first);
  return error == std::errc() ? RealReading::read : RealReading::outOfRange;
}

bool expectCharacter(const std::string& text, std::size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

// The fields of an atomic proposition, read with the pattern "[%d,%lf,%lf]".
struct PropositionText {
  bool matches = false;  // the whole pattern, through its closing bracket
  bool limitsInRange = true;
  IntegerText index;
  double lower = 0;
  double upper = 0;
};

PropositionText readProposition(const std::string& text) {
  PropositionText read;
  read.index = readInteger(text, 1);
  if (!read.index.hasDigits) return read;
  std::size_t at = read.index.end;
  if (!expectCharacter(text, at, ',')) return read;
  const RealReading lower = readReal(text, at, read.lower);
  if (lower == RealReading::malformed || !expectCharacter(text, at, ',')) return read;
  const RealReading upper = readReal(text, at, read.upper);
  if (upper == RealReading::malformed || !expectCharacter(text, at, ']')) return read;
  read.matches = true;
  read.limitsInRange = lower == RealReading::read && upper == RealReading::read;
  return read;
}

// True when the "(" at position 0 is still open at the last character, so
// that the outer parentheses enclose the whole text. getBal counts a ")" one
// position late; taking it off at its own position too keeps a text such as
// "(a)(b)", whose first "(" closes before the end, from passing as enclosed.
bool enclosesWhole(const std::string& text) {
  const std::vector<int> balance = getBal(text, '(', ')');
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (balance[i] - (text[i] == ')' ? 1 : 0) < 1) return false;
  }
  return true;
}

// Counts the nesting of the recursive descent for as long as it lives.
class NestingLevel {
 public:
  explicit NestingLevel(int& counter) : depth(counter) { ++depth; }
  ~NestingLevel() { --depth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth;
};

// The recursive descent. Every method returns a complete subtree, or null
// after recording the first reason for refusing the text; partial subtrees
// are freed on the way out.
class TreeBuilder {
 public:
  std::unique_ptr<Node> build(std::string text, int bound, const std::string& place);

  std::string refusal;
  int maxIndex = 0;

 private:
  std::unique_ptr<Node> refuse(std::string reason);
  std::unique_ptr<Node> withOperand(std::unique_ptr<Node> node, std::string operand, int bound,
                                    const std::string& place);
  std::unique_ptr<Node> buildBounded(std::unique_ptr<Node> node, const std::string& text, int bound);
  std::unique_ptr<Node> buildNext(const std::string& text, int bound);
  std::unique_ptr<Node> buildAtomic(const std::string& text);
  std::unique_ptr<Node> buildInfix(const std::string& text, int bound);
  std::unique_ptr<Node> buildSplit(const std::string& text, std::size_t at, int bound);
  static std::string whyNoSplit(const std::string& text, std::size_t at);

  int depth = 0;
};

std::unique_ptr<Node> TreeBuilder::refuse(std::string reason) {
  if (refusal.empty()) refusal = std::move(reason);
  return nullptr;
}

// `place` says where the text stands, for the message about an empty one;
// it is empty for the whole formula.
std::unique_ptr<Node> TreeBuilder::build(std::string text, int bound, const std::string& place) {
  const NestingLevel level(depth);
  if (depth > kMaxFormulaNesting) {
    return refuse("formula is nested more than " + std::to_string(kMaxFormulaNesting) + " levels deep");
  }
  text = trimSpaces(std::move(text));
  if (text.empty()) return refuse(place.empty() ? "formula is empty" : "empty operand " + place);
  const char first = text.front();
  const char final = text.back();
  if (first == '(' && final == ')') {
    if (enclosesWhole(text)) return build(text.substr(1, text.size() - 2), bound, "inside parentheses");
    return buildInfix(text, bound);
  }
  switch (first) {
    case 'F': return buildBounded(std::make_unique<FNode>(bound), text, bound);
    case 'G': return buildBounded(std::make_unique<GNode>(bound), text, bound);
    case 'I': return buildBounded(std::make_unique<INode>(bound), text, bound);
    case 'X': return buildNext(text, bound);
    case '!': return withOperand(std::make_unique<NotNode>(bound), text.substr(1), bound, "after '!'");
    case '[':
      if (final == ']') return buildAtomic(text);
      break;
    default: break;
  }
  return buildInfix(text, bound);
}

std::unique_ptr<Node> TreeBuilder::withOperand(std::unique_ptr<Node> node, std::string operand, int bound,
                                               const std::string& place) {
  std::unique_ptr<Node> built = build(std::move(operand), bound, place);
  if (!built) return nullptr;
  node->setLeft(std::move(built));
  return node;
}

// F, G or I, with an optional bound in braces right after the letter.
std::unique_ptr<Node> TreeBuilder::buildBounded(std::unique_ptr<Node> node, const std::string& text,
                                                int bound) {
  const std::string letter = text.substr(0, 1);
  if (text.size() < 2 || text[1] != '{') {
    return withOperand(std::move(node), text.substr(1), bound, "after '" + letter + "'");
  }
  if (text.size() >= 3 && text[2] == '}') {
    return withOperand(std::move(node), text.substr(3), bound, "after '" + letter + "{}'");
  }
  const std::size_t close = text.find('}');
  if (close == std::string::npos) return refuse("bound of '" + letter + "' has no closing '}'");
  const std::string written = text.substr(0, close + 1);
  const IntegerText stepBound = readInteger(text.substr(2, close - 2), 0);
  if (stepBound.value > INT_MAX) return refuse("bound is too large in " + quoted(written));
  if (stepBound.value < 1) return refuse("bound must be a positive integer in " + quoted(written));
  const int explicitBound = static_cast<int>(stepBound.value);
  node->setBound(explicitBound);
  return withOperand(std::move(node), text.substr(close + 1), explicitBound, "after " + quoted(written));
}

std::unique_ptr<Node> TreeBuilder::buildNext(const std::string& text, int bound) {
  std::string operand = trimSpaces(text.substr(1));
  if (!operand.empty() && operand.front() == '{') return refuse("X takes no bound in " + quoted(text));
  return withOperand(std::make_unique<XNode>(bound), std::move(operand), bound, "after 'X'");
}

// The pattern "[%d,%lf,%lf]" from the start of the text; what follows its
// closing bracket is not read.
std::unique_ptr<Node> TreeBuilder::buildAtomic(const std::string& text) {
  const std::string proposition = text.substr(0, text.find(']') + 1);
  const PropositionText read = readProposition(text);
  if (!read.matches) return refuse("malformed atomic proposition " + quoted(proposition));
  if (!read.limitsInRange) return refuse("limit out of range in " + quoted(proposition));
  if (read.index.value > INT_MAX) return refuse("index is too large in " + quoted(proposition));
  if (read.index.value < 1) return refuse("index must be at least 1 in " + quoted(proposition));
  const int index = static_cast<int>(read.index.value);
  maxIndex = std::max(maxIndex, index);
  return std::make_unique<AtomicNode>(index, read.lower, read.upper);
}

// Splits at the first operator character whose left-hand text holds as many
// "(" as ")".
std::unique_ptr<Node> TreeBuilder::buildInfix(const std::string& text, int bound) {
  int leftBalance = 0;  // of text[0, from)
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find_first_of(kOperatorCharacters, from);
    if (at == std::string::npos || at == from) return refuse(whyNoSplit(text, at));
    leftBalance += isBalanced(text.substr(from, at - from), '(', ')');
    if (leftBalance == 0) return buildSplit(text, at, bound);
    from = at + 1;
  }
}

std::unique_ptr<Node> TreeBuilder::buildSplit(const std::string& text, std::size_t at, int bound) {
  std::unique_ptr<Node> node;
  switch (text[at]) {
    case '&': node = std::make_unique<AndNode>(bound); break;
    case '|': node = std::make_unique<OrNode>(bound); break;
    case '~': node = std::make_unique<ImplNode>(bound); break;
    case 'U': node = std::make_unique<UNode>(bound); break;
    default: return refuse("operator R is not supported");
  }
  const std::string written = std::string("'") + text[at] + "'";
  std::unique_ptr<Node> leftOperand = build(text.substr(0, at), bound, "before " + written);
  if (!leftOperand) return nullptr;
  std::unique_ptr<Node> rightOperand = build(text.substr(at + 1), bound, "after " + written);
  if (!rightOperand) return nullptr;
  node->setLeft(std::move(leftOperand));
  node->setRight(std::move(rightOperand));
  return node;
}

// Why the operator scan of `text` ended at `at` (npos: no operator character
// left) without a split.
std::string TreeBuilder::whyNoSplit(const std::string& text, std::size_t at) {
  if (at == 0) return std::string("operator '") + text[0] + "' has no left operand in " + quoted(text);
  if (isBalanced(text, '(', ')') != 0) return "unbalanced parentheses in " + quoted(text);
  if (at != std::string::npos) {
    return std::string("operator '") + text[at] + "' directly follows another one in " + quoted(text);
  }
  switch (text.front()) {
    case '[': return "malformed atomic proposition " + quoted(text);
    case '{': return "misplaced bound " + quoted(text) + ": a bound follows F, G or I directly";
    default: return "cannot read " + quoted(text) + " as a formula";
  }
}

}  // namespace

ParsedFormula buildTree(std::string text, int bound) {
  TreeBuilder builder;
  ParsedFormula parsed;
  parsed.root = builder.build(std::move(text), bound, "");
  if (parsed.root) {
    parsed.maxIndex = builder.maxIndex;
  } else {
    parsed.refusal = std::move(builder.refusal);
  }
  return parsed;
}

std::vector<int> getBal(const std::string& text, char open, char close) {
  std::vector<int> balance(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int before = i == 0 ? 0 : balance[i - 1] - (text[i - 1] == close ? 1 : 0);
    balance[i] = before + (text[i] == open ? 1 : 0);
  }
  return balance;
}

int isBalanced(const std::string& text, char open, char close) {
  return static_cast<int>(std::count(text.begin(), text.end(), open) -
                          std::count(text.begin(), text.end(), close));
}
