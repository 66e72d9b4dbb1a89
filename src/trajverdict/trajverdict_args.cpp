/*
 * Turns the host's argument list into checked values for one run, going through the inputs by
 * position and then the named options. A bad input ends the call at once through host::fail, so
 * the struct is returned only when every check has passed.
 */
#include "trajverdict/trajverdict_args.h"

#include "core/integration_names.h"
#include "host/error.h"
#include "trajverdict/argument_readers.h"
#include "trajverdict/options.h"

namespace {

constexpr const char* kFunction = "trajverdict";

}  // namespace


TrajverdictArguments readArguments(const host::Arguments& in, const models::Model& model, bool extended) {
  if (in.count() < 5) {
    host::fail("trajverdict:usage",
               "expected 5 inputs (params, x0, nsteps, formulas, dt), got " + std::to_string(in.count()));
  }
  TrajverdictArguments args;
  const auto paramCount = static_cast<std::size_t>(model.paramCount);
  const auto stateCount = static_cast<std::size_t>(model.stateCount);
  args.params = arguments::readValues(kFunction, in[0], "params", "badParams", paramCount, false);
  // Keeps the length as given, not the model's count, because the caller compares the two to warn
  // about surplus values.
  args.paramCount = in[0].count();
  arguments::requireFinite(kFunction, args.params, paramCount, "params", "badParams");
  args.x0 = arguments::readValues(kFunction, in[1], "x0", "badState", stateCount, true);
  arguments::requireFinite(kFunction, args.x0, stateCount, "x0", "badState");
  // Widened before the step count is read, since readSteps takes the flag: a sixth input makes the
  // call extended even when the caller asked for no details.
  extended = extended || in.count() > 5;
  args.nsteps = arguments::readSteps(kFunction, in[2], extended);
  args.formulas = arguments::readFormulaTexts(kFunction, in[3]);
  args.dt = arguments::readScalar(kFunction, in[4], "dt", "badStepLength");
  const options::Given given(kFunction, in, 5, {"quiet", "integration", "logic", "reltol", "abstol"});
  args.quiet = given.flag("quiet");
  args.integration = core::integrationNamed(given.choice("integration"));
  args.dialect = dialectNamed(given.choice("logic"));
  args.relativeTolerance = given.positive("reltol", 0.0);
  args.absoluteTolerance = given.positive("abstol", 0.0);
  if (extended) {
    core::RunSettings request;
    request.nsteps = args.nsteps;
    request.dt = args.dt;
    arguments::requireRequestRules(kFunction, request);
  }
  return args;
}
