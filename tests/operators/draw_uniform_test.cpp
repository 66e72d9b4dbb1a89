// What both operator plug-ins do with the host's "rand" reply: use it only if
// it is a real double array of enough values in [0, 1), else end the call
// cleanly, whichever way the host unwinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "operator_plugins.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {

// count values u, with the last one replaced by last.
Array drawsEndingIn(int count, double last) {
  // Only the last draw is unusual, so a refusal has to name position 4 when count is 4:
  // drawsEndingIn(4, 1.0) gives 0.5, 0.5, 0.5, 1. The count must be at least 1, as back() on an
  // empty vector is undefined.
  std::vector<double> u(static_cast<std::size_t>(count), 0.5);
  u.back() = last;
  return standin::row(u);
}

struct Reply {
  const char* label;
  std::function<Array(int count)> make;
  std::string fault;  // empty: the reply is usable
};

// The messages hold fixed numbers (3, 4 and value 4), so the table fits only operators whose first
// request is for 4 draws. The last two replies are usable: 6 values in a column still cover 4
// draws, and -0.0 compares equal to 0.
const Reply replies[] = {
    {"one value short", [](int count) { return standin::row(std::vector<double>(count - 1, 0.5)); },
     "rand returned 3 values where 4 were asked"},
    {"a value of 1", [](int count) { return drawsEndingIn(count, 1.0); },
     "rand returned 1 as value 4; draws must lie in [0, 1)"},
    {"a value of -0.5", [](int count) { return drawsEndingIn(count, -0.5); },
     "rand returned -0.5 as value 4; draws must lie in [0, 1)"},
    {"a NaN", [](int count) { return drawsEndingIn(count, std::nan("")); },
     "rand returned nan as value 4; draws must lie in [0, 1)"},
    {"single values", [](int count) { return standin::ofKind(standin::Kind::Single, 1, count); },
     "rand must return a real, full double array"},
    {"int32 values", [](int count) { return standin::ofKind(standin::Kind::Int32, 1, count); },
     "rand must return a real, full double array"},
    {"text", [](int count) { return standin::text(std::string(static_cast<std::size_t>(count), 'x')); },
     "rand must return a real, full double array"},
    {"complex values", [](int count) { return standin::complexMatrix(1, count); },
     "rand must return a real, full double array"},
    {"a sparse array", [](int count) { return standin::sparseMatrix(1, count, {0.5}); },
     "rand must return a real, full double array"},
    {"more values than asked, as a column",
     [](int count) { return standin::matrix(count + 2, 1, std::vector<double>(count + 2, 0.0)); }, ""},
    {"-0 counts as 0", [](int count) { return drawsEndingIn(count, -0.0); }, ""},
};

// Each plug-in asks for 4 draws in its first call.
struct Operator {
  // A reference is enough because penrankPlugin() and blendstepPlugin() return function-local
  // statics, which outlive the list.
  const standin::Plugin& plugin;
  std::vector<Array> args;
};

std::vector<Operator> operatorsAskingForFourDraws() {
  std::vector<Operator> ops;
  // Five rows make four neighbouring pairs, hence 4 draws per sweep. With all penalties 0 the
  // objective decides each pair, so a usable reply cannot alter the ranking.
  ops.push_back({penrankPlugin(), arrays(standin::matrix(5, 1, {5, 4, 3, 2, 1}),
                                         standin::row({0, 0, 0, 0, 0}), standin::scalar(0.45))});
  ops.push_back({blendstepPlugin(), arrays(standin::matrix(2, 2, {1, 2, 3, 4}))});
  return ops;
}

TEST(DrawUniform, UsesOnlyARandReplyItCanTrust) {
  for (const Operator& op : operatorsAskingForFourDraws()) {
    for (const Reply& reply : replies) {
      // A long jump runs no destructors on its way, unlike an exception, so clean() has to hold
      // for both ways of leaving the plug-in.
      for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
        SCOPED_TRACE(op.plugin.name() + ", " + reply.label +
                     (how == Unwinding::LongJump ? ", long jump" : ""));
        Host host;
        host.setUnwinding(how);
        host.scriptRand(reply.make);
        const CallResult r = host.call(op.plugin, 1, argList(op.args));
        // front() below needs at least one entry, so this has to be an assertion that stops the
        // test.
        ASSERT_FALSE(r.randCounts.empty());
        EXPECT_EQ(r.randCounts.front(), 4);
        EXPECT_TRUE(r.clean());
        if (reply.fault.empty()) {
          EXPECT_FALSE(r.failed) << r.errorMessage;
        } else {
          EXPECT_TRUE(r.failed);
          EXPECT_EQ(r.errorId, op.plugin.name() + ":badRand");
          EXPECT_EQ(r.errorMessage, op.plugin.name() + ": " + reply.fault);
          // After a refused reply the operator must not ask again; the reversed penrank input
          // would otherwise need further sweeps, each with its own request.
          EXPECT_EQ(r.randCounts.size(), 1u);
        }
      }
    }
  }
}

}  // namespace
