#!/usr/bin/env bash
# Configures the optimised build in build/release: the one step that both tools/play.sh and the
# test command's optimised stage go through, so that what a player builds is what CI builds.
# Extra arguments are added to CMake's (the test command adds unity batches, lld, -g1 and
# QV_WERROR); the player's build takes the defaults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
