/*
 * Turns C++ expression text into postfix instructions for a stack machine, in one pass and without
 * a syntax tree. define and result each run a parser over their text; its methods call one another
 * from the loosest operator to the tightest and emit an operation once its operands' instructions
 * are out. The parser writes through the ProgramWriter, whose slots and constants outlast each
 * program, so a definition must be written before the code that reads it. Text outside the known
 * subset ends in UntranslatedCode.
 */
#include "program_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

#include "models/expression_program.h"

namespace sbml_import {

using models::Function1;
using models::Function2;
using models::Operation;

// C++'s precedence over the subset the generated code uses: ?:, ||, &&,
// == and !=, relations, + and -, * and /, unary - and !, then numbers,
// x(i), p(j), t, true, false, the definitions' locals, math:: calls and
// std::numeric_limits' NaN and infinity. A minus before a number is part of
// the number, as the compiler folds it.
class ExpressionParser {
 public:
  ExpressionParser(ProgramWriter& out, const std::string& code) : writer(out), text(code) {}

  // Leaves exactly one value on the evaluation stack, which the caller's store or result then
  // takes off. Text left over after a complete expression is an error.
  void parse() {
    conditional();
    skipSpaces();
    if (position != text.size()) fail("unexpected text");
  }

 private:
  ProgramWriter& writer;
  // Held by reference, so the string must outlive the parser; define and result use the parser
  // only within one statement.
  const std::string& text;
  std::size_t position = 0;

  [[noreturn]] void fail(const char* why) const {
    throw UntranslatedCode(std::string(why) + " at offset " + std::to_string(position) + " of '" + text + "'");
  }

  void skipSpaces() {
    while (position < text.size() && text[position] == ' ') ++position;
  }

  // Moves past the token only on a match, so a caller can try alternatives in turn. It compares
  // characters, not whole words: "<" also matches the start of "<=".
  bool accept(const char* token) {
    skipSpaces();
    const std::size_t length = std::strlen(token);
    if (text.compare(position, length, token) != 0) return false;
    position += length;
    return true;
  }

  void expect(const char* token) {
    if (!accept(token)) fail("expected a different token");
  }

  // stackChange is the net effect on the stack depth: 1 for a push, 0 for a unary operation, -1
  // for a binary one.
  void emit(Operation operation, int stackChange, std::uint32_t operand = 0) {
    writer.emit(models::instruction(operation, operand), stackChange);
  }

  // No jump is emitted: the condition and both branches are all computed, then select reduces the
  // three values to one, hence -2. The recursion in the last branch makes a ? b : c ? d : e group
  // to the right.
  void conditional() {
    logicalOr();
    if (!accept("?")) return;
    conditional();
    expect(":");
    conditional();
    emit(Operation::select, -2);
  }

  using Level = void (ExpressionParser::*)();
  using Choices = std::initializer_list<std::pair<const char*, Operation>>;

  // operand (op operand)*, folded left to right; longer tokens come first
  // among the choices.
  void leftToRight(Level operand, Choices operators) {
    (this->*operand)();
    for (;;) {
      // The search stops at the first operator that matches, and accept has then already consumed
      // it.
      const auto chosen = std::find_if(operators.begin(), operators.end(), [this](const auto& c) { return accept(c.first); });
      if (chosen == operators.end()) return;
      (this->*operand)();
      // Emitting before the next operator is looked for gives left grouping: 1 - 2 - 3 becomes 1,
      // 2, subtract, 3, subtract, which is -4.
      emit(chosen->second, -1);
    }
  }

  // Both operands' instructions run whatever the first one gives; there is no short circuit here
  // or in logicalAnd.
  void logicalOr() { leftToRight(&ExpressionParser::logicalAnd, {{"||", Operation::logicalOr}}); }
  void logicalAnd() { leftToRight(&ExpressionParser::equality, {{"&&", Operation::logicalAnd}}); }
  void equality() {
    leftToRight(&ExpressionParser::relational, {{"==", Operation::equal}, {"!=", Operation::notEqual}});
  }
  void relational() {
    // With "<" ahead of "<=", the "=" would be left over and fail as the start of an operand.
    leftToRight(&ExpressionParser::additive, {{"<=", Operation::lessEqual},
                                              {">=", Operation::greaterEqual},
                                              {"<", Operation::less},
                                              {">", Operation::greater}});
  }
  void additive() { leftToRight(&ExpressionParser::multiplicative, {{"+", Operation::add}, {"-", Operation::subtract}}); }
  void multiplicative() { leftToRight(&ExpressionParser::unary, {{"*", Operation::multiply}, {"/", Operation::divide}}); }

  void unary() {
    if (accept("!")) {
      unary();
      emit(Operation::logicalNot, 0);
    } else if (accept("-")) {
      double value = 0.0;
      // When no number follows, literal has skipped at most spaces, so the operand can still be
      // parsed from here. Thus -2.0 is a single constant, while -x(1) is a state followed by
      // negate.
      if (literal(value)) {
        pushConstant(-value);
      } else {
        unary();
        emit(Operation::negate, 0);
      }
    } else {
      primary();
    }
  }

  void pushConstant(double value) { emit(Operation::constant, 1, writer.constantIndex(value)); }

  // A number, or NaN or infinity as the generated code names them.
  bool literal(double& value) {
    skipSpaces();
    if (accept("std::numeric_limits<double>::quiet_NaN()")) {
      value = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (accept("std::numeric_limits<double>::infinity()")) {
      value = std::numeric_limits<double>::infinity();
      return true;
    }
    // A number must start with a digit; a sign is left to unary, and a name falls through to
    // primary.
    if (position >= text.size() || std::isdigit(static_cast<unsigned char>(text[position])) == 0) return false;
    const char* begin = text.data() + position;
    const auto read = std::from_chars(begin, text.data() + text.size(), value);
    if (read.ec != std::errc()) fail("a number that does not read");
    position += static_cast<std::size_t>(read.ptr - begin);
    return true;
  }

  std::string identifier() {
    skipSpaces();
    const std::size_t start = position;
    // Colons count as part of a name so that math::exp reads as one token. The ":" of a
    // conditional therefore needs a space or another character between it and a preceding name.
    while (position < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[position])) != 0 || text[position] == '_' || text[position] == ':')) {
      ++position;
    }
    return text.substr(start, position - start);
  }

  // x(i) and p(j): the 1-based index in parentheses.
  std::uint32_t index() {
    expect("(");
    skipSpaces();
    const char* begin = text.data() + position;
    std::uint32_t value = 0;
    const auto read = std::from_chars(begin, text.data() + text.size(), value);
    // Zero is excluded before the subtraction, which would wrap around. The limit applies to the
    // 0-based operand: x(1) becomes operand 0.
    if (read.ec != std::errc() || value == 0 || value - 1 > models::largestOperand) fail("not an index");
    position += static_cast<std::size_t>(read.ptr - begin);
    expect(")");
    return value - 1;
  }

  void primary() {
    double value = 0.0;
    if (literal(value)) return pushConstant(value);
    if (accept("(")) {
      conditional();
      expect(")");
      return;
    }
    // literal has already been tried, so std::numeric_limits never arrives here as a name. The
    // names tested below take precedence over a definition's local of the same spelling.
    const std::string name = identifier();
    if (name.empty()) fail("expected a value");
    if (name == "x") return emit(Operation::state, 1, index());
    if (name == "p") return emit(Operation::parameter, 1, index());
    if (name == "t") return emit(Operation::time, 1);
    if (name == "true" || name == "false") return pushConstant(name == "true" ? 1.0 : 0.0);
    if (name.rfind("math::", 0) == 0) return call(name.substr(6));
    emit(Operation::slot, 1, writer.slotIndex(name));
  }

  // The table that holds the name decides how many arguments are parsed. Arguments are pushed in
  // written order: pow(x(1), 2.0) gives state 0, the constant, then function2, and the depth goes
  // 1, 2, 1.
  void call(const std::string& function) {
    static const std::pair<const char*, Function1> unary[] = {
        {"exp", Function1::exp},     {"log", Function1::log},     {"log10", Function1::log10},
        {"sqrt", Function1::sqrt},   {"sin", Function1::sin},     {"cos", Function1::cos},
        {"tan", Function1::tan},     {"asin", Function1::asin},   {"acos", Function1::acos},
        {"atan", Function1::atan},   {"sinh", Function1::sinh},   {"cosh", Function1::cosh},
        {"tanh", Function1::tanh},   {"asinh", Function1::asinh}, {"acosh", Function1::acosh},
        {"atanh", Function1::atanh}, {"fabs", Function1::fabs},   {"floor", Function1::floor},
        {"ceil", Function1::ceil},   {"trunc", Function1::trunc}, {"tgamma", Function1::tgamma}};
    static const std::pair<const char*, Function2> binary[] = {
        {"pow", Function2::pow}, {"fmax", Function2::fmax}, {"fmin", Function2::fmin}, {"fmod", Function2::fmod}};
    for (const auto& f : unary) {
      if (function != f.first) continue;
      expect("(");
      conditional();
      expect(")");
      return emit(Operation::function1, 0, static_cast<std::uint32_t>(f.second));
    }
    for (const auto& f : binary) {
      if (function != f.first) continue;
      expect("(");
      conditional();
      expect(",");
      conditional();
      expect(")");
      return emit(Operation::function2, -1, static_cast<std::uint32_t>(f.second));
    }
    fail("an unknown function");
  }
};

void ProgramWriter::define(const std::string& local, const std::string& code) {
  // Parsed before the local is registered, so a definition that reads itself is rejected as naming
  // no earlier definition.
  ExpressionParser(*this, code).parse();
  if (slots.count(local) != 0) throw UntranslatedCode("the local '" + local + "' is defined twice");
  // Slots are numbered from 0 in order of definition, across programs.
  const auto slot = static_cast<std::uint32_t>(slots.size());
  if (slot > models::largestOperand) throw UntranslatedCode("too many definitions");
  emit(models::instruction(Operation::store, slot), -1);
  slots.emplace(local, slot);
}

void ProgramWriter::result(std::size_t index, const std::string& code) {
  ExpressionParser(*this, code).parse();
  if (index > models::largestOperand) throw UntranslatedCode("too many results");
  emit(models::instruction(Operation::result, static_cast<std::uint32_t>(index)), -1);
}

// Only the instructions are handed over and emptied; slots, constants and the deepest stack carry
// on, so a later program can read definitions stored by an earlier one.
std::vector<std::uint32_t> ProgramWriter::takeProgram() { return std::exchange(program, {}); }

void ProgramWriter::emit(std::uint32_t word, int stackChange) {
  program.push_back(word);
  // Signed arithmetic, because stackChange may be negative. Each complete define or result returns
  // the depth to where it began: x(1) + 2.0 goes 1, 2, 1, then 0 at the store.
  depth = static_cast<std::size_t>(static_cast<long>(depth) + stackChange);
  if (depth > deepest) deepest = depth;
}

std::uint32_t ProgramWriter::constantIndex(double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value, "a double is 64 bits");
  // Constants are shared by bit pattern, not by value: 0.0 and -0.0 stay apart, and a NaN finds
  // its earlier entry although it compares unequal to itself.
  std::memcpy(&bits, &value, sizeof bits);
  const auto found = constantByBits.find(bits);
  if (found != constantByBits.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(constantValues.size());
  if (index > models::largestOperand) throw UntranslatedCode("too many constants");
  constantValues.push_back(value);
  constantByBits.emplace(bits, index);
  return index;
}

std::uint32_t ProgramWriter::slotIndex(const std::string& local) const {
  const auto found = slots.find(local);
  if (found == slots.end()) throw UntranslatedCode("'" + local + "' names no earlier definition");
  return found->second;
}

}  // namespace sbml_import
