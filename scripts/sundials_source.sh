#!/usr/bin/env bash
# Fetches and unpacks Debian's source of the installed SUNDIALS release
# (upstream tarball plus Debian's patches): sundials_source.sh CACHE_DIR
#
# Leaves the machine's apt configuration alone: a private apt configuration
# under CACHE_DIR/apt lists, as deb-src, the archives the machine already
# uses. Needs no root. Prints the unpacked source folder on success; a second
# run with the source present only prints it.
set -euo pipefail

cache=$(mkdir -p "$1" && cd "$1" && pwd)
wanted_upstream=6.4.1
package=libsundials-dev

if [ -f "$cache/source.stamp" ] && [ -f "$(cat "$cache/source.stamp")/CMakeLists.txt" ]; then
  cat "$cache/source.stamp"
  exit 0
fi

for tool in apt-get dpkg-source; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "sundials_source: $tool is missing (install dpkg-dev; scripts/setup.sh does)" >&2
    exit 1
  fi
done

# The release to fetch is the one the system library comes from.
version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
if [ -z "$version" ]; then
  version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
fi
upstream=${version#*:}
upstream=${upstream%%+*}
upstream=${upstream%%-*}
if [ "$upstream" != "$wanted_upstream" ]; then
  echo "sundials_source: $package is '$version', expected upstream $wanted_upstream" >&2
  exit 1
fi

apt_dir="$cache/apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/preferences"

# deb822 files: every stanza becomes a deb-src stanza.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
# One-line files: deb lines become deb-src lines, everything else is dropped.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
touch "$apt_dir/sources.list"

cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::Etc::Preferences "$apt_dir/preferences";
Dir::Etc::PreferencesParts "$apt_dir/preferences.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"

# Quiet unless something fails: then the whole log goes to stderr.
log="$cache/fetch.log"
run_logged() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "sundials_source: '$*' failed" >&2
    exit 1
  fi
}

echo "sundials_source: fetching the source of $package $version" >&2
: >"$log"
# A third-party archive without source packages makes update complain; the
# source may still come from the others.
if ! apt-get update >>"$log" 2>&1; then
  echo "sundials_source: apt-get update reported errors (see $log); trying anyway" >&2
fi
download="$cache/download"
rm -rf "$download"
mkdir -p "$download"
cd "$download"
run_logged apt-get source --only-source "sundials=$version"

tree=$(find "$download" -mindepth 1 -maxdepth 1 -type d -name "sundials-$wanted_upstream*" | head -n 1)
if [ -z "$tree" ] || [ ! -f "$tree/CMakeLists.txt" ]; then
  echo "sundials_source: no unpacked source found in $download" >&2
  exit 1
fi
echo "$tree" >"$cache/source.stamp"
echo "$tree"
