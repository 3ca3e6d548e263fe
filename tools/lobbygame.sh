#!/usr/bin/env bash
# A network game set up through the lobby: qvlobby on a free loopback port, named in each copy's
# settings.cfg, and three quorvane run headless under QV_HEADLESS_INPUT. Each types its name on the
# connection page, opens the lobby, picks the Europe channel from the drop-down and says hi in the
# chat. Anna hosts with the password "secret" and reaches the host's set-up page; Cleo sees her game
# listed; Bert selects it, is turned back with a wrong password and stays on the lobby page, then
# joins with the right one and reaches the client's set-up page, where both see the scenario Anna
# picks. Both press the scenario box's start on the map and write the game as its clock leaves the
# start's hour, where both ran the same orders (a client's first orders reach the host before its
# clock runs). A step that needs another machine waits for the state its program reports. Every
# wait is bounded: the script's waits, the frames of each run and timeout(1) (generous: a sanitizer
# build draws a few frames a second).
# Usage: tools/lobbygame.sh <quorvane binary> <qvlobby binary> <data folder>
set -euo pipefail
# A few of the script's steps count frames while the lobby's replies come on the wall clock (the
# refusal of the wrong password), so a loaded machine can miss one: a failed run is tried once more,
# and both runs' words are printed.
if [ -z "${LOBBYGAME_ATTEMPT:-}" ]; then
  LOBBYGAME_ATTEMPT=1 "$0" "$@" && exit 0
  echo "lobbygame: the first run failed; once more"
  LOBBYGAME_ATTEMPT=2 exec "$0" "$@"
fi
game=$(realpath "$1")
service=$(realpath "$2")
data=$(realpath "$3")
for tool in convert; do
  command -v "$tool" >/dev/null || { echo "lobbygame: $tool missing (tools/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
lobby_pid=""
cleanup() {
  if [ -n "$lobby_pid" ]; then kill "$lobby_pid" 2>/dev/null || true; fi
  # LOBBYGAME_KEEP names a folder that keeps the three players' folders for a look afterwards.
  if [ -n "${LOBBYGAME_KEEP:-}" ]; then rm -rf "$LOBBYGAME_KEEP"; cp -r "$work" "$LOBBYGAME_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
"$service" --port 0 --channel Europe --channel Pacific --seconds 660 >"$work/lobby.log" 2>&1 &
lobby_pid=$!
port=""
for i in $(seq 1 50); do
  port=$(sed -nE 's/^qvlobby: name server at 127.0.0.1:([0-9]+)$/\1/p' "$work/lobby.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "lobbygame: qvlobby printed no port"; cat "$work/lobby.log"; exit 1; }

# A click at frame F: the move, the press and the release.
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) down left"; echo "$(($1 + 2)) up left"; }
typed() { local f=$1 text=$2; for ((k = 0; k < ${#text}; k++)); do echo "$((f + k)) char ${text:$k:1}"; done; }
# Multiplayer, the name typed into the connection page's field, Online lobby, the drop-down's
# second row (Europe), and "hi" in the chat.
common() {
  click 30 512 496
  click 60 360 566
  typed 68 "$1"
  click 80 512 456
  # The "choose a channel" box comes with the lobby's channels and holds the clicks for its two
  # seconds: the drop-down once it closed.
  echo "90 wait 3000 box"
  echo "100 wait 3000 not box"
  click 170 727 141
  click 180 560 176
  echo "240 shot channel.png"
  click 260 200 672
  typed 264 hi
  echo "267 key 13"
}
for who in Anna Bert Cleo; do
  mkdir -p "$work/$who"
  cp -r "$data/." "$work/$who/"
  # Every line given: a line left out reads as 0 and switches its option off.
  printf '0\n1\n127.0.0.1:%s\n0\n0\n0\n1\n1\n0\n1\n1\n1\n1\n' "$port" >"$work/$who/settings.cfg"
  common "$who" >"$work/$who/input.txt"
done
# The map once the game started here: the save as the start's hour ends, asked for before the
# scenario box's start lets the clock run, and its picture once written. The game's frames, also
# while a client's game waits for the host's start, do not wait for the screen as the menus' do:
# those waits count many.
started() {
  echo "$1 wait 100000 game"; echo "$(($1 + 10)) hoursave 0 lobby"; click $(($1 + 30)) 384 475
  echo "$(($1 + 50)) wait 100000 saved"; echo "$(($1 + 60)) shot map.png"
}
# Anna: Host, the password, Enter; the host's set-up page; the sample's plate.
{ click 320 900 612; typed 340 secret; echo "350 key 13"; echo "410 wait 3000 page 7"; echo "420 shot setup.png"
  click 820 130 130; echo "900 shot plate.png"
  # Her own nation (the first shield) once the host gave Bert his, Start.
  echo "1090 wait 3000 nations 1"; echo "1100 shot chosen.png"; click 1110 300 95; click 1130 944 718
  started 1140
} >>"$work/Anna/input.txt"
# Bert: the game's row, Join, a wrong password (the page says so and stays; its box's OK), then the
# right one.
{ echo "450 wait 3000 games 1"; echo "460 shot games.png"; click 470 800 159; click 480 900 652; typed 490 nope
  echo "495 key 13"; echo "540 shot refused.png"; click 600 483 183; click 620 900 652; typed 640 secret
  echo "650 key 13"; echo "700 wait 3000 page 6"; echo "760 shot setup.png"
  echo "890 wait 3000 scenario"; echo "900 shot plate.png"
  # The fourth shield (Dunmere), which the host takes.
  click 920 884 95; echo "930 wait 3000 nations 1"; echo "940 shot chosen.png"; started 950
} >>"$work/Bert/input.txt"
# Cleo: the game listed, and gone once it was launched.
{ echo "450 wait 3000 games 1"; echo "460 shot games.png"; echo "470 wait 6000 games 0"; echo "480 shot launched.png"
} >>"$work/Cleo/input.txt"

pids=()
# Cleo's part ends with the launched game's look: her run stops soon after, not with the players'.
declare -A frames=([Anna]=1220 [Bert]=1030 [Cleo]=500)
for who in Anna Bert Cleo; do
  (cd "$work/$who" && QV_BACKEND=headless QV_HEADLESS_INPUT=input.txt QV_HEADLESS_FRAMES=${frames[$who]} \
    QV_MESSAGEBOX_ANSWERS=ignore timeout 600 "$game" WINDOWED >run.log 2>&1) &
  pids+=($!)
  sleep 0.3
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
show() { for who in Anna Bert Cleo; do echo "--- $who"; tail -5 "$work/$who/run.log"; done; echo "--- qvlobby"; cat "$work/lobby.log"; }
[ "$failed" = 0 ] || { echo "lobbygame: a program failed"; show; exit 1; }

# The pixels of a region near a colour (within 12%), counted.
count() { convert "$1" -crop "$2" +repage -fuzz 12% -fill white -opaque "$3" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:; }
# The lobby page's purple at its left edge, or the set-up pages' green.
page() {
  local rgb
  rgb=$(convert "$1" -crop 1x1+20+600 -depth 8 txt:- | tail -1 | sed -E 's/.*[(]([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/')
  set -- $rgb
  if [ "$3" -gt "$2" ]; then echo lobby; elif [ "$2" -gt "$1" ] && [ "$2" -gt "$3" ]; then echo setup; else echo "other ($rgb)"; fi
}
expect_page() { local got; got=$(page "$work/$1"); [ "$got" = "$2" ] || { echo "lobbygame: $1 shows $got, not the $2 page"; show; exit 1; }; }
for who in Anna Bert Cleo; do
  expect_page "$who/channel.png" lobby
  # The drop-down shows the channel joined; the player list holds the own name in (255, 189, 0).
  [ "$(count "$work/$who/channel.png" 160x14+538+134 'rgb(160,160,160)')" -gt 20 ] || { echo "lobbygame: $who joined no channel"; show; exit 1; }
  [ "$(count "$work/$who/channel.png" 170x60+548+210 'rgb(255,189,0)')" -gt 10 ] || { echo "lobbygame: $who's name is not in the player list"; show; exit 1; }
done
# The chat lines of all three are in the last one's chat.
[ "$(count "$work/Cleo/games.png" 300x120+80+176 'rgb(255,255,255)')" -gt 400 ] || { echo "lobbygame: Cleo's chat holds too little"; show; exit 1; }
expect_page Anna/setup.png setup
# The hosted game is in the others' game lists.
for who in Bert Cleo; do
  [ "$(count "$work/$who/games.png" 160x14+788+152 'rgb(255,255,255)')" -gt 20 ] || { echo "lobbygame: $who does not see the game"; show; exit 1; }
done
expect_page Bert/refused.png lobby
expect_page Bert/setup.png setup
# The scenario Anna picked: its title above the shields on both set-up pages.
for who in Anna Bert; do
  expect_page "$who/plate.png" setup
  [ "$(count "$work/$who/plate.png" 160x24+286+32 'rgb(255,255,255)')" -gt 40 ] || { echo "lobbygame: $who's set-up page shows no scenario"; show; exit 1; }
done
# Bert's nation on both set-up pages: white beside his name in the players' list, not "No nation".
for who in Anna Bert; do
  expect_page "$who/chosen.png" setup
  [ "$(count "$work/$who/chosen.png" 80x12+200+519 'rgb(255,255,255)')" -gt 20 ] || { echo "lobbygame: $who's list shows no nation for Bert"; show; exit 1; }
done
# The launched game has left the channel's list.
[ "$(count "$work/Cleo/launched.png" 160x14+788+152 'rgb(255,255,255)')" -lt 20 ] || { echo "lobbygame: Cleo still sees the launched game"; show; exit 1; }
# Both played the game and saved it alike, but for each player's screen (the interface block).
for who in Anna Bert; do
  [ -s "$work/$who/lobby" ] || { echo "lobbygame: $who saved no game"; show; exit 1; }
  awk '/^[ \t]*interface = \{ *$/ { skip = 1; depth = 0 }
       skip { depth += gsub(/\{/, "{"); depth -= gsub(/\}/, "}"); if (depth <= 0) { skip = 0; after = 1 }; next }
       after && /^[ \t]*$/ { after = 0; next }
       { after = 0; print }' "$work/$who/lobby" >"$work/$who/lobby.game"
done
"$(dirname "$(realpath "$0")")/savecompare.sh" "$work/Anna/lobby.game" "$work/Bert/lobby.game" || { echo "lobbygame: the two saves differ"; exit 1; }
echo "lobbygame: three players logged in and chatted in Europe; Anna hosted with a password and Bert, turned back once by a wrong one, joined; both set-up pages show the sample, the host took Bert's nation, started, and both saved the same game; the launch closed it in the lobby"
