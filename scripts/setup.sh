#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, skipping what is present.
# Shared by demo.sh and test.sh; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libbenchmark-dev
  libsundials-dev dpkg-dev
  clang libclang-rt-14-dev
  libsbml5-dev libsbml5-examples
  octave octave-dev
  libopenmpi-dev openmpi-bin
  # PNG pictures from octave-cli without a display: gnuplot's cairo terminal
  # and the font Octave measures text with.
  gnuplot-nox fonts-freefont-otf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: please install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
