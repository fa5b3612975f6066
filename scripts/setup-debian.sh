#!/usr/bin/env bash
# Installs what building and testing need on Debian 12; with the argument
# "package" also what making the Debian package needs, with "fuzz" the clang
# and libFuzzer run-time scripts/fuzz.sh builds with, with "checks" what CI's
# further stages need (the sanitizer run-times, clang-format for the
# formatting check).
# Real package names only, and nothing left to Recommends: when everything
# is installed it asks dpkg and nothing else, so it works without a network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-tools-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  libhidapi-dev libudev-dev libcjson-dev zlib1g-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-wqy-microhei
)
for extra in "$@"; do
  case $extra in
  package) packages+=(dpkg-dev file fakeroot desktop-file-utils appstream lintian) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  checks) packages+=(libasan8 libubsan1 libtsan2 clang-format) ;;
  *) echo "unknown package group: $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this as root (or install them with apt-get)." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
