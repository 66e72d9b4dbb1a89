#include "formula/build_tree.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <utility>

#include "formula/atomic_node.h"
#include "formula/connective_nodes.h"
#include "formula/message_text.h"
#include "formula/temporal_nodes.h"

namespace {

using Text = std::string_view;

template <class Operator>
std::unique_ptr<Node> make(int bound) {
  return std::make_unique<Operator>(bound);
}

using NodeFactory = std::unique_ptr<Node> (*)(int bound);

// How a prefix operator treats a "{" right after its letter.
enum class BraceRule {
  stepBound,  // F{k}, G{k}, I{k}: a step bound, or none with "{}"
  refused,    // X takes no bound
  operand,    // "!": the brace starts the operand
};

// The operators recognised by the first character of a trimmed text; each
// takes the whole rest of the text as its operand.
struct PrefixOperator {
  char letter;
  BraceRule braces;
  NodeFactory makeNode;
};

const PrefixOperator kPrefixOperators[] = {
    {'F', BraceRule::stepBound, make<FNode>}, {'G', BraceRule::stepBound, make<GNode>},
    {'I', BraceRule::stepBound, make<INode>}, {'X', BraceRule::refused, make<XNode>},
    {'!', BraceRule::operand, make<NotNode>},
};

// The operator characters that split a text; they share one precedence and
// group to the right. "R" splits but has no node.
struct InfixOperator {
  char character;
  NodeFactory makeNode;  // null: refused
};

const InfixOperator kInfixOperators[] = {
    {'&', make<AndNode>}, {'|', make<OrNode>}, {'~', make<ImplNode>}, {'U', make<UNode>}, {'R', nullptr},
};

const PrefixOperator* prefixOperator(char c) {
  for (const PrefixOperator& op : kPrefixOperators) {
    if (op.letter == c) return &op;
  }
  return nullptr;
}

const InfixOperator* infixOperator(char c) {
  for (const InfixOperator& op : kInfixOperators) {
    if (op.character == c) return &op;
  }
  return nullptr;
}

std::string quoted(Text fragment) { return quotedExcerpt(fragment, kExcerptLimit); }

Text trimSpaces(Text text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == Text::npos) return {};
  const std::size_t final = text.find_last_not_of(' ');
  return text.substr(first, final - first + 1);
}

// The white space that atoi, "%d" and "%lf" skip, independent of the locale.
bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skipCSpace(Text text, std::size_t at) {
  while (at < text.size() && isCSpace(text[at])) ++at;
  return at;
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

IntegerText readInteger(Text text, std::size_t from) {
  IntegerText number;
  std::size_t at = skipCSpace(text, from);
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

// The "C" locale, for reading reals with '.' as the decimal point whatever
// the process's locale is; made on first use.
class CLocale {
 public:
  CLocale() = default;
  ~CLocale() {
    if (handle) freelocale(handle);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

  locale_t get() {
    if (!handle) handle = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!handle) throw std::bad_alloc();
    return handle;
  }

 private:
  locale_t handle = nullptr;
};

// A real read the way "%lf" reads one, which is strtod's way: white space,
// then the longest prefix that forms a decimal or hexadecimal number, inf or
// nan; beyond the double range it is an infinity or the underflowed value.
// `text` must be followed in memory by a character that cannot continue a
// number (the parser's views end in "]" or in the formula's terminator).
bool readReal(Text text, std::size_t& at, double& number, CLocale& locale) {
  const char* const first = text.data() + at;
  char* end = nullptr;
  const int savedErrno = errno;
  number = strtod_l(first, &end, locale.get());
  errno = savedErrno;
  const auto read = static_cast<std::size_t>(end - first);
  if (read == 0 || at + read > text.size()) return false;
  at += read;
  return true;
}

bool expectCharacter(Text text, std::size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

// What the index field of a proposition holds: a number, or a state name.
struct IndexText {
  bool read = false;
  IntegerText number;
  Text name;  // empty when the index is a number
};

IndexText readIndex(Text text, bool namesAllowed) {
  IndexText index;
  const std::size_t start = skipCSpace(text, 1);
  const std::size_t nameLength = namesAllowed ? StateNames::identifierLength(text.substr(start)) : 0;
  if (nameLength > 0) {
    index.name = text.substr(start, nameLength);
    index.number.end = start + nameLength;
    index.read = true;
    return index;
  }
  index.number = readInteger(text, 1);
  index.read = index.number.hasDigits;
  return index;
}

// The fields of an atomic proposition, read with the pattern "[%d,%lf,%lf]"
// (or "[name,%lf,%lf]" when the formula may name states).
struct PropositionText {
  bool matches = false;  // the whole pattern, through its closing bracket
  IndexText index;
  double lower = 0;
  double upper = 0;
};

PropositionText readProposition(Text text, bool namesAllowed, CLocale& locale) {
  PropositionText read;
  read.index = readIndex(text, namesAllowed);
  if (!read.index.read) return read;
  std::size_t at = read.index.number.end;
  if (!expectCharacter(text, at, ',')) return read;
  if (!readReal(text, at, read.lower, locale) || !expectCharacter(text, at, ',')) return read;
  if (!readReal(text, at, read.upper, locale) || !expectCharacter(text, at, ']')) return read;
  read.matches = true;
  return read;
}

// True when the "(" at position 0 is still open at the last character, so
// that the outer parentheses enclose the whole text. getBal counts a ")" one
// position late; taking it off at its own position too keeps a text such as
// "(a)(b)", whose first "(" closes before the end, from passing as enclosed.
bool enclosesWhole(Text text) {
  int open = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '(') ++open;
    if (text[i] == ')') --open;
    if (open < 1) return false;
  }
  return true;
}

// How the first and last characters of a trimmed text decide its form.
enum class Form { empty, parenthesised, prefix, atomic, infix };

Form formOf(Text text) {
  if (text.empty()) return Form::empty;
  const char first = text.front();
  const char final = text.back();
  if (first == '(' && final == ')') return enclosesWhole(text) ? Form::parenthesised : Form::infix;
  if (prefixOperator(first)) return Form::prefix;
  if (first == '[' && final == ']') return Form::atomic;
  return Form::infix;
}

// The refusal messages. They are built out of line, so that the frames of
// the descent, which recurses along the nesting, stay small.
[[gnu::noinline]] std::string nestedTooDeep() {
  return "formula is nested more than " + std::to_string(kMaxFormulaNesting) + " levels deep";
}

[[gnu::noinline]] std::string tooManyLevels() {
  return "formula is more than " + std::to_string(kMaxFormulaDepth) +
         " operators deep, counting each operator of an infix chain as one level";
}

[[gnu::noinline]] std::string takesNoBound(char letter, Text text) {
  return std::string(1, letter) + " takes no bound in " + quoted(text);
}

[[gnu::noinline]] std::string boundWithoutClose(Text letter) {
  return "bound of " + quoted(letter) + " has no closing '}'";
}

[[gnu::noinline]] std::string aboutText(const char* what, Text text) { return what + quoted(text); }

// Where an operand stands, for the message about an empty one.
struct Place {
  const char* relation;  // "after", "before", "inside parentheses"; null: the whole formula
  Text written;          // the operator text it relates to
};

[[gnu::noinline]] std::string emptyOperand(const Place& place) {
  if (!place.relation) return "formula is empty";
  if (place.written.empty()) return std::string("empty operand ") + place.relation;
  return std::string("empty operand ") + place.relation + " " + quoted(place.written);
}

// How deep the descent stands: `nesting` counts the operands, parentheses
// and prefix operators that enclose a text, but not the earlier terms of an
// infix chain; `nodes` counts the nodes above it in the tree, which the
// evaluation and every other walk of the tree recurse along.
struct Depth {
  int nesting = 1;
  int nodes = 0;
  Depth inner() const { return {nesting + 1, nodes + 1}; }
  Depth insideParentheses() const { return {nesting + 1, nodes}; }
  Depth chainRest() const { return {nesting, nodes + 1}; }
};

// Where the operator scan of a text ends: at the first operator character
// whose left-hand text holds as many "(" as ")", or without a split at an
// operator character that stands first in the text or directly after the
// previous one, or at the end (npos).
struct Split {
  std::size_t at = Text::npos;
  bool found = false;
};

// The recursive descent over views of one text. Every method returns a
// complete subtree, or null after recording the first reason for refusing
// the text; partial subtrees are freed on the way out.
class TreeBuilder {
 public:
  TreeBuilder(Text wholeText, const StateNames* stateNames) : whole(wholeText), names(stateNames) {}

  std::unique_ptr<Node> build(Text text, int bound, const Place& place, Depth depth);

  std::string refusal;
  int maxIndex = 0;
  std::vector<int> indicesRead;
  std::vector<IgnoredText> ignored;

 private:
  // Records `reason` unless a refusal is recorded already; returns null.
  std::unique_ptr<Node> recordRefusal(std::string reason);
  std::unique_ptr<Node> newNode(NodeFactory makeNode, int bound, Depth depth);
  std::unique_ptr<Node> withOperand(std::unique_ptr<Node> node, Text operand, int bound, const Place& place,
                                    Depth depth);
  std::unique_ptr<Node> buildPrefix(const PrefixOperator& op, Text text, int bound, Depth depth);
  std::unique_ptr<Node> buildBounded(std::unique_ptr<Node> node, Text text, int bound, Depth depth);
  [[gnu::noinline]] std::unique_ptr<Node> buildAtomic(Text text);
  [[gnu::noinline]] std::unique_ptr<Node> buildChain(Text text, int bound, Depth depth);
  Split findSplit(Text text) const;
  std::size_t skipNamedProposition(Text text, std::size_t at) const;
  static std::string whyNoSplit(Text text, std::size_t at);
  [[gnu::noinline]] void noteIgnoredBound(Text text, std::size_t readTo, std::size_t close);
  [[gnu::noinline]] void noteIgnoredAfterProposition(Text text);
  std::size_t offsetOf(Text part) const { return static_cast<std::size_t>(part.data() - whole.data()); }
  std::size_t positionOf(Text part) const { return offsetOf(part) + 1; }

  Text whole;
  const StateNames* names;
  CLocale locale;
};

std::unique_ptr<Node> TreeBuilder::recordRefusal(std::string reason) {
  if (refusal.empty()) refusal = std::move(reason);
  return nullptr;
}

std::unique_ptr<Node> TreeBuilder::newNode(NodeFactory makeNode, int bound, Depth depth) {
  if (depth.nodes >= kMaxFormulaDepth) {
    return recordRefusal(tooManyLevels());
  }
  return makeNode(bound);
}

std::unique_ptr<Node> TreeBuilder::build(Text text, int bound, const Place& place, Depth depth) {
  Place where = place;
  for (;;) {
    if (depth.nesting > kMaxFormulaNesting) {
      return recordRefusal(nestedTooDeep());
    }
    text = trimSpaces(text);
    switch (formOf(text)) {
      case Form::empty: return recordRefusal(emptyOperand(where));
      case Form::parenthesised: break;
      case Form::prefix: return buildPrefix(*prefixOperator(text.front()), text, bound, depth);
      case Form::atomic: return buildAtomic(text);
      case Form::infix: return buildChain(text, bound, depth);
    }
    // Parentheses that enclose the whole text: their content, one level in.
    text = text.substr(1, text.size() - 2);
    depth = depth.insideParentheses();
    where = {"inside parentheses", {}};
  }
}

std::unique_ptr<Node> TreeBuilder::withOperand(std::unique_ptr<Node> node, Text operand, int bound,
                                               const Place& place, Depth depth) {
  if (!node) return nullptr;
  std::unique_ptr<Node> built = build(operand, bound, place, depth.inner());
  if (!built) return nullptr;
  node->setLeft(std::move(built));
  return node;
}

std::unique_ptr<Node> TreeBuilder::buildPrefix(const PrefixOperator& op, Text text, int bound, Depth depth) {
  std::unique_ptr<Node> node = newNode(op.makeNode, bound, depth);
  if (!node) return nullptr;
  switch (op.braces) {
    case BraceRule::stepBound: return buildBounded(std::move(node), text, bound, depth);
    case BraceRule::refused:
      if (trimSpaces(text.substr(1)).substr(0, 1) == "{") {
        return recordRefusal(takesNoBound(op.letter, text));
      }
      break;
    case BraceRule::operand: break;
  }
  return withOperand(std::move(node), text.substr(1), bound, {"after", text.substr(0, 1)}, depth);
}

// F, G or I, with an optional bound in braces right after the letter.
std::unique_ptr<Node> TreeBuilder::buildBounded(std::unique_ptr<Node> node, Text text, int bound, Depth depth) {
  const Text letter = text.substr(0, 1);
  if (text.size() < 2 || text[1] != '{') {
    return withOperand(std::move(node), text.substr(1), bound, {"after", letter}, depth);
  }
  if (text.size() >= 3 && text[2] == '}') {
    return withOperand(std::move(node), text.substr(3), bound, {"after", text.substr(0, 3)}, depth);
  }
  const std::size_t close = text.find('}');
  if (close == Text::npos) return recordRefusal(boundWithoutClose(letter));
  const Text written = text.substr(0, close + 1);
  const IntegerText stepBound = readInteger(text.substr(2, close - 2), 0);
  if (stepBound.value > INT_MAX) return recordRefusal(aboutText("bound is too large in ", written));
  if (stepBound.value < 1) return recordRefusal(aboutText("bound must be a positive integer in ", written));
  const int explicitBound = static_cast<int>(stepBound.value);
  noteIgnoredBound(text, 2 + stepBound.end, close);
  node->setBound(explicitBound);
  return withOperand(std::move(node), text.substr(close + 1), explicitBound, {"after", written}, depth);
}

// The pattern "[%d,%lf,%lf]" from the start of the text; what follows its
// closing bracket is not read.
std::unique_ptr<Node> TreeBuilder::buildAtomic(Text text) {
  const Text proposition = text.substr(0, text.find(']') + 1);
  const PropositionText read = readProposition(text, names != nullptr, locale);
  if (!read.matches) return recordRefusal("malformed atomic proposition " + quoted(proposition));
  long long index = read.index.number.value;
  if (!read.index.name.empty()) {
    index = names->indexOf(read.index.name);
    if (index == 0) {
      return recordRefusal(names->unknownNameText(read.index.name, positionOf(read.index.name)));
    }
  }
  if (index > INT_MAX) return recordRefusal("index is too large in " + quoted(proposition));
  if (index < 1) return recordRefusal("index must be at least 1 in " + quoted(proposition));
  maxIndex = std::max(maxIndex, static_cast<int>(index));
  indicesRead.push_back(static_cast<int>(index));
  noteIgnoredAfterProposition(text);
  return std::make_unique<AtomicNode>(static_cast<int>(index), read.lower, read.upper);
}

// The bound of F{...}, G{...} or I{...} is read up to `readTo`; the rest up
// to its '}' at `close` is passed over.
void TreeBuilder::noteIgnoredBound(Text text, std::size_t readTo, std::size_t close) {
  if (readTo >= close) return;
  const Text rest = text.substr(readTo, close - readTo);
  const std::string readAs = std::string(text.substr(0, readTo)) + "}";
  ignored.push_back({offsetOf(rest), std::string(rest),
                     rest.front() == ','
                         ? "this dialect has no step windows: the bound is read as " + readAs
                         : "a bound is read as the whole number at its start, as " + readAs});
}

// A text that starts with '[' and ends with ']' is one proposition, read up
// to its first ']'.
void TreeBuilder::noteIgnoredAfterProposition(Text text) {
  const std::size_t close = text.find(']');
  if (close + 1 >= text.size()) return;
  const Text rest = text.substr(close + 1);
  ignored.push_back({offsetOf(rest), std::string(rest),
                     "a text that starts with '[' and ends with ']' is read as one proposition, up to its first ']'"});
}

// With state names, the brackets of a proposition that names its state are
// passed over whole, since a name may hold "U" or "R". Only a "[" followed,
// after any white space, by a letter or "_" starts such a bracket; no index
// can start so, and a text without one splits as it does without names.
std::size_t TreeBuilder::skipNamedProposition(Text text, std::size_t at) const {
  if (!names || text[at] != '[') return at;
  const std::size_t start = skipCSpace(text, at + 1);
  if (StateNames::identifierLength(text.substr(start)) == 0) return at;
  const std::size_t close = text.find(']', start);
  return close == Text::npos ? at : close;
}

Split TreeBuilder::findSplit(Text text) const {
  int leftBalance = 0;  // of text[0, at)
  std::size_t from = 0;  // just after the previous operator character
  for (std::size_t at = 0; at < text.size(); ++at) {
    at = skipNamedProposition(text, at);
    const char c = text[at];
    if (c == '(') ++leftBalance;
    if (c == ')') --leftBalance;
    if (!infixOperator(c)) continue;
    if (at == from) return {at, false};
    if (leftBalance == 0) return {at, true};
    from = at + 1;
  }
  return {};
}

// An infix chain: the text splits at its first operator character outside
// parentheses, and the rest, when it splits again, continues the chain to
// the right. The chain is read in a loop, left operands in order, and
// assembled from its end, so that a long chain costs no stack here.
std::unique_ptr<Node> TreeBuilder::buildChain(Text text, int bound, Depth depth) {
  std::vector<std::unique_ptr<Node>> links;  // each with its left operand
  std::unique_ptr<Node> rest;
  for (;;) {
    const Split split = findSplit(text);
    if (!split.found) return recordRefusal(whyNoSplit(text, split.at));
    const InfixOperator& op = *infixOperator(text[split.at]);
    if (!op.makeNode) return recordRefusal(std::string("operator ") + op.character + " is not supported");
    std::unique_ptr<Node> node = newNode(op.makeNode, bound, depth);
    if (!node) return nullptr;
    const Text written = text.substr(split.at, 1);
    std::unique_ptr<Node> leftOperand = build(text.substr(0, split.at), bound, {"before", written}, depth.inner());
    if (!leftOperand) return nullptr;
    node->setLeft(std::move(leftOperand));
    links.push_back(std::move(node));
    const Text right = trimSpaces(text.substr(split.at + 1));
    if (formOf(right) != Form::infix) {
      rest = build(right, bound, {"after", written}, depth.inner());
      if (!rest) return nullptr;
      break;
    }
    text = right;
    depth = depth.chainRest();
  }
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    (*link)->setRight(std::move(rest));
    rest = std::move(*link);
  }
  return rest;
}

// Why the operator scan of `text` ended at `at` (npos: no operator character
// left) without a split.
std::string TreeBuilder::whyNoSplit(Text text, std::size_t at) {
  if (at == 0) return std::string("operator '") + text[0] + "' has no left operand in " + quoted(text);
  if (isBalanced(text, '(', ')') != 0) return "unbalanced parentheses in " + quoted(text);
  if (at != Text::npos) {
    return std::string("operator '") + text[at] + "' directly follows another one in " + quoted(text);
  }
  switch (text.front()) {
    case '[': return "malformed atomic proposition " + quoted(text);
    case '{': return "misplaced bound " + quoted(text) + ": a bound follows F, G or I directly";
    default: return "cannot read " + quoted(text) + " as a formula";
  }
}

}  // namespace

ParsedFormula buildTree(std::string text, int bound, const StateNames* names) {
  ParsedFormula parsed;
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    parsed.refusal = "formula contains a NUL character at position " + std::to_string(nul + 1);
    return parsed;
  }
  TreeBuilder builder(text, names);
  parsed.root = builder.build(text, bound, {nullptr, {}}, Depth{});
  if (parsed.root) {
    parsed.maxIndex = builder.maxIndex;
    parsed.indicesRead = std::move(builder.indicesRead);
    std::sort(parsed.indicesRead.begin(), parsed.indicesRead.end());
    parsed.indicesRead.erase(std::unique(parsed.indicesRead.begin(), parsed.indicesRead.end()),
                             parsed.indicesRead.end());
    parsed.ignored = std::move(builder.ignored);
  } else {
    parsed.refusal = std::move(builder.refusal);
  }
  return parsed;
}

std::vector<int> getBal(std::string_view text, char open, char close) {
  std::vector<int> balance(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int before = i == 0 ? 0 : balance[i - 1] - (text[i - 1] == close ? 1 : 0);
    balance[i] = before + (text[i] == open ? 1 : 0);
  }
  return balance;
}

int isBalanced(std::string_view text, char open, char close) {
  return static_cast<int>(std::count(text.begin(), text.end(), open) -
                          std::count(text.begin(), text.end(), close));
}
