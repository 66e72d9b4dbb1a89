#!/usr/bin/env bash
# Builds everything and runs the demo: formulas checked on both models in
# Octave, then a parameter search that repairs two behaviours.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" demo
# The plug-ins and tools only; the test command adds the tests and
# benchmarks to the same build.
"$root/scripts/build.sh" "$root/build" -C "$root/scripts/build_demo.cmake"
for model in model32 model105; do
  # The solver's own reports (none are expected here) go to standard error.
  octave-cli --norc --no-history --no-window-system \
    --path "$root/build/octave/$model" --path "$root/examples" \
    --eval "demo_trajverdict ('$model')"
done
# The main job: a short parameter search that repairs behaviours the
# default parameters violate, with its pictures in build/demo/.
octave-cli --norc --no-history --no-window-system \
  --path "$root/mfiles" --path "$root/examples" \
  --eval "demo_search ('$root/build/octave/model32', '$root/build/demo')"
# A two-parameter sweep of model32 (2500 sets) and the map of where the
# behaviours hold, in build/demo/.
octave-cli --norc --no-history --no-window-system \
  --path "$root/mfiles" --path "$root/examples" \
  --eval "demo_sweep ('$root/build/octave/model32', '$root/build/demo')"
