// The model registration generator: name tables and data files in, a unit
// whose string literals hold exactly the given bytes out.
#include <gtest/gtest.h>

#include <string>

#include "cxx_literal.h"
#include "data_values.h"
#include "name_table.h"
#include "registration_source.h"

namespace {

// What the compiler makes of a literal written by cxxLiteral: plain
// characters and three-digit octal escapes, nothing else.
std::string compiledBytes(const std::string& literal) {
  // EXPECT is used throughout because the ASSERT macros of gtest need a function that returns
  // void. A failed check is reported and the decoding goes on.
  EXPECT_GE(literal.size(), 2u);
  EXPECT_EQ(literal.front(), '"');
  EXPECT_EQ(literal.back(), '"');
  std::string bytes;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    const char c = literal[i];
    EXPECT_NE(c, '"') << "an unescaped quote at " << i;
    EXPECT_NE(c, '?') << "a question mark could start a trigraph";
    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control character at " << i;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    EXPECT_LT(i + 3, literal.size());
    // An octal escape ends after at most three digits, so writing all three keeps a digit that
    // follows in the text out of it. \012 gives (0 * 8 + 1) * 8 + 2 = 10, a newline.
    int value = 0;
    for (int k = 1; k <= 3; ++k) {
      const char digit = literal[i + static_cast<std::size_t>(k)];
      EXPECT_TRUE(digit >= '0' && digit <= '7') << "escape at " << i;
      value = value * 8 + (digit - '0');
    }
    bytes += static_cast<char>(value);
    // Moves to the last digit of the escape; the loop's own increment then steps past it.
    i += 3;
  }
  return bytes;
}

TEST(Registration, LiteralsHoldHostileTextExactly) {
  // Each text holds something that could end or change a literal or a comment if it were copied as
  // it is. The one with a NUL passes its length, 12, because construction from a plain pointer
  // would stop at the NUL.
  const std::string texts[] = {
      "plain name",
      "a \"quoted\" name",
      "back\\slash at the end\\",
      "two\nlines\r\n",
      "comment */ ends and // starts",
      "trigraph ?\?/ and ?\?=",
      std::string("nul \0 inside", 12),
      "non-ASCII: Ca\xc2\xb2\xe2\x81\xba and \xff",
      "\"); system(\"touch X\"); (\"",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(compiledBytes(registration::cxxLiteral(text)), text);
  }
}

TEST(Registration, NameTablesAreRefusedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Indices count from 1 separately for each kind, so observable 2 right after state 1 is out of
  // order. An id with a dot is refused for a state or an observable, though a parameter may have
  // one.
  const Case cases[] = {
      {"% nothing\n", "t.txt: no state line"},
      {"state\t2\tA\tfirst\n", "t.txt:1: state 2 is out of order (expected state 1)"},
      {"state\t1\tA\ta\nstate\t2\tA\tb\n", "t.txt:2: state id 'A' stands twice"},
      {"state\t1\tr.k\ta\n", "t.txt:1: state 1 has no valid id ('r.k')"},
      {"state 1 A a\n", "t.txt:1: expected 'state', 'param' or 'observable', an index and an id, separated by tabs"},
      {"state\t1\tA\ta\nobservable\t2\tV\tb\n", "t.txt:2: observable 2 is out of order (expected observable 1)"},
      {"state\t1\tA\ta\nobservable\t1\tr.v\tb\n", "t.txt:2: observable 1 has no valid id ('r.v')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      registration::parseNameTable(c.text, "t.txt");
      // Reached only if the parser returns without throwing, so that an accepted table counts as a
      // failure.
      ADD_FAILURE() << "accepted";
    } catch (const registration::InputError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Descriptions keep every character but the tab that ends a field; a
// parameter id may be a reaction's local one.
TEST(Registration, NameTablesKeepDescriptionsAsWritten) {
  // The brackets, semicolon and unpaired quotes show that none of them acts as a comment sign or a
  // delimiter inside a description.
  const registration::NameTable t =
      registration::parseNameTable("% c\nstate\t1\tCa\tCa [cytosol; a \"free\" ion\nparam\t1\tr1.k\tk of r1\n", "t");
  ASSERT_EQ(t.states.size(), 1u);
  EXPECT_EQ(t.states[0].description, "Ca [cytosol; a \"free\" ion");
  ASSERT_EQ(t.params.size(), 1u);
  EXPECT_EQ(t.params[0].id, "r1.k");
}

TEST(Registration, DataValuesAreReadExactlyOrRefused) {
  // Spaces, commas and line ends all separate values. The vectors are compared with ==, so 0.1
  // must be read as the very double the compiler makes of it.
  EXPECT_EQ(registration::parseDataValues("% c\n0.1\n1e-3, 2\n\n# c\n-4.5 7\n", "d"),
            (std::vector<double>{0.1, 1e-3, 2, -4.5, 7}));
  // The last input holds both an empty field and a bare 0x, so it pins the refusal but not which
  // of the two causes it.
  for (const char* bad : {"1\nx\n", "inf\n", "nan\n", "1,,2\n0x\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(registration::parseDataValues(bad, "d"), registration::InputError);
  }
}

TEST(Registration, TablesAndDataMustAgreeInLength) {
  registration::ModelFacts facts;
  facts.name = "m";
  facts.names = registration::parseNameTable("state\t1\tA\ta\nparam\t1\tk\tk\n", "t");
  // The table names one state and one parameter, so only the two default parameters disagree with
  // it. The same facts pass once that list is cut to one value.
  facts.defaultX0 = {1.0};
  facts.defaultParams = {1.0, 2.0};
  try {
    registration::registrationSource(facts);
    ADD_FAILURE() << "accepted";
  } catch (const registration::InputError& e) {
    EXPECT_STREQ(e.what(), "the default parameters hold 2 values, but the name table names 1");
  }
  facts.defaultParams = {0.1};
  const std::string source = registration::registrationSource(facts);
  EXPECT_NE(source.find("namespace m {"), std::string::npos);
  EXPECT_NE(source.find("0.10000000000000001"), std::string::npos) << "17 significant digits read back exactly";
}

}  // namespace
