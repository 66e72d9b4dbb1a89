#!/usr/bin/env bash
# Runs one README command on a brand-new Debian 12 system: debootstraps a
# minimal root (nothing but the required packages and apt) from this
# machine's own Debian apt sources into FOLDER, clones the project's
# committed HEAD into it and runs the command there through chroot, as root,
# with /proc, /dev, /dev/pts and a fresh /tmp mounted (and unmounted on any
# exit).
#   fresh_root_check.sh [--base PRISTINE_ROOT] [--shared DIR] FOLDER [COMMAND...]
# e.g. fresh_root_check.sh /var/tmp/fresh bash scripts/demo.sh
#      fresh_root_check.sh /var/tmp/fresh-ci env CI=true bash .ci/run
# Without a command it only makes the root, to serve as --base of later
# runs, which copy it instead of debootstrapping again. --shared copies DIR
# beside the clone as shared/, without write bits, as CI has it. FOLDER must not exist
# yet: nothing of the user's is ever overwritten. Needs root, debootstrap and
# git; exits with the command's status and prints its wall time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: fresh_root_check.sh [--base PRISTINE_ROOT] [--shared DIR] FOLDER [COMMAND...]"

base=""
if [ "${1:-}" = "--base" ]; then
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  base=$2; shift 2
  [ -x "$base/bin/sh" ] || { echo "fresh_root_check: --base $base is not a root folder" >&2; exit 2; }
fi
shared=""
if [ "${1:-}" = "--shared" ]; then
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  shared=$2; shift 2
  [ -d "$shared" ] || { echo "fresh_root_check: --shared $shared is not a folder" >&2; exit 2; }
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
folder=$1; shift
if [ -e "$folder" ] || [ -L "$folder" ]; then
  echo "fresh_root_check: FOLDER $folder exists already; give a new one" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_root_check: needs root (debootstrap, mount, chroot)" >&2
  exit 2
fi
for tool in git mount chroot; do
  command -v "$tool" >/dev/null || { echo "fresh_root_check: $tool is missing" >&2; exit 2; }
done

# The Debian entries of this machine's apt sources: deb822 files whose URIs
# serve Debian (one-line sources.list entries too).
debian_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -qiE '^URIs:.*/debian(-security)?/?$' "$f" && cat "$f" && echo
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -E '^[[:space:]]*deb[[:space:]].*/debian(-security)?/?[[:space:]]' "$f"
  done
  return 0
}
sources=$(debian_sources)
mirror=$(sed -nE 's/^URIs:[[:space:]]*([^[:space:]]*\/debian)\/?$/\1/p; s/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]*\/debian)\/?[[:space:]].*/\2/p' <<<"$sources" | head -n 1)
if [ -z "$mirror" ]; then
  echo "fresh_root_check: no Debian archive in this machine's apt sources" >&2
  exit 1
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
log="$folder.log"
echo "fresh_root_check: root in $folder, log of its making in $log"
if [ -n "$base" ]; then
  cp -a "$base/." "$folder/"
else
  if ! command -v debootstrap >/dev/null; then
    apt-get install -y -qq --no-install-recommends debootstrap >"$log" 2>&1
  fi
  if ! debootstrap --variant=minbase bookworm "$folder" "$mirror" >>"$log" 2>&1; then
    echo "fresh_root_check: debootstrap failed; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  # The same archives as this machine, updates and security included.
  rm -f "$folder/etc/apt/sources.list"
  printf '%s\n' "$sources" >"$folder/etc/apt/sources.list.d/debian.sources"
  grep -q '^Types:' "$folder/etc/apt/sources.list.d/debian.sources" ||
    mv "$folder/etc/apt/sources.list.d/debian.sources" "$folder/etc/apt/sources.list"
  cp /etc/resolv.conf "$folder/etc/resolv.conf"
fi
if [ $# -eq 0 ]; then
  echo "fresh_root_check: untouched root ready in $folder"
  exit 0
fi

# The project as committed, as a user's clone would be.
git clone --quiet --no-hardlinks "$root" "$folder/root/project"
if [ -n "$shared" ]; then
  mkdir -p "$folder/root/shared"
  cp -r "$shared/." "$folder/root/shared/"
  chmod -R a-w "$folder/root/shared"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
  done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
mount_in() {  # mount_in TARGET MOUNT-ARGS...
  local target="$folder/$1"; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mount_in proc -t proc proc
# A /dev of its own (a bind of the machine's could pass mounts back to it):
# the usual nodes, a private pseudo-terminal instance and shared memory.
mount_in dev -t tmpfs -o mode=0755,nosuid tmpfs
for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
  read -r name major minor <<<"$node"
  mknod -m 0666 "$folder/dev/$name" c "$major" "$minor"
done
ln -s /proc/self/fd "$folder/dev/fd"
ln -s /proc/self/fd/0 "$folder/dev/stdin"
ln -s /proc/self/fd/1 "$folder/dev/stdout"
ln -s /proc/self/fd/2 "$folder/dev/stderr"
ln -s pts/ptmx "$folder/dev/ptmx"
mount_in dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts
mount_in dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mount_in tmp -t tmpfs -o mode=1777 tmpfs

echo "fresh_root_check: running '$*' in /root/project of the fresh root"
start=$(date +%s)
status=0
# A clean environment, as on a new machine: no locale, no variables of ours.
env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM="${TERM:-dumb}" \
  chroot "$folder" /bin/sh -c 'cd /root/project && exec "$@"' sh "$@" </dev/null || status=$?
echo "fresh_root_check: '$*' exited with $status after $(( $(date +%s) - start )) s"
exit "$status"
