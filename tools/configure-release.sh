#!/usr/bin/env bash
# Configures the optimised build in build/release, the one tools/play.sh builds (the test
# command's optimised stage builds the same build type in build/pgo, through tools/pgo-build.sh).
# Extra arguments are added to CMake's; the player's build takes the defaults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
