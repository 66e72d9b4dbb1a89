#!/usr/bin/env bash
# Builds everything and runs every test (unit tests and Octave host tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DSTRICT_WARNINGS=ON
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)"
