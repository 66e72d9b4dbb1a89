// The runner's readers, writers and set selection, without running a model.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "system_model.h"
#include "formula_file.h"
#include "npy_table.h"
#include "number_table.h"
#include "pending_output.h"
#include "progress_bar.h"
#include "result_rows.h"
#include "runner_errors.h"
#include "runner_options.h"
#include "set_selection.h"
#include "temporary_file.h"

using runner::InputError;
using runner::UsageError;

namespace {

// Parses from memory under the made-up name p.csv, which the expected messages then start with;
// `meaning` is the text those messages quote in parentheses when a row has the wrong number of
// values.
runner::NumberTable textTable(const std::string& text, std::size_t width, const std::string& meaning) {
  std::istringstream in(text);
  return runner::parseTextTable(in, "p.csv", width, meaning);
}

runner::NumberTable rawTable(const std::string& bytes, std::size_t width) {
  std::istringstream in(bytes);
  return runner::parseRawTable(in, "p.f64", width, "(p)");
}

// Turns a refusal into a string the tests can compare. Text that is wrongly accepted yields
// "(accepted)", which then differs from the expected message, so a missing exception shows up as
// an ordinary mismatch.
std::string inputError(const std::string& text, std::size_t width) {
  try {
    textTable(text, width, "(the parameters)");
  } catch (const InputError& e) {
    return e.what();
  }
  return "(accepted)";
}

// Writes the low byte first by shifting the bit pattern, so the result is little-endian whatever
// the host's own order is. 1.0, bits 0x3FF0000000000000, becomes six zero bytes, then F0, then 3F.
std::string rawBytes(const std::vector<double>& values) {
  std::string bytes;
  for (double v : values) {
    std::uint64_t bits = 0;
    // Copying the bytes reads the double's bit pattern without the undefined behaviour of a
    // pointer cast.
    std::memcpy(&bits, &v, sizeof v);
    for (int b = 0; b < 8; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xff);
  }
  return bytes;
}

TEST(NumberTable, TextRowsAndSeparators) {
  // Mixes what a row may contain: commas, tabs and blanks as separators, blanks around a comma,
  // leading blanks, a plus sign and a CRLF ending. Comment lines and the blank line yield no row,
  // so three rows of three remain. The last value is the largest finite double, just short of
  // being out of range.
  const std::string text =
      "# comment\n"
      "% another\n"
      "\n"
      "0.1,2, 3e-3\r\n"
      "  -4\t5 ,+6  \n"
      "7,8,1.7976931348623157e308";  // no final newline
  const runner::NumberTable table = textTable(text, 3, "(p)");
  ASSERT_EQ(table.rows, 3u);
  const std::vector<double> expected = {0.1, 2, 3e-3, -4, 5, 6, 7, 8, 1.7976931348623157e308};
  // Compares the doubles exactly, so each parsed value must be the same double as the compiler
  // makes of the literal.
  EXPECT_EQ(table.values, expected);
}

TEST(NumberTable, BadTextNamesFileLineAndColumn) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1,2,3\n1,2\n", "p.csv:2:4: row has 2 values, expected 3 (the parameters)"},
      {"1,2,3,4\n", "p.csv:1:7: row has more than 3 values, expected 3 (the parameters)"},
      {"1,x,3\n", "p.csv:1:3: value 2 is not a number: 'x'"},
      {"1,2,3\n# ok\n1,,3\n", "p.csv:3:3: value 2 is empty"},
      {"1,2,\n", "p.csv:1:5: value 3 is empty"},
      {",1,2\n", "p.csv:1:1: value 1 is empty"},
      {"1,2,3abc\n", "p.csv:1:5: value 3 is not a number: '3abc'"},
      {"1,2,nan\n", "p.csv:1:5: value 3 is not finite: 'nan'"},
      {"1,2,inf\n", "p.csv:1:5: value 3 is not finite: 'inf'"},
      {"1,2,1e999\n", "p.csv:1:5: value 3 is out of range: '1e999'"},
      {"1,2,0x10\n", "p.csv:1:5: value 3 is not a number: '0x10'"},
      {"1;2;3\n", "p.csv:1:1: value 1 is not a number: '1;2;3'"},
      {"# only comments\n\n", "p.csv: holds no rows of values"},
      {"", "p.csv: holds no rows of values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(inputError(c.text, 3), c.message);
  }
  // A raw file with a text name.
  EXPECT_EQ(inputError(std::string("1,2,3\n\0\x01\n", 9), 3),
            "p.csv:2:1: binary data in a text table (raw doubles need a .f64 or .bin name)");
}

TEST(NumberTable, RawDoublesRoundTripAndBadSizes) {
  const std::vector<double> values = {0.1, -2.5, 1e-300, 4, 5, 6};
  const runner::NumberTable table = rawTable(rawBytes(values), 2);
  EXPECT_EQ(table.rows, 3u);
  EXPECT_EQ(table.values, values);

  struct Case {
    std::string bytes;
    const char* message;
  };
  // Two doubles per row make 16 bytes, so three doubles (24 bytes) leave half a row. In the last
  // case the NaN is the fourth double: row 2, value 2 counted from 1, but byte 3 * 8 = 24 counted
  // from 0.
  const Case cases[] = {
      {rawBytes({1, 2, 3}), "p.f64: size 24 bytes is not a multiple of 16 (2 little-endian doubles, (p), per row)"},
      {"", "p.f64: holds no rows of values"},
      {rawBytes({1, 2, 3, NAN}), "p.f64: row 2, value 2 (byte 24) is not finite"},
  };
  for (const Case& c : cases) {
    try {
      rawTable(c.bytes, 2);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_TRUE(runner::isRawTablePath("sets.f64"));
  EXPECT_TRUE(runner::isRawTablePath("sets.bin"));
  EXPECT_FALSE(runner::isRawTablePath("sets.csv"));
  // Without a dot, "f64" is the whole name and not an extension, so it does not select the raw
  // format.
  EXPECT_FALSE(runner::isRawTablePath("f64"));
}

TEST(NumberTable, ReadingStopsWhenAsked) {
  std::string rows;
  for (int k = 0; k < 5000; ++k) rows += "1,2\n";
  int asked = 0;
  // Answers true from its first call on. The total of 2 checked below therefore means that each of
  // the two readers asked once and gave up at that first answer.
  const runner::StopCheck stopAtOnce = [&asked] { return ++asked > 0; };
  std::istringstream text(rows);
  EXPECT_THROW(runner::parseTextTable(text, "p.csv", 2, "(p)", stopAtOnce), runner::ReadingStopped);
  std::istringstream raw(rawBytes(std::vector<double>(10000, 1.0)));
  EXPECT_THROW(runner::parseRawTable(raw, "p.f64", 2, "(p)", stopAtOnce), runner::ReadingStopped);
  EXPECT_EQ(asked, 2);
  std::istringstream again(rows);
  // A check that keeps answering false must not cost rows: all 5000 arrive.
  EXPECT_EQ(runner::parseTextTable(again, "p.csv", 2, "(p)", [] { return false; }).rows, 5000u);
}

// An endless input: `pattern` over and over, counting what was handed out.
class EndlessSource : public runner::ByteSource {
 public:
  explicit EndlessSource(std::string repeated) : pattern(std::move(repeated)) {}
  // Fills the whole request and never reports an end, so a reader can finish only through a limit
  // or a stop. The pattern must not be empty, since its size is the divisor below.
  std::size_t read(char* into, std::size_t most) override {
    // Continues where the previous call left off, so pieces of any size join without a seam: with
    // "1,2\n" and 6 bytes handed out, the next byte is pattern[2], the '2'.
    for (std::size_t k = 0; k < most; ++k) into[k] = pattern[(handedOut + k) % pattern.size()];
    handedOut += most;
    return most;
  }
  // Public so that a stop check can note how far the reader has got at the moment it asks.
  std::size_t handedOut = 0;

 private:
  std::string pattern;
};

// Does for any reading call what inputError does for a text table: the message of the refusal, or
// "(accepted)" if the call returns.
std::string refusalOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const InputError& e) {
    return e.what();
  }
  return "(accepted)";
}

// Inputs without end or beyond a limit are refused, naming the limit; the
// limits here are small stand-ins for the defaults.
TEST(NumberTable, EndlessAndOversizedInputsAreRefusedWithTheLimit) {
  // At most 6 values, which is three rows of two. The second number, 16, does not decide the line
  // limit here: two values at 64 bytes each already allow 128, the figure in the messages below.
  const runner::TableLimits small{6, 16};
  const auto text = [&small](const std::string& contents) {
    // The returned function runs after this helper has returned, so it keeps its own copy of the
    // contents. `small` can be held by reference because it lives until the test ends.
    return [contents, &small] {
      std::istringstream in(contents);
      runner::parseTextTable(in, "p.csv", 2, "(p)", {}, small);
    };
  };
  const auto raw = [&small](const std::vector<double>& values) {
    return [values, &small] {
      std::istringstream in(rawBytes(values));
      runner::parseRawTable(in, "p.f64", 2, "(p)", {}, small);
    };
  };
  const auto endless = [&small](const std::string& pattern, bool isRaw) {
    return [pattern, isRaw, &small] {
      // Built inside the call, so each run starts at the beginning of the pattern and repeating a
      // read gives the same outcome.
      EndlessSource source(pattern);
      if (isRaw) {
        runner::parseRawTable(source, "zero.f64", 2, "(p)", {}, small);
      } else {
        runner::parseTextTable(source, "zero.csv", 2, "(p)", {}, small);
      }
    };
  };
  struct Case {
    std::function<void()> read;
    std::string message;
  };
  const Case cases[] = {
      {text("1,2\n3,4\n5,6\n"), "(accepted)"},
      {text("1,2\n3,4\n5,6\n7,8\n"), "p.csv:4:1: the table holds more than 6 values, the limit"},
      {text("1,2\n 1." + std::string(140, '0') + ", 2\n"),
       "p.csv:2:129: the line is longer than 128 bytes, the limit for rows of 2 values"},
      {raw({1, 2, 3, 4, 5, 6}), "(accepted)"},
      {raw({1, 2, 3, 4, 5, 6, 7, 8}), "p.f64: the table holds more than 6 values, the limit"},
      {endless(std::string(1, '\0'), false), "zero.csv:1:1: binary data in a text table"},
      {endless("1", false), "zero.csv:1:129: the line is longer than 128 bytes"},
      {endless("1,2\n", false), "zero.csv:4:1: the table holds more than 6 values, the limit"},
      {endless(std::string(1, '\0'), true), "zero.f64: the table holds more than 6 values, the limit"},
      {[] { runner::parseFormulaLines("G[1,0,1]\n" + std::string(40, 'F'), "f.txt", 32); },
       "f.txt:2: the line is longer than 32 bytes, the limit for a formula"},
      {[] {
         EndlessSource source("G[1,0,1]\n");
         // 3u << 20 is 3 * 1048576 = 3145728, the number in the message.
         runner::readAll(source, "f.txt", 3u << 20, {});
       },
       "f.txt: is larger than 3145728 bytes, the limit for this input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // rfind with position 0 can match only at the start, so this is a starts-with test and a case
    // may give just the beginning of a long message. On a failure the read is run once more to
    // print the full text.
    EXPECT_EQ(refusalOf(c.read).rfind(c.message, 0), 0u) << refusalOf(c.read);
  }
  // The defaults leave room for wide rows: 64 bytes per value at least.
  EXPECT_EQ(runner::lineLimit({}, 2), std::size_t{1} << 20);
  // 100000 values at 64 bytes each need 6400000 bytes, more than the default of 1 << 20; two
  // values would need just 128, so there the default holds.
  EXPECT_EQ(runner::lineLimit({}, 100000), 6400000u);
}

// A stop is seen within a megabyte of input, however the input is made.
TEST(NumberTable, StopIsCheckedAtLeastEveryMegabyte) {
  struct Case {
    const char* what;
    std::string pattern;
    bool raw;
  };
  const Case cases[] = {{"text rows", "1,2\n", false}, {"raw zeros", std::string(1, '\0'), true},
                        {"formula lines", "G[1,0,1]\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndlessSource source(c.pattern);
    int asked = 0;
    std::size_t readWhenStopped = 0;
    // Notes the position before answering, so after the stop `readWhenStopped` holds what had been
    // handed out when the third question was asked.
    const runner::StopCheck stopOnThird = [&] {
      readWhenStopped = source.handedOut;
      return ++asked == 3;
    };
    // Limits far above what is read before the third question. With tighter ones the endless input
    // could be refused by a limit first, and ReadingStopped would not be what ends the read.
    const runner::TableLimits unlimited{std::size_t{1} << 40, std::size_t{1} << 20};
    // Compared as std::string, because comparing two char pointers would compare addresses.
    if (std::string(c.what) == "formula lines") {
      EXPECT_THROW(runner::readAll(source, "f.txt", std::size_t{1} << 40, stopOnThird), runner::ReadingStopped);
    } else if (c.raw) {
      EXPECT_THROW(runner::parseRawTable(source, "p.f64", 2, "(p)", stopOnThird, unlimited), runner::ReadingStopped);
    } else {
      EXPECT_THROW(runner::parseTextTable(source, "p.csv", 2, "(p)", stopOnThird, unlimited), runner::ReadingStopped);
    }
    EXPECT_EQ(asked, 3);
    // Three questions allow at most three pieces of input, so no more than one piece may be read
    // per question.
    EXPECT_LE(readWhenStopped, 3 * runner::readPieceBytes);
  }
}

// A .npy file: magic, version, header length, the header dict padded to a
// multiple of 64 bytes, then the data.
std::string npyFile(const std::string& dict, const std::string& data, int major = 1) {
  // Format version 1 stores the header length in 2 bytes, later versions in 4. The padding below
  // depends on this, because the length field counts towards the multiple of 64.
  const std::size_t lengthBytes = major == 1 ? 2 : 4;
  // The 8 bytes counted below are the 6 of the magic and the 2 of the version, and the + 1 is the
  // closing newline. A 59-byte dict in version 1 gives 8 + 2 + 59 + 1 = 70, so 58 blanks bring the
  // data to byte 128.
  std::string header = dict;
  while ((8 + lengthBytes + header.size() + 1) % 64 != 0) header += ' ';
  header += '\n';
  // The hex escape ends after 93 because N is not a hex digit.
  std::string file = "\x93NUMPY";
  file += static_cast<char>(major);
  // The minor version. Appending a char keeps the zero byte, where appending the literal "\0"
  // would add nothing.
  file += '\0';
  // Low byte first, whatever order the data has: a 118-byte header is stored as 76 00 in hex. The
  // length covers the padding and the newline, not the bytes before it.
  for (std::size_t b = 0; b < lengthBytes; ++b) file += static_cast<char>((header.size() >> (8 * b)) & 0xff);
  return file + header + data;
}

std::string bigEndianBytes(const std::vector<double>& values) {
  std::string bytes = rawBytes(values);
  // Reverses each group of 8 on its own, so the values keep their order and only the bytes within
  // a value are swapped.
  for (std::size_t at = 0; at < bytes.size(); at += 8) std::reverse(bytes.begin() + at, bytes.begin() + at + 8);
  return bytes;
}

// NumPy's files carry their byte order and shape: both orders read the same
// values, and a header that does not fit the table is refused.
TEST(NumberTable, NpyFilesCarryTheirByteOrderAndShape) {
  const std::vector<double> values = {0.1, -2.5, 1e300, 3.0};
  const std::string shape22 = "'fortran_order': False, 'shape': (2, 2), }";
  struct Case {
    std::string file;
    std::string message;  // empty: read as `values`
  };
  // The order of bytes comes from 'descr', so '<f8' and '>f8' must give equal tables. Shape (1, 4)
  // is refused although its 32 bytes would also make two rows of two. The reported size of 35 is
  // the data alone, 32 + 3 bytes, without the header. The file cut to 40 bytes ends inside a
  // header that runs to byte 128.
  const Case cases[] = {
      {npyFile("{'descr': '<f8', " + shape22, rawBytes(values)), ""},
      {npyFile("{'descr': '>f8', " + shape22, bigEndianBytes(values)), ""},
      {npyFile("{'descr': '>f8', " + shape22, bigEndianBytes(values), 2), ""},
      {npyFile("{\"descr\": \"<f8\", \"fortran_order\": False, \"shape\": (2,2)}", rawBytes(values)), ""},
      {npyFile("{'descr': '<f8', 'fortran_order': False, 'shape': (2,), }", rawBytes({0.1, -2.5})), "one row"},
      {npyFile("{'descr': '<f4', " + shape22, rawBytes(values)),
       "t.npy: not a table this runner reads as .npy: it holds '<f4' values; only 64-bit floats ('<f8' or '>f8') are read"},
      {npyFile("{'descr': '<f8', 'fortran_order': False, 'shape': (1, 4), }", rawBytes(values)),
       "t.npy: not a table this runner reads as .npy: its shape (1, 4) is not (sets, 2) or (2,)"},
      {npyFile("{'descr': '<f8', 'fortran_order': True, 'shape': (2, 2), }", rawBytes(values)),
       "t.npy: not a table this runner reads as .npy: it is stored column by column (Fortran order)"},
      {npyFile("{'descr': '<f8', 'fortran_order': False, 'shape': (3, 2), }", rawBytes(values)),
       "t.npy: holds 2 rows of data, but its header says 3"},
      {npyFile("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 2), }", rawBytes(values) + "xyz"),
       "t.npy: size 35 bytes is not a multiple of 16 (2 little-endian doubles, (p), per row)"},
      {npyFile("{'descr': '<f8', 'fortran_order': False, 'shape': (2 2), }", rawBytes(values)),
       "t.npy: not a table this runner reads as .npy: its header's 'shape' is not a tuple of sizes"},
      {npyFile("{'descr': '<f8', 'shape': (2, 2), }", rawBytes(values)),
       "t.npy: not a table this runner reads as .npy: its header has no 'fortran_order' of True or False"},
      {npyFile("{'descr': '<f8', " + shape22, "", 4),
       "t.npy: not a table this runner reads as .npy: its format version 4 is not 1, 2 or 3"},
      {npyFile("{'descr': '<f8', " + shape22, rawBytes(values)).substr(0, 40),
       "t.npy: not a table this runner reads as .npy: it ends inside its header"},
      {rawBytes(values), "t.npy: not a table this runner reads as .npy: it does not start as a NumPy array file does"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::istringstream in(c.file);
    runner::StreamSource source(in, "t.npy");
    try {
      const runner::NumberTable table = runner::parseNpyTable(source, "t.npy", 2, "(p)");
      // "one row" is a marker and not a message: shape (2,) is read as a single row of two values.
      if (c.message == "one row") {
        EXPECT_EQ(table.values, std::vector<double>({0.1, -2.5}));
      } else {
        // Fails when a file that should have been refused was read, and prints the refusal that
        // was expected.
        EXPECT_EQ(c.message, "");
        EXPECT_EQ(table.rows, 2u);
        EXPECT_EQ(table.values, values);
      }
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      // Needed because an empty message is a prefix of any text, so the check above would let the
      // refusal of a good file pass.
      EXPECT_FALSE(c.message.empty() || c.message == "one row") << e.what();
    }
  }
}

TEST(NumberTable, UnreadableFileIsNamed) {
  try {
    runner::readNumberTable("/nonexistent/p.csv", 2, "(p)");
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    // The part after "cannot open: " is the system's own text for a missing file or folder.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/p.csv: cannot open: No such file or directory");
  }
}

TEST(FormulaFile, LinesCommentsAndRefusals) {
  const std::vector<runner::FormulaLine> formulas =
      runner::parseFormulaLines("# header\nF{3}[1,0.5,-1]\r\n\n   \n  # indented comment\nG[2,0,1]", "f.txt");
  ASSERT_EQ(formulas.size(), 2u);
  EXPECT_EQ(formulas[0].text, "F{3}[1,0.5,-1]");
  EXPECT_EQ(formulas[0].line, 2);
  EXPECT_EQ(formulas[1].text, "G[2,0,1]");
  EXPECT_EQ(formulas[1].line, 6);

  // Three states, so a formula that reads state 4 must be refused when it is checked against the
  // model.
  const models::Model threeStates = support::systemModel(nullptr, 3, 0);
  struct Case {
    const char* text;
    const char* messageStart;
  };
  const Case cases[] = {
      {"# nothing\n\n", "f.txt: holds no formulas (blank lines and lines starting with '#' are skipped)"},
      {"G[1,0,1]\nF{0}[1,0,1]\n", "f.txt:2: formula is refused: "},
      {"G[1,0,1]\n\nG[4,0,1]\n", "f.txt:3: formula reads state 4, but the model has 3 states"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // Parsing and checking sit in the same try, so a case passes whichever of the two refuses,
      // as long as the message starts as expected.
      runner::checkFormulas(runner::parseFormulaLines(c.text, "f.txt"), "f.txt", threeStates);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
    }
  }
}

std::vector<std::string> words(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(RunnerOptions, ReadsEveryOption) {
  // The list starts at the first option, without a program name. Both spellings are used,
  // "--x0=x.csv" as one word and "--params p.csv" as two.
  const runner::RunnerOptions o = runner::parseOptions(
      words({"--params", "p.csv", "--x0=x.csv", "--formulas", "f.txt", "--nsteps", "12", "--dt", "0.5", "--out",
             "v.csv", "--status", "s.csv", "--threads", "3", "--shard", "2/5", "--block-size", "7"}));
  EXPECT_EQ(o.paramsPath, "p.csv");
  EXPECT_EQ(o.x0Path, "x.csv");
  EXPECT_EQ(o.formulasPath, "f.txt");
  EXPECT_EQ(o.nsteps, 12);
  EXPECT_EQ(o.dt, 0.5);
  EXPECT_EQ(o.outPath, "v.csv");
  EXPECT_EQ(o.statusPath, "s.csv");
  EXPECT_EQ(o.threads, 3);
  EXPECT_EQ(o.shardIndex, 2);
  EXPECT_EQ(o.shardCount, 5);
  EXPECT_EQ(o.blockSize, 7u);
  // Neither --integration nor --logic was given above, so this and the next line pin down the
  // defaults.
  EXPECT_EQ(o.integration, core::Integration::fresh);
  EXPECT_EQ(o.dialect, Dialect::specified);
  const runner::RunnerOptions chosen = runner::parseOptions(
      words({"--params", "p", "--x0", "x", "--formulas", "f", "--nsteps", "3", "--dt", "1", "--integration",
             "continuous", "--logic=sound"}));
  EXPECT_EQ(chosen.integration, core::Integration::continuous);
  EXPECT_EQ(chosen.dialect, Dialect::sound);
  EXPECT_EQ(runner::parseOptions(words({"--params", "p", "--x0", "x", "--formulas", "f", "--nsteps", "3", "--dt", "1",
                                        "--integration", "fast"}))
                .integration,
            core::Integration::fast);
  // Help alone must be accepted, although the required options are missing.
  EXPECT_TRUE(runner::parseOptions(words({"--help"})).help);
}

TEST(RunnerOptions, RefusesBadCommandLines) {
  // A complete command line that is accepted as it stands, so a refusal below comes from the words
  // a case adds.
  const std::vector<std::string> base = words({"--params", "p", "--x0", "x", "--formulas", "f", "--nsteps", "3", "--dt", "1"});
  struct Case {
    std::vector<std::string> extra;
    const char* message;
  };
  // 2147483646 is the first step count above the limit. A shard index counts from 0, so with N = 3
  // the largest is 2 and "3/3" is refused. "--out=" counts as a missing value, just like "--out"
  // as the last word.
  const Case cases[] = {
      {words({"--nsteps", "-1"}), "nsteps must be a whole number from 1 to 2147483645 (got -1)"},
      {words({"--nsteps", "0"}), "nsteps must be a whole number from 1 to 2147483645 (got 0)"},
      {words({"--nsteps", "2.5"}), "nsteps must be a whole number from 1 to 2147483645 (got 2.5)"},
      {words({"--nsteps", "many"}), "--nsteps must be a number (got 'many')"},
      {words({"--nsteps", "3000000000"}), "nsteps must be a whole number from 1 to 2147483645 (got 3e+09)"},
      {words({"--nsteps", "2147483646"}), "nsteps must be a whole number from 1 to 2147483645 (got 2147483646)"},
      {words({"--dt", "0"}), "dt must be a finite number above 0 (got 0)"},
      {words({"--dt", "nan"}), "dt must be a finite number above 0 (got nan)"},
      {words({"--dt", "-0.25"}), "dt must be a finite number above 0 (got -0.25)"},
      {words({"--dt", "fast"}), "--dt must be a number (got 'fast')"},
      {words({"--threads", "-2"}), "option 'threads' must be a whole number from 0 to 4096"},
      {words({"--shard", "3/3"}), "--shard i must be an integer from 0 to 2 (got '3')"},
      {words({"--shard", "1/0"}), "--shard N must be an integer from 1 to 2147483647 (got '0')"},
      {words({"--shard", "1"}), "--shard must be i/N, e.g. 0/10 (got '1')"},
      {words({"--block-size", "0"}), "--block-size must be an integer from 1 to 2147483647 (got '0')"},
      {words({"--integration", "rk4"}), "option 'integration' must be one of 'fresh', 'continuous', 'fast' (got 'rk4')"},
      {words({"--logic", "fuzzy"}), "option 'logic' must be one of 'specified', 'sound', 'stl' (got 'fuzzy')"},
      {words({"--frobnicate", "1"}),
       "unknown option 'frobnicate' (options: params, x0, formulas, nsteps, dt, out, status, threads, integration, "
       "logic, shard, block-size, reltol, abstol)"},
      {words({"extra"}), "unexpected argument 'extra' (options start with --; see --help)"},
      {words({"--out"}), "--out needs a value"},
      {words({"--out="}), "--out needs a value"},
      {words({"--out", "s", "--status", "s"}), "--status and --out must name different files"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = base;
    // Added at the end, so the option appears twice and the later value must be the one that is
    // judged: "--nsteps 3 ... --nsteps -1" is refused for -1.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.message);
    try {
      runner::parseOptions(args);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Must stay in the order of `base`, because the loop drops a pair by its index while the message
  // check uses the name from here. Skip = 1 leaves out base[2] and base[3], "--x0" and "x".
  const char* required[] = {"--params", "--x0", "--formulas", "--nsteps", "--dt"};
  for (std::size_t skip = 0; skip < 5; ++skip) {
    std::vector<std::string> args;
    for (std::size_t k = 0; k < 5; ++k) {
      if (k != skip) args.insert(args.end(), {base[2 * k], base[2 * k + 1]});
    }
    try {
      runner::parseOptions(args);
      ADD_FAILURE() << "accepted without " << required[skip];
    } catch (const UsageError& e) {
      // The blank after the name makes sure the message starts with the whole option and not with
      // a longer one.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(required[skip]) + " ", 0), 0u) << e.what();
    }
  }
}

TEST(SetSelection, ShardsCoverEverySetOnce) {
  struct Case {
    std::size_t total, block;
    int shards;
  };
  // Covers no sets at all, a last block that is not full (10 in blocks of 4), one that is (12),
  // blocks of a single set, a single shard, and a block larger than the total, where three of the
  // four shards get nothing.
  const Case cases[] = {{0, 4, 3}, {1, 4, 3}, {10, 4, 3}, {12, 4, 3}, {13, 1, 5}, {100, 7, 1}, {5, 10, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " sets, block " + std::to_string(c.block));
    std::vector<int> seen(c.total, 0);
    for (int i = 0; i < c.shards; ++i) {
      const std::vector<std::size_t> sets = runner::shardSets(c.total, c.block, i, c.shards);
      EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end()));
      for (std::size_t s : sets) {
        // Ends the test at once on a bad index, because `seen[s]` below would otherwise write
        // outside the vector.
        ASSERT_LT(s, c.total);
        // Blocks are dealt out in turn: block s / c.block belongs to the shard given by its
        // remainder modulo the number of shards.
        EXPECT_EQ((s / c.block) % static_cast<std::size_t>(c.shards), static_cast<std::size_t>(i));
        ++seen[s];
      }
    }
    // Counts the sets seen exactly once. A set left out or given to two shards lowers the count
    // below the total.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(c.total));
  }
  // The blocks are 0-2, 3-5, 6-8 and the short block 9. Shard 1 of 2 gets the second and fourth,
  // hence 3, 4, 5 and 9.
  EXPECT_EQ(runner::shardSets(10, 3, 1, 2), (std::vector<std::size_t>{3, 4, 5, 9}));
}

TEST(SetSelection, RankPartsAreContiguousAndBalanced) {
  for (std::size_t n : {0u, 1u, 2u, 7u, 9u, 1000u}) {
    for (int ranks : {1, 2, 3, 8}) {
      std::size_t next = 0;
      for (int r = 0; r < ranks; ++r) {
        const runner::Part part = runner::rankPart(n, r, ranks);
        // Each part must start where the previous one ended, so there is neither a gap nor an
        // overlap; together with the final check against n this covers every set once.
        EXPECT_EQ(part.begin, next);
        const std::size_t size = part.end - part.begin;
        // Sizes may differ by one at most: 7 sets on 3 ranks give parts of 2 or 3. With fewer sets
        // than ranks the quotient is 0, so some parts are empty.
        EXPECT_TRUE(size == n / static_cast<std::size_t>(ranks) || size == n / static_cast<std::size_t>(ranks) + 1);
        next = part.end;
      }
      EXPECT_EQ(next, n);
    }
  }
}

// Chunks hand out every set once, in order; they shrink as the sets run out
// (never below the asking rank's threads, unless fewer remain), and one
// rank alone takes everything at once.
TEST(SetSelection, DispensedChunksCoverEverySetInOrderAndShrink) {
  struct Case {
    std::size_t total;
    int ranks;
    std::vector<int> threads;  // of the ranks asking in turn
  };
  const Case cases[] = {{0, 4, {1}}, {1, 4, {1}}, {23, 4, {1}}, {1920, 15, {1}}, {100, 3, {4, 1, 2}}, {7, 2, {16}},
                        {50, 1, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " sets, " + std::to_string(c.ranks) + " ranks");
    runner::SetDispenser dispenser(c.total, c.ranks);
    std::size_t next = 0;
    std::size_t previousSize = c.total;
    for (std::size_t ask = 0;; ++ask) {
      const int threads = c.threads[ask % c.threads.size()];
      const runner::Part part = dispenser.next(threads);
      // An empty part is the dispenser's sign that nothing is left, and the only regular way out
      // of this loop.
      if (part.end == part.begin) break;
      ASSERT_EQ(part.begin, next);
      ASSERT_LE(part.end, c.total);
      const std::size_t size = part.end - part.begin;
      EXPECT_TRUE(size >= static_cast<std::size_t>(threads) || part.end == c.total) << size;
      // Shrinking is checked just for a constant thread count. With {4, 1, 2} the lower bound
      // changes from one ask to the next, so a later chunk may be larger.
      if (c.threads.size() == 1) {
        EXPECT_LE(size, previousSize);
      }
      if (c.ranks == 1) {
        EXPECT_EQ(size, c.total);
      }
      // A chunk above the thread count may take about a quarter of an even share of what remains.
      // For 1920 sets on 15 ranks the first is at most 1920 / 60 + 1 = 33. Chunks raised to the
      // thread count are left out, as they may exceed this bound.
      if (c.ranks > 1 && size > static_cast<std::size_t>(threads)) {
        EXPECT_LE(size, (c.total - part.begin) / (4 * static_cast<std::size_t>(c.ranks)) + 1);
      }
      previousSize = size;
      next = part.end;
      EXPECT_EQ(dispenser.handedOut(), next);
    }
    EXPECT_EQ(next, c.total);
    // This asks twice, in an order C++ leaves open; with nothing left, both answers must lie at
    // the same position.
    EXPECT_EQ(dispenser.next(1).end - dispenser.next(1).begin, 0u);  // and nothing after the end
  }
}

// Tallies of chunks added in input order: the counts add up, and the first
// replaced set is the first chunk's that has one.
TEST(ResultRows, TalliesOfLaterChunksAddUp) {
  runner::SetTallies none;
  runner::SetTallies second;
  second.setsWithFailedSteps = 2;
  second.setsWithReplacedParams = 1;
  second.firstReplacedSet = 7;
  second.firstReplacedWarning = "k replaced";
  // Starts as a copy, so it brings its own 2 sets with failed steps and 1 with replaced
  // parameters. That is where the sums 2 + 2 = 4 and 1 + 1 = 2 below come from.
  runner::SetTallies third = second;
  third.refusedSets = 1;
  third.setsReadingNan = 3;
  third.firstReplacedSet = 9;
  third.firstReplacedWarning = "j replaced";
  runner::SetTallies all;
  // The order matters: the chunk without a replaced set goes first and must not claim the place,
  // then set 7 takes it and set 9 must not push it out. The warning has to stay with its set, "k
  // replaced" with 7.
  for (const runner::SetTallies* t : {&none, &second, &third}) all.addLater(*t);
  EXPECT_EQ(all.setsWithFailedSteps, 4);
  EXPECT_EQ(all.refusedSets, 1);
  EXPECT_EQ(all.setsReadingNan, 3);
  EXPECT_EQ(all.setsWithReplacedParams, 2);
  EXPECT_EQ(all.firstReplacedSet, 7u);
  EXPECT_EQ(all.firstReplacedWarning, "k replaced");
}

TEST(ResultRows, VerdictAndStatusRows) {
  core::SetResult fine{};
  fine.verdicts = {1, 0, -1};
  fine.decisionSteps = {3, 1, 0};
  fine.firstNanSteps = {0, 2, 0};
  fine.stepsSimulated = 4;
  fine.stepBoundReached = true;
  // A copy, so the decision and NaN columns of the two status rows below are the same and the
  // differences come from the fields set here.
  core::SetResult troubled = fine;
  troubled.verdicts = {-1, -1, -1};
  troubled.failedSteps = 2;
  troubled.firstFailedStep = 3;
  // This sum is not the double nearest to 0.3. Telling them apart takes 17 significant digits, so
  // the row must show 0.30000000000000004.
  troubled.firstFailedTime = 0.1 + 0.2;
  troubled.firstFailure = "CV_CONV_FAILURE";
  troubled.refused = true;
  // Holds the two characters that would break a quoted CSV field on one line: the quotes must come
  // out doubled and the newline as a blank.
  troubled.refusal = "params(3) is \"NaN\"\nreally";

  EXPECT_EQ(runner::verdictHeader(3), "set,f1,f2,f3\n");
  EXPECT_EQ(runner::statusHeader(2),
            "set,steps_simulated,step_bound_reached,failed_steps,first_failed_step,first_failed_time,d1,d2,nan1,nan2,"
            "refused,first_failure,refusal\n");
  std::string verdicts;
  runner::appendVerdictRow(verdicts, 0, fine);
  runner::appendVerdictRow(verdicts, 41, troubled);
  // Sets are numbered from 0 in the program and from 1 in the files, so 41 is written as 42.
  EXPECT_EQ(verdicts, "1,1,0,-1\n42,-1,-1,-1\n");
  std::string status;
  runner::appendStatusRow(status, 0, fine);
  runner::appendStatusRow(status, 41, troubled);
  // Without a failed step, the first failed step and its time stay empty instead of showing 0, and
  // so do the two texts at the end.
  EXPECT_EQ(status,
            "1,4,1,0,,,3,1,0,0,2,0,0,,\n"
            "42,4,1,2,3,0.30000000000000004,3,1,0,0,2,0,1,\"CV_CONV_FAILURE\",\"params(3) is \"\"NaN\"\" really\"\n");
}

// A file that cannot be opened also gives an empty string, so tests that care about a missing file
// ask exists() as well.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(PendingOutput, AppearsWholeOnlyOnCommit) {
  const std::string path = ::testing::TempDir() + "pending_output_test.csv";
  // Removes what an earlier run may have left, since the checks below need the path to be absent
  // at first.
  std::remove(path.c_str());
  const std::string temporary = path + ".partial." + std::to_string(::getpid());
  {
    runner::PendingOutput abandoned(path, "never\n");
    // The content is already in the temporary file once the constructor returns; commit is what
    // makes it appear under the final name. Leaving the block without a commit must remove the
    // temporary file.
    EXPECT_EQ(fileText(temporary), "never\n");
  }
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(exists(temporary));
  {
    runner::PendingOutput output(path, "a,b\n1,2\n");
    EXPECT_FALSE(exists(path));
    output.commit();
  }
  EXPECT_EQ(fileText(path), "a,b\n1,2\n");
  std::remove(path.c_str());
  EXPECT_THROW(runner::PendingOutput("/nonexistent/folder/v.csv", "x"), runner::OutputError);
}

// The names in a folder that hold ".partial.", the runner's temporary files.
std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> found;
  DIR* listing = ::opendir(folder.c_str());
  // Returns a made-up entry so that a folder that cannot be listed does not pass for one without
  // leftovers.
  if (listing == nullptr) return {"(cannot list " + folder + ")"};
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strstr(entry->d_name, ".partial.") != nullptr) found.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return found;
}

std::string madeFolder(const std::string& name) {
  // mkdtemp replaces the six X's in this very buffer, so afterwards the string holds the real
  // name. A new folder for each call keeps other tests' files out of the leftovers count, and the
  // slash added on return lets callers append a file name directly.
  std::string pattern = ::testing::TempDir() + name + "_XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern;
  return pattern + "/";
}

TEST(PendingOutput, TemporaryNamesStayWithinTheNameLimit) {
  struct Case {
    std::string leaf;
    int attempt;
    std::string name;
  };
  // ".partial.4242" takes 13 bytes and 249 + 13 = 262 exceeds 255, so the name is cut to 242
  // bytes, or to 239 when ".12" is added. Attempt 0 adds no number.
  const std::string longest(249, 'a');
  // 241 + 4 = 245 bytes, and with the 13 of the suffix 258, so this name has to be cut as well.
  const std::string accented = std::string(241, 'b') + "\xc3\xa9\xc3\xa9";  // two 2-byte characters at the end
  const Case cases[] = {
      {"o.csv", 0, "o.csv.partial.4242"},
      {"o.csv", 3, "o.csv.partial.4242.3"},
      {longest, 0, std::string(255 - 13, 'a') + ".partial.4242"},
      {longest, 12, std::string(255 - 16, 'a') + ".partial.4242.12"},
      // 242 bytes are kept at most; the cut falls inside the first accent, so it goes too
      {accented, 0, std::string(241, 'b') + ".partial.4242"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = runner::temporaryName(c.leaf, 4242, c.attempt, 255);
    EXPECT_EQ(name, c.name);
    EXPECT_LE(name.size(), 255u);
  }
  // A 249-byte name is valid; its temporary file must be too.
  const std::string folder = madeFolder("long_names");
  const std::string path = folder + longest;
  {
    runner::PendingOutput output(path, "a\n1\n");
    output.commit();
  }
  EXPECT_EQ(fileText(path), "a\n1\n");
  EXPECT_EQ(leftovers(folder), std::vector<std::string>());
  // Two outputs whose shortened temporary names collide both get a file.
  {
    runner::PendingOutput first(path, "first\n");
    // Differs from the first path in the last byte alone, which is lost when the name is
    // shortened. Both outputs are still uncommitted at the count below, so two files prove that
    // the second one took another name.
    runner::PendingOutput second(path.substr(0, path.size() - 1) + "b", "second\n");
    EXPECT_EQ(leftovers(folder).size(), 2u);
  }
  EXPECT_EQ(leftovers(folder), std::vector<std::string>());
}

// A write that fails half-way (file-size limit, full disk) throws and leaves
// no temporary file. The limit is set in a child process, the only one it hurts.
TEST(PendingOutput, FailedWritesLeaveNothingBehind) {
  const std::string folder = madeFolder("failed_writes");
  const pid_t child = ::fork();
  // The child must end with _exit on every path: returning would run the remaining tests a second
  // time, and exit would run handlers copied from the parent. A failed EXPECT here would be
  // recorded just in the child's memory, so results travel as exit codes.
  if (child == 0) {
    // Both the soft and the hard limit are 100 bytes, far below the 5000 written, so the write can
    // begin but not finish.
    const rlimit small{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
    try {
      runner::PendingOutput output(folder + "o.csv", std::string(5000, 'x'));
      _exit(11);
    } catch (const runner::OutputError& e) {
      if (std::strstr(e.what(), (folder + "o.csv: cannot write: ").c_str()) == nullptr) _exit(12);
    }
    _exit(leftovers(folder).empty() ? 0 : 13);
  }
  int raw = 0;
  ASSERT_EQ(::waitpid(child, &raw, 0), child);
  // Going past the size limit raises SIGXFSZ, which by default ends the process. The exit code
  // means something only after a normal exit, so this is checked first.
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "10: no limit, 11: no error, 12: wrong message, 13: a leftover";
  EXPECT_EQ(leftovers(folder), std::vector<std::string>());
  EXPECT_FALSE(exists(folder + "o.csv"));
}

}  // namespace

namespace {

TEST(ProgressBar, LineSaysDoneRateAndTimeLeft) {
  struct Case {
    std::size_t done, total;
    double seconds;
    const char* line;
  };
  // The bar has 20 cells and rounds down, so 999 of 1000 shows 19 and a full bar means done. 250
  // sets in 3 s are 83.3 per second, and the other 750 need 9 s. The time left rounds up: one set
  // at 99.9 per second still shows 1 s. With nothing done there is no rate to show, and 0 of 0
  // counts as complete.
  const Case cases[] = {
      {0, 1000, 0.0, "[                    ]  0/1000 sets"},
      {250, 1000, 3.0, "[#####               ]  250/1000 sets  83.3 sets/s  9 s left"},
      {999, 1000, 10.0, "[################### ]  999/1000 sets  99.9 sets/s  1 s left"},
      {1000, 1000, 10.0, "[####################]  1000/1000 sets  100.0 sets/s  0 s left"},
      {0, 0, 1.0, "[####################]  0/0 sets"},
  };
  for (const Case& c : cases) EXPECT_EQ(runner::progressLine(c.done, c.total, c.seconds), c.line);
}

}  // namespace
