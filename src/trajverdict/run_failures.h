// The core's failures as the plug-ins' host errors, in one place: a solver
// set-up refused (its "ERROR: ..." message, no identifier), Ctrl-C
// ("<function>:interrupted"), a formula the run cannot check
// ("<function>:badFormula") and a request too large for memory
// ("<function>:tooLarge").
#pragma once

#include <string>

#include "core/batch.h"
#include "core/memory_limit.h"
#include "host/error.h"

template <typename Run>
auto withHostErrors(const char* function, Run run) -> decltype(run()) {
  try {
    return run();
  } catch (const solver::SetupError& e) {
    host::fail("", e.what());
  } catch (const core::Interrupted&) {
    host::fail(std::string(function) + ":interrupted", "interrupted");
  } catch (const core::BadFormula& e) {
    host::fail(std::string(function) + ":badFormula", e.what());
  } catch (const core::TooLarge& e) {
    host::fail(std::string(function) + ":tooLarge", e.what());
  }
}
