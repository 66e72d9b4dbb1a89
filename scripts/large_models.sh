#!/usr/bin/env bash
# Measures how the importer and the build scale with the size of a model:
#   large_models.sh [BUILD] [SIZES...]      (default: build, 100 1000 10000)
# For each size, a generated network (tools/sbml_network: about two
# reactions per species) is written as SBML, imported by sbml_import and its
# unit compiled as the build compiles model units (-O3); each stage's wall
# time and peak memory is printed. A stage that takes longer than
# LARGE_MODEL_TIMEOUT seconds (default 600) is stopped and reported so. The
# per-step times of the solver modes on a generated network of 120 species
# are measured by build/bench/fast_mode_bench_sbml_generated_network.
# Run it on a quiet machine; it is a measurement, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 10000)
limit=${LARGE_MODEL_TIMEOUT:-600}
generator="$build/tools/sbml_network/sbml_network"
importer="$build/tools/sbml_import/sbml_import"
for tool in "$generator" "$importer"; do
  [ -x "$tool" ] || { echo "large_models: $tool is missing: build the project first" >&2; exit 1; }
done
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
# The flags and include folders the build compiles model units with.
flags_file="$build/src/models/CMakeFiles/model_model32.dir/flags.make"
read -r -a flags <<<"$(sed -n 's/^CXX_FLAGS = //p' "$flags_file") $(sed -n 's/^CXX_INCLUDES = //p' "$flags_file")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a stage under the time limit; prints "<seconds> s, <MB> MB" or why not.
stage() {
  local out="$work/time.txt"
  if timeout "$limit" /usr/bin/time -f "%e %M" -o "$out" "$@" >"$work/stage.log" 2>&1; then
    awk '{ printf "%.1f s, %d MB", $1, $2 / 1024 }' "$out"
  elif [ $? -eq 124 ]; then
    echo "stopped after $limit s"
  else
    echo "failed: $(tail -n 1 "$work/stage.log")"
  fi
}

printf '%-8s %-22s %-22s %-22s\n' species generate import compile
for n in "${sizes[@]}"; do
  xml="$work/network$n.xml"
  generate=$(stage "$generator" "$n" "$xml" 1)
  import=$(stage "$importer" "$xml" "$work/network$n" "network$n")
  if [ -f "$work/network$n.cpp" ]; then
    compile=$(stage "$cxx" "${flags[@]}" -c "$work/network$n.cpp" -o "$work/network$n.o")
  else
    compile="not imported"
  fi
  printf '%-8s %-22s %-22s %-22s\n' "$n" "$generate" "$import" "$compile"
done
