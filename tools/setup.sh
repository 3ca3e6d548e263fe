#!/usr/bin/env bash
# Installs on a Debian machine whatever the build, the tests and the game need and is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libgtest-dev libgmock-dev googletest libbenchmark-dev
          libbz2-dev libpng-dev pkg-config libboost-graph-dev libsdl2-dev xvfb xauth xdotool
          imagemagick python3)
# The music's decoder; the encoder only remakes the sample tune (tools/musicgen).
packages+=(libmpg123-dev libmp3lame-dev)
# The lobby's password hashes.
packages+=(libssl-dev)
# Flat hash sets.
packages+=(libabsl-dev)
# The German-locale test compiles de_DE from the locale sources.
packages+=(locales)
# The faster linker the test command links its many sanitizer programs with.
packages+=(lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
