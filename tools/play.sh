#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and starts it on the sample world in data/:
# in a window where a display exists, otherwise headless for a bounded number of frames.
# Extra arguments go to the game's command line (default: WINDOWED).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/setup.sh
tools/configure-release.sh >/dev/null
cmake --build build/release --target quorvane qvheadless
mkdir -p data
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(WINDOWED)
cd data
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Quorvane in a window on the sample world in data/."
  QV_BACKEND=sdl exec "$root/build/release/quorvane" "${args[@]}"
fi
days=${QV_HEADLESS_DAYS:-360}
echo "No display found: playing the sample scenario headless for $days game days (on a copy of data/)."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/data/." "$work/"
"$root/build/release/qvheadless" --data "$work" --scenario 'scenarios\sample.kvg' --days "$days" \
  --save 'scenarios\headless.kvg'
rm -rf "$work"
trap - EXIT
frames=${QV_HEADLESS_FRAMES:-300}
echo "No display found: running Quorvane headless for $frames frames;"
echo "the last frame is written to data/last-frame.png."
QV_BACKEND=headless QV_HEADLESS_FRAMES=$frames QV_HEADLESS_FRAME_FILE="$root/data/last-frame.png" \
  exec "$root/build/release/quorvane" "${args[@]}"
