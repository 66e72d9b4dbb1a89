#!/usr/bin/env bash
# Builds everything and runs every test (unit tests and Octave host tests).
# Uses the demo's build folder and configuration, adding the tests and
# benchmarks to it, so nothing is rebuilt that the demo built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
"$root/scripts/build.sh" "$root/build" -C "$root/scripts/build_test.cmake"
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)"
