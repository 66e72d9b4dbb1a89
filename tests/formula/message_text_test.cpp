#include <gtest/gtest.h>

#include <string>

#include "formula/message_text.h"

namespace {

struct ExcerptCase {
  std::string text;
  std::size_t limit;
  std::string excerpt;
};

TEST(QuotedExcerpt, QuotesEscapesAndCuts) {
  const ExcerptCase cases[] = {
      {"", 40, "''"},
      {"F{3}[1,0,1]", 40, "'F{3}[1,0,1]'"},
      {"a\nb\tc\rd", 40, "'a\\nb\\tc\\rd'"},
      {std::string("a\0b", 3), 40, "'a\\0b'"},
      {"\x1b[31m\x7f\x01", 40, "'\\x1b[31m\\x7f\\x01'"},
      {"back\\slash", 40, "'back\\\\slash'"},
      {"abcdef", 6, "'abcdef'"},
      {"abcdef", 3, "'abc...'"},
      {"abcdef", 0, "'...'"},
      // The limit counts the text's bytes, not the escapes written for them.
      {"\n\n\n\n", 2, "'\\n\\n...'"},
      // A cut never splits a UTF-8 sequence: "é" is two bytes.
      {"ab\xc3\xa9z", 3, "'ab...'"},
      {"ab\xc3\xa9z", 4, "'ab\xc3\xa9...'"},
  };
  for (const ExcerptCase& c : cases) {
    SCOPED_TRACE(c.excerpt);
    EXPECT_EQ(quotedExcerpt(c.text, c.limit), c.excerpt);
  }
}

}  // namespace
