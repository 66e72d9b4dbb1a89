#!/usr/bin/env bash
# Measures how importing, building and simulating scale with the size of a
# model:
#   large_models.sh [BUILD] [SIZES...]      (default: build, 100 1000 10000)
# For each size, a generated network (tools/sbml_network: about two
# reactions per species) is written as SBML. Then:
#   import   sbml_import on the file (the unit, data and name table);
#   unit     the model unit compiled as the build compiles model units;
#   build    what a user's build of the model costs: a scratch build of the
#            project with the networks as its USER_MODELS is made once (not
#            timed), then each network's file is touched and the build made
#            again: the import, the model's units, its help texts and the
#            plug-ins and runner that link it (LARGE_MODEL_JOBS jobs, default 2);
#   fast, fresh  the runner's time per output step (dt = 1) of the model's
#            default data in the fast and the specified fresh mode: the
#            difference of a run of S + 1 steps and one of 1 step, divided
#            by S, so that the set-up (the Jacobian's pattern, the sparse
#            analysis) is left out; S is LARGE_MODEL_STEPS (default 20: the
#            networks' transients, before they settle and steps cost little).
# Each stage prints its wall time and the peak memory of its largest
# process; one that takes longer than LARGE_MODEL_TIMEOUT seconds (default
# 600) is stopped and reported so. Run it on a quiet machine (taskset -c 0,1
# for two cores); it is a measurement, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 10000)
limit=${LARGE_MODEL_TIMEOUT:-600}
jobs=${LARGE_MODEL_JOBS:-2}
steps=${LARGE_MODEL_STEPS:-20}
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

# The seconds a stage took, to the microsecond (empty if it did not finish).
seconds() {
  local start end
  start=$(date +%s.%N)
  if timeout "$limit" "$@" >"$work/stage.log" 2>&1; then
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
  fi
}

# The runner's time per output step of one model in one integration mode,
# over `steps` steps.
per_step() {
  local model=$1 mode=$2 steps=$3 data="$work/scratch/models/$1/$1"
  local runner="$work/scratch/tools/trajverdict-run"
  grep -v '^%' "${data}_params.txt" | paste -sd, - >"$work/params.csv"
  grep -v '^%' "${data}_x0.txt" | paste -sd, - >"$work/x0.csv"
  # State 1 above -1 throughout: undecided until the step bound, so every
  # step is simulated.
  echo 'G{1000000}[1,-1,1]' >"$work/formulas.txt"
  local run=("$runner" --model "$model" --params "$work/params.csv" --x0 "$work/x0.csv"
             --formulas "$work/formulas.txt" --dt 1 --threads 1 --integration "$mode")
  local one many
  one=$(seconds "${run[@]}" --nsteps 1)
  [ -n "$one" ] || { echo "stopped after $limit s"; return; }
  many=$(seconds "${run[@]}" --nsteps $((steps + 1)))
  [ -n "$many" ] || { echo "stopped after $limit s"; return; }
  awk -v a="$one" -v b="$many" -v n="$steps" 'BEGIN { printf "%.3g ms", (b - a) / n * 1000 }'
}

models=()
for n in "${sizes[@]}"; do
  "$generator" "$n" "$work/network$n.xml" 1 >/dev/null
  models+=("$work/network$n.xml")
done
# The scratch build: the project as BUILD configures it, with the networks
# as the user's models, without tests, benchmarks and conformance cases.
echo "large_models: building the project with the networks once in $work/scratch (not timed) ..."
user_models=$(IFS=';'; echo "${models[*]}")
cmake -S "$root" -B "$work/scratch" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
      -DSBML_CONFORMANCE=OFF "-DUSER_MODELS=$user_models" >"$work/configure.log" 2>&1 ||
  { tail -n 20 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/scratch" --parallel "$jobs" >"$work/build.log" 2>&1 || { tail -n 20 "$work/build.log" >&2; exit 1; }

printf '%-8s %-20s %-20s %-20s %-12s %-12s\n' species import unit build "fast/step" "fresh/step"
for n in "${sizes[@]}"; do
  xml="$work/network$n.xml"
  import=$(stage "$importer" "$xml" "$work/network$n" "network$n")
  unit=$(stage "$cxx" "${flags[@]}" -c "$work/network$n.cpp" -o "$work/network$n.o")
  touch "$xml"
  rebuilt=$(stage cmake --build "$work/scratch" --parallel "$jobs")
  fast=$(per_step "network$n" fast "$steps")
  fresh=$(per_step "network$n" fresh "$steps")
  printf '%-8s %-20s %-20s %-20s %-12s %-12s\n' "$n" "$import" "$unit" "$rebuilt" "$fast" "$fresh"
done
