#!/usr/bin/env bash
# Smoke test of the real program: starts it under a virtual X server with the SDL back end and
# software rendering, waits for its window, checks that SDL's disk audio driver (a sound device
# that writes to a file) receives sound within five seconds, takes a screenshot, closes it through
# the window and checks the exit code and that closing wrote config.kv and nothing else. Every wait
# is bounded.
# Usage: tools/smoke.sh <quorvane binary> [screenshot.png]
set -euo pipefail
binary=$(realpath "$1")
shot=$(realpath -m "${2:-smoke-screenshot.png}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool missing (tools/setup.sh installs it)"; exit 1; }
done
# Under the sanitizers no leak check here: the desktop libraries that SDL loads and unloads leave
# allocations behind that cannot be told apart; the unit tests check the game's own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game=$(mktemp -d)
sound=$(mktemp -d)
trap 'rm -rf "$game" "$sound"' EXIT
if [ -d "$here/../data" ]; then cp -r "$here/../data/." "$game/"; fi

cat >"$game/run.sh" <<INNER
set -u
cd "$game"
QV_BACKEND=sdl SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound/out.raw" QV_MESSAGEBOX_ANSWERS=ignore \
  timeout 60 "$binary" WINDOWED >"$game/out.log" 2>&1 &
pid=\$!
window=""
for i in \$(seq 1 100); do
  window=\$(xdotool search --name "Quorvane" 2>/dev/null | head -1 || true)
  [ -n "\$window" ] && break
  kill -0 \$pid 2>/dev/null || break
  sleep 0.2
done
if [ -z "\$window" ]; then echo "smoke: no window appeared"; cat "$game/out.log"; kill \$pid 2>/dev/null; exit 1; fi
# The music starts with the program: the device's file holds more than silence.
heard=""
for i in \$(seq 1 50); do
  if [ -f "$sound/out.raw" ] && python3 -c 'import sys; sys.exit(0 if any(open(sys.argv[1], "rb").read()) else 1)' "$sound/out.raw"; then
    heard=yes; break
  fi
  sleep 0.1
done
if [ -z "\$heard" ]; then echo "smoke: no sound reached the audio device within five seconds"; cat "$game/out.log"; kill \$pid; exit 1; fi
sleep 1
import -window "\$window" "$shot" || { echo "smoke: screenshot failed"; kill \$pid; exit 1; }
find . -type f ! -name out.log ! -name run.sh ! -name before.txt ! -name after.txt -printf '%p %T@ %s\n' | sort >before.txt
python3 "$here/xclose.py" "\$window"
code=""
for i in \$(seq 1 100); do
  if ! kill -0 \$pid 2>/dev/null; then wait \$pid; code=\$?; break; fi
  sleep 0.1
done
if [ -z "\$code" ]; then echo "smoke: the program did not end after the close"; kill -9 \$pid; exit 1; fi
if [ "\$code" != 0 ]; then echo "smoke: exit code \$code"; cat "$game/out.log"; exit 1; fi
if ! grep -q "Fonts Initialized!" savedebug.txt; then echo "smoke: the fonts were not initialised"; exit 1; fi
if grep -q "didnt find FONT" savedebug.txt out.log; then echo "smoke: a font is missing"; exit 1; fi
find . -type f ! -name out.log ! -name run.sh ! -name before.txt ! -name after.txt -printf '%p %T@ %s\n' | sort >after.txt
changed=\$(diff before.txt after.txt | grep '^[<>]' | awk '{print \$2}' | sort -u | tr '\n' ' ')
if [ "\$changed" != "./config.kv " ]; then echo "smoke: closing changed [\$changed], expected only config.kv"; exit 1; fi
echo "smoke: window shown, sound heard, screenshot $shot, closed with exit code 0, only config.kv written at exit"
INNER
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$game/run.sh"
