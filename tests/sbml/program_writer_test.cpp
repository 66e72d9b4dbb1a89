// The importer's translation of generated expressions into programs for the
// table form (tools/sbml_import/program_writer.h): each case's text is also
// compiled here, as the compiled form compiles it, and the program must give
// the same bits; text of another form is refused, and the importer then
// keeps the compiled form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model_source.h"
#include "models/expression_program.h"
#include "models/model_arrays.h"
#include "program_writer.h"

namespace {

namespace math = models::math;

using Compiled = double (*)(models::ReadOnly x, models::ReadOnly p, double t, double a1);

// One expression twice: as the text handed to the writer, and as a function the C++ compiler built
// from the same tokens, so the two cannot drift apart.
struct Case {
  const char* code;
  Compiled compiled;
};

// The text and the same text compiled; a1 is a definition (x(1) + 1.0).
#define CASE(...)                                                                                     \
  Case {                                                                                              \
    #__VA_ARGS__, []([[maybe_unused]] models::ReadOnly x, [[maybe_unused]] models::ReadOnly p, [[maybe_unused]] double t, \
                     [[maybe_unused]] double a1) { return static_cast<double>(__VA_ARGS__); }         \
  }

// Some cases leave C++'s precedence to decide, as the parser must.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
const Case kCases[] = {
    CASE((x(1) - (p(1) * x(2)))),
    CASE(x(1) + x(2) * p(1) - x(1) / x(2)),
    CASE(((-0.5) * x(1))),
    CASE((-x(2))),
    CASE((-(x(1) - x(2)))),
    CASE(((((x(1) > 1.0) && (!(x(2) < 1.0))) || (x(1) == x(2))) ? 1.0 : 0.0)),
    CASE(x(1) < x(2) == x(2) > x(1)),
    CASE((x(1) != 2.0) ? x(2) : x(1) >= 2.0 ? p(1) : x(1) <= 1.0),
    CASE(math::pow(x(1), 3.0) + math::sqrt(x(2)) * math::exp(p(1))),
    CASE(math::fmax(math::fmin(x(1), x(2)), math::fmod(x(2), x(1)))),
    CASE(math::log(x(1)) + math::log10(x(2)) + math::fabs((-x(1))) + math::floor(p(1)) + math::ceil(p(1))),
    CASE(math::sin(x(1)) * math::cos(x(2)) - math::tan(p(1)) + math::asin(p(1)) + math::acos(p(1)) + math::atan(x(1))),
    CASE(math::sinh(p(1)) + math::cosh(p(1)) + math::tanh(x(1)) + math::asinh(x(1)) + math::acosh(x(2)) +
         math::atanh(p(1)) + math::trunc(x(2)) + math::tgamma(x(1))),
    CASE((x(1) == 2.0 ? math::fmax(x(2), 4.0) : std::numeric_limits<double>::quiet_NaN())),
    CASE((x(2) > 10.0 ? 1.0 : (-std::numeric_limits<double>::infinity()))),
    CASE((t * 2.0) + (true ? 1.0 : 0.0) + (false || (t < 1.0))),
    CASE((a1 * 1e-05) + (a1 / 0.10000000000000001)),
    CASE(((x(1) != 0.0) && (p(1) != 0.0))),
};
#pragma GCC diagnostic pop

// Runs `code` after the definition a1 = x(1) + 1.0.
double programValue(const std::string& code, const std::vector<double>& x, const std::vector<double>& p, double t) {
  // One writer translates both texts, so that the second can refer to a1, which the first defined.
  // Taking the program after each call splits the work in two: definitions first, then the result
  // that reads them.
  sbml_import::ProgramWriter writer;
  writer.define("a1", "(x(1) + 1.0)");
  const std::vector<std::uint32_t> definitions = writer.takeProgram();
  writer.result(0, code);
  const std::vector<std::uint32_t> result = writer.takeProgram();
  // Both programs run with this one table, so it is read only after the second translation, when
  // it holds the constants of both.
  std::vector<double> constants = writer.constants();
  constants.push_back(0.0);  // never empty
  // One buffer serves both runs: the definitions' slots come first and the evaluation stack
  // follows them. Its size is asked for after both translations, so that it fits either program.
  std::vector<double> scratch(writer.slotCount() + writer.stackDepth());
  double value = 0.0;
  double* stack = scratch.data() + writer.slotCount();
  // This run only fills the slots and yields no result, hence the null output. It must come before
  // the next run, which finds a1 in the same scratch buffer.
  models::runProgram<double>({definitions.data(), definitions.size(), constants.data()}, t, x.data(), p.data(),
                             scratch.data(), stack, nullptr);
  models::runProgram<double>({result.data(), result.size(), constants.data()}, t, x.data(), p.data(), scratch.data(),
                             stack, &value);
  return value;
}

// Comparing bytes lets a NaN match an identical NaN, which == would deny, and tells 0.0 from -0.0,
// which == would not.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs each expression at every pairing of state and time, so that both branches of the
// conditionals are taken.
TEST(ProgramWriter, GivesWhatTheCompiledTextGivesToTheLastBit) {
  // The states steer the comparisons: {2.0, 2.0} makes x(1) == x(2) hold, 0.75 misses the test for
  // 2.0 and so selects the NaN, and 12.5 is the one x(2) above 10.0, where the others give minus
  // infinity. The -1.25 hands math::log a negative argument.
  const std::vector<std::vector<double>> states = {{2.0, 3.0}, {0.75, 1.5}, {2.0, 2.0}, {-1.25, 12.5}};
  for (const Case& c : kCases) {
    for (const std::vector<double>& x : states) {
      // The two times lie on either side of the t < 1.0 test.
      for (double t : {0.25, 3.0}) {
        SCOPED_TRACE(std::string(c.code) + " at x = (" + std::to_string(x[0]) + ", " + std::to_string(x[1]) +
                     "), t = " + std::to_string(t));
        // 0.375 lies inside (-1, 1), where asin, acos and atanh are finite.
        const std::vector<double> p = {0.375};
        // The last argument repeats by hand the definition programValue gives the writer; x(1) is
        // x[0], so x[0] = 2.0 makes a1 = 3.0 on both sides. Change one and the other must follow.
        const double expected = c.compiled({x.data()}, {p.data()}, t, x[0] + 1.0);
        const double got = programValue(c.code, x, p, t);
        EXPECT_TRUE(sameBits(got, expected)) << got << " against " << expected;
      }
    }
  }
}

// Each text must raise UntranslatedCode with a message that contains the given fragment; the rest
// of the wording is free.
TEST(ProgramWriter, RefusesTextOfOtherFormsNamingWhere) {
  struct Refused {
    const char* code;
    const char* says;
  };
  // Indices count from 1, so x(0) is refused. In "x(1); p(1)" the first four characters form a
  // whole expression, which puts the stray semicolon at offset 4.
  const Refused cases[] = {
      {"(v7 * x(1))", "'v7' names no earlier definition"},
      {"math::erf(x(1))", "an unknown function"},
      {"x(0)", "not an index"},
      {"(x(1) + )", "expected a value"},
      {"x(1); p(1)", "unexpected text at offset 4"},
      {"(x(1) + p(1)", "expected a different token"},
      {"math::pow(x(1))", "expected a different token"},
      {"sizeBefore1", "'sizeBefore1' names no earlier definition"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.code);
    sbml_import::ProgramWriter writer;
    try {
      writer.result(0, c.code);
      // Reached only when the writer throws nothing. An exception of another type passes the
      // handler below and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const sbml_import::UntranslatedCode& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A model of n states, each decaying at its own rate, with one derivative's
// text replaced by `odd` where given.
sbml_import::OdeSystem decays(std::size_t n, const std::string& odd = "") {
  sbml_import::OdeSystem system;
  system.params.push_back({"k", "rate", 0.5});
  for (std::size_t i = 1; i <= n; ++i) {
    system.states.push_back({"s" + std::to_string(i), "species", 1.0});
    // Every derivative reads the same parameter p(1), which is k = 0.5; for i = 2 the text is
    // "((-p(1)) * x(2))".
    system.derivatives.push_back("((-p(1)) * x(" + std::to_string(i) + "))");
  }
  // The last derivative is replaced, not added to, so the system keeps n states and stays on the
  // same side of the size threshold. This needs n of at least 1, since back() of an empty vector
  // is undefined.
  if (!odd.empty()) system.derivatives.back() = odd;
  return system;
}

// Tells the forms apart by the generated text alone: a unit that mentions the program runner
// counts as the table form.
bool isTableForm(const std::string& unit) { return unit.find("models::runProgram") != std::string::npos; }

TEST(ModelSource, TakesTheTableFormForLargeModelsAndTheCompiledFormOtherwise) {
  using sbml_import::UnitForm;
  // One state below tableFrom and exactly tableFrom pin the threshold as inclusive. With no form
  // named, size decides; the two calls after these name a form, which overrides size in either
  // direction.
  EXPECT_FALSE(isTableForm(sbml_import::modelSource(decays(sbml_import::tableFrom - 1), "m.xml", "m")));
  EXPECT_TRUE(isTableForm(sbml_import::modelSource(decays(sbml_import::tableFrom), "m.xml", "m")));
  EXPECT_TRUE(isTableForm(sbml_import::modelSource(decays(3), "m.xml", "m", UnitForm::table)));
  EXPECT_FALSE(isTableForm(sbml_import::modelSource(decays(sbml_import::tableFrom), "m.xml", "m", UnitForm::compiled)));
  // Text the table form cannot hold: the compiled form, unless tables are asked for.
  const sbml_import::OdeSystem odd = decays(sbml_import::tableFrom, "math::erf(x(1))");
  // With no form named, the refusal stays inside modelSource and the unit comes out compiled
  // despite its size. With the table form named, the same refusal reaches the caller.
  EXPECT_FALSE(isTableForm(sbml_import::modelSource(odd, "m.xml", "m")));
  EXPECT_THROW(sbml_import::modelSource(odd, "m.xml", "m", UnitForm::table), sbml_import::UntranslatedCode);
}

}  // namespace
