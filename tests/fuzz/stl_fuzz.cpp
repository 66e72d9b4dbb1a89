// libFuzzer harness for the signal temporal logic parser and checker. An
// input is a formula text, optionally followed by a NUL and trace bytes:
// everything before the last NUL is the formula (NULs in it must be
// refused), the rest chooses dt and a short signal. A refused text must say
// why in one printable line; an accepted one is checked along the signal,
// and after every update the verdict must stay what it was once decided and
// the bounds must be ordered; once the robustness is known, verdict,
// robustness and bounds must be the offline evaluation's exactly, and every
// earlier bound must have enclosed it; a twin checker fed the same samples
// but never asked for bounds must give the same verdicts and end the same,
// and so must `not (not (formula))`, which has the same value but is read
// sample by sample with its bounds all along (a formula under an always
// without an end reads its keys in blocks while its verdict cannot be
// decided). Without a NUL the formula's own bytes choose the signal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formula/state_names.h"
#include "formula/stl/stl_checker.h"
#include "formula/stl/stl_parser.h"
#include "offline_robustness.h"

namespace {

constexpr int kStates = 3;
constexpr int kMaxSamples = 48;

[[noreturn]] void fail(const std::string& what, std::string_view formula) {
  std::fprintf(stderr, "stl_fuzz: %s\n  formula: %.*s\n", what.c_str(), static_cast<int>(formula.size()),
               formula.data());
  std::abort();
}

// Reads choices from the bytes after the formula, cycling through them.
class ChoiceBytes {
 public:
  explicit ChoiceBytes(std::string_view bytes) : data(bytes) {}
  unsigned next() {
    if (data.empty()) return counter++ * 37u;
    const auto byte = static_cast<unsigned char>(data[position % data.size()]);
    ++position;
    return byte;
  }

 private:
  std::string_view data;
  std::size_t position = 0;
  unsigned counter = 0;
};

// Values a signal may take: NaN, infinities, and every constant of the
// formula with its neighbours, so that comparisons meet them exactly.
std::vector<double> valuePool(const stl::Formula& formula) {
  std::vector<double> pool = {std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 0.0, 0.5, 1.0, -1.0};
  for (const stl::Predicate& predicate : formula.predicates) {
    for (const std::vector<stl::Instruction>* side : {&predicate.left, &predicate.right}) {
      for (const stl::Instruction& step : *side) {
        if (step.op != stl::Op::constant) continue;
        pool.push_back(step.value);
        pool.push_back(std::nextafter(step.value, -std::numeric_limits<double>::infinity()));
        pool.push_back(std::nextafter(step.value, std::numeric_limits<double>::infinity()));
      }
    }
  }
  return pool;
}

std::vector<double> recordOf(const std::vector<std::vector<double>>& samples, std::size_t k) {
  std::vector<double> values;
  if (k > 0) values = samples[k - 1];
  values.insert(values.end(), samples[k].begin(), samples[k].end());
  return values;
}

void checkFormula(std::string_view formulaText, std::string_view choiceBytes) {
  StateNames names;
  names.add("RAS", 1);
  names.add("ERK_PP", 2);
  names.add("UR", 3);
  ChoiceBytes choices(choiceBytes);
  static const double steps[] = {1, 0.5, 0.1, 0.25};
  const double dt = steps[choices.next() % 4];
  const stl::CompiledFormula formula = stl::compileStl(std::string(formulaText), &names, kStates, dt);
  if (formula->accepted() == !formula->refusal.empty()) fail("acceptance and refusal disagree", formulaText);
  if (!formula->accepted()) {
    for (const char c : formula->refusal) {
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in refusal: " + formula->refusal, formulaText);
    }
    return;
  }
  if (formulaText.find('\0') != std::string_view::npos) fail("a text with a NUL was accepted", formulaText);

  const std::vector<double> pool = valuePool(*formula);
  const std::size_t length = 1 + choices.next() % kMaxSamples;
  const bool flagLast = choices.next() % 4 != 0;
  const unsigned changeOneIn = 1 + choices.next() % 8;
  std::vector<std::vector<double>> samples;
  std::vector<double> state(kStates, 0.5);
  for (std::size_t k = 0; k < length; ++k) {
    for (double& value : state) {
      if (k == 0 || choices.next() % changeOneIn == 0) value = pool[choices.next() % pool.size()];
    }
    samples.push_back(state);
  }

  StlChecker checker(formula);
  StlChecker unasked(formula);  // fed the same, never asked for bounds, so it reads decided samples in blocks
  // Absent when the two `not` take the text past the nesting limit.
  const stl::CompiledFormula doubled =
      stl::compileStl("not (not (" + std::string(formulaText) + "))", &names, kStates, dt);
  StlChecker everySample(doubled);
  std::vector<stl::Bounds> seen;
  int decided = -1;
  std::size_t fed = 0;
  for (; fed < length && !checker.done(); ++fed) {
    const int last = flagLast && fed + 1 == length ? 1 : 0;
    const int verdict = checker.update(recordOf(samples, fed).data(), last);
    if (unasked.update(recordOf(samples, fed).data(), last) != verdict) fail("an unasked twin's verdict differs", formulaText);
    if (doubled->accepted() && everySample.update(recordOf(samples, fed).data(), last) != verdict) {
      fail("the verdict of not (not (formula)) differs", formulaText);
    }
    if (verdict < -1 || verdict > 1) fail("verdict out of range", formulaText);
    if (decided != -1 && verdict != decided) fail("a decided verdict changed", formulaText);
    decided = verdict;
    const stl::Bounds bounds = checker.keyBounds();
    if (bounds.lower > bounds.upper) fail("lower bound above upper bound", formulaText);
    seen.push_back(bounds);
  }
  if (flagLast && !checker.done()) fail("not done at the final-step flag", formulaText);
  if (!checker.done()) return;
  const std::vector<std::vector<double>> read(samples.begin(), samples.begin() + static_cast<long>(fed));
  const stl::Bounds expected = offlineBounds(*formula, read);
  const stl::Bounds final = checker.keyBounds();
  const stl::Bounds twinFinal = unasked.keyBounds();
  if (twinFinal.lower != final.lower || twinFinal.upper != final.upper || !unasked.done() ||
      unasked.firstNanSample() != checker.firstNanSample()) {
    fail("an unasked twin ends otherwise", formulaText);
  }
  if (doubled->accepted()) {
    const stl::Bounds doubledFinal = everySample.keyBounds();
    if (doubledFinal.lower != final.lower || doubledFinal.upper != final.upper || !everySample.done() ||
        everySample.firstNanSample() != checker.firstNanSample()) {
      fail("not (not (formula)) ends otherwise", formulaText);
    }
  }
  if (final.lower != expected.lower || final.upper != expected.upper) {
    fail("final bounds differ from the offline evaluation after " + std::to_string(fed) + " samples", formulaText);
  }
  const int expectedVerdict = stl::holds(expected.lower) ? 1 : !stl::holds(expected.upper) ? 0 : -1;
  if (checker.verdict() != expectedVerdict) fail("verdict differs from the offline evaluation", formulaText);
  const bool point = expected.lower == expected.upper;
  if (point != !std::isnan(checker.robustness())) fail("robustness known where it is not, or not where it is", formulaText);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (seen[k].lower > expected.lower || seen[k].upper < expected.upper) {
      fail("bounds after sample " + std::to_string(k) + " do not enclose the final value", formulaText);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\0');
  if (split == std::string_view::npos) {
    checkFormula(input, input);
  } else {
    checkFormula(input.substr(0, split), input.substr(split + 1));
  }
  return 0;
}
