// trajformula under the stand-in host: the description it hands back or
// prints, the 'logic' option, and refusals, all without leaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/standin/standin_host.h"

using standin::Array;
using standin::CallResult;
using standin::Host;

namespace {

std::string textOf(const mxArray* a) {
  char* chars = mxArrayToString(a);
  std::string text = chars == nullptr ? "" : chars;
  mxFree(chars);
  return text;
}

TEST(Trajformula, ReturnsOrPrintsTheDescriptionInTheChosenDialect) {
  const standin::Plugin plugin(TRAJFORMULA_PATH);
  Host host;
  const Array text = standin::text("F{60,100}[8,0,0.7]");
  const Array logic = standin::text("logic");
  const Array sound = standin::text("sound");
  const Array specified = standin::text("specified");
  struct Case {
    const char* label;
    std::vector<const mxArray*> args;
    const char* firstLine;
  };
  const Case cases[] = {
      {"default", {text.get()}, "specified dialect reads: F{60}([8,0,0.7])"},
      {"specified", {text.get(), logic.get(), specified.get()}, "specified dialect reads: F{60}([8,0,0.7])"},
      {"sound", {text.get(), logic.get(), sound.get()}, "sound dialect reads: F{60,100}([8,0,0.7])"},
      {"last option wins", {text.get(), logic.get(), specified.get(), logic.get(), sound.get()},
       "sound dialect reads: F{60,100}([8,0,0.7])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CallResult returned = host.call(plugin, 1, c.args);
    ASSERT_FALSE(returned.failed) << returned.errorMessage;
    EXPECT_TRUE(returned.clean());
    EXPECT_EQ(returned.printed, "");
    const std::string description = textOf(returned.out());
    EXPECT_EQ(description.substr(0, description.find('\n')), c.firstLine);

    const CallResult printed = host.call(plugin, 0, c.args);
    ASSERT_FALSE(printed.failed) << printed.errorMessage;
    EXPECT_TRUE(printed.clean());
    EXPECT_EQ(printed.out(), nullptr);
    EXPECT_EQ(printed.printed, description);
  }
}

TEST(Trajformula, RefusesBadCallsByName) {
  const standin::Plugin plugin(TRAJFORMULA_PATH);
  Host host;
  const Array text = standin::text("[1,0,1]");
  const Array logic = standin::text("logic");
  const Array other = standin::text("fuzzy");
  const Array number = standin::scalar(3);
  struct Case {
    const char* label;
    std::vector<const mxArray*> args;
    const char* id;
    const char* message;
  };
  const Case cases[] = {
      {"no input", {}, "trajformula:usage",
       "trajformula: expected a formula text, then optionally 'logic' and 'specified' or 'sound'"},
      {"not text", {number.get()}, "trajformula:badText", "trajformula: text must be a character row vector"},
      {"unknown option", {text.get(), other.get(), logic.get()}, "trajformula:badOption",
       "trajformula: unknown option 'fuzzy': the only option is 'logic'"},
      {"no value", {text.get(), logic.get()}, "trajformula:badOption",
       "trajformula: option 'logic' needs a value: 'specified' or 'sound'"},
      {"bad value", {text.get(), logic.get(), other.get()}, "trajformula:badOption",
       "trajformula: logic must be 'specified' or 'sound' (got 'fuzzy')"},
      {"value not text", {text.get(), logic.get(), number.get()}, "trajformula:badOption",
       "trajformula: the value of 'logic' must be a character row vector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CallResult result = host.call(plugin, 1, c.args);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.errorId, c.id);
    EXPECT_EQ(result.errorMessage, c.message);
    EXPECT_TRUE(result.clean());
  }
}

}  // namespace
