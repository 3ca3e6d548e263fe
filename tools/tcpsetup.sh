#!/usr/bin/env bash
# Two headless quorvane set up a network game from the menus without a lobby: Anna hosts on the
# Internet (TCP/IP) page and picks the sample; Bert types the host's address, joins, and clicks a
# shield on the client's set-up page. The host takes that nation: both players' lists show it
# beside Bert, and Bert's page tells of no refusal. Anna then takes her own nation and starts; both
# reach the map and press the scenario box's start, and each writes the game as its clock leaves
# the start's hour, where both ran the same orders (a client's first orders reach the host before its
# clock runs): the two saves match whole (tools/savecompare.sh) but for each player's screen (the
# interface block). The game port is the default one (ctest locks it). A step that needs the other
# machine waits for the state its program reports, not for a count of frames, as a loaded machine's
# frames drift apart. Every wait is bounded: the script's waits, the frames of each run and timeout(1).
# Usage: tools/tcpsetup.sh <quorvane binary> <data folder>
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
command -v convert >/dev/null || { echo "tcpsetup: convert missing (tools/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
cleanup() {
  # TCPSETUP_KEEP names a folder that keeps the two players' folders for a look afterwards.
  if [ -n "${TCPSETUP_KEEP:-}" ]; then rm -rf "$TCPSETUP_KEEP"; cp -r "$work" "$TCPSETUP_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) down left"; echo "$(($1 + 2)) up left"; }
typed() { local f=$1 text=$2; for ((k = 0; k < ${#text}; k++)); do echo "$((f + k)) char ${text:$k:1}"; done; }
for who in Anna Bert; do
  mkdir -p "$work/$who"
  cp -r "$data/." "$work/$who/"
  printf '0\n1\n127.0.0.1\n0\n0\n0\n1\n1\n0\n1\n1\n1\n1\n' >"$work/$who/settings.cfg"
done
# The map once the game started here: the save as the start's hour ends, asked for before the
# scenario box's start lets the clock run, and its picture once written. The game's frames, also
# while a client's game waits for the host's start, do not wait for the screen as the menus' do:
# those waits count many.
started() {
  echo "$1 wait 100000 game"; echo "$(($1 + 10)) hoursave 0 net"; click $(($1 + 30)) 384 475
  echo "$(($1 + 50)) wait 100000 saved"; echo "$(($1 + 60)) shot map.png"
}
# Multiplayer, Internet (TCP/IP), Host a game, the sample's plate; once Bert has his nation, the first
# shield (Valdmark), Start.
{ click 30 512 496; click 60 512 416; click 90 512 416; click 150 130 130; echo "160 wait 3000 nations 1"
  echo "170 shot picked.png"; click 180 300 95; click 210 944 718; started 220; } >"$work/Anna/input.txt"
# Multiplayer, Internet (TCP/IP), the address, Join the game; once the client's set-up page shows the
# host's scenario, the fourth shield (Dunmere), and the host's answer.
{ click 30 512 496; click 60 512 416; click 200 360 566; typed 205 127.0.0.1; click 230 512 456
  echo "240 wait 3000 scenario"; click 250 884 95; echo "260 wait 3000 nations 1"; echo "270 shot picked.png"
  started 280; } >"$work/Bert/input.txt"
pids=()
for who in Anna Bert; do
  (cd "$work/$who" && QV_BACKEND=headless QV_HEADLESS_INPUT=input.txt QV_HEADLESS_FRAMES=360 \
    QV_MESSAGEBOX_ANSWERS=ignore timeout 300 "$game" WINDOWED >run.log 2>&1) &
  pids+=($!)
  sleep 0.3
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
show() { for who in Anna Bert; do echo "--- $who"; tail -5 "$work/$who/run.log"; done; }
[ "$failed" = 0 ] || { echo "tcpsetup: a program failed"; show; exit 1; }
count() { convert "$1" -crop "$2" +repage -fuzz 12% -fill white -opaque "$3" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:; }
for who in Anna Bert; do
  [ -f "$work/$who/picked.png" ] || { echo "tcpsetup: $who took no picture"; show; exit 1; }
  # The second row of the players' list: the nation in white, not "No nation" in orange.
  [ "$(count "$work/$who/picked.png" 80x12+200+519 'rgb(255,255,255)')" -gt 20 ] || { echo "tcpsetup: $who's list shows no nation for Bert"; show; exit 1; }
done
# A refusal would be a yellow line in Bert's messages.
[ "$(count "$work/Bert/picked.png" 300x12+280+474 'rgb(255,255,0)')" -lt 5 ] || { echo "tcpsetup: the host refused Bert's nation"; show; exit 1; }
for who in Anna Bert; do
  # A game is saved only once it is set up: both reached the map.
  [ -s "$work/$who/net" ] || { echo "tcpsetup: $who saved no game"; show; exit 1; }
  # The screen's own state (the map's place, the mouse, the groups), which one side writes.
  awk '/^[ \t]*interface = \{ *$/ { skip = 1; depth = 0 }
       skip { depth += gsub(/\{/, "{"); depth -= gsub(/\}/, "}"); if (depth <= 0) { skip = 0; after = 1 }; next }
       after && /^[ \t]*$/ { after = 0; next }
       { after = 0; print }' \
    "$work/$who/net" >"$work/$who/net.game"
done
"$(dirname "$(realpath "$0")")/savecompare.sh" "$work/Anna/net.game" "$work/Bert/net.game" || { echo "tcpsetup: the two saves differ"; exit 1; }
echo "tcpsetup: Bert joined Anna's game over TCP from the menus, the host took the nation he clicked, and both saved the same started game"
