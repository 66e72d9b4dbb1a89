#!/usr/bin/env bash
# Configures and builds quietly into a build folder: build.sh DIR [cmake options...]
# One line says what is built; the full log is kept in DIR/build.log and shown
# (its end) only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
mkdir -p "$dir"
log="$dir/build.log"
echo "Building in $dir (log: $log) ..."
if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" &&
       cmake --build "$dir" --parallel "$(nproc)"; } >"$log" 2>&1; then
  echo "build failed; the end of $log:" >&2
  tail -n 60 "$log" >&2
  exit 1
fi
