#!/usr/bin/env bash
# Calls per second of this build's trajverdict beside the same call built
# from another commit, measured side by side on a shared machine: rounds
# that run, one after the other, the commit's default (fresh) mode, this
# build's fresh mode and this build's fast mode ('integration', 'fast'), each
# round a ratio of its own, then the medians. With --instructions, also
# the instructions per call (valgrind's callgrind, the calls alone), which
# other processes do not disturb.
#
#   scripts/calls_against_commit.sh COMMIT [--rounds N] [--instructions] [MODEL ...]
#
# Models default to model32 and model105. The commit is built (its stand-in
# plug-ins only, with the same solver library cache) in
# build/against/<commit>, kept for later runs; this build must hold the
# stand-in plug-ins and plugin_call_rate (scripts/test.sh builds them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: $0 COMMIT [--rounds N] [--instructions] [MODEL ...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
commit=$(git -C "$root" rev-parse --verify --quiet "$1^{commit}") || { echo "$0: not a commit: $1" >&2; exit 2; }
shift
rounds=7
instructions=false
models=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) [ $# -ge 2 ] || usage; rounds=$2; shift 2 ;;
    --instructions) instructions=true; shift ;;
    -*) usage ;;
    *) models+=("$1"); shift ;;
  esac
done
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "$0: --rounds needs a count above 0" >&2; exit 2; }
[ ${#models[@]} -gt 0 ] || models=(model32 model105)

build=$root/build
rate=$build/bench/plugin_call_rate
[ -x "$rate" ] || { echo "$0: $rate is missing: build the benchmarks first" >&2; exit 1; }
other=$build/against/${commit:0:12}
if [ ! -d "$other/build" ]; then
  mkdir -p "$other/src"
  git -C "$root" archive "$commit" | tar -x -C "$other/src"
  cmake -S "$other/src" -B "$other/build" -DCMAKE_BUILD_TYPE=Release -DWITH_OCTAVE=OFF -DWITH_MATLAB=OFF \
    -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >"$other/configure.log" 2>&1 ||
    { echo "$0: configuring $commit failed: $other/configure.log" >&2; rm -rf "$other/build"; exit 1; }
fi
targets=()
for model in "${models[@]}"; do targets+=("trajverdict_${model}_standin"); done
cmake --build "$other/build" -j "$(nproc)" --target "${targets[@]}" >"$other/build.log" 2>&1 ||
  { echo "$0: building $commit failed: $other/build.log" >&2; exit 1; }

data=$root/examples/data
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# calls/s of one run: PLUGIN CALLS [option pairs]
calls_per_second() {
  "$rate" "$1" "$data/${model}_params.txt" "$data/${model}_x0.txt" "${@:2}" | awk '{print $7}'
}
# instructions per call of the calls alone: PLUGIN [option pairs]
instructions_per_call() {
  local count=5
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect=mexFunction \
    "$rate" "$1" "$data/${model}_params.txt" "$data/${model}_x0.txt" "$count" "${@:2}" 2>&1 >/dev/null |
    awk -v n="$count" '/Collected/ {printf "%.0f\n", $4 / n}'
}

echo "this build ($(git -C "$root" rev-parse --short HEAD)) against ${commit:0:12}: CPU time per call, $rounds rounds"
for model in "${models[@]}"; do
  theirs=$other/build/standin/$model/trajverdict.so
  ours=$build/standin/$model/trajverdict.so
  [ -f "$ours" ] || { echo "$0: $ours is missing" >&2; exit 1; }
  # About a second per run whatever the model's speed.
  probe=$(calls_per_second "$theirs" 3)
  freshCalls=$(awk -v r="$probe" 'BEGIN {c = int(r); print (c < 3) ? 3 : c}')
  fastCalls=$((freshCalls * 10))
  ratios_fresh=() ratios_fast=() rows=()
  for round in $(seq "$rounds"); do
    a=$(calls_per_second "$theirs" "$freshCalls")
    b=$(calls_per_second "$ours" "$freshCalls")
    c=$(calls_per_second "$ours" "$fastCalls" integration fast)
    rows+=("$a $b $c")
    printf '%s round %d: %s fresh %.1f, this fresh %.1f, this fast %.1f calls/s (%.2fx, %.2fx)\n' "$model" "$round" \
      "${commit:0:12}" "$a" "$b" "$c" "$(awk -v x="$b" -v y="$a" 'BEGIN {print x / y}')" \
      "$(awk -v x="$c" -v y="$a" 'BEGIN {print x / y}')"
  done
  freshMedian=$(printf '%s\n' "${rows[@]}" | awk '{print $2 / $1}' | median)
  fastMedian=$(printf '%s\n' "${rows[@]}" | awk '{print $3 / $1}' | median)
  printf '%s: median of the rounds, this fresh %.2fx and this fast %.2fx the calls/s of %s fresh\n' "$model" \
    "$freshMedian" "$fastMedian" "${commit:0:12}"
  if $instructions; then
    a=$(instructions_per_call "$theirs")
    b=$(instructions_per_call "$ours")
    c=$(instructions_per_call "$ours" integration fast)
    printf '%s: instructions per call, %s fresh %s, this fresh %s (%.2fx fewer), this fast %s (%.2fx fewer)\n' "$model" \
      "${commit:0:12}" "$a" "$b" "$(awk -v x="$a" -v y="$b" 'BEGIN {print x / y}')" "$c" \
      "$(awk -v x="$a" -v y="$c" 'BEGIN {print x / y}')"
  fi
done
