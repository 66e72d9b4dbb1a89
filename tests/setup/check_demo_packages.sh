#!/usr/bin/env bash
# Configures the demo's build (scripts/build_demo.cmake) in a folder of its
# own and checks that the demo's package list alone brings what it found:
#   check_demo_packages.sh SOURCE_DIR FOLDER SUNDIALS_CACHE_DIR DEMO_LIST
# The packaged SUNDIALS is looked for, but the demo does without it.
set -euo pipefail
source_dir=$1 folder=$2 sundials_cache=$3 list=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$folder"
mkdir -p "$folder"
if ! cmake -S "$source_dir" -B "$folder" -DCMAKE_BUILD_TYPE=Release -C "$source_dir/scripts/build_demo.cmake" \
       "-DSUNDIALS_CACHE_DIR=$sundials_cache" >"$folder/configure.log" 2>&1; then
  echo "check_demo_packages: configuring the demo's build failed; the end of $folder/configure.log:" >&2
  tail -n 30 "$folder/configure.log" >&2
  exit 1
fi
bash "$here/check_packages.sh" --optional '^SUNDIALS_SYSTEM_' "$folder/CMakeCache.txt" "$list"
