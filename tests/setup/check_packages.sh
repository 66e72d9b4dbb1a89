#!/usr/bin/env bash
# Checks that installing the given package lists (as scripts/setup.sh does,
# without recommends) brings everything a configured build found:
#   check_packages.sh [--optional REGEX] CMAKE_CACHE LIST...
# Every file or folder in the cache that a find_program, find_library,
# find_path or find_package found must belong to a package of the lists'
# dependency closure (or to one that every Debian system has), and so must
# the .pc file of every pkg-config module the build asked for and of each
# module those require, Requires.private included: pkg-config resolves those
# even for shared linking. Prints each dependency without a package and
# exits 1 if there is one. --optional names cache entries the build can do
# without (it looks for them and leaves out what needs them).
set -euo pipefail
optional='^$'
if [ "${1:-}" = "--optional" ]; then optional=$2; shift 2; fi
cache=$1; shift
[ -f "$cache" ] || { echo "check_packages: no CMake cache at $cache" >&2; exit 2; }
for list in "$@"; do
  [ -f "$list" ] || { echo "check_packages: no package list at $list" >&2; exit 2; }
done

value() { sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1; }
build_dir=$(value CMAKE_CACHEFILE_DIR)
source_dir=$(value CMAKE_HOME_DIRECTORY)

listed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@" | tr -d ' \t' | sort -u)
# What apt installs for them without recommends; alternatives count as
# installed, as either one satisfies the build.
if ! closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
                 --no-breaks --no-replaces --no-enhances $listed 2>&1); then
  echo "check_packages: apt-cache cannot resolve the lists (run apt-get update?):" >&2
  echo "$closure" | tail -n 5 >&2
  exit 2
fi
available=$( { grep -v '^ ' <<<"$closure";
               dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" { print $1 }'; } | sort -u)

# What to check, collected first: one dpkg-query call looks up all owners.
whats=()
paths=()
require() { whats+=("$1"); paths+=("$2"); }
failures=0

# Paths the configure step found. Left out: the build's own folders, the
# install prefix, the conformance cases' data folder, and what include(CTest)
# looks for on behalf of dashboards
# that this project does not use.
while IFS= read -r line; do
  name=${line%%:*}
  path=${line#*=}
  case "$name" in
    CMAKE_INSTALL_PREFIX | GITCOMMAND | MEMORYCHECK_COMMAND | COVERAGE_COMMAND | \
    SUNDIALS_CACHE_DIR | SBML_TEST_SUITE_DIR | CMAKE_CACHEFILE_DIR | CMAKE_HOME_DIRECTORY) continue ;;
  esac
  if [[ "$name" =~ $optional ]]; then continue; fi
  case "$path" in /*) ;; *) continue ;; esac
  case "$path" in "$build_dir"/* | "$source_dir"/*) continue ;; esac
  [ -e "$path" ] || continue
  require "$name" "$path"
done < <(grep -E '^[A-Za-z_][A-Za-z0-9_.-]*:(FILEPATH|PATH)=' "$cache")

# pkg-config modules: what each pkg_check_modules asked for, then every
# module they require.
modules=$(sed -n 's/^__pkg_config_arguments_[A-Za-z0-9_]*:INTERNAL=//p' "$cache" | tr ';' '\n' |
          grep -vxE 'REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH' |
          sed -E 's/[<>=].*//' | sort -u)
seen=""
while [ -n "$modules" ]; do
  next=""
  for module in $modules; do
    case " $seen " in *" $module "*) continue ;; esac
    seen="$seen $module"
    if ! dir=$(pkg-config --variable=pcfiledir "$module" 2>/dev/null) || [ -z "$dir" ]; then
      echo "check_packages: pkg-config module $module is not installed" >&2
      failures=$((failures + 1))
      continue
    fi
    require "pkg-config module $module" "$dir/$module.pc"
    next="$next $(pkg-config --print-requires --print-requires-private "$module" 2>/dev/null |
                  awk '{ print $1 }' | tr '\n' ' ')"
  done
  modules=$next
done

# The packages that own each path (several for a shared folder); merged
# /usr means a file may be registered under /bin or /lib.
variants=()
for path in "${paths[@]}"; do
  real=$(realpath -e "$path" 2>/dev/null || echo "$path")
  variants+=("$real" "$path" "${real/#\/usr\//\/}")
done
ownership=$(dpkg-query -S "${variants[@]}" 2>/dev/null || true)
for i in "${!paths[@]}"; do
  found=""
  for candidate in "${variants[@]:$((3 * i)):3}"; do
    found=$(awk -v p="$candidate" 'index($0, ": " p) && substr($0, index($0, ": ") + 2) == p {
                                     sub(/: .*/, ""); print }' <<<"$ownership" |
            tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u)
    [ -n "$found" ] && break
  done
  if [ -z "$found" ]; then
    echo "check_packages: ${whats[$i]} (${paths[$i]}) belongs to no Debian package" >&2
    failures=$((failures + 1))
  elif ! grep -qxF -f <(echo "$found") <<<"$available"; then
    echo "check_packages: ${whats[$i]} (${paths[$i]}) comes from $(echo $found | tr ' ' ','), which no listed package brings" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check_packages: $failures of the build's dependencies have no package in $*" >&2
  exit 1
fi
echo "check_packages: every dependency the build found comes with $*"
