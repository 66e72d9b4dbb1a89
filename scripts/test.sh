#!/usr/bin/env bash
# Builds everything and runs every test (unit tests and Octave host tests).
# Uses the same build folder and configuration as the demo, so nothing is
# rebuilt that the demo built; under CI, warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
strict=()
if [ "${CI:-}" = "true" ]; then strict=(-DSTRICT_WARNINGS=ON); fi
"$root/scripts/build.sh" "$root/build" "${strict[@]}"
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)"
