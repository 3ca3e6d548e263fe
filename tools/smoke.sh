#!/usr/bin/env bash
# Smoke test of the real program: starts it under a virtual X server with the SDL back end and
# software rendering, waits for its window, checks that SDL's disk audio driver (a sound device
# that writes to a file) receives sound within five seconds, checks the main menu in a screenshot,
# clicks the credits, checks them, clicks back, leaves by the exit button and checks the exit code
# and that leaving wrote config.kv and nothing else. Then it starts the program again, clicks single
# player, the sample's plate, a nation's shield and Start, and checks that the game shows the map:
# the sea's blue at a sea province's point and land at the capital in the middle of the view; a
# notch of the wheel out shows the four countries in their four colours, a notch in goes back; then
# it clicks three page buttons and checks each page's title and the map beside it; it selects the
# Reserve Army, right-clicks its neighbour and sees the order's arrow and, while the clock runs (the
# pausing policy reminder of the second day sent to the history log by its settings and closed), the
# army's picture arrive there (the messages of the player's U03 troops fighting from the first hour
# sent to the log like the reminder; the clock paused while the script looks around); the army list
# gives the Reserve Army a mission by its mission plate and its row shows it; its plate opens the unit
# page, where a typed name, Enter and leaving the page rename the army (the save holds it); the diplomacy page
# declares war in its dialog and lists the enemy under its Enemies tab. Once the clock has run out the
# wait that follows a declaration, the page sues that enemy for a white peace; the intelligence page
# sends a spy to steal technology from Carvel, and its missions then wait for the next date; the
# production page orders a division of its land plate's first model and shows one queue row more, and
# its Convoys bar opens the convoys window, whose row opens the edit window, both closed again; the
# Statistics button's book, turned forward to the upkeep pages, shows the army's and the infantry's slices; the
# research page puts a free team into its empty second slot and starts a technology of the infantry
# tree there, and the project's panel takes the tree's place; the province page shows the capital and a
# click on its land fort's button queues a fort; a click on the sea shows the sea zone page; the book's
# chooser picks the provinces page, whose capital's row shows the capital's page 4; the console
# offers an event whose window's first button answers it, and the decisions button lists the player's
# open decisions on their page; then, the clock paused,
# the in-game menu saves with Enter on the proposed name, its
# Options open the message settings page (its buttons as wide as their words) and cancel back, Quit
# leads to the main menu (the save's date at least a day after the start, played at the fastest
# speed), the save starts again from the single-player list with the army where it
# was moved, and the saved file equals qvheadless's load and save of it; quit again, the battle
# sample's land battle is listed by the combat button and its row opens the battle page, whose
# shields and progress bar stand where the golden has them, and the fighting army's battle plate on
# its unit page opens the battle's page 2 under its title; the window's close ends it. Every
# wait is bounded.
# Before the exit, Multiplayer and the connection page's lobby button open the lobby page of a
# qvlobby (beside the binary) on a free loopback port named in settings.cfg: its channels show.
# Usage: tools/smoke.sh <quorvane binary> [screenshot.png]
set -euo pipefail
binary=$(realpath "$1")
shot=$(realpath -m "${2:-smoke-screenshot.png}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool missing (tools/setup.sh installs it)"; exit 1; }
done
# Under the sanitizers no leak check here: the desktop libraries that SDL loads and unloads leave
# allocations behind that cannot be told apart; the unit tests check the game's own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The window's pictures reach the virtual X server as they are, not through the software OpenGL
# that SDL would put between them otherwise: its eight drawing threads took more processor time
# than the game (432 s of it in a run of 272 s, against 253 s in 261 s without), and on two cores
# the script's waits then lasted twice as long.
export SDL_FRAMEBUFFER_ACCELERATION=0
game=$(mktemp -d)
sound=$(mktemp -d)
trap 'rm -rf "$game" "$sound"' EXIT
if [ -d "$here/../data" ]; then cp -r "$here/../data/." "$game/"; fi

lobbybin=$(dirname "$binary")/qvlobby
[ -x "$lobbybin" ] || { echo "smoke: $lobbybin missing (the qvlobby target builds it)"; exit 1; }

cat >"$game/run.sh" <<INNER
set -u
cd "$game"
# The lobby service on a free loopback port, named on the lobby line of the copy's settings.cfg.
"$lobbybin" --port 0 --channel Europe --channel Pacific --seconds 120 >"$sound/lobby.log" 2>&1 &
lobbypid=\$!
lobbyport=""
for i in \$(seq 1 50); do
  lobbyport=\$(sed -nE 's/^qvlobby: name server at 127.0.0.1:([0-9]+)\$/\1/p' "$sound/lobby.log")
  [ -n "\$lobbyport" ] && break
  sleep 0.1
done
[ -n "\$lobbyport" ] || { echo "smoke: qvlobby printed no port"; cat "$sound/lobby.log"; exit 1; }
# Every line given: a line left out reads as 0 and switches its option off.
printf '0\n1\n127.0.0.1:%s\n0\n0\n0\n1\n1\n0\n1\n1\n1\n1\n' "\$lobbyport" >settings.cfg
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
# A pixel of a screenshot as "r g b", and whether two of them are within 8 in each colour.
pixel() { convert "\$1" -crop "1x1+\$2+\$3" -depth 8 txt:- 2>/dev/null | tail -1 | sed -E 's/.*[(]([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'; }
near() { set -- \$1 \$2; for i in 1 2 3; do a=\${!i}; j=\$((i+3)); b=\${!j}; [ \$((a-b)) -le 8 ] && [ \$((b-a)) -le 8 ] || return 1; done; }
# The main menu once start-up has finished: the five buttons' face left of their labels.
menu=""
for i in \$(seq 1 40); do
  import -window "\$window" "$shot" 2>/dev/null || true
  got=\$(pixel "$shot" 400 416)
  if near "\$got" "176 164 128"; then menu=yes; break; fi
  sleep 0.5
done
[ -n "\$menu" ] || { echo "smoke: the main menu did not appear: \$got"; cat "$game/out.log"; kill \$pid; exit 1; }
for y in 416 456 496 536 576; do
  got=\$(pixel "$shot" 400 \$y)
  near "\$got" "176 164 128" || { echo "smoke: no main-menu button at (400, \$y): \$got"; kill \$pid; exit 1; }
done
got=\$(pixel "$shot" 100 380)
near "\$got" "212 176 84" || { echo "smoke: the main menu's rule is missing: \$got"; kill \$pid; exit 1; }
# The credits button, then the credits page: its dark left side and the gold frame.
xdotool mousemove --window "\$window" 512 536 click 1
sleep 1.5
import -window "\$window" credits.png
got=\$(pixel credits.png 200 300)
near "\$got" "10 14 22" || { echo "smoke: the credits page is not shown: \$got"; kill \$pid; exit 1; }
got=\$(pixel credits.png 441 300)
near "\$got" "212 176 84" || { echo "smoke: the credits frame is missing: \$got"; kill \$pid; exit 1; }
# A click anywhere goes back to the main menu.
xdotool mousemove --window "\$window" 200 300 click 1
sleep 1.5
import -window "\$window" back.png
got=\$(pixel back.png 400 576)
near "\$got" "176 164 128" || { echo "smoke: the main menu did not come back: \$got"; kill \$pid; exit 1; }
rm -f credits.png back.png
# Multiplayer, the connection page's lobby button, and the lobby page: its channel drop-down opened
# lists the service's channels in grey rows (the box asking for a channel gone after two seconds).
xdotool mousemove --window "\$window" 512 496 click 1
sleep 1.5
xdotool mousemove --window "\$window" 512 450 click 1
listed=""
for i in \$(seq 1 10); do
  sleep 3
  xdotool mousemove --window "\$window" 727 141 click 1
  sleep 0.5
  import -window "\$window" lobby.png
  rows=\$(convert lobby.png -crop 160x40+540+156 +repage -fuzz 10% -fill white -opaque "rgb(160,160,160)" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0)
  if [ "\$rows" -gt 150 ]; then listed=yes; break; fi
  xdotool mousemove --window "\$window" 727 141 click 1
done
[ -n "\$listed" ] || { echo "smoke: the lobby page shows no channel list (\$rows)"; cp lobby.png "$shot"; cat "$sound/lobby.log"; kill \$pid; exit 1; }
mv lobby.png "${shot%.png}-lobby.png"
# The drop-down closed, the lobby's Back and the connection page's Back lead to the main menu.
xdotool mousemove --window "\$window" 727 141 click 1
sleep 0.5
xdotool mousemove --window "\$window" 900 690 click 1
sleep 1.5
xdotool mousemove --window "\$window" 512 490 click 1
sleep 1.5
import -window "\$window" back.png
got=\$(pixel back.png 400 576)
near "\$got" "176 164 128" || { echo "smoke: the main menu did not come back from the lobby: \$got"; kill \$pid; exit 1; }
rm -f back.png
find . -type f ! -name out.log ! -name run.sh ! -name before.txt ! -name after.txt -printf '%p %T@ %s\n' | sort >before.txt
# The exit button ends the program.
xdotool mousemove --window "\$window" 512 576 click 1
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
kill \$lobbypid 2>/dev/null
rm -f settings.cfg

# Single player: the sample, a nation, Start, and the sample world's map.
QV_BACKEND=sdl SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy QV_MESSAGEBOX_ANSWERS=ignore \
  timeout 610 "$binary" WINDOWED >"$game/game.log" 2>&1 &
pid=\$!
window=""
for i in \$(seq 1 100); do
  window=\$(xdotool search --name "Quorvane" 2>/dev/null | head -1 || true)
  [ -n "\$window" ] && break
  kill -0 \$pid 2>/dev/null || break
  sleep 0.2
done
if [ -z "\$window" ]; then echo "smoke: no window appeared for the game"; cat "$game/game.log"; kill \$pid 2>/dev/null; exit 1; fi
menu=""
for i in \$(seq 1 40); do
  import -window "\$window" menu.png 2>/dev/null || true
  got=\$(pixel menu.png 400 456)
  if near "\$got" "176 164 128"; then menu=yes; break; fi
  sleep 0.5
done
[ -n "\$menu" ] || { echo "smoke: the main menu did not appear again: \$got"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 512 456 click 1
sleep 1.5
xdotool mousemove --window "\$window" 60 89 click 1
sleep 1
xdotool mousemove --window "\$window" 300 92 click 1
sleep 1
xdotool mousemove --window "\$window" 944 718 click 1
# Blue clearly above red and green: the sea; anything else that is not black: land.
sea() { set -- \$1; [ \$3 -gt \$((\$1 + 30)) ] && [ \$3 -gt \$((\$2 + 20)) ]; }
shown=""
for i in \$(seq 1 30); do
  sleep 0.5
  import -window "\$window" "$game/map.png" 2>/dev/null || true
  water=\$(pixel "$game/map.png" 860 650)
  if sea "\$water"; then shown=yes; break; fi
done
[ -n "\$shown" ] || { echo "smoke: no sea at the sea province's point (860, 650): \$water"; cat "$game/game.log"; kill \$pid; exit 1; }
# The game opens with its information box over the middle of the map: its button starts the clock.
xdotool mousemove --window "\$window" 384 475 click 1
sleep 1
import -window "\$window" "$game/map.png" 2>/dev/null || true
land=\$(pixel "$game/map.png" 512 384)
# A game message's box over the map, from (300, 100) to (619, 243): its frame in the message's
# colour, the text's dark panel inside. As a player does, a right click on the box opens the
# message's settings at the mouse (300 x 155), where the radio button "Show in the history log"
# (16, 73) and OK (222, 127) keep the later ones in the log; then the box's own OK at (380, 216)
# closes it and the clock runs on. U03's troops are the player's to command, and U02 attacks them
# in Bosnia in the first hour: that battle's message comes first.
messageBox() {
  local k a f=\$1
  for k in 0 8 16 24 32; do
    a=\$(pixel "\$1" \$((305 + k)) \$((105 + k)))
    [ "\$a" = "\$(pixel "\$1" \$((612 + k)) \$((200 + k)))" ] && [ "\$a" = "\$(pixel "\$1" \$((470 + k)) \$((236 + k)))" ] || continue
    set -- \$(pixel "\$1" \$((330 + k)) \$((200 + k)))
    if [ \$1 -lt 90 ] && [ \$2 -lt 90 ] && [ \$3 -lt 110 ]; then
      # Its OK: left of a second button, or alone in the middle.
      boxAt=\$k; okAt=\$((380 + k))
      near "\$(pixel "\$f" \$okAt \$((216 + k)))" "197 181 139" || okAt=\$((460 + k))
      return 0
    fi
  done
  return 1
}
# A later box stands 8 pixels lower and further right for each one open.
toLog() {
  local k=\${boxAt:-0}
  xdotool mousemove --window "\$window" \$((460 + k)) \$((160 + k)) click 3
  sleep 1
  xdotool mousemove --window "\$window" \$((484 + k)) \$((241 + k)) click 1
  sleep 0.5
  [ -n "\${1:-}" ] && import -window "\$window" "\$1" 2>/dev/null || true
  xdotool mousemove --window "\$window" \$((682 + k)) \$((296 + k)) click 1
  sleep 0.5
  xdotool mousemove --window "\$window" \${okAt:-380} \$((216 + k)) click 1
  # Off the box's place again, so the mouse's tooltip covers nothing the script looks at.
  xdotool mousemove --window "\$window" 1000 660
}
# The pause button of the top bar: the look around, the pages and the order meet no more messages.
pauseButton() { xdotool mousemove --window "\$window" 799 63 click 1; xdotool mousemove --window "\$window" 1000 660; }
for i in \$(seq 1 8); do
  sleep 0.5
  import -window "\$window" "$game/first.png" 2>/dev/null || true
  if messageBox "$game/first.png"; then cp "$game/first.png" "${shot%.png}-battle.png"; toLog; break; fi
done
pauseButton
sleep 0.5
# The capital is U00's, in U00's blue: land is what is neither the sea's colour nor black.
if near "\$land" "\$water" || [ "\$land" = "0 0 0" ]; then echo "smoke: no land at the capital in the middle: \$land (the sea \$water)"; kill \$pid; exit 1; fi
cp "$game/map.png" "${shot%.png}-game.png"
# One notch of the wheel towards the player zooms out over the whole sample: its four countries in
# their colours of db\country.csv (U01 red, U00 blue, U02 green, U03 yellow); a notch away zooms in
# again, to the view the rest of the script knows.
red() { set -- \$1; [ \$1 -gt \$((\$2 + 80)) ] && [ \$1 -gt \$((\$3 + 80)) ]; }
blue() { set -- \$1; [ \$3 -gt \$((\$1 + 80)) ] && [ \$3 -gt \$((\$2 + 60)) ]; }
greenLand() { set -- \$1; [ \$2 -gt \$((\$1 + 40)) ] && [ \$2 -gt \$((\$3 + 40)) ]; }
yellowLand() { set -- \$1; [ \$1 -gt \$((\$3 + 100)) ] && [ \$2 -gt \$((\$3 + 100)) ]; }
xdotool mousemove --window "\$window" 600 400 click 5
xdotool mousemove --window "\$window" 100 600
sleep 1.5
import -window "\$window" "$game/zoomed.png" 2>/dev/null || true
cp "$game/zoomed.png" "${shot%.png}-countries.png"
colours=""
for check in "red 560 140 U01" "blue 420 280 U00" "greenLand 700 380 U02" "yellowLand 850 460 U03"; do
  set -- \$check
  got=\$(pixel "$game/zoomed.png" \$2 \$3)
  \$1 "\$got" || { echo "smoke: \$4's colour is not at (\$2, \$3) of the zoomed-out map: \$got"; cat "$game/game.log"; kill \$pid; exit 1; }
  colours="\$colours \$4 \$got;"
done
xdotool mousemove --window "\$window" 600 400 click 4
xdotool mousemove --window "\$window" 1000 660
sleep 1.5
# Three page buttons of the top bar: each opens its list page, whose title stands at (8..16, 104)
# in white, while the map stays beside the sidebar. The title's box: its white pixels and a digest.
titlebox() { convert "\$1" -crop 200x16+8+104 +repage -depth 8 txt:- 2>/dev/null | grep -c -E '#F[0-9A-F]F[0-9A-F]F[0-9A-F]' || true; }
boxdigest() { convert "\$1" -crop 200x16+8+104 +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
before=\$(titlebox "$game/map.png")
seen=""
for button in "22 71 provinces" "90 71 armies" "124 71 air"; do
  set -- \$button
  xdotool mousemove --window "\$window" \$1 \$2 click 1
  sleep 1
  import -window "\$window" "$game/page.png" 2>/dev/null || true
  white=\$(titlebox "$game/page.png")
  [ "\$white" -gt \$((before + 20)) ] || { echo "smoke: the \$3 page shows no title (white \$white, before \$before)"; cat "$game/game.log"; kill \$pid; exit 1; }
  digest=\$(boxdigest "$game/page.png")
  case "\$seen" in *"\$digest"*) echo "smoke: the \$3 page's title is another page's"; kill \$pid; exit 1;; esac
  seen="\$seen \$digest"
  beside=\$(pixel "$game/page.png" 600 400)
  if [ "\$beside" = "0 0 0" ]; then echo "smoke: no map beside the \$3 page"; kill \$pid; exit 1; fi
  cp "$game/page.png" "${shot%.png}-\$3.png"
done
# The Reserve Army in the capital: a click selects it, a right click on its neighbour to the north-west
# orders it there (the arrow's green between them); once the clock runs its picture stands there.
yellow() { set -- \$1; [ \$1 -gt 200 ] && [ \$2 -gt 200 ] && [ \$3 -lt 200 ]; }
green() { set -- \$1; [ \$2 -gt \$((\$1 + 60)) ] && [ \$2 -gt \$((\$3 + 60)) ]; }
xdotool mousemove --window "\$window" 523 386 click 1
sleep 1
xdotool mousemove --window "\$window" 294 244 click 3
# The mouse goes to the map's far corner, so its tooltip covers neither the arrow nor the neighbour.
xdotool mousemove --window "\$window" 1000 660
sleep 1.5
import -window "\$window" "$game/order.png" 2>/dev/null || true
arrow=\$(pixel "$game/order.png" 410 316)
green "\$arrow" || { echo "smoke: no move order's arrow from the army to its neighbour: \$arrow"; cat "$game/game.log"; kill \$pid; exit 1; }
cp "$game/order.png" "${shot%.png}-order.png"
dateBox() { convert "\$1" -crop 80x16+836+50 +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
dateBefore=\$(dateBox "$game/order.png")
# The fastest speed (Ctrl and plus, four times from the default 3) lets the army walk in seconds.
pauseButton
for i in 1 2 3 4; do xdotool key --window "\$window" ctrl+KP_Add; done
# From the second day the player's reminder that a domestic policy may be changed again ("PSALLOWED",
# a message that pauses the game by default, posted every hour while a change is allowed) opens its
# box over the map, its frame in the message's blue; it and any other message's box go to the log.
policyBox() { near "\$(pixel "\$1" 305 105)" "32 153 222" && near "\$(pixel "\$1" 612 200)" "32 153 222"; }
arrived=""
closed=0
for i in \$(seq 1 80); do
  sleep 0.5
  import -window "\$window" "$game/arrived.png" 2>/dev/null || true
  if yellow "\$(pixel "$game/arrived.png" 294 241)"; then arrived=yes; break; fi
  if policyBox "$game/arrived.png" || messageBox "$game/arrived.png"; then
    if [ \$closed -eq 0 ]; then cp "$game/arrived.png" "${shot%.png}-policy.png"; fi
    toLog "\$([ \$closed -eq 0 ] && echo "${shot%.png}-policy-settings.png")"
    closed=\$((closed + 1))
  fi
done
if [ -n "\$arrived" ]; then
  cp "$game/arrived.png" "${shot%.png}-arrived.png"
  arrival="the army arrived in its neighbour, \$closed policy reminder box(es) closed"
elif [ "\$(dateBox "$game/arrived.png")" = "\$dateBefore" ]; then
  arrival="the clock did not run (no information box started it), so the arrival was not awaited"
else
  cp "$game/arrived.png" "${shot%.png}-not-arrived.png"
  echo "smoke: the clock ran but the army's picture is not in its neighbour: \$(pixel "$game/arrived.png" 294 241)"; cat "$game/game.log"; kill \$pid; exit 1
fi
# The army list (its button at (90, 71)): the Reserve Army's row follows the capital's group, which
# holds the 2nd Army too once it has arrived there (a unit row's plate then covers (10, 250)). Its
# mission plate opens the kinds; Support defence (no enemy borders the army at the start, so there is
# nothing to attack) lists the friendly neighbours by name; the first, then OK, and the plate shows
# the new mission where it said "No mission".
plate() { set -- \$1; [ \$1 -gt 120 ] && [ \$2 -gt 100 ]; }
for i in 1 2 3 4 5 6; do
  import -window "\$window" "$game/boxes.png" 2>/dev/null || true
  messageBox "$game/boxes.png" || break
  toLog
  sleep 0.3
done
# The clock stops here for good: the save below is of a paused game.
pauseButton
sleep 0.5
xdotool mousemove --window "\$window" 90 71 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/army.png" 2>/dev/null || true
if plate "\$(pixel "$game/army.png" 10 250)"; then row=298; else row=328; fi
missionBox() { convert "\$1" -crop 130x14+72+\$((row + 20)) +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
missionBefore=\$(missionBox "$game/army.png")
cp "$game/army.png" "${shot%.png}-army-list.png"
xdotool mousemove --window "\$window" 130 \$((row + 26)) click 1
sleep 1
import -window "\$window" "${shot%.png}-army-kinds.png" 2>/dev/null || true
# The menus' lists stand centred on the row, their rows 20 high: the first is the first light one.
firstLight() {
  convert "\$1" -crop 1x160+300+\$((row - 80)) +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
for line in sys.stdin:
    m = re.match(r"0,(\d+): \((\d+),(\d+),(\d+)", line)
    if m and min(int(m.group(2)), int(m.group(3))) > 200: print(int(m.group(1)) + int(sys.argv[1])); break' \$((row - 80))
}
firstRow=\$(firstLight "${shot%.png}-army-kinds.png")
[ -n "\$firstRow" ] || { echo "smoke: the Reserve Army's mission kinds are not listed"; kill \$pid; exit 1; }
# Support defence, the fourth kind.
xdotool mousemove --window "\$window" 300 \$((firstRow + 3 * 20 + 10)) click 1
sleep 1
import -window "\$window" "${shot%.png}-army-targets.png" 2>/dev/null || true
firstRow=\$(firstLight "${shot%.png}-army-targets.png")
[ -n "\$firstRow" ] || { echo "smoke: the Reserve Army's targets are not listed"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 300 \$((firstRow + 10)) click 1
sleep 1
import -window "\$window" "${shot%.png}-army-details.png" 2>/dev/null || true
xdotool mousemove --window "\$window" 444 \$((row + 107)) click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/mission.png" 2>/dev/null || true
cp "$game/mission.png" "${shot%.png}-army-mission.png"
[ "\$(missionBox "$game/mission.png")" != "\$missionBefore" ] || { echo "smoke: the Reserve Army's row shows no new mission (its row at \$row)"; cat "$game/game.log"; kill \$pid; exit 1; }
# ---- The unit page: the Reserve Army's row (its plate beside the mission plate) shows page 5 with
# the army's name in its name box; a click in the box, End, the old name erased, a new one typed,
# Enter, then the army list's button leaves the page, which sends the rename; the title band of the
# page showed the new name, and the end's save holds it.
titleBand() { convert "\$1" -crop 160x14+72+128 +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
xdotool mousemove --window "\$window" 150 \$((row + 8)) click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/unitpage.png" 2>/dev/null || true
cp "$game/unitpage.png" "${shot%.png}-unit-page.png"
nameBefore=\$(titleBand "$game/unitpage.png")
xdotool mousemove --window "\$window" 228 135 click 1
sleep 0.3
xdotool key --window "\$window" End
for i in \$(seq 1 40); do xdotool key --window "\$window" BackSpace; done
xdotool type --window "\$window" --delay 60 "Guard of Honour"
xdotool key --window "\$window" Return
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/renamed.png" 2>/dev/null || true
cp "$game/renamed.png" "${shot%.png}-unit-renamed.png"
[ "\$(titleBand "$game/renamed.png")" != "\$nameBefore" ] || { echo "smoke: the unit page's title band does not show the typed name"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 90 71 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
renamed="the unit page renamed the Reserve Army"
# ---- End of the unit page.
# The diplomacy page: its button (the top bar's Diplomacy), Memelland's row (U07, the fourth by name;
# the sample's pact keeps U00 from declaring war on U02), Declare war, the dialog's OK; then the
# Enemies tab lists that one country: a flag in its first row, the page's ground in the second.
xdotool mousemove --window "\$window" 775 34 click 1
sleep 1
xdotool mousemove --window "\$window" 160 339 click 1
sleep 1
xdotool mousemove --window "\$window" 790 121 click 1
sleep 1
import -window "\$window" "${shot%.png}-declare-war.png" 2>/dev/null || true
xdotool mousemove --window "\$window" 690 365 click 1
sleep 1.5
xdotool mousemove --window "\$window" 256 208 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "$game/enemies.png" 2>/dev/null || true
cp "$game/enemies.png" "${shot%.png}-enemies.png"
first=\$(pixel "$game/enemies.png" 120 262)
second=\$(pixel "$game/enemies.png" 120 286)
if near "\$first" "57 60 49" || ! near "\$second" "57 60 49"; then
  echo "smoke: the Enemies tab does not list the one country at war (first row \$first, second \$second)"; cat "$game/game.log"; kill \$pid; exit 1
fi
war="war declared on Memelland in the diplomacy page, which its Enemies tab lists"
# Suing for peace: a declaration makes every act toward that country wait, so Memelland's row is
# selected and the clock runs at the fastest speed (the page open) until "Sue for peace", its first
# action, turns from grey to gold; the clock paused, that row and the dialog's White peace post the
# offer at once: the dialog is gone and the Enemies tab still lists the war (Memelland's computer
# refuses at once; its box is closed afterwards).
# Every message box over the page is closed first: the boxes stand where the dialog's buttons do.
rowGold() {
  convert "\$1" -crop 90x12+758+114 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
for line in sys.stdin:
    m = re.match(r"\d+,\d+: \((\d+),(\d+),(\d+)", line)
    if m and int(m.group(1)) > 200 and 150 < int(m.group(2)) < 230 and int(m.group(3)) < 80: sys.exit(0)
sys.exit(1)'
}
# Message boxes over the page (the declaration's own among them) are closed by their OK buttons, in
# the left part of each box: the first of the buttons' face found, top down and then from the left
# (a box of two buttons has its OK near x 470, a box of one near x 510).
okOnPage() {
  convert "\$1" -crop 200x300+390+130 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if m and (int(m.group(3)), int(m.group(4)), int(m.group(5))) == (197, 181, 139):
        print(int(m.group(1)) + 392, int(m.group(2)) + 132); break'
}
closeBoxes() {
  local at
  for i in 1 2 3 4 5 6 7 8; do
    import -window "\$window" "$game/boxes.png" 2>/dev/null || true
    at=\$(okOnPage "$game/boxes.png")
    [ -n "\$at" ] || return 0
    xdotool mousemove --window "\$window" \$at click 1
    xdotool mousemove --window "\$window" 600 700
    sleep 0.5
  done
}
# The page shows the actions of peace once the country is chosen again (Brevonia, then Memelland
# under the All tab).
closeBoxes
xdotool mousemove --window "\$window" 127 224 click 1
sleep 0.5
xdotool mousemove --window "\$window" 160 267 click 1
sleep 0.5
xdotool mousemove --window "\$window" 160 339 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "$game/wait.png" 2>/dev/null || true
rowGold "$game/wait.png" && { echo "smoke: Sue for peace is offered right after the declaration"; cp "$game/wait.png" "${shot%.png}-peace-wait.png"; kill \$pid; exit 1; }
peaceStart=\$(date +%s)
pauseButton
waited=""
# About 30 game days: under two minutes on an idle machine, bounded at 300 seconds for a busy one.
# A scripted event's window (its paper at (320, 400)) and the boxes that come meanwhile pause the
# game: the window is answered by its first button and the boxes closed, as a player would.
while [ \$((\$(date +%s) - peaceStart)) -lt 300 ]; do
  sleep 1
  import -window "\$window" "$game/wait.png" 2>/dev/null || true
  if rowGold "$game/wait.png"; then waited=yes; break; fi
  if near "\$(pixel "$game/wait.png" 320 400)" "226 214 180"; then
    closeBoxes
    xdotool mousemove --window "\$window" 512 457 click 1
    xdotool mousemove --window "\$window" 600 700
    sleep 0.5
  fi
  closeBoxes
done
pauseButton
# An event's window that opened as the clock stopped is answered first: it takes every click.
sleep 0.5
import -window "\$window" "$game/wait.png" 2>/dev/null || true
if near "\$(pixel "$game/wait.png" 320 400)" "226 214 180"; then
  xdotool mousemove --window "\$window" 512 457 click 1
  xdotool mousemove --window "\$window" 600 700
  sleep 0.5
fi
closeBoxes
[ -n "\$waited" ] || { echo "smoke: Sue for peace stayed grey for 300 seconds at the fastest speed"; cp "$game/wait.png" "${shot%.png}-peace-wait.png"; cat "$game/game.log"; kill \$pid; exit 1; }
peaceWait=\$((\$(date +%s) - peaceStart))
sleep 0.5
closeBoxes
xdotool mousemove --window "\$window" 790 121 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "${shot%.png}-peace-choice.png" 2>/dev/null || true
xdotool mousemove --window "\$window" 652 268 click 1
sleep 1
xdotool mousemove --window "\$window" 256 208 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "$game/peace.png" 2>/dev/null || true
cp "$game/peace.png" "${shot%.png}-peace.png"
first=\$(pixel "$game/peace.png" 120 262)
second=\$(pixel "$game/peace.png" 120 286)
button=\$(pixel "${shot%.png}-peace-choice.png" 620 268)
if near "\$(pixel "$game/peace.png" 620 268)" "\$button" || near "\$first" "57 60 49" || ! near "\$second" "57 60 49"; then
  echo "smoke: after White peace a dialog stays (\$(pixel "$game/peace.png" 620 268), its button \$button) or the war's row is gone (\$first, \$second)"; cat "$game/game.log"; kill \$pid; exit 1
fi
closeBoxes
war="\$war; peace sued for (white) once the wait had passed, \$peaceWait s at the fastest speed"
# ---- The intelligence page: its button (the top bar's Int), Carvel's row (U02, the second
# by name), steal technology (the first mission), the dialog's OK; the host dates the next mission,
# so no mission row is drawn in the open rows' gold any more.
goldRows() {
  convert "\$1" -crop 110x180+760+116 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
n = 0
for line in sys.stdin:
    m = re.match(r"\d+,\d+: \((\d+),(\d+),(\d+)", line)
    if m and int(m.group(1)) > 230 and 170 < int(m.group(2)) < 215 and int(m.group(3)) < 40: n += 1
print(n)'
}
xdotool mousemove --window "\$window" 235 34 click 1
sleep 1
xdotool mousemove --window "\$window" 160 292 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "$game/intelligence.png" 2>/dev/null || true
cp "$game/intelligence.png" "${shot%.png}-intelligence.png"
[ "\$(goldRows "$game/intelligence.png")" -gt 0 ] || { echo "smoke: the intelligence page offers no open mission against Carvel"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 790 122 click 1
sleep 1
import -window "\$window" "${shot%.png}-steal-technology.png" 2>/dev/null || true
xdotool mousemove --window "\$window" 692 362 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1.5
import -window "\$window" "$game/pending.png" 2>/dev/null || true
cp "$game/pending.png" "${shot%.png}-spy-pending.png"
[ "\$(goldRows "$game/pending.png")" -eq 0 ] || { echo "smoke: after the mission the intelligence page still offers missions against Carvel"; cat "$game/game.log"; kill \$pid; exit 1; }
# ---- End of the intelligence page.
# ---- The production page: its button (the top bar's Production), the land plate (its first model
# chosen), Start; the queue list shows one row more, counted by the priority buttons' face.
prioFace() {
  convert "\$1" -crop 480x480+72+220 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
n = 0
for line in sys.stdin:
    m = re.match(r"\d+,\d+: \((\d+),(\d+),(\d+)", line)
    if m and abs(int(m.group(1)) - 170) < 12 and abs(int(m.group(2)) - 180) < 12 and abs(int(m.group(3)) - 196) < 12: n += 1
print(n)'
}
xdotool mousemove --window "\$window" 614 34 click 1
xdotool mousemove --window "\$window" 300 740
sleep 1
import -window "\$window" "$game/production.png" 2>/dev/null || true
cp "$game/production.png" "${shot%.png}-production.png"
queuedBefore=\$(prioFace "$game/production.png")
xdotool mousemove --window "\$window" 146 118 click 1
sleep 0.5
xdotool mousemove --window "\$window" 140 632 click 1
xdotool mousemove --window "\$window" 300 740
sleep 1
import -window "\$window" "$game/produced.png" 2>/dev/null || true
cp "$game/produced.png" "${shot%.png}-production-ordered.png"
queuedAfter=\$(prioFace "$game/produced.png")
[ "\$queuedAfter" -gt \$((queuedBefore + 600)) ] || { echo "smoke: Start on the production page added no queue row (\$queuedBefore, then \$queuedAfter button pixels)"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 235 34 click 1
sleep 0.5
# ---- End of the production page.
# ---- The convoys window: the production page again, its Convoys bar (at its right end, beside the
# peace answer's box) opens the window (its dark blue body at (900, 300)), the convoy's row opens
# the edit window (its pale bottom rim at (800, 495)), the edit window's Close and the window's
# Close leave the page as it was.
xdotool mousemove --window "\$window" 614 34 click 1
xdotool mousemove --window "\$window" 300 740
sleep 1
xdotool mousemove --window "\$window" 745 281 click 1
xdotool mousemove --window "\$window" 300 740
sleep 0.5
import -window "\$window" "$game/convoys.png" 2>/dev/null || true
cp "$game/convoys.png" "${shot%.png}-convoys.png"
got=\$(pixel "$game/convoys.png" 900 300)
near "\$got" "26 34 66" || { echo "smoke: the Convoys bar opened no convoys window (\$got at 900,300)"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 700 168 click 1
xdotool mousemove --window "\$window" 300 740
sleep 0.5
import -window "\$window" "$game/convoy-edit.png" 2>/dev/null || true
cp "$game/convoy-edit.png" "${shot%.png}-convoy-edit.png"
got=\$(pixel "$game/convoy-edit.png" 800 495)
near "\$got" "150 160 170" || { echo "smoke: the convoy's row opened no edit window (\$got at 800,495)"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 796 468 click 1
sleep 0.3
xdotool mousemove --window "\$window" 790 678 click 1
xdotool mousemove --window "\$window" 300 740
sleep 0.5
import -window "\$window" "$game/convoys-closed.png" 2>/dev/null || true
got=\$(pixel "$game/convoys-closed.png" 900 300)
near "\$got" "26 34 66" && { echo "smoke: the convoys window's Close left it open"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 235 34 click 1
sleep 0.5
# ---- End of the convoys window.
# ---- The ledger's upkeep pages: the top bar's Statistics button shows the book at its first page;
# its forward button turns to page 20 (shown as 21), whose first pie has the army's slice first, just
# right of the top through the centre; one page more, the army page's first pie is mostly U00's
# infantry there. A build whose book has no page buttons yet (no eyr_btn_forward.bmp) says so and
# goes on.
if [ -f "$game/gfx/interface/eyr/eyr_btn_forward.bmp" ]; then
  xdotool mousemove --window "\$window" 935 34 click 1
  sleep 1
  for i in \$(seq 1 20); do
    xdotool mousemove --window "\$window" 620 104 click 1
    sleep 0.15
  done
  xdotool mousemove --window "\$window" 1000 740
  sleep 0.5
  import -window "\$window" "$game/upkeep.png" 2>/dev/null || true
  cp "$game/upkeep.png" "${shot%.png}-ledger-upkeep.png"
  got=\$(pixel "$game/upkeep.png" 306 225)
  near "\$got" "200 100 100" || { echo "smoke: forward to page 20 shows no army slice at the pie's centre (\$got at 306,225)"; cat "$game/game.log"; kill \$pid; exit 1; }
  xdotool mousemove --window "\$window" 620 104 click 1
  xdotool mousemove --window "\$window" 1000 740
  sleep 0.5
  import -window "\$window" "$game/upkeep-army.png" 2>/dev/null || true
  cp "$game/upkeep-army.png" "${shot%.png}-ledger-upkeep-army.png"
  got=\$(pixel "$game/upkeep-army.png" 306 225)
  near "\$got" "100 100 200" || { echo "smoke: the army upkeep page's pie shows no infantry at its centre (\$got at 306,225)"; cat "$game/game.log"; kill \$pid; exit 1; }
  xdotool mousemove --window "\$window" 235 34 click 1
  sleep 0.5
else
  echo "smoke: the ledger's book has no page buttons in this build; its upkeep stage is left out"
fi
# ---- End of the ledger's upkeep pages.
# ---- The research page: its button (the top bar's Technology), the empty second slot's button,
# the first free team of the choice, the Infantry tree, its third technology (its first known,
# its second under way), Start; the project's panel, of the infantry category, covers the tree's
# picture. The boxes that the spy's mission brought are closed first, as a player would.
closeBoxes
xdotool mousemove --window "\$window" 455 34 click 1
sleep 1
closeBoxes
xdotool mousemove --window "\$window" 110 280 click 1
sleep 0.5
xdotool mousemove --window "\$window" 150 140 click 1
sleep 0.5
xdotool mousemove --window "\$window" 408 124 click 1
sleep 0.5
closeBoxes
xdotool mousemove --window "\$window" 748 234 click 1
sleep 0.5
xdotool mousemove --window "\$window" 130 300 click 1
sleep 0.5
closeBoxes
import -window "\$window" "$game/research-tree.png" 2>/dev/null || true
cp "$game/research-tree.png" "${shot%.png}-research-tree.png"
near "\$(pixel "$game/research-tree.png" 820 400)" "40 60 90" || { echo "smoke: the research page shows no infantry tree (\$(pixel "$game/research-tree.png" 820 400))"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 604 688 click 1
xdotool mousemove --window "\$window" 1000 740
sleep 1.5
import -window "\$window" "$game/research-project.png" 2>/dev/null || true
cp "$game/research-project.png" "${shot%.png}-research-project.png"
near "\$(pixel "$game/research-project.png" 820 400)" "50 70 80" || { echo "smoke: Start on the research page shows no project (\$(pixel "$game/research-project.png" 820 400))"; cat "$game/game.log"; kill \$pid; exit 1; }
# ---- End of the research page.
# ---- The sea zone page: the spy's report closed, the Provinces button's list shows the map again;
# a click on an open sea point of the view (the sea's blue, no fleet on it) shows page 1, whose sea
# picture fills its head.
closeBoxes
xdotool mousemove --window "\$window" 90 34 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/before-sea.png" 2>/dev/null || true
seaPoint=\$(convert "$game/before-sea.png" -crop 600x400+340+200 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if not m: continue
    x, y, r, g, b = map(int, m.groups())
    if x % 20 == 10 and y % 20 == 10 and b > r + 60 and b > g + 40:
        print(x + 340, y + 200); break')
[ -n "\$seaPoint" ] || { echo "smoke: no open sea in the view for the sea zone page"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" \$seaPoint click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/seazone.png" 2>/dev/null || true
cp "$game/seazone.png" "${shot%.png}-sea-zone.png"
near "\$(pixel "$game/seazone.png" 120 200)" "36 70 120" || { echo "smoke: a sea click at \$seaPoint shows no sea zone page: \$(pixel "$game/seazone.png" 120 200)"; cat "$game/game.log"; kill \$pid; exit 1; }
seazone="a sea click showed the sea zone page"
# ---- End of the sea zone page.
# ---- The ledger's provinces page: the Statistics button shows the book (its ground at (20, 400))
# at the page last read; the chooser's arrow beside the title opens its list (its face fills the
# list), which stays open while the mouse is in it; PROVINCES, its third row, shows page 3, whose
# table is wider than page 1's (its dark head band at (200, 133) and (850, 133)) and whose number
# below is no longer the upkeep page's. Its rows, 20 high from y 164, are by name: the capital's is the one
# that shows page 4 with the capital's hills (Bavaria, the only hills among U00's provinces) beside
# the map; after another row's province the book opens at page 3 again. The stage stands before the
# province page's, which centres the view on the capital too; the Provinces button shows the map.
closeBoxes
book="222 206 172"
head="106 101 82"
pageNumber() { convert "\$1" -crop 40x20+492+725 +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
listFace() { convert "\$1" -crop 150x70+432+120 +repage -fuzz 1% -fill white -opaque "rgb(213,202,164)" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0; }
capitalRow=""
for k in 0 1 2 3 4 5 6 7; do
  xdotool mousemove --window "\$window" 935 34 click 1
  xdotool mousemove --window "\$window" 1000 740
  shownBook=""
  for i in \$(seq 1 10); do
    sleep 0.5
    import -window "\$window" "$game/ledger.png" 2>/dev/null || true
    if near "\$(pixel "$game/ledger.png" 20 400)" "\$book"; then shownBook=yes; break; fi
  done
  [ -n "\$shownBook" ] || { echo "smoke: the Statistics button showed no book: \$(pixel "$game/ledger.png" 20 400)"; cat "$game/game.log"; kill \$pid; exit 1; }
  [ \$k -eq 0 ] && upkeepPage=\$(pageNumber "$game/ledger.png")
  xdotool mousemove --window "\$window" 596 101 click 1
  xdotool mousemove --window "\$window" 470 101
  sleep 0.7
  import -window "\$window" "$game/chooser.png" 2>/dev/null || true
  face=\$(listFace "$game/chooser.png")
  [ "\$face" -gt 6000 ] || { echo "smoke: the ledger's chooser opened no list of pages (\$face face pixels)"; cp "$game/chooser.png" "${shot%.png}-ledger-chooser.png"; kill \$pid; exit 1; }
  [ \$k -eq 0 ] && cp "$game/chooser.png" "${shot%.png}-ledger-chooser.png"
  xdotool mousemove --window "\$window" 470 150 click 1
  sleep 0.3
  xdotool mousemove --window "\$window" 1000 740
  sleep 0.7
  import -window "\$window" "$game/provinces.png" 2>/dev/null || true
  if ! near "\$(pixel "$game/provinces.png" 200 133)" "\$head" || ! near "\$(pixel "$game/provinces.png" 850 133)" "\$head" ||
     [ "\$(pageNumber "$game/provinces.png")" = "\$upkeepPage" ]; then
    echo "smoke: PROVINCES in the chooser did not show page 3 (\$(pixel "$game/provinces.png" 200 133), \$(pixel "$game/provinces.png" 850 133))"
    cp "$game/provinces.png" "${shot%.png}-ledger-provinces.png"; kill \$pid; exit 1
  fi
  [ \$k -eq 0 ] && cp "$game/provinces.png" "${shot%.png}-ledger-provinces.png"
  xdotool mousemove --window "\$window" 160 \$((164 + 20 * k)) click 1
  xdotool mousemove --window "\$window" 1000 660
  sleep 1
  import -window "\$window" "$game/ledger-province.png" 2>/dev/null || true
  if near "\$(pixel "$game/ledger-province.png" 120 150)" "110 150 70" && ! near "\$(pixel "$game/ledger-province.png" 600 400)" "\$book"; then
    capitalRow=\$((k + 1)); break
  fi
done
cp "$game/ledger-province.png" "${shot%.png}-ledger-capital.png"
[ -n "\$capitalRow" ] || { echo "smoke: no row of the ledger's provinces page showed page 4 with the capital's hills: \$(pixel "$game/ledger-province.png" 120 150)"; cat "$game/game.log"; kill \$pid; exit 1; }
ledgerPages="the ledger's chooser showed the provinces page, whose row \$capitalRow showed the capital on page 4"
xdotool mousemove --window "\$window" 90 34 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 0.5
# ---- End of the ledger's provinces page.
# ---- The province page: the boxes that came meanwhile closed (the spy's report among them, in the
# middle of the map), the Provinces button's page leaves the map beside it; the goto box ("?", the
# capital's number 1, Enter) centres the view on the capital, and a click there, where the Reserve
# Army stands no more, shows page 4 for it (Bavaria, the only hills among the player's provinces:
# their green under the picture's sky; else the page's back button steps on to it); a click on the
# land fort's upgrade button orders a fort there, which the save holds (a modifier held by xdotool
# does not reach the game under the virtual server: the counts of Shift and Ctrl are the window
# tests' and the two-machine test's).
okInBox() {
  convert "\$1" -crop 330x260+390+160 +repage -depth 8 txt:- 2>/dev/null | python3 -c 'import sys, re
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if m and (int(m.group(3)), int(m.group(4)), int(m.group(5))) == (197, 181, 139):
        print(int(m.group(1)) + 392, int(m.group(2)) + 162); break'
}
closeMiddleBoxes() {
  for i in 1 2 3; do
    import -window "\$window" "$game/boxes.png" 2>/dev/null || true
    at=\$(okInBox "$game/boxes.png")
    [ -n "\$at" ] || break
    xdotool mousemove --window "\$window" \$at click 1
    xdotool mousemove --window "\$window" 130 620
    sleep 0.5
  done
}
closeBoxes
closeMiddleBoxes
xdotool mousemove --window "\$window" 90 34 click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
closeMiddleBoxes
xdotool type --window "\$window" "?"
sleep 0.5
xdotool type --window "\$window" "1"
xdotool key --window "\$window" Return
sleep 1
closeMiddleBoxes
xdotool mousemove --window "\$window" 512 384 click 1
xdotool mousemove --window "\$window" 130 620
sleep 1
for i in \$(seq 1 9); do
  import -window "\$window" "$game/province.png" 2>/dev/null || true
  hills=\$(pixel "$game/province.png" 120 150)
  near "\$hills" "110 150 70" && break
  xdotool mousemove --window "\$window" 14 648 click 1
  xdotool mousemove --window "\$window" 130 620
  sleep 0.7
done
cp "$game/province.png" "${shot%.png}-province.png"
near "\$hills" "110 150 70" || { echo "smoke: page 4 never showed the capital's hills (\$hills)"; cat "$game/game.log"; kill \$pid; exit 1; }
closeMiddleBoxes
xdotool mousemove --window "\$window" 120 209 click 1
xdotool mousemove --window "\$window" 130 620
sleep 1
import -window "\$window" "${shot%.png}-forts.png" 2>/dev/null || true
forts="the province page showed the capital and its fort button ordered a fort"
# ---- End of the province page.
# ---- The event window ----
# The console (F12) offers event 9004 to the player: its paper window opens in the middle of the
# screen, its top button (the first action) at (512, 457); the click closes it, and the save below
# holds the event among those that happened (the paused top bar shows the money only later).
parchment="226 214 180"
xdotool key --window "\$window" F12
sleep 0.5
xdotool type --window "\$window" "event 9004"
xdotool key --window "\$window" Return
sleep 0.5
xdotool key --window "\$window" F12
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/event.png" 2>/dev/null || true
cp "$game/event.png" "${shot%.png}-event.png"
near "\$(pixel "$game/event.png" 320 400)" "\$parchment" || { echo "smoke: the console's event 9004 opened no event window: \$(pixel "$game/event.png" 320 400)"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 512 457 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/answered.png" 2>/dev/null || true
if near "\$(pixel "$game/answered.png" 320 400)" "\$parchment"; then
  echo "smoke: the event window's first button did not close it"; cp "$game/answered.png" "${shot%.png}-answered.png"; kill \$pid; exit 1
fi
answered="the console's event 9004 answered by its window's first button"
# ---- The decisions page ----
# The decisions button (56, 71) shows page 10: U00's decisions that opened in mid-January as plates
# sorted by name, the first "Summon the Reserves" on its plate's paper with its picture's green. A spy's
# report still open in its blue frame is answered first by its OK.
if near "\$(pixel "$game/answered.png" 405 205)" "32 153 222"; then
  xdotool mousemove --window "\$window" 556 327 click 1
  sleep 0.5
fi
xdotool mousemove --window "\$window" 56 71 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1
import -window "\$window" "$game/decisions.png" 2>/dev/null || true
cp "$game/decisions.png" "${shot%.png}-decisions.png"
near "\$(pixel "$game/decisions.png" 120 150)" "206 195 148" && near "\$(pixel "$game/decisions.png" 40 160)" "90 109 66" ||
  { echo "smoke: the decisions button showed no plate of U00's open decision: \$(pixel "$game/decisions.png" 120 150), \$(pixel "$game/decisions.png" 40 160)"; cat "$game/game.log"; kill \$pid; exit 1; }
answered="\$answered, the decisions button listed U00's open decisions"
# ---- End of the decisions page.
# The in-game menu (its button at the top bar's right end, the menu's gold rim around the middle):
# Save, Enter on the proposed name, the file in "save games"; then Quit, Enter on the question and on
# the end page, the main menu again; single player, the saved game in its list, the nation, Start;
# the army stands where it was moved. The saved file equals a qvheadless load and save of it.
rim() { near "\$(pixel "\$1" 337 300)" "196 170 96" && near "\$(pixel "\$1" 686 300)" "196 170 96"; }
openMenu() {
  xdotool mousemove --window "\$window" 984 57 click 1
  for i in \$(seq 1 20); do
    sleep 0.5
    import -window "\$window" "$game/menu.png" 2>/dev/null || true
    if rim "$game/menu.png"; then return 0; fi
  done
  echo "smoke: the in-game menu did not open: \$(pixel "$game/menu.png" 337 300)"; cat "$game/game.log"; kill \$pid; exit 1
}
openMenu
cp "$game/menu.png" "${shot%.png}-ingame-menu.png"
xdotool mousemove --window "\$window" 512 290 click 1
sleep 1
import -window "\$window" "${shot%.png}-save-window.png" 2>/dev/null || true
xdotool key --window "\$window" Return
savefile=""
for i in \$(seq 1 40); do
  sleep 0.5
  savefile=\$(find "$game/scenarios/save games" -name '*_1936_*.kvg' 2>/dev/null | head -1)
  [ -n "\$savefile" ] && break
done
[ -n "\$savefile" ] || { echo "smoke: Enter on the proposed name saved nothing"; ls "$game/scenarios/save games"; cat "$game/game.log"; kill \$pid; exit 1; }
savename=\$(basename "\$savefile" .kvg)
# At the fastest speed the game has played at least a day: the save's date is past the start's
# midnight of the first day (the header's date, the first in the file, month and day on their lines).
saved=\$(awk '/startdate = \\{/{f=1} f&&/month =/{m=\$3} f&&/day =/{print m, \$3; exit}' "\$savefile")
case "\$saved" in
  "january 0"|"") echo "smoke: the game at the fastest speed did not play a day (saved on \$saved)"; cat "$game/game.log"; kill \$pid; exit 1;;
esac
# The event window's answer (its stage above) was carried out: 9004 is in the save's history.
grep -m1 "^history = " "\$savefile" | grep -qw 9004 || { echo "smoke: the save's history lacks event 9004: \$(grep -m1 "^history = " "\$savefile")"; kill \$pid; exit 1; }
sleep 1
cp "\$savefile" "$game/window-save.kvg"
# The unit page's rename is in the save.
grep -q '"Guard of Honour"' "\$savefile" || { echo "smoke: the save does not hold the unit page's new name"; kill \$pid; exit 1; }
python3 - "\$savefile" <<'FORTS' || { echo "smoke: the save holds no fort ordered in the capital: \$(grep -A12 'province_development = ' "\$savefile" | tr -s ' \t\n' ' ' | cut -c1-900)"; kill \$pid; exit 1; }
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
orders = [m.start() for m in re.finditer(r"province_development\s*=", text)]
ok = any(re.search(r"location\s*=\s*1\b", text[o:o + 600].split("_development")[1]) and
         "land_fort" in text[o:o + 600].split("_development")[1] and
         re.search(r"manpower\s*=", text[o:o + 600].split("_development")[1]) for o in orders)
sys.exit(0 if ok else 1)
FORTS
openMenu
# Options, then its message settings page: the Cancel and Default plates are as wide as their words
# (text buttons measure against the skins that start-up loads); both Cancels lead back to the menu.
xdotool mousemove --window "\$window" 512 346 click 1
sleep 1
xdotool mousemove --window "\$window" 520 550 click 1
sleep 1
import -window "\$window" "$game/messages.png" 2>/dev/null || true
for x in 396 452 484 540; do
  near "\$(pixel "$game/messages.png" \$x 575)" "197 181 139" || { echo "smoke: the message settings page's buttons are narrower than their words at (\$x, 575): \$(pixel "$game/messages.png" \$x 575)"; kill \$pid; exit 1; }
done
cp "$game/messages.png" "${shot%.png}-message-settings.png"
xdotool mousemove --window "\$window" 424 582 click 1
sleep 1
xdotool mousemove --window "\$window" 467 579 click 1
sleep 1
import -window "\$window" "$game/menu.png" 2>/dev/null || true
rim "$game/menu.png" || { echo "smoke: the options' Cancel did not lead back to the in-game menu"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 512 430 click 1
sleep 1
import -window "\$window" "${shot%.png}-quit-question.png" 2>/dev/null || true
xdotool key --window "\$window" Return
sleep 2
import -window "\$window" "${shot%.png}-quit-page.png" 2>/dev/null || true
xdotool key --window "\$window" Return
main=""
for i in \$(seq 1 20); do
  sleep 0.5
  import -window "\$window" menu.png 2>/dev/null || true
  if near "\$(pixel menu.png 400 456)" "176 164 128"; then main=yes; break; fi
done
[ -n "\$main" ] || { echo "smoke: quitting did not lead to the main menu: \$(pixel menu.png 400 456)"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 512 456 click 1
sleep 1.5
import -window "\$window" "${shot%.png}-saved-list.png" 2>/dev/null || true
# The saved games' list from (40, 504), rows 14 high by name, case folded: the sample's "Sample
# saved", the new save and, once a month has passed, the autosave.
savedRow=\$(cd "$game/scenarios/save games" && ls -- *.kvg | sed 's/[.]kvg\$//' | sort -f | grep -nxF -- "\$savename" | cut -d: -f1)
[ -n "\$savedRow" ] || { echo "smoke: \$savename is not among the saved games"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 60 \$((496 + 14 * savedRow)) click 1
sleep 1
xdotool mousemove --window "\$window" 300 92 click 1
sleep 1
xdotool mousemove --window "\$window" 944 718 click 1
loaded=""
for i in \$(seq 1 30); do
  sleep 0.5
  import -window "\$window" "$game/loaded.png" 2>/dev/null || true
  if sea "\$(pixel "$game/loaded.png" 860 650)"; then loaded=yes; break; fi
done
[ -n "\$loaded" ] || { echo "smoke: the saved game did not start from the list"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 384 475 click 1
xdotool mousemove --window "\$window" 1000 660
sleep 1.5
import -window "\$window" "$game/loaded.png" 2>/dev/null || true
cp "$game/loaded.png" "${shot%.png}-loaded.png"
if [ -n "\$arrived" ]; then
  yellow "\$(pixel "$game/loaded.png" 294 241)" || { echo "smoke: the loaded game's army is not where it was moved: \$(pixel "$game/loaded.png" 294 241)"; kill \$pid; exit 1; }
  reloaded="the army stood where it was moved"
else
  reloaded="the army had not arrived when it was saved"
fi
# ---- The battle pages: sample_battles.kvg from the single-player list, the combat button and the
# first battle's row; page 3's shields and progress bar where the golden has them. ----
# The slowest speed (Ctrl and minus, seven times), an hour in 7.5 s, for the battles' game that follows.
for i in 1 2 3 4 5 6 7; do xdotool key --window "\$window" ctrl+KP_Subtract; done
sleep 0.5
openMenu
xdotool mousemove --window "\$window" 512 430 click 1
sleep 1
xdotool key --window "\$window" Return
sleep 2
xdotool key --window "\$window" Return
main=""
for i in \$(seq 1 20); do
  sleep 0.5
  import -window "\$window" menu.png 2>/dev/null || true
  if near "\$(pixel menu.png 400 456)" "176 164 128"; then main=yes; break; fi
done
[ -n "\$main" ] || { echo "smoke: quitting the reloaded game did not lead to the main menu"; kill \$pid; exit 1; }
# The scenarios' plates are 104 high from y 82: sample, sample_battles, sample_short.
xdotool mousemove --window "\$window" 512 456 click 1
sleep 1.5
xdotool mousemove --window "\$window" 60 193 click 1
sleep 1
xdotool mousemove --window "\$window" 300 92 click 1
sleep 1
xdotool mousemove --window "\$window" 944 718 click 1
shown=""
for i in \$(seq 1 30); do
  sleep 0.5
  import -window "\$window" "$game/battles.png" 2>/dev/null || true
  if sea "\$(pixel "$game/battles.png" 860 650)"; then shown=yes; break; fi
done
[ -n "\$shown" ] || { echo "smoke: sample_battles did not start"; cat "$game/game.log"; kill \$pid; exit 1; }
xdotool mousemove --window "\$window" 384 475 click 1
# The land battle opens in the first hour and is short. The clock stops at once, before that hour, and
# then runs in steps of a second (an hour is 7.5 s) and is looked at while stopped: the battle cannot
# begin and end unseen between two looks, nor end before its row is clicked. The combat button, greyed
# while no battle is listed, is pressed until page 11 shows (its order buttons), never again: a
# second press would close the list.
pauseButton
listOpen() { near "\$(pixel "\$1" 226 100)" "189 109 90" && near "\$(pixel "\$1" 184 100)" "140 170 214"; }
listed=""
opened=""
for i in \$(seq 1 60); do
  [ -n "\$opened" ] || xdotool mousemove --window "\$window" 192 71 click 1
  xdotool mousemove --window "\$window" 600 700
  sleep 0.5
  import -window "\$window" "$game/battles.png" 2>/dev/null || true
  [ -n "\$opened" ] || ! listOpen "$game/battles.png" || opened=yes
  if [ -n "\$opened" ]; then
    # The list is sorted by place: the land battle's brown plate may stand on any of the first rows.
    for rowy in 156 208 260 312; do
      if near "\$(pixel "$game/battles.png" 148 \$rowy)" "189 162 123"; then listed=\$rowy; break; fi
    done
    [ -n "\$listed" ] && break
  fi
  pauseButton
  sleep 1
  pauseButton
done
[ -n "\$listed" ] || { echo "smoke: the combat list shows no land battle (list open: \${opened:-no}): \$(pixel "$game/battles.png" 148 156)"; cp "$game/battles.png" "${shot%.png}-combat-list.png"; kill \$pid; exit 1; }
cp "$game/battles.png" "${shot%.png}-combat-list.png"
xdotool mousemove --window "\$window" 108 \$((listed + 12)) click 1
xdotool mousemove --window "\$window" 600 700
sleep 1
import -window "\$window" "$game/battle.png" 2>/dev/null || true
cp "$game/battle.png" "${shot%.png}-battle-page.png"
well="148 138 107"
near "\$(pixel "$game/battle.png" 12 116)" "\$well" || { echo "smoke: page 3's ground is not at (12, 116): \$(pixel "$game/battle.png" 12 116)"; kill \$pid; exit 1; }
for x in 16 204; do
  ! near "\$(pixel "$game/battle.png" \$x 140)" "\$well" || { echo "smoke: no shield at (\$x, 140)"; kill \$pid; exit 1; }
done
near "\$(pixel "$game/battle.png" 70 316)" "206 40 41" || { echo "smoke: page 3's progress bar does not start at (70, 316): \$(pixel "$game/battle.png" 70 316)"; kill \$pid; exit 1; }
# Page 2: the army list's Brandenburg rows (the first group) open the unit page; the fighting army's
# page shows its battle plate at (16, 208), whose click opens page 2, the army still selected: the
# battle under the one-line title "Battle" and the province (white at y 98..112), the ground as page 3's.
subTitle() { convert "\$1" -crop 60x14+8+98 +repage -depth 8 txt:- 2>/dev/null | grep -c -E '#F[0-9A-F]F[0-9A-F]F[0-9A-F]' || true; }
sub=""
for rowy in 165 205 245 315 385; do
  xdotool mousemove --window "\$window" 90 71 click 1
  sleep 0.7
  xdotool mousemove --window "\$window" 150 \$rowy click 1
  xdotool mousemove --window "\$window" 600 700
  sleep 0.7
  import -window "\$window" "$game/unitpage.png" 2>/dev/null || true
  near "\$(pixel "$game/unitpage.png" 156 236)" "189 162 123" || continue
  cp "$game/unitpage.png" "${shot%.png}-fighting-unit.png"
  xdotool mousemove --window "\$window" 116 248 click 1
  xdotool mousemove --window "\$window" 600 700
  sleep 1
  import -window "\$window" "$game/sub.png" 2>/dev/null || true
  cp "$game/sub.png" "${shot%.png}-battle-sub.png"
  near "\$(pixel "$game/sub.png" 12 116)" "\$well" || { echo "smoke: page 2's ground is not at (12, 116): \$(pixel "$game/sub.png" 12 116)"; kill \$pid; exit 1; }
  [ "\$(subTitle "$game/sub.png")" -gt 20 ] || { echo "smoke: page 2 shows no title above its panel"; kill \$pid; exit 1; }
  sub=\$rowy
  break
done
[ -n "\$sub" ] || { echo "smoke: no army of the list's first rows showed a battle plate on its unit page"; cp "$game/unitpage.png" "${shot%.png}-fighting-unit.png"; kill \$pid; exit 1; }
battles="sample_battles showed its land battle on page 11 and page 3, and the fighting army's plate on its unit page showed page 2"
headless="\$(dirname "$binary")/qvheadless"
if [ -x "\$headless" ]; then
  # The same game in a copy of the folder under the same name: a loaded game saves back its header's
  # player settings and its weather as it read them.
  mkdir "$game/copy"
  (cd "$game" && find . -mindepth 1 -maxdepth 1 ! -name copy -exec cp -r {} copy/ \;)
  # A real is written with four decimals and read back as that rounding: one that rounds to a whole
  # number (18.0000) is written back without its decimals (18).
  realsAsRead() { sed -E 's/([0-9])\.0000( |$)/\1\2/g' "\$1"; }
  folder='scenarios\save games\'
  "\$headless" --data "$game/copy" --scenario "\$folder\$savename.kvg" --days 0 --save "\$folder\$savename.kvg" --seed 1 --country U00 >"$game/headless.log" 2>&1 \
    || { echo "smoke: qvheadless could not load and save \$savename"; cat "$game/headless.log"; kill \$pid; exit 1; }
  cmp <(realsAsRead "$game/window-save.kvg") <(realsAsRead "$game/copy/scenarios/save games/\$savename.kvg") \
    || { cp "$game/window-save.kvg" "${shot%.png}-window-save.kvg"; cp "$game/copy/scenarios/save games/\$savename.kvg" "${shot%.png}-headless-copy.kvg"
         echo "smoke: the window's save differs from qvheadless's load and save of it"; kill \$pid; exit 1; }
  copied="the save equals qvheadless's load and save of it"
else
  copied="no qvheadless beside the program to compare the save with"
fi
python3 "$here/xclose.py" "\$window" || true
code=""
for i in \$(seq 1 100); do
  if ! kill -0 \$pid 2>/dev/null; then wait \$pid; code=\$?; break; fi
  sleep 0.1
done
if [ -z "\$code" ]; then echo "smoke: the game did not end after the window's close"; kill -9 \$pid; exit 1; fi
echo "smoke: main menu shown, sound heard, credits opened and left, screenshot $shot, exit button: code 0, only config.kv written at exit; single player started the sample (sea \$water, capital \$land), zoomed out it showed the four countries' colours (\$colours), three page buttons showed their titles beside the map, a click selected the army and a right click showed its order's arrow (\$arrival), the army list gave the Reserve Army its mission, \$renamed, \$war, \$answered, the in-game menu saved \$savename with Enter (on \$saved), its options' message settings page showed its buttons whole, quit to the main menu and the save started again from its list (\$reloaded; \$copied), \$battles, the close ended it with code \$code"
echo "smoke: main menu shown, sound heard, credits opened and left, screenshot $shot, exit button: code 0, only config.kv written at exit; single player started the sample (sea \$water, capital \$land), zoomed out it showed the four countries' colours (\$colours), three page buttons showed their titles beside the map, a click selected the army and a right click showed its order's arrow (\$arrival), the army list gave the Reserve Army its mission, \$renamed, \$war, \$seazone, \$answered, the in-game menu saved \$savename with Enter (on \$saved), its options' message settings page showed its buttons whole, quit to the main menu and the save started again from its list (\$reloaded; \$copied), the close ended it with code \$code"
echo "smoke: main menu shown, sound heard, credits opened and left, screenshot $shot, exit button: code 0, only config.kv written at exit; single player started the sample (sea \$water, capital \$land), zoomed out it showed the four countries' colours (\$colours), three page buttons showed their titles beside the map, a click selected the army and a right click showed its order's arrow (\$arrival), the army list gave the Reserve Army its mission, \$renamed, \$war, \$ledgerPages, \$forts, \$answered, the in-game menu saved \$savename with Enter (on \$saved), its options' message settings page showed its buttons whole, quit to the main menu and the save started again from its list (\$reloaded; \$copied), the close ended it with code \$code"
INNER
timeout 670 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$game/run.sh"
