/*
 * Explains in plain text how a dialect reads a formula, by parsing it with that dialect's own
 * parser. For the sound and specified dialects the parsed tree is turned into a common tree of
 * `Shown` nodes, which is printed first as one fully parenthesised formula and then as an indented
 * list of meanings. The stl dialect gets its text echoed with a note on the step length. A refused
 * text yields the parser's reason instead.
 */
#include "formula/dialects/describe_formula.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "formula/atomic_node.h"
#include "formula/build_tree.h"
#include "formula/connective_nodes.h"
#include "formula/sound/sound_formula.h"
#include "formula/sound/strict_parser.h"
#include "formula/temporal_nodes.h"
#include "formula/stl/stl_parser.h"

using sound::Kind;

namespace {

// One node as shown: how it is written and what it means, with its operands.
struct Shown {
  Kind kind = Kind::atomic;
  // Holds the operator or proposition alone; `explicitText` adds the operands around it.
  std::string written;
  std::string meaning;
  std::vector<Shown> operands;
};

// The shortest text that reads back as the same double.
std::string number(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. `to_chars`
  // writes no terminator, hence the string is built up to `result.ptr`.
  std::array<char, 32> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string(digits.data(), result.ptr);
}

// These kinds are written between two operands, so `explicitText` reads `operands[1]` for them;
// the other operators stand before a single operand.
bool isInfix(Kind kind) {
  return kind == Kind::andOp || kind == Kind::orOp || kind == Kind::implOp || kind == Kind::until;
}

// upper +inf: no upper limit, written -1 where the dialect reads it so.
Shown proposition(int index, double lower, double upper, Dialect dialect) {
  const std::string x = "x" + std::to_string(index);
  const bool noUpper = std::isinf(upper) && upper > 0;
  Shown shown;
  // In the sound dialect -1 stands for no upper limit only when the lower limit is above -1: index
  // 2 from 0 upwards is "[2,0,-1]", but from -5 upwards it is "[2,-5,inf]", since "[2,-5,-1]"
  // would look like a real range. The specified dialect writes -1 in both cases.
  shown.written = "[" + std::to_string(index) + "," + number(lower) + "," +
                  (noUpper && (dialect == Dialect::specified || lower > -1) ? std::string("-1") : number(upper)) + "]";
  if (noUpper) {
    shown.meaning = x + " >= " + number(lower) + " (no upper limit)";
  } else {
    shown.meaning = number(lower) + " <= " + x + " <= " + number(upper);
  }
  return shown;
}

// Call only with one of the four connectives: any kind not listed is described as an implication,
// here and in `connectiveWritten`.
const char* connectiveMeaning(Kind kind) {
  switch (kind) {
    case Kind::notOp: return "not";
    case Kind::andOp: return "and: both sides at the same step";
    case Kind::orOp: return "or: either side at the same step";
    default: return "implies: where the left side holds, so does the right";
  }
}

const char* connectiveWritten(Kind kind) {
  switch (kind) {
    case Kind::notOp: return "!";
    case Kind::andOp: return "&";
    case Kind::orOp: return "|";
    default: return "~";
  }
}

// Wraps every operand in parentheses so that grouping never depends on precedence: the negated
// conjunction of [1,0,1] and [2,3,4] becomes "!(([1,0,1])&([2,3,4]))".
std::string explicitText(const Shown& shown) {
  if (shown.operands.empty()) return shown.written;
  if (isInfix(shown.kind)) {
    return "(" + explicitText(shown.operands[0]) + ")" + shown.written + "(" + explicitText(shown.operands[1]) + ")";
  }
  return shown.written + "(" + explicitText(shown.operands[0]) + ")";
}

// Writes a node before its operands, two spaces deeper per level: the root is indented by 2, its
// operands by 4.
void writeLines(const Shown& shown, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(2 * depth + 2), ' ') + shown.written + "   " + shown.meaning + "\n";
  for (const Shown& operand : shown.operands) writeLines(operand, depth + 1, out);
}

std::string description(const char* dialect, const Shown& root) {
  std::string out = std::string(dialect) + " dialect reads: " + explicitText(root) + "\n";
  writeLines(root, 0, out);
  return out;
}

// --- The sound dialect ---

// The steps t a window admits when its operator is looked at step s.
std::string windowRange(const sound::FormulaNode& node) {
  // Window limits are step numbers of the run, not offsets from s. A window from 3 to 8 gives
  // "max(s,3) <= t <= 8"; from 1 the maximum is simply s, as steps count from 1.
  const std::string start = node.from == 1 ? "s" : "max(s," + std::to_string(node.from) + ")";
  const std::string end = node.to == sound::kNoEnd ? "the final step" : std::to_string(node.to);
  return start + " <= t <= " + end;
}

std::string windowWritten(const sound::FormulaNode& node) {
  // A window the node does not mark as explicit is left out of the written form, though
  // `windowRange` still spells out its range in the meaning.
  if (!node.explicitWindow) return "";
  if (node.from == 1) return "{" + std::to_string(node.to) + "}";
  return "{" + std::to_string(node.from) + "," + std::to_string(node.to) + "}";
}

// Nodes refer to their operands by position in `formula.nodes`, so the whole formula is passed
// down along with the position to show.
Shown showSound(const sound::Formula& formula, int position) {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  if (node.kind == Kind::atomic) return proposition(node.index, node.lower, node.upper, Dialect::sound);
  Shown shown;
  shown.kind = node.kind;
  switch (node.kind) {
    case Kind::next:
      shown.written = "X";
      shown.meaning = "next: the operand at step s+1; false at the final step";
      break;
    case Kind::eventually:
      shown.written = "F" + windowWritten(node);
      shown.meaning = "eventually: the operand at some step t with " + windowRange(node);
      break;
    case Kind::always:
      shown.written = "G" + windowWritten(node);
      shown.meaning = "always: the operand at every step t with " + windowRange(node);
      break;
    case Kind::until:
      shown.written = "U" + windowWritten(node);
      shown.meaning = "until: the right side at some step t with " + windowRange(node) +
                      ", and the left side at every step from s before t";
      break;
    case Kind::atStep:
      shown.written = "I{" + std::to_string(node.to) + "}";
      shown.meaning = "at step " + std::to_string(node.to) + ": the operand there; false if the run ends before";
      break;
    default:
      shown.written = connectiveWritten(node.kind);
      shown.meaning = connectiveMeaning(node.kind);
      break;
  }
  // Left goes before right because `explicitText` takes `operands[0]` as the left side; a negative
  // position means there is no such operand.
  for (int operand : {node.left, node.right}) {
    if (operand >= 0) shown.operands.push_back(showSound(formula, operand));
  }
  return shown;
}

std::string describeSound(const std::string& text, const StateNames* names) {
  const sound::Formula formula = sound::parseStrict(text, names);
  // The tree is walked only after this check, so `root()` is not asked of a refused formula.
  if (!formula.accepted()) return "sound dialect refuses the text: " + formula.refusal + "\n";
  std::string out = description("sound", showSound(formula, formula.root()));
  out += "  (s is the step at which an operator is looked at; the verdict is the formula's value at step 1)\n";
  return out;
}

// --- The specified dialect ---

Kind specifiedKind(const Node& node) {
  // The node classes carry no kind that is read here, so it is found by trying each class in turn.
  // Negation is the fallback and has no test of its own: a new node class needs a line here or it
  // is shown as "not". Atomic nodes must be handled before the call, as `showSpecified` does.
  if (dynamic_cast<const FNode*>(&node)) return Kind::eventually;
  if (dynamic_cast<const GNode*>(&node)) return Kind::always;
  if (dynamic_cast<const INode*>(&node)) return Kind::atStep;
  if (dynamic_cast<const XNode*>(&node)) return Kind::next;
  if (dynamic_cast<const UNode*>(&node)) return Kind::until;
  if (dynamic_cast<const AndNode*>(&node)) return Kind::andOp;
  if (dynamic_cast<const OrNode*>(&node)) return Kind::orOp;
  if (dynamic_cast<const ImplNode*>(&node)) return Kind::implOp;
  return Kind::notOp;
}

// A bound below 1 counts as no bound, here and in the functions below.
std::string upToBound(int bound) { return bound >= 1 ? "up to step " + std::to_string(bound) : "up to the final step"; }

// A bound equal to the enclosing one came down from it (or restates it).
std::string inherited(int bound, int enclosingBound) {
  // The root is shown with an enclosing bound of 0, so it never gets this note. An operator with
  // bound 5 directly under another with bound 5 does.
  if (bound < 1 || bound != enclosingBound) return "";
  return " (bound " + std::to_string(bound) + " of the enclosing operator)";
}

Shown showSpecified(const Node& node, int enclosingBound) {
  if (const auto* atomic = dynamic_cast<const AtomicNode*>(&node)) {
    // Turns the dialect's -1 into infinity, the form in which `proposition` expects a missing
    // upper limit.
    const double upper = atomic->getUpper() == -1 ? INFINITY : atomic->getUpper();
    return proposition(atomic->getIndex(), atomic->getLower(), upper, Dialect::specified);
  }
  Shown shown;
  shown.kind = specifiedKind(node);
  const int bound = node.getBound();
  // Shows the bound the node holds, so an operator that inherited 5 is written "{5}" even where
  // the text had no braces.
  const std::string braces = bound >= 1 ? "{" + std::to_string(bound) + "}" : "";
  // Used for F and G only; the other operators word their behaviour at the bound themselves.
  const std::string decidedAtBound =
      bound >= 1 ? "; at step " + std::to_string(bound) + " its operand's verdict there is final, undecided included"
                 : "";
  switch (shown.kind) {
    case Kind::eventually:
      shown.written = "F" + braces;
      shown.meaning = "eventually, " + upToBound(bound) + decidedAtBound;
      break;
    case Kind::always:
      shown.written = "G" + braces;
      shown.meaning = "always, " + upToBound(bound) + decidedAtBound;
      break;
    case Kind::atStep:
      shown.written = "I" + braces;
      shown.meaning = bound >= 1 ? "at step " + std::to_string(bound) + "; undecided for good if its operand is there"
                                 : "at no step: never decided";
      break;
    case Kind::next:
      // X and U are written without braces even when they hold a bound; it appears only in their
      // meaning.
      shown.written = "X";
      shown.meaning = "next: the operand at the next step; false at the final step" +
                      (bound >= 1 ? " and at step " + std::to_string(bound) : std::string());
      break;
    case Kind::until:
      shown.written = "U";
      shown.meaning = "until, " + upToBound(bound);
      break;
    default:
      shown.written = connectiveWritten(shown.kind);
      shown.meaning = connectiveMeaning(shown.kind);
      break;
  }
  // The meanings of connectives mention no bound, so a note about where it came from would refer
  // to nothing.
  if (shown.kind != Kind::andOp && shown.kind != Kind::orOp && shown.kind != Kind::implOp &&
      shown.kind != Kind::notOp) {
    shown.meaning += inherited(bound, enclosingBound);
  }
  for (const Node* operand : {node.getLeft(), node.getRight()}) {
    // The node's own bound becomes the enclosing one for its operands, connectives included, so
    // each comparison in `inherited` is with the direct parent.
    if (operand) shown.operands.push_back(showSpecified(*operand, bound));
  }
  return shown;
}

std::string describeSpecified(const std::string& text, const StateNames* names) {
  // Parsed with bound 0, so the tree starts without a step bound and any bound shown comes from
  // the text.
  const ParsedFormula parsed = buildTree(text, 0, names);
  if (!parsed.root) return "specified dialect refuses the text: " + parsed.refusal + "\n";
  std::string out = description("specified", showSpecified(*parsed.root, 0));
  for (const IgnoredText& ignored : parsed.ignored) {
    // Positions are stored from 0 and shown from 1: a stored 4 is printed as position 5. Only an
    // accepted text gets this far, which is when `ignored` is filled.
    out += "ignored: '" + ignored.text + "' at position " + std::to_string(ignored.position + 1) + ": " +
           ignored.why + "\n";
  }
  return out;
}

// The signal temporal logic dialect checks its intervals against the run's
// step length; a description that is not given one reads them in whole time
// units.
std::string describeStl(const std::string& text, const StateNames* names, std::optional<double> stepLength) {
  // Without a step length, 1.0 stands in, so the outcome, a refusal included, holds for that
  // length; the note below tells the user so.
  const stl::CompiledFormula formula =
      stl::compileStl(text, names, std::numeric_limits<int>::max(), stepLength.value_or(1.0));
  if (!formula->accepted()) return "stl dialect refuses the text: " + formula->refusal + "\n";
  const std::string intervals = stepLength ? "(intervals read with a step length of " + number(*stepLength) + ")"
                                           : "(intervals read with a step length of 1; a run checks them against "
                                             "its own)";
  // Repeats the text as given, since no `Shown` tree is built for this dialect.
  return "stl dialect reads: " + text + "\n  " + intervals + "\n";
}

}  // namespace

std::string describeFormula(const std::string& text, Dialect dialect, const StateNames* names,
                            std::optional<double> stepLength) {
  switch (dialect) {
    case Dialect::sound: return describeSound(text, names);
    case Dialect::stl: return describeStl(text, names, stepLength);
    // Leaves the switch for the return below it, so every path returns a description.
    case Dialect::specified: break;
  }
  return describeSpecified(text, names);
}
