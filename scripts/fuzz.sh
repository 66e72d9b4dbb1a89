#!/usr/bin/env bash
# Builds every libFuzzer harness in tests/fuzz with clang in build-fuzz/ and
# runs each for the given number of seconds (default 60) on a copy of its
# corpus, with its dictionary. Fails on a crash, a failed check, a leak, or a
# single input that takes longer than one second.
# A harness is tests/fuzz/<name>_fuzz.cpp, with tests/fuzz/<name>.dict and
# the seed corpus tests/fuzz/corpus/<name>/ (both optional).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_FUZZERS=ON -DBUILD_BENCHMARKS=OFF -DWITH_OCTAVE=OFF >/dev/null

status=0
for harness in "$root"/tests/fuzz/*_fuzz.cpp; do
  fuzzer=$(basename "$harness" .cpp)
  name=${fuzzer%_fuzz}
  cmake --build "$build" --target "$fuzzer" -j 8 >/dev/null

  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$root/tests/fuzz/corpus/$name" ]; then cp -r "$root/tests/fuzz/corpus/$name/." "$corpus/"; fi
  options=(-max_total_time="$seconds" -timeout=1 -max_len=4096 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  if [ -f "$root/tests/fuzz/$name.dict" ]; then options+=(-dict="$root/tests/fuzz/$name.dict"); fi

  echo "== $fuzzer: ${seconds} s"
  if "$build/tests/fuzz/$fuzzer" "${options[@]}" "$corpus" 2>"$build/$name.log"; then
    grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$name.log" || true
    grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$build/$name.log" | tail -1 || true
  else
    status=1
    tail -n 40 "$build/$name.log"
    echo "== $fuzzer FAILED; the input is in $artifacts/ (log: $build/$name.log)"
  fi
done
exit "$status"
