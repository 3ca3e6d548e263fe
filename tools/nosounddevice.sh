#!/usr/bin/env bash
# The real program in a window under a virtual X server with no sound device to be had (SDL asked
# for an audio driver that does not exist): it tries the device once at start and reports that
# once, however long the menu's music keeps asking for it. Usage: tools/nosounddevice.sh <quorvane
# binary> <data folder> [seconds]
set -euo pipefail
binary=$(realpath "$1")
data=$(realpath "$2")
seconds=${3:-20}
# Under the sanitizers no leak check: the desktop libraries that SDL loads leave allocations behind
# (as in the smoke test).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The window's pictures go to the virtual X server without SDL's software OpenGL between them (as
# in the smoke test: its drawing threads cost more processor time than the game).
export SDL_FRAMEBUFFER_ACCELERATION=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data/." "$work/"
cd "$work"
# The program runs until timeout(1) ends it: its window stays on the main menu with its music.
code=0
QV_BACKEND=sdl SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=no-such-driver QV_MESSAGEBOX_ANSWERS=ignore \
  xvfb-run -a -s "-screen 0 1024x768x24" timeout "$seconds" "$binary" WINDOWED >out.log 2>&1 || code=$?
# xvfb-run's own failure to remove its temporary folder (its code 5) is not the program's.
if [ "$code" -eq 5 ] && grep -q "xvfb-run: error: problem while cleaning up temporary directory" out.log; then code=0; fi
[ "$code" -eq 0 ] || [ "$code" -eq 124 ] || { echo "no sound device: the program failed ($code)"; cat out.log; exit 1; }
grep -q "Sound fully initialized" savedebug.txt || { echo "no sound device: start-up did not reach the sound"; cat out.log; exit 1; }
lines=$(grep -c "SDL: no audio" out.log || true)
echo "no sound device: $lines report(s) in $seconds s"
[ "$lines" -eq 1 ] || { head -20 out.log; exit 1; }
