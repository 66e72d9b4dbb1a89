/*
 * Turns the text of a temporal logic formula into a shared, immutable Formula by recursive
 * descent. Each reader handles one precedence level and returns a Part, either a number held as a
 * small stack program or a formula held as a node index. Comparisons turn two numbers into a
 * predicate, and operators append nodes after their operands. The readers share one reading
 * position, one nesting count and the formula being built. A fault throws a Refusal, which parse()
 * turns into a formula holding only the reason and the basic settings. Accepted formulas then get
 * horizons, demands and negation parity, computed from the node order.
 */
#include "formula/stl/stl_parser.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "formula/decimal_number.h"
#include "formula/message_text.h"

namespace stl {

namespace {

// Plain comparisons keep the answer independent of the locale and valid for negative char values,
// which the cctype functions do not accept.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Words refused where a value should stand. A keyword added to a reader must be added here too, or
// a misplaced use of it would be reported as an unknown state name.
const char* const kKeywords[] = {"not",  "and",          "or",    "implies", "always", "eventually",
                                 "once", "historically", "until", "since",   "abs",    "inf"};

bool isKeyword(std::string_view word) {
  return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

// A number in a message: as written when it reads back the same.
std::string shown(double value) {
  // The longest %.15g result, with sign, point and three-digit exponent, is 22 characters, so 32
  // leaves room. Fifteen digits also hide rounding noise: 3 * 0.1 is shown as 0.3.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Thrown inside the parser only, so that every nested reader can stop at the
// first fault without threading a status through each call.
struct Refusal {
  std::string reason;
};

// What a part of the text turned out to be: a number (an expression to
// evaluate) or a formula (a node).
struct Part {
  bool isFormula = false;
  std::vector<Instruction> program;  // number
  // A lone number or state needs 1. Arithmetic raises it, and the comparison reader folds it into
  // the formula's stackDepth.
  int depth = 0;                     // number: evaluation stack it needs
  int node = -1;                     // formula
  // Used for messages only. Parentheses, signs and abs move it back to their own first character,
  // so a refusal points at the whole operand.
  std::size_t start = 0;             // where it begins in the text
};

// Folding keeps a constant at exactly one instruction, so this also holds for 2*3 or -(1+1) once
// read, but not for x[1]*0.
bool isConstant(const Part& part) {
  return !part.isFormula && part.program.size() == 1 && part.program.front().op == Op::constant;
}

// Good for a single parse(): the formula is built up in a member and moved out at the end.
class StlParser {
 public:
  StlParser(const std::string& formulaText, const StateNames* stateNames, int states, double step,
            const StateNames* observableNames, int observables)
      : text(formulaText),
        names(stateNames),
        observableTable(observableNames),
        stateCount(states),
        observableCount(observables),
        dt(step) {}
  Formula parse();

 private:
  [[noreturn]] void refuse(std::size_t position, const std::string& what) const;
  std::string found() const;
  void refuseSymbol() const;
  // Past the end this gives '\0', which matches no symbol, digit or space, so callers can test for
  // a character without checking for the end first.
  char peek(std::size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
  bool atEnd() const { return at >= text.size(); }
  void skipSpaces();
  std::string_view wordAt(std::size_t position) const;
  bool takeKeyword(const char* keyword);
  void expect(char wanted, const std::string& what);

  Part readFormula();
  Part readDisjunction();
  Part readConjunction();
  Part readUntilled();
  Part readPrefixed();
  Part readComparison();
  Part readSum();
  Part readProduct();
  Part readChain(Part (StlParser::*readOperand)(), char first, Op firstOp, char second, Op secondOp);
  Part readSigned();
  Part readPrimary();
  Part readName();
  Part readIndex(std::size_t start);
  void readInterval(Node& node, const char* keyword);
  double readTime(const char* which, bool endlessAllowed, const char* direction);
  Time samplesOf(double time, std::size_t position, const char* which) const;
  double readNumber();

  void needFormula(const Part& part) const;
  void needNumber(const Part& part, const std::string& role) const;
  Part formulaPart(Node node, std::size_t start);
  Part joined(Kind kind, const Part& left, const Part& right);
  static Part arithmetic(Op op, Part left, const Part& right);
  Part stateRead(int index, std::size_t start) const;

  // A reference, not a copy: the text must outlive the parser.
  const std::string& text;
  const StateNames* names;
  const StateNames* observableTable;  // may be null
  int stateCount;
  int observableCount;
  double dt;
  // Moves forward as tokens are taken. Readers that need a position for a later message save it
  // before going on.
  std::size_t at = 0;
  int depth = 0;
  Formula formula;
};

// Counts one level of nesting for as long as it lives.
class NestingLevel {
 public:
  // Three readers hold a level: readFormula, readPrefixed and readSigned. A bare state therefore
  // sits 3 levels deep and each pair of parentheses around it adds 3, so 332 pairs fit in 1000
  // levels. The limit bounds the recursion, and with it the call stack, for long runs of '(',
  // 'not' or '-'.
  explicit NestingLevel(int& levels) : depth(levels) {
    if (++depth > kMaxNesting) {
      throw Refusal{"formula is nested more than " + std::to_string(kMaxNesting) + " levels deep"};
    }
  }
  ~NestingLevel() { --depth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth;
};

// Positions are counted from 0 inside and from 1 in messages.
void StlParser::refuse(std::size_t position, const std::string& what) const {
  throw Refusal{"at position " + std::to_string(position + 1) + ": " + what};
}

// What stands at the reading position, as a message shows it.
std::string StlParser::found() const {
  if (atEnd()) return "the end";
  const std::string_view word = wordAt(at);
  if (!word.empty()) return quotedExcerpt(word, kExcerptLimit);
  // The cast keeps bytes above 127 positive, so a byte of a multi-byte character is reported as a
  // code from 128 to 255 and never as a negative number.
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c >= 33 && c < 127) return std::string("'") + text[at] + "'";
  return "character code " + std::to_string(c);
}

// Symbols other formula languages use for the logical operators.
void StlParser::refuseSymbol() const {
  // Returns quietly for other characters, so the caller's own, more general refusal must follow
  // the call.
  const char c = peek();
  if (c == '&' || c == '|' || c == '!' || c == '~') {
    refuse(at, std::string("'") + c + "' is not an operator here: write and, or, not, implies");
  }
}

void StlParser::skipSpaces() {
  while (isSpace(peek())) ++at;
}

// Empty when no identifier starts there. `position` may equal the text's length but not exceed it,
// since substr throws beyond that.
std::string_view StlParser::wordAt(std::size_t position) const {
  const std::string_view rest = std::string_view(text).substr(position);
  return rest.substr(0, StateNames::identifierLength(rest));
}

// Compares the whole word, so a state called `order` is not taken for `or` followed by `der`.
// Spaces are skipped even when the keyword is absent, which is harmless because they may stand
// between tokens.
bool StlParser::takeKeyword(const char* keyword) {
  skipSpaces();
  if (wordAt(at) != keyword) return false;
  at += std::char_traits<char>::length(keyword);
  return true;
}

void StlParser::expect(char wanted, const std::string& what) {
  skipSpaces();
  if (peek() != wanted) refuse(at, "expected " + what + ", found " + found());
  ++at;
}

Formula StlParser::parse() {
  formula.text = text;
  formula.stateCount = stateCount;
  formula.observableCount = observableCount;
  formula.dt = dt;
  try {
    // Written as !(dt > 0) so that NaN is refused as well. Interval times are divided by dt later,
    // so this must come before any reading.
    if (!(dt > 0) || !std::isfinite(dt)) throw Refusal{"dt must be a positive finite number (got " + shown(dt) + ")"};
    if (stateCount < 1) throw Refusal{"the model must have at least one state"};
    skipSpaces();
    if (atEnd()) throw Refusal{"formula is empty"};
    const Part whole = readFormula();
    skipSpaces();
    if (!atEnd()) {
      // The readers stop at the first thing they cannot continue with. An extra ')' and symbols
      // such as '&' get their own message before the general one.
      if (peek() == ')') refuse(at, "')' has no matching '('");
      refuseSymbol();
      refuse(at, "expected an operator or the end, found " + found());
    }
    // Checked after the leftover text, so `x[1] = 2` is refused for its '=' and only a complete
    // text such as `x[1] + 2` is told that it is a number.
    needFormula(whole);
  } catch (const Refusal& refusal) {
    // Built afresh, so that nodes and predicates added before the fault do not leak into the
    // result.
    Formula refused;
    refused.text = text;
    refused.stateCount = stateCount;
    refused.dt = dt;
    refused.refusal = refusal.reason;
    return refused;
  }
  // A member is not moved implicitly on return; without the move, all nodes and predicates would
  // be copied.
  return std::move(formula);
}

void StlParser::needFormula(const Part& part) const {
  if (!part.isFormula) {
    refuse(part.start, "expected a formula, such as a comparison (x[1] > 0.5), found a number");
  }
}

void StlParser::needNumber(const Part& part, const std::string& role) const {
  if (part.isFormula) {
    refuse(part.start, "expected a number " + role + ", found a formula");
  }
}

// Operands are read before this is called for their operator, so each node's index is above those
// of its operands and the root comes last. annotate() relies on that order and must be changed
// with it.
Part StlParser::formulaPart(Node node, std::size_t start) {
  formula.nodes.push_back(node);
  Part part;
  part.isFormula = true;
  part.node = static_cast<int>(formula.nodes.size()) - 1;
  part.start = start;
  return part;
}

// The kinds are checked only after both operands have been read, so a fault inside the right
// operand is reported before a left operand that is a number.
Part StlParser::joined(Kind kind, const Part& left, const Part& right) {
  needFormula(left);
  needFormula(right);
  Node node;
  node.kind = kind;
  node.left = left.node;
  node.right = right.node;
  return formulaPart(node, left.start);
}

// Constants are folded as they are read, with the operation the evaluation
// would do, so that a comparison with a constant side is read directly.
Part StlParser::arithmetic(Op op, Part left, const Part& right) {
  // Folding follows the left grouping: 1 + 2 + x[1] becomes 3 + x[1], while x[1] + 1 + 2 keeps
  // both additions because its left side is already not constant.
  if (isConstant(left) && isConstant(right)) {
    const double a = left.program.front().value;
    const double b = right.program.front().value;
    left.program.front().value = op == Op::add ? a + b : op == Op::subtract ? a - b : op == Op::multiply ? a * b : a / b;
    return left;
  }
  // The right side runs while the left result waits on the stack, hence the + 1. For x[1] +
  // x[2]*x[3] the left needs 1 and the right 2, giving max(1, 2 + 1) = 3.
  left.depth = std::max(left.depth, right.depth + 1);
  left.program.insert(left.program.end(), right.program.begin(), right.program.end());
  Instruction instruction;
  instruction.op = op;
  left.program.push_back(instruction);
  return left;
}

// `a implies b` is stored as `(not a) or b`, so no later step needs an implication kind. The right
// side calls this reader again, which makes a implies b implies c group as a implies (b implies
// c). The added negation also flips the parity of the predicates in a.
Part StlParser::readFormula() {
  const NestingLevel level(depth);
  Part left = readDisjunction();
  if (!takeKeyword("implies")) return left;
  needFormula(left);
  const Part right = readFormula();
  needFormula(right);
  Node negation;
  negation.kind = Kind::notOp;
  negation.left = left.node;
  const Part notLeft = formulaPart(negation, left.start);
  return joined(Kind::orOp, notLeft, right);
}

// A lone operand passes through unchanged and may still be a number. This lets the parenthesised
// sum in (A + B) > 2 travel through the formula readers back to the comparison.
Part StlParser::readDisjunction() {
  Part left = readConjunction();
  while (takeKeyword("or")) left = joined(Kind::orOp, left, readConjunction());
  return left;
}

Part StlParser::readConjunction() {
  Part left = readUntilled();
  while (takeKeyword("and")) left = joined(Kind::andOp, left, readUntilled());
  return left;
}

Part StlParser::readUntilled() {
  const Part left = readPrefixed();
  skipSpaces();
  // Kept for the message that refuses a chain, which names the position of the first of the two
  // keywords.
  const std::size_t keyword = at;
  Node node;
  if (takeKeyword("until")) {
    node.kind = Kind::until;
  } else if (takeKeyword("since")) {
    node.kind = Kind::since;
  } else {
    return left;
  }
  const char* const name = node.kind == Kind::until ? "until" : "since";
  needFormula(left);
  // The kind must be set before this call, because the interval reader picks the word `back` or
  // `ahead` from it.
  readInterval(node, name);
  const Part right = readPrefixed();
  needFormula(right);
  skipSpaces();
  // Only looks at the next word without taking it. Both operands come from readPrefixed, so a
  // second until or since could otherwise only surface as unexpected leftover text.
  const std::string_view next = wordAt(at);
  if (next == "until" || next == "since") {
    refuse(at, "'" + std::string(next) + "' after '" + name + "' at position " + std::to_string(keyword + 1) +
                   ": put one of them with its operands in parentheses");
  }
  node.left = left.node;
  node.right = right.node;
  return formulaPart(node, left.start);
}

Part StlParser::readPrefixed() {
  const NestingLevel level(depth);
  skipSpaces();
  const std::size_t start = at;
  Node node;
  if (takeKeyword("not")) {
    node.kind = Kind::notOp;
  } else if (takeKeyword("always")) {
    node.kind = Kind::always;
    readInterval(node, "always");
  } else if (takeKeyword("eventually")) {
    node.kind = Kind::eventually;
    readInterval(node, "eventually");
  } else if (takeKeyword("once")) {
    node.kind = Kind::once;
    readInterval(node, "once");
  } else if (takeKeyword("historically")) {
    node.kind = Kind::historically;
    readInterval(node, "historically");
  } else {
    return readComparison();
  }
  // Recursing here rather than into a looser level makes the operator bind tightly: in `not x[1] >
  // 1 and x[2] > 0` the negation covers x[1] > 1 alone.
  const Part operand = readPrefixed();
  needFormula(operand);
  node.left = operand.node;
  return formulaPart(node, start);
}

Part StlParser::readComparison() {
  // May turn out to be a formula, as for (A > 1). That is refused only if a comparison follows;
  // otherwise it goes back up unchanged.
  Part left = readSum();
  skipSpaces();
  Comparison comparison;
  if (peek() == '<') {
    comparison = peek(1) == '=' ? Comparison::lessEqual : Comparison::less;
  } else if (peek() == '>') {
    comparison = peek(1) == '=' ? Comparison::greaterEqual : Comparison::greater;
  } else {
    if (peek() == '=' || (peek() == '!' && peek(1) == '=')) {
      refuse(at, "'=', '==' and '!=' are not comparisons here: a state is never exactly equal in a useful way; "
                 "write a range, as in x[1] >= 1 and x[1] <= 2");
    }
    return left;
  }
  at += comparison == Comparison::lessEqual || comparison == Comparison::greaterEqual ? 2 : 1;
  needNumber(left, "before the comparison");
  const Part right = readSum();
  needNumber(right, "after the comparison");
  skipSpaces();
  // readSum has stopped before a second comparison sign, so 1 < x < 2 is caught here, with advice
  // instead of a general message about leftover text.
  if (peek() == '<' || peek() == '>') {
    refuse(at, "comparisons do not chain: write 1 < x and x < 2 for 1 < x < 2");
  }
  Predicate predicate;
  // Moves the program only; left.depth and left.start are still read below.
  predicate.left = std::move(left.program);
  predicate.right = right.program;
  predicate.comparison = comparison;
  // The largest need of any one side of any comparison, not a sum over them.
  formula.stackDepth = std::max({formula.stackDepth, left.depth, right.depth});
  formula.predicates.push_back(std::move(predicate));
  Node node;
  node.kind = Kind::predicate;
  node.predicate = static_cast<int>(formula.predicates.size()) - 1;
  return formulaPart(node, left.start);
}

Part StlParser::readSum() { return readChain(&StlParser::readProduct, '+', Op::add, '-', Op::subtract); }

Part StlParser::readProduct() { return readChain(&StlParser::readSigned, '*', Op::multiply, '/', Op::divide); }

// Operands of one precedence level, joined from the left by either of its
// two operators.
Part StlParser::readChain(Part (StlParser::*readOperand)(), char first, Op firstOp, char second, Op secondOp) {
  Part left = (this->*readOperand)();
  for (;;) {
    skipSpaces();
    const char op = peek();
    if (op != first && op != second) return left;
    ++at;
    const std::string symbol = std::string("'") + op + "'";
    needNumber(left, "before " + symbol);
    const Part right = (this->*readOperand)();
    needNumber(right, "after " + symbol);
    left = arithmetic(op == first ? firstOp : secondOp, std::move(left), right);
  }
}

Part StlParser::readSigned() {
  const NestingLevel level(depth);
  skipSpaces();
  const std::size_t start = at;
  const char sign = peek();
  if (sign != '-' && sign != '+') return readPrimary();
  ++at;
  // Recursion accepts repeated signs, so --3 folds to 3. A sign binds tighter than '*', so -2*x[1]
  // is (-2)*x[1].
  Part operand = readSigned();
  needNumber(operand, sign == '-' ? "after '-'" : "after '+'");
  operand.start = start;
  if (sign == '-' && isConstant(operand)) {
    operand.program.front().value = -operand.program.front().value;
  } else if (sign == '-') {
    // Negation replaces the top of the stack by its opposite, so the depth stays as it is.
    Instruction negation;
    negation.op = Op::negate;
    operand.program.push_back(negation);
  }
  return operand;
}

Part StlParser::readPrimary() {
  skipSpaces();
  const std::size_t start = at;
  const char c = peek();
  if (c == '(') {
    ++at;
    // Reads a full formula because the content's kind is not known yet. The returned Part tells
    // it, and whoever uses the value checks it.
    Part inner = readFormula();
    skipSpaces();
    if (peek() != ')') {
      refuse(at, "expected ')' for the '(' at position " + std::to_string(start + 1) + ", found " + found());
    }
    ++at;
    inner.start = start;
    return inner;
  }
  if (isDigit(c) || c == '.') {
    Part number;
    number.start = start;
    number.depth = 1;
    Instruction constant;
    constant.op = Op::constant;
    constant.value = readNumber();
    number.program.push_back(constant);
    return number;
  }
  if (!wordAt(at).empty()) return readName();
  // The order matters: words have gone to readName already, so what is left is a stray symbol or
  // the end of the text.
  refuseSymbol();
  refuse(at, "expected a number, a state or '(', found " + found());
}

// A state by name, x[i], abs(...), or a keyword where a value should be.
Part StlParser::readName() {
  const std::size_t start = at;
  const std::string word(wordAt(at));
  // `x` is special only when '[' follows, spaces allowed. Otherwise the position goes back and x
  // is looked up like any other name.
  if (word == "x") {
    at += 1;
    skipSpaces();
    if (peek() == '[') return readIndex(start);
    at = start;
  }
  if (word == "abs") {
    at += word.size();
    expect('(', "'(' after abs");
    Part inner = readFormula();
    needNumber(inner, "inside abs(...)");
    expect(')', "')' to close abs(");
    inner.start = start;
    if (isConstant(inner)) {
      inner.program.front().value = std::fabs(inner.program.front().value);
      return inner;
    }
    Instruction absolute;
    absolute.op = Op::absolute;
    inner.program.push_back(absolute);
    return inner;
  }
  if (isKeyword(word)) {
    if (word == "inf") refuse(start, "inf can only end an interval, as in always[0,inf]");
    refuse(start, "expected a number, a state or '(', found the keyword '" + word + "'");
  }
  at += word.size();
  // Index 0 means not found; real indexes start at 1. The observables are searched only when no
  // state matches, so a state hides an observable of the same name.
  const int index = names ? names->indexOf(word) : 0;
  const int observable = index == 0 && observableTable ? observableTable->indexOf(word) : 0;
  if (observable > 0 && observable <= observableCount) {
    formula.readsObservables = true;
    // Observables are numbered after the states. With 3 states, observable 2 is read as 5, which
    // stateRead stores as the 0-based index 4.
    return stateRead(stateCount + observable, start);
  }
  if (index == 0) {
    // Reached only for names found in neither table, so a state that is really called `Until`
    // still works, while a mistyped `Always` gets the hint.
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (isKeyword(lower)) {
      refuse(start, "unknown state name '" + word + "': keywords are lower case, did you mean '" + lower + "'?");
    }
    if (!names || names->empty()) {
      refuse(start, "unknown state name '" + word + "': no state names are known, give states by index as x[1]");
    }
    throw Refusal{names->unknownNameText(word, start + 1)};
  }
  // The table may name more states than this model has; without the check the instruction's index
  // would run into the range used for observables.
  if (index > stateCount) {
    refuse(start, "state " + word + " is state " + std::to_string(index) + " but the model has " +
                      std::to_string(stateCount));
  }
  return stateRead(index, start);
}

Part StlParser::readIndex(std::size_t start) {
  ++at;  // '['
  skipSpaces();
  const std::size_t indexStart = at;
  if (!isDigit(peek())) refuse(at, "expected a state index (a whole number from 1), found " + found());
  long long index = 0;
  while (isDigit(peek())) {
    // The cap at 2^40 keeps a long run of digits from overflowing long long while the loop still
    // takes them all. It lies above any int state count, so a capped index is refused below.
    index = std::min<long long>(index * 10 + (text[at] - '0'), 1LL << 40);
    ++at;
  }
  if (index < 1 || index > stateCount) {
    refuse(indexStart, "state index " + (index >= (1LL << 40) ? std::string("too large") : std::to_string(index)) +
                           ": the model's states are 1 to " + std::to_string(stateCount));
  }
  expect(']', "']' after the state index");
  return stateRead(static_cast<int>(index), start);
}

Part StlParser::stateRead(int index, std::size_t start) const {
  Part part;
  part.start = start;
  part.depth = 1;
  Instruction read;
  read.op = Op::state;
  // The text counts states from 1, instructions from 0.
  read.index = index - 1;
  part.program.push_back(read);
  return part;
}

// [a,b] directly after the keyword, or nothing for [0, inf].
void StlParser::readInterval(Node& node, const char* keyword) {
  const std::size_t beforeSpaces = at;
  skipSpaces();
  if (peek() != '[') {
    node.from = 0;
    node.to = kUnbounded;
    return;
  }
  // A space before '[' is refused, so `always [0,5]` gets this advice and only always[0,5] is read
  // as having an interval.
  if (at != beforeSpaces) refuse(at, std::string("an interval follows its keyword directly: write ") + keyword + "[...]");
  const std::size_t open = at++;
  skipSpaces();
  const std::size_t fromStart = at;
  const char* const direction = node.kind == Kind::once || node.kind == Kind::historically || node.kind == Kind::since ? "back" : "ahead";
  const double from = readTime("start", false, direction);
  expect(',', "',' after the interval's start");
  skipSpaces();
  const std::size_t toStart = at;
  const double to = readTime("end", true, direction);
  expect(']', "']' after the interval's end");
  // Compared as times, before rounding to samples. An infinite end passes for any start, and equal
  // ends give a window of one sample.
  if (to < from) {
    refuse(open, "the interval [" + shown(from) + "," + shown(to) + "] is empty: its start comes after its end");
  }
  node.from = samplesOf(from, fromStart, "start");
  node.to = std::isinf(to) ? kUnbounded : samplesOf(to, toStart, "end");
}

double StlParser::readTime(const char* which, bool endlessAllowed, const char* direction) {
  skipSpaces();
  const std::size_t start = at;
  // Tested before the number, since inf is a word and not digits. The infinity returned is turned
  // into kUnbounded by readInterval and does not reach samplesOf.
  if (wordAt(at) == "inf") {
    if (!endlessAllowed) refuse(start, "an interval cannot start at inf");
    at += 3;
    return std::numeric_limits<double>::infinity();
  }
  if (peek() == '-') {
    refuse(start, std::string("the interval's ") + which + " must be at least 0: intervals look " + direction);
  }
  if (!isDigit(peek()) && peek() != '.') {
    refuse(start, std::string("expected the interval's ") + which + " (a time in model units), found " + found());
  }
  return readNumber();
}

// A time as a whole number of samples, or a refusal that names the nearest
// times that are.
Time StlParser::samplesOf(double time, std::size_t position, const char* which) const {
  const double steps = time / dt;
  constexpr double kLargest = 2147483647.0;
  // A quotient that overflows to infinity is refused here too, before it could reach the cast to
  // Time.
  if (!(steps <= kLargest)) {
    refuse(position, std::string("the interval's ") + which + " " + shown(time) + " is more than " +
                         shown(kLargest) + " steps of dt = " + shown(dt));
  }
  const double nearest = std::round(steps);
  // Division seldom comes out exact: 0.3 / 0.1 gives slightly less than 3 and must count as 3
  // samples. The tolerance is 1e-9 of a step for small counts and grows in proportion above 1.
  // With dt = 0.1, the time 0.25 gives 2.5 steps and is refused, naming 0.2 and 0.3.
  if (std::fabs(steps - nearest) > 1e-9 * std::max(1.0, nearest)) {
    const double below = std::floor(steps);
    refuse(position, std::string("the interval's ") + which + " " + shown(time) + " is not a multiple of dt = " +
                         shown(dt) + ": the nearest are " + shown(below * dt) + " and " + shown((below + 1) * dt));
  }
  return static_cast<Time>(nearest);
}

double StlParser::readNumber() {
  const DecimalNumber number = readDecimalNumber(text, at);
  switch (number.problem) {
    case DecimalNumber::Problem::noDigits: {
      const std::size_t start = at;
      // Moved first so that found() describes what stands where the digits should have been, while
      // the position reported stays that of the number's start.
      at = number.end;
      refuse(start, "expected a number, found " + found());
    }
    case DecimalNumber::Problem::noExponentDigits:
      at = number.problemAt;
      refuse(at, "expected the digits of an exponent, found " + found());
    default: break;
  }
  const std::size_t start = at;
  at = number.end;
  // Catches 2x[1], where the product sign is missing, and is checked before the range so that the
  // missing operator is reported first.
  if (!wordAt(at).empty()) refuse(at, "a number must not run into a name: put an operator between them, as in 2*x[1]");
  if (number.problem == DecimalNumber::Problem::outOfRange) {
    refuse(start, "the number " + quotedExcerpt(std::string_view(text).substr(start, at - start), kExcerptLimit) +
                      " is out of range");
  }
  return number.value;
}

// Horizons bottom-up, then demands and the parity of negations top-down.
void annotate(Formula& formula) {
  std::vector<Node>& nodes = formula.nodes;
  for (Node& node : nodes) {
    const auto horizonOf = [&nodes](int operand) { return nodes[static_cast<std::size_t>(operand)].horizon; };
    switch (node.kind) {
      case Kind::predicate: node.horizon = 0; break;
      case Kind::notOp: node.horizon = horizonOf(node.left); break;
      case Kind::andOp:
      case Kind::orOp: node.horizon = std::max(horizonOf(node.left), horizonOf(node.right)); break;
      case Kind::always:
      case Kind::eventually: node.horizon = saturatedSum(node.to, horizonOf(node.left)); break;
      case Kind::until: {
        // f is read up to t+b-1, g up to t+b.
        const Time before = node.to == 0 ? 0 : saturatedSum(node.to - 1, horizonOf(node.left));
        node.horizon = std::max(before, saturatedSum(node.to, horizonOf(node.right)));
        break;
      }
      // The past windows read their operand up to t-a; the value at t is
      // known once sample t is read too.
      case Kind::once:
      case Kind::historically:
        // An unbounded horizon must stay unbounded, so it is not reduced by the window's start.
        // Otherwise an operand horizon of 5 with a start of 2 gives 3, and a start beyond the
        // horizon gives 0 because sample t is needed anyway.
        node.horizon = horizonOf(node.left) >= kUnbounded ? kUnbounded : std::max<Time>(0, horizonOf(node.left) - node.from);
        break;
      // since reads f and g in pairs, up to t.
      case Kind::since: node.horizon = std::max(horizonOf(node.left), horizonOf(node.right)); break;
    }
  }
  std::vector<bool> negated(nodes.size(), false);
  nodes.back().demand = 0;
  // Runs from the root down, so a node's demand and parity are final before they are handed on.
  // Each node has one parent, so nothing is overwritten.
  for (std::size_t k = nodes.size(); k-- > 0;) {
    Node& node = nodes[k];
    const bool flips = node.kind == Kind::notOp;
    const Time operandDemand =
        node.kind == Kind::always || node.kind == Kind::eventually || node.kind == Kind::until
            ? saturatedSum(node.demand, node.to)
            : node.demand;
    for (int operand : {node.left, node.right}) {
      // A negative index marks an operand the node does not have, such as the right one of `not`
      // or both of a predicate.
      if (operand < 0) continue;
      nodes[static_cast<std::size_t>(operand)].demand = operandDemand;
      // Differing means an odd number of negations: under `not` a false parity becomes true, and a
      // second `not` turns it back.
      negated[static_cast<std::size_t>(operand)] = negated[k] != flips;
    }
    if (node.kind == Kind::predicate) formula.predicates[static_cast<std::size_t>(node.predicate)].negated = negated[k];
  }
  for (const Predicate& predicate : formula.predicates) {
    for (const std::vector<Instruction>* side : {&predicate.left, &predicate.right}) {
      for (const Instruction& step : *side) {
        // Leaves out observables, whose indexes start at stateCount, so maxIndex is the highest
        // 1-based state that the formula reads.
        if (step.op == Op::state && step.index < formula.stateCount) {
          formula.maxIndex = std::max(formula.maxIndex, step.index + 1);
        }
      }
    }
  }
}

}  // namespace

CompiledFormula compileStl(const std::string& text, const StateNames* names, int stateCount, double dt,
                           const StateNames* observables, int observableCount) {
  Formula formula = StlParser(text, names, stateCount, dt, observables, observableCount).parse();
  // A refused formula has no nodes, and annotate() would take the last of an empty list.
  if (formula.accepted()) annotate(formula);
  return std::make_shared<const Formula>(std::move(formula));
}

}  // namespace stl
