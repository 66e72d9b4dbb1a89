// trajformula under the stand-in host: the description it hands back or
// prints, the 'logic' option, and refusals, all without leaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/standin/standin_host.h"
#include "models/model.h"

using standin::Array;
using standin::CallResult;
using standin::Host;

namespace {

// Copies the characters into a std::string before mxFree releases the buffer, so the result owns
// its text. A null from mxArrayToString becomes an empty string, because building a std::string
// from a null pointer is undefined.
std::string textOf(const mxArray* a) {
  char* chars = mxArrayToString(a);
  std::string text = chars == nullptr ? "" : chars;
  mxFree(chars);
  return text;
}

TEST(Trajformula, ReturnsOrPrintsTheDescriptionInTheChosenDialect) {
  const standin::Plugin plugin(TRAJFORMULA_PATH);
  Host host;
  // The interval {60,100} makes the dialects tell apart: the specified reading keeps only F{60},
  // while the sound one keeps F{60,100}.
  const Array text = standin::text("F{60,100}[8,0,0.7]");
  const Array logic = standin::text("logic");
  const Array sound = standin::text("sound");
  const Array specified = standin::text("specified");
  const Array capitalLogic = standin::text("Logic");
  struct Case {
    const char* label;
    // These pointers are borrowed from the Array objects above, which must outlive the table.
    std::vector<const mxArray*> args;
    const char* firstLine;
  };
  const Case cases[] = {
      {"default", {text.get()}, "specified dialect reads: F{60}([8,0,0.7])"},
      {"specified", {text.get(), logic.get(), specified.get()}, "specified dialect reads: F{60}([8,0,0.7])"},
      {"sound", {text.get(), logic.get(), sound.get()}, "sound dialect reads: F{60,100}([8,0,0.7])"},
      {"names in any case", {text.get(), capitalLogic.get(), sound.get()}, "sound dialect reads: F{60,100}([8,0,0.7])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // With one output requested, the description must come back as a value and nothing may be
    // printed. The call below requests none and expects the reverse.
    const CallResult returned = host.call(plugin, 1, c.args);
    ASSERT_FALSE(returned.failed) << returned.errorMessage;
    EXPECT_TRUE(returned.clean());
    EXPECT_EQ(returned.printed, "");
    const std::string description = textOf(returned.out());
    // Only the text before the first line break is compared; without a break, find gives npos and
    // substr takes the whole description.
    EXPECT_EQ(description.substr(0, description.find('\n')), c.firstLine);

    const CallResult printed = host.call(plugin, 0, c.args);
    ASSERT_FALSE(printed.failed) << printed.errorMessage;
    EXPECT_TRUE(printed.clean());
    EXPECT_EQ(printed.out(), nullptr);
    // The printed text must match the returned one in full, so an extra trailing newline would
    // fail here.
    EXPECT_EQ(printed.printed, description);
  }
}

// The built models as an option's refusal lists them.
std::string builtModelChoices() {
  std::string text;
  // The separator also opens the next quote, and text.empty() is read before the append, so only
  // the first name goes without a comma. Two models a and b give 'a', 'b'; no models give an empty
  // string.
  for (const models::Model* m : models::builtModels()) text += (text.empty() ? "'" : ", '") + m->name + "'";
  return text;
}

TEST(Trajformula, RefusesBadCallsByName) {
  const standin::Plugin plugin(TRAJFORMULA_PATH);
  Host host;
  const Array text = standin::text("[1,0,1]");
  const Array logic = standin::text("logic");
  const Array other = standin::text("fuzzy");
  const Array number = standin::scalar(3);
  const Array model = standin::text("model");
  const Array sound = standin::text("sound");
  // Kept in a named string because the last case stores its c_str(), which would dangle if the
  // string were a temporary.
  const std::string modelRefusal = "trajformula: option 'model' must be one of " + builtModelChoices() + " (got 'fuzzy')";
  struct Case {
    const char* label;
    std::vector<const mxArray*> args;
    const char* id;
    const char* message;
  };
  const Case cases[] = {
      {"no input", {}, "trajformula:usage",
       "trajformula: expected a formula text, then optionally the options 'logic' and 'model'"},
      {"not text", {number.get()}, "trajformula:badText", "trajformula: text must be a character row vector"},
      {"unknown option", {text.get(), other.get(), logic.get()}, "trajformula:badOption",
       "trajformula: unknown option 'fuzzy' (options: logic, model, names, dt)"},
      {"no value", {text.get(), logic.get()}, "trajformula:badOption", "trajformula: option 'logic' has no value"},
      {"bad value", {text.get(), logic.get(), other.get()}, "trajformula:badOption",
       "trajformula: option 'logic' must be one of 'specified', 'sound', 'stl' (got 'fuzzy')"},
      {"value not text", {text.get(), logic.get(), number.get()}, "trajformula:badOption",
       "trajformula: option 'logic' must be one of 'specified', 'sound', 'stl'"},
      {"given twice", {text.get(), logic.get(), sound.get(), logic.get(), sound.get()}, "trajformula:badOption",
       "trajformula: option 'logic' is given twice"},
      {"unknown model", {text.get(), model.get(), other.get()}, "trajformula:badOption",
       modelRefusal.c_str()},
  };
  // The checks in this loop are EXPECTs, so one wrong refusal doesn't hide the rows after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CallResult result = host.call(plugin, 1, c.args);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.errorId, c.id);
    EXPECT_EQ(result.errorMessage, c.message);
    EXPECT_TRUE(result.clean());
  }
}

// With a model, both dialects read its state names, as their indexes.
TEST(Trajformula, ReadsTheStateNamesOfAModel) {
  const standin::Plugin plugin(TRAJFORMULA_PATH);
  Host host;
  const Array model = standin::text("model");
  const Array model105 = standin::text("model105");
  const Array logic = standin::text("logic");
  const Array sound = standin::text("sound");
  struct Case {
    // Each pair differs only in how the state is written: ERK_PP under model105 must resolve to
    // index 40.
    const char* named;
    const char* indexed;
    bool soundDialect;
  };
  const Case cases[] = {
      {"F{20}[ERK_PP,0.1,-1]", "F{20}[40,0.1,-1]", false},
      {"F{20}[ERK_PP,0.1,inf]", "F{20}[40,0.1,inf]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const Array named = standin::text(c.named);
    const Array indexed = standin::text(c.indexed);
    std::vector<const mxArray*> withNames = {named.get(), model.get(), model105.get()};
    // The indexed formula goes in without a model, since a plain number needs no names to be read.
    std::vector<const mxArray*> withIndex = {indexed.get()};
    if (c.soundDialect) {
      // Iterates over pointers so that both lists themselves grow by the same option pair, which
      // keeps the dialect equal on the two sides.
      for (auto* args : {&withNames, &withIndex}) {
        args->push_back(logic.get());
        args->push_back(sound.get());
      }
    }
    const CallResult byName = host.call(plugin, 1, withNames);
    const CallResult byIndex = host.call(plugin, 1, withIndex);
    ASSERT_FALSE(byName.failed) << byName.errorMessage;
    ASSERT_FALSE(byIndex.failed) << byIndex.errorMessage;
    const std::string a = textOf(byName.out()), b = textOf(byIndex.out());
    // Both descriptions must contain a line break: find would otherwise give npos, and substr from
    // there throws std::out_of_range.
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n'))) << "the same tree below the first line";
    EXPECT_TRUE(byName.clean());
  }
}

}  // namespace
