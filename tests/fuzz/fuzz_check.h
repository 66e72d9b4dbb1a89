// A failed property in a fuzzing harness: say which and abort, so that
// libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* harness, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "%s: %s\n", harness, what);
    std::abort();
  }
}
