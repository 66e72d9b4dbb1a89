#!/usr/bin/env bash
# Installs the Debian 12 packages a purpose needs, skipping what is present:
#   setup.sh [demo|test]     (default demo)
# demo: scripts/packages/demo.txt (building and running the plug-ins);
# test: that and scripts/packages/test.txt (tests, benchmarks, sanitizers,
# fuzzers). Quiet: apt's output goes to build/setup.log, one line says what
# went in and how large it is, and the log's end is shown only on failure.
# Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
purpose=${1:-demo}
case "$purpose" in
  demo) lists=("$root/scripts/packages/demo.txt"); label="the demo" ;;
  test) lists=("$root/scripts/packages/demo.txt" "$root/scripts/packages/test.txt"); label="the tests" ;;
  *) echo "setup.sh: unknown purpose '$purpose' (expected demo or test)" >&2; exit 2 ;;
esac

# One package a line; '#' starts a comment.
packages=()
for list in "${lists[@]}"; do
  while read -r p; do packages+=("$p"); done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
done

installed_packages() {
  dpkg-query -W -f='${Status} ${Package}\n' 2>/dev/null | awk '$3 == "installed" { print $4 }' | sort
}

missing=()
present=$(installed_packages)
for p in "${packages[@]}"; do
  if ! grep -qxF "$p" <<<"$present"; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: packages for $label are missing; as root, run:" >&2
  echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

mkdir -p "$root/build"
log="$root/build/setup.log"
echo "setup: installing ${#missing[@]} packages for $label and what they need (log: $log) ..."
: >"$log"
if ! { "${as_root[@]}" apt-get update &&
       "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y --no-install-recommends "${missing[@]}"; } </dev/null >>"$log" 2>&1; then
  echo "setup: installing failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi

# What went in: every package that was not installed before, with its size.
added=$(comm -13 <(echo "$present") <(installed_packages))
count=$(grep -c . <<<"$added" || true)
kib=$(dpkg-query -W -f='${Package} ${Installed-Size}\n' $added 2>/dev/null | awk '{ s += $2 } END { print s + 0 }')
size=$(awk -v k="$kib" 'BEGIN { if (k >= 1024 * 1024) printf "%.1f GB", k / 1024 / 1024; else printf "%d MB", k / 1024 }')
echo "setup: installed $count packages, $size on disk"
