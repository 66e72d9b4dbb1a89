// The conformance run's reading of a case (settings, expected results, tags,
// the model file it picks) and its rule for one value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "suite_case.h"
#include "tolerance_rule.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The bound is absolute + relative * |expected|: 100.5 against 100 has the bound 0.0001 + 1 and
// passes. Infinities need their own test before that sum: inf - inf is NaN and would fail, while
// 1e300 against inf would compare inf <= inf and pass. So would inf against 1e300, because 1e9 *
// 1e300 overflows to inf.
TEST(ConformanceRule, AbsolutePlusRelativeWithNaNAndInfinitiesMatchedAsSuch) {
  const struct {
    double simulated, expected, absolute, relative;
    bool pass;
  } cases[] = {
      {1.0, 1.0, 0.0, 0.0, true},           {1.0 + 1e-4, 1.0, 1e-4, 0.0, true},  // on the bound
      {1.0 + 3e-4, 1.0, 1e-4, 1e-4, false}, {100.5, 100.0, 1e-4, 1e-2, true},    // relative to the expected
      {-100.5, -100.0, 0.0, 1e-2, true},    {0.0, 1e-7, 1e-6, 0.0, true},        // tiny values: the absolute part
      {nan, nan, 0.0, 0.0, true},           {1.0, nan, 1e9, 1e9, false},         // NaN only matches NaN
      {nan, 1.0, 1e9, 1e9, false},          {inf, inf, 0.0, 0.0, true},
      {-inf, inf, 1e9, 1e9, false},         {1e300, inf, 1e9, 1e9, false},       // no finite value is infinite
      {inf, 1e300, 1e9, 1e9, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(conformance::withinTolerance(c.simulated, c.expected, c.absolute, c.relative), c.pass)
        << c.simulated << " against " << c.expected << " with " << c.absolute << " + " << c.relative;
  }
}

class ConformanceCase : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the six X characters, so they must end the string and the
    // buffer must be writable. Only after it succeeds does pattern name an existing folder.
    std::string pattern = ::testing::TempDir() + "conformance_case_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    suite = pattern;
    // 00007 receives the files the tests write, 00003 stays empty, and notacase must not be listed
    // as a case. They are not created in numeric order, while caseIds() is expected to return them
    // sorted.
    std::filesystem::create_directories(suite + "/cases/semantic/00007");
    std::filesystem::create_directories(suite + "/cases/semantic/00003");
    std::filesystem::create_directories(suite + "/cases/semantic/notacase");
  }
  void TearDown() override { std::filesystem::remove_all(suite); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // reader opens the file. Writing the same name again replaces the earlier content.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(suite + "/cases/semantic/00007/" + name) << text;
  }
  std::string suite;
};

TEST_F(ConformanceCase, ReadsSettingsResultsTagsAndTheHighestLevelFile) {
  // The exponent in 1e-006 has a leading zero and must still read as 1e-6. The blank after
  // "concentration:" must give an empty list, not a list with one empty name.
  write("00007-settings.txt",
        "start: 0.5\nduration: 2\nsteps: 4\nvariables: S1, k_2\nabsolute: 1e-006\nrelative: 0.0001\n"
        "amount: S1\nconcentration: \n");
  // The columns stand in another order than the variables in the settings, so readResults() has to
  // keep the header's order.
  write("00007-results.csv", "time,k_2,S1\n0,1,NaN\n0.5,2,INF\n1,3,-INF\n");
  write("00007-model.m", "(*\ncomponentTags: Compartment, Species \ntestTags:   Amount\ntestType: TimeCourse\n*)\n");
  // Empty files will do, since the model file is picked by name. Level counts before version: l3v1
  // must win over l2v4 although its version is lower.
  write("00007-sbml-l2v4.xml", "");
  write("00007-sbml-l3v1.xml", "");

  EXPECT_EQ(conformance::caseIds(suite), (std::vector<std::string>{"00003", "00007"}));
  EXPECT_EQ(conformance::modelFile(suite, "00007"), conformance::caseDir(suite, "00007") + "/00007-sbml-l3v1.xml");
  // A case without a model file gives an empty name and no exception, unlike its missing settings,
  // which make readSettings() throw.
  EXPECT_EQ(conformance::modelFile(suite, "00003"), "");

  const conformance::Settings s = conformance::readSettings(suite, "00007");
  EXPECT_EQ(s.start, 0.5);
  EXPECT_EQ(s.duration, 2.0);
  EXPECT_EQ(s.steps, 4);
  EXPECT_EQ(s.variables, (std::vector<std::string>{"S1", "k_2"}));
  EXPECT_EQ(s.absolute, 1e-6);
  EXPECT_EQ(s.relative, 1e-4);
  EXPECT_EQ(s.amount, (std::vector<std::string>{"S1"}));
  EXPECT_TRUE(s.concentration.empty());

  const conformance::Results r = conformance::readResults(suite, "00007");
  EXPECT_EQ(r.columns, (std::vector<std::string>{"time", "k_2", "S1"}));
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[1][1], 2.0);
  // NaN does not equal even itself, so EXPECT_EQ could not check this value.
  EXPECT_TRUE(std::isnan(r.rows[0][2]));
  EXPECT_EQ(r.rows[1][2], inf);
  EXPECT_EQ(r.rows[2][2], -inf);

  const conformance::Description d = conformance::readDescription(suite, "00007");
  EXPECT_EQ(d.componentTags, (std::vector<std::string>{"Compartment", "Species"}));
  EXPECT_EQ(d.testTags, (std::vector<std::string>{"Amount"}));
  EXPECT_EQ(d.testType, "TimeCourse");
}

// A CaseError must name both the file and what is wrong in it. The second case fails on its last
// row, which has one value for two columns.
TEST_F(ConformanceCase, AFileThatCannotBeUsedIsNamed) {
  const struct {
    const char* file;
    const char* text;
    const char* named;
  } cases[] = {
      {"00007-settings.txt", "duration: two\n", "'two' is not a number"},
      {"00007-results.csv", "time,S1\n0,1\n1\n", "wrong number of values"},
      {"00007-results.csv", "time,S1\n0,x\n", "'x' is not a number"},
  };
  for (const auto& c : cases) {
    // The second results text replaces the first, while the bad settings file stays in place;
    // readResults() must still name the results file in its error.
    write(c.file, c.text);
    try {
      if (std::string(c.file).find("settings") != std::string::npos) {
        conformance::readSettings(suite, "00007");
      } else {
        conformance::readResults(suite, "00007");
      }
      ADD_FAILURE() << c.text << " was read";
    } catch (const conformance::CaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(conformance::readSettings(suite, "00003"), conformance::CaseError);  // no settings file
}

}  // namespace
