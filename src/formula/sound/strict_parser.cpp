/*
 * Turns one formula text into a list of linked nodes by recursive descent, or into a refusal that
 * tells where reading stopped and why. parse() drives the work: readFormula() splits one level
 * into operands and operators, readOperand() picks a reader by the next character, and groups and
 * unary operators lead back to these two. The readers share one reading position, one nesting
 * count and one node list, and those that build nodes return the index of their top node. A fault
 * is thrown as a Refusal from any depth and caught in parse(), which hands back a fresh Formula
 * holding just the reason.
 */
#include "formula/sound/strict_parser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "formula/decimal_number.h"

namespace sound {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 'R' counts as an operator here although no formula with it is accepted, so that readFormula()
// can name it in the refusal instead of reporting a stray character.
bool isOperator(char c) { return c == '&' || c == '|' || c == '~' || c == 'U' || c == 'R'; }

// The default case serves 'U' alone, because readFormula() refuses 'R' before it asks for a kind.
Kind operatorKind(char c) {
  switch (c) {
    case '&': return Kind::andOp;
    case '|': return Kind::orOp;
    case '~': return Kind::implOp;
    default: return Kind::until;
  }
}

// Thrown inside the parser only, so that every nested reader can stop at the
// first fault without threading a status through each call.
struct Refusal {
  std::string reason;
};

// What an operand turned out to be, for the rule that only a parenthesised
// operand may stand before an operator.
enum class OperandForm { group, proposition, unary };

class StrictParser {
 public:
  StrictParser(const std::string& formulaText, const StateNames* stateNames) : text(formulaText), names(stateNames) {}
  Formula parse();

 private:
  [[noreturn]] void refuse(std::size_t position, const std::string& what) const;
  std::string found() const;
  // The '\0' given past the end matches no token, so readers can look ahead without a length
  // check; atEnd() tells it from a real zero byte in the text.
  char peek() const { return at < text.size() ? text[at] : '\0'; }
  bool atEnd() const { return at >= text.size(); }
  void skipSpaces();
  void expect(char wanted, const std::string& what);

  int readFormula();
  int readOperand(OperandForm& form);
  int readGroup();
  int readUnary(char letter);
  int readProposition();
  int readNamedProposition(std::size_t open, std::size_t nameLength);
  int readLimits(std::size_t open, int index);
  void readWindow(char letter, FormulaNode& node);
  int readStep();
  double readLimit(const char* which);
  int add(FormulaNode node);

  const std::string& text;
  const StateNames* names;
  std::size_t at = 0;
  int depth = 0;
  Formula formula;
};

// Positions are 0-based inside the parser and 1-based in messages, so a fault at the first
// character reads "at position 1".
void StrictParser::refuse(std::size_t position, const std::string& what) const {
  throw Refusal{"at position " + std::to_string(position + 1) + ": " + what};
}

// The character at the reading position, as a message shows it.
std::string StrictParser::found() const {
  if (atEnd()) return "the end";
  const unsigned char c = static_cast<unsigned char>(text[at]);
  // A space or a byte of a multi-byte character is shown by its code, for example 32, and the cast
  // above keeps bytes over 127 from turning into negative numbers.
  if (c >= 33 && c < 127) return std::string("'") + text[at] + "'";
  return "character code " + std::to_string(c);
}

void StrictParser::skipSpaces() {
  while (peek() == ' ') ++at;
}

void StrictParser::expect(char wanted, const std::string& what) {
  skipSpaces();
  if (peek() != wanted) refuse(at, "expected " + what + ", found " + found());
  ++at;
}

// Operands are added before the node that uses them, so the last node is the top of the whole
// formula and parse() can drop the index that readFormula() returns.
int StrictParser::add(FormulaNode node) {
  formula.nodes.push_back(node);
  return static_cast<int>(formula.nodes.size()) - 1;
}

Formula StrictParser::parse() {
  try {
    skipSpaces();
    if (atEnd()) throw Refusal{"formula is empty"};
    readFormula();
    skipSpaces();
    // readFormula() stops without complaint at anything that is not an operator, so leftover text
    // has to be caught here.
    if (!atEnd()) {
      if (peek() == ')') refuse(at, "')' has no matching '('");
      refuse(at, "expected an operator or the end, found " + found());
    }
  } catch (const Refusal& refusal) {
    Formula refused;
    refused.refusal = refusal.reason;
    return refused;
  }
  return std::move(formula);
}

// Operands joined by one kind of operator, grouped to the right.
int StrictParser::readFormula() {
  std::vector<int> operands;
  std::vector<FormulaNode> joins;
  OperandForm form = OperandForm::group;
  std::size_t operandStart = at;
  operands.push_back(readOperand(form));
  for (;;) {
    skipSpaces();
    if (atEnd() || peek() == ')' || !isOperator(peek())) break;
    const char op = peek();
    if (op == 'R') refuse(at, "operator 'R' is not supported");
    // Comparing with the first join is enough, since each later one was held to the same kind.
    if (!joins.empty() && operatorKind(op) != joins.front().kind) {
      refuse(at, std::string("'") + op + "' cannot follow another operator at the same level: operators have one " +
                     "precedence and group to the right, so put one side in parentheses");
    }
    // Here form still describes the operand before op, so the last operand of a level is exempt:
    // "([1,0,1])&[2,0,1]" is accepted, "[1,0,1]&([2,0,1])" is not.
    if (form == OperandForm::proposition) {
      refuse(operandStart, std::string("the proposition before '") + op +
                               "' must be in parentheses, as in ([1,0,1])" + op + "...");
    }
    if (form == OperandForm::unary) {
      refuse(operandStart, std::string("'") + text[operandStart] + "' applies to the next operand only, and '" +
                               op + "' follows that operand: put '" + text[operandStart] +
                               "' and its operand in parentheses, or its whole operand");
    }
    ++at;
    FormulaNode join;
    join.kind = operatorKind(op);
    // The window is read only when '{' touches the 'U'; after a space, readOperand() meets the '{'
    // and refuses it.
    if (op == 'U' && peek() == '{') readWindow('U', join);
    joins.push_back(join);
    skipSpaces();
    operandStart = at;
    operands.push_back(readOperand(form));
  }
  int combined = operands.back();
  // Joining from the back gives the grouping to the right: for (a)&(b)&(c), k = 1 joins b with c,
  // then k = 0 joins a with that node. A level with a single operand adds no node of its own.
  for (std::size_t k = joins.size(); k-- > 0;) {
    joins[k].left = operands[k];
    joins[k].right = combined;
    combined = add(joins[k]);
  }
  return combined;
}

int StrictParser::readOperand(OperandForm& form) {
  skipSpaces();
  // This bounds the recursion, and with it the call stack. The count is of readOperand() calls
  // still open, the proposition's own included, so "!![1,0,1]" reaches 3. Operands side by side do
  // not add up, because the count drops again after each.
  if (++depth > kMaxNesting) {
    throw Refusal{"formula is nested more than " + std::to_string(kMaxNesting) + " levels deep"};
  }
  int operand = -1;
  const char c = peek();
  if (c == '(') {
    form = OperandForm::group;
    operand = readGroup();
  } else if (c == '[') {
    form = OperandForm::proposition;
    operand = readProposition();
  } else if (c == '!' || c == 'X' || c == 'F' || c == 'G' || c == 'I') {
    form = OperandForm::unary;
    operand = readUnary(c);
  } else if (c == '{') {
    refuse(at, "a bound must follow F, G, I or U directly, as in F{10}");
  } else {
    refuse(at, "expected an operand, found " + found());
  }
  --depth;
  return operand;
}

int StrictParser::readGroup() {
  const std::size_t open = at++;
  const int inner = readFormula();
  skipSpaces();
  if (peek() != ')') {
    refuse(at, "expected ')' for the '(' at position " + std::to_string(open + 1) + ", found " + found());
  }
  ++at;
  return inner;
}

int StrictParser::readUnary(char letter) {
  ++at;
  FormulaNode node;
  switch (letter) {
    case '!': node.kind = Kind::notOp; break;
    case 'X': node.kind = Kind::next; break;
    case 'F': node.kind = Kind::eventually; break;
    case 'G': node.kind = Kind::always; break;
    default: node.kind = Kind::atStep; break;
  }
  if (letter == 'F' || letter == 'G' || letter == 'I') {
    // "F {10}" is refused with a message of its own, while "F [1,0,1]" simply reads on.
    if (peek() == ' ') {
      skipSpaces();
      if (peek() == '{') refuse(at, std::string("a bound follows its letter directly: write ") + letter + "{...}");
    }
    if (peek() == '{') readWindow(letter, node);
  }
  if (letter == 'I' && !node.explicitWindow) refuse(at, "'I' needs a step in braces, as in I{10}");
  if (letter == 'X') {
    skipSpaces();
    if (peek() == '{') refuse(at, "'X' takes no bound");
  }
  // The inner form stays local so that the caller keeps seeing a unary operand; otherwise
  // "!(f)&(g)" would pass the check in readFormula().
  OperandForm form = OperandForm::group;
  node.left = readOperand(form);
  return add(node);
}

// {k} or {a,b}, at the reading position.
void StrictParser::readWindow(char letter, FormulaNode& node) {
  const std::size_t open = at++;
  skipSpaces();
  if (peek() == '}') {
    refuse(open, std::string("empty bound: write ") + letter + " without braces for no bound");
  }
  node.explicitWindow = true;
  // The first number goes to the end of the window and moves to its start only if a comma follows:
  // F{10} gives 1 to 10, F{3,8} first sets to = 3 and then gives 3 to 8, and I{10} ends as 10 to
  // 10.
  node.to = readStep();
  node.from = 1;
  skipSpaces();
  if (peek() == ',') {
    if (letter == 'I') refuse(at, "'I' takes a single step, not a window");
    ++at;
    node.from = node.to;
    node.to = readStep();
    if (node.from > node.to) {
      refuse(open, "the window {" + std::to_string(node.from) + "," + std::to_string(node.to) +
                       "} is empty: its first step comes after its last");
    }
  }
  skipSpaces();
  if (peek() != '}') {
    refuse(at, "a bound is a whole step number from 1, then ',' or '}', found " + found());
  }
  ++at;
  if (letter == 'I') node.from = node.to;
}

int StrictParser::readStep() {
  skipSpaces();
  const std::size_t start = at;
  if (!isDigit(peek())) refuse(at, "a bound is a whole step number from 1, found " + found());
  long long step = 0;
  while (isDigit(peek())) {
    // The value stops growing at kNoEnd, so a long run of digits cannot overflow. Reaching kNoEnd
    // is then refused below, which keeps a typed step from being mistaken for that marker.
    step = std::min<long long>(step * 10 + (text[at] - '0'), kNoEnd);
    ++at;
  }
  if (step < 1) refuse(start, "a bound must be at least 1");
  if (step >= kNoEnd) refuse(start, "a bound must be at most " + std::to_string(kNoEnd - 1));
  return static_cast<int>(step);
}

int StrictParser::readProposition() {
  const std::size_t open = at++;
  skipSpaces();
  const std::size_t indexStart = at;
  // An identifier cannot start with a digit, so a name and an index are told apart by their first
  // character. Without a name table the length stays 0 and only an index is accepted.
  const std::size_t nameLength = names != nullptr ? StateNames::identifierLength(std::string_view(text).substr(at)) : 0;
  if (nameLength > 0) return readNamedProposition(open, nameLength);
  if (!isDigit(peek())) {
    refuse(at, std::string(names != nullptr ? "expected a state name or index (a whole number from 1)"
                                            : "expected a state index (a whole number from 1)") +
                   ", found " + found());
  }
  long long index = 0;
  while (isDigit(peek())) {
    // Capped one above INT_MAX, so 2147483648 and anything longer is still recognised as too large
    // before the cast to int.
    index = std::min<long long>(index * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    ++at;
  }
  if (index < 1) refuse(indexStart, "a state index must be at least 1");
  if (index > INT_MAX) refuse(indexStart, "the state index is too large");
  return readLimits(open, static_cast<int>(index));
}

// A proposition whose state is named: [name,lo,hi].
int StrictParser::readNamedProposition(std::size_t open, std::size_t nameLength) {
  const std::string_view name = std::string_view(text).substr(at, nameLength);
  const int index = names->indexOf(name);
  // unknownNameText() writes the position into its message itself, so it gets the 1-based one and
  // refuse() is bypassed.
  if (index == 0) throw Refusal{names->unknownNameText(name, at + 1)};
  at += nameLength;
  return readLimits(open, index);
}

// The rest of a proposition whose state index is read: ,lo,hi].
int StrictParser::readLimits(std::size_t open, int index) {
  FormulaNode node;
  node.index = index;
  expect(',', "',' after the state index");
  node.lower = readLimit("lower");
  expect(',', "',' after the lower limit");
  const std::size_t upperStart = at;
  node.upper = readLimit("upper");
  expect(']', "']' after the upper limit");
  // [1,0,-1] becomes the range from 0 to infinity, but [1,-5,-1] is refused because -1 could be
  // meant literally there. The replacement must come before the check of lower against upper,
  // which would otherwise reject [1,0,-1] as 0 > -1.
  if (node.upper == -1) {
    if (node.lower <= -1) {
      refuse(upperStart, "an upper limit of -1 means no upper limit, so this range is ambiguous: write inf for "
                         "no upper limit");
    }
    node.upper = std::numeric_limits<double>::infinity();
  }
  if (node.lower > node.upper) {
    refuse(open, "the lower limit exceeds the upper limit: the proposition never holds");
  }
  formula.maxIndex = std::max(formula.maxIndex, node.index);
  return add(node);
}

// A decimal real number ([sign] digits [. digits] [exponent]) or inf.
double StrictParser::readLimit(const char* which) {
  skipSpaces();
  const std::size_t start = at;
  const std::string expected = std::string("expected the ") + which + " limit (a number, or inf), found ";
  bool negative = false;
  if (peek() == '+' || peek() == '-') {
    negative = peek() == '-';
    ++at;
  }
  // The reading position never passes text.size(), so compare() cannot throw here. Only three
  // letters are taken: "infinity" leaves "inity" behind, which the caller's expect() refuses.
  if (text.compare(at, 3, "inf") == 0) {
    at += 3;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  const DecimalNumber number = readDecimalNumber(text, at);
  switch (number.problem) {
    case DecimalNumber::Problem::noDigits:
      // Going back before the sign makes the message show it: "-x" is reported as found '-'. No
      // break is needed in these cases, since refuse() does not return.
      at = start;
      skipSpaces();
      refuse(at, expected + found());
    case DecimalNumber::Problem::noExponentDigits:
      at = number.problemAt;
      refuse(at, "expected the digits of an exponent, found " + found());
    case DecimalNumber::Problem::outOfRange:
      at = number.end;
      refuse(start, std::string("the ") + which + " limit is out of range");
    case DecimalNumber::Problem::none: break;
  }
  at = number.end;
  const double magnitude = number.value;
  return negative ? -magnitude : magnitude;
}

}  // namespace

// The parser serves a single text: it keeps a reference to it, and reading uses up its position
// and node list.
Formula parseStrict(const std::string& text, const StateNames* names) { return StrictParser(text, names).parse(); }

}  // namespace sound
