#!/usr/bin/env bash
# Two machines of one network game over TCP on 127.0.0.1: a host on a free port and a client start
# the scenario through the ready handshake, play the days, save, and the two saves must be the same
# apart from the saving player's country, the AI preferences and the ledger's history (each player's
# own lines). Each machine runs on its own copy of the sample world.
# Every wait is bounded: the game's own waits by --timeout, each process by timeout(1).
# Usage: tools/netgame.sh <qvheadless binary> <data folder> [days] [scenario]
# NETGAME_HOST_ARGS and NETGAME_CLIENT_ARGS add options to each machine (e.g. --spy requests);
# NETGAME_EXPECT, grep -E patterns joined by " && ", must then all match the host's debug log;
# NETGAME_REJECT, patterns joined the same way, must match none of it.
# NETGAME_SEED the host's random seed (default 1; a client draws the world from the host's messages).
# NETGAME_HOST_COUNTRY and NETGAME_CLIENT_COUNTRY name the players' countries (U00 and U01; - none).
# NETGAME_KEEP_SAVE, a path: the host's save is copied there once the two saves compare equal.
# NETGAME_MONTHLY=1: the month-end saves must match too.
# NETGAME_VARIANT=mouse: the players' move orders (--click in the ARGS) must have been given with the
# mouse on each machine and the two armies must stand where they were sent.
# NETGAME_VARIANT=missions checks the mission the client's --input gives (see below).
# NETGAME_VARIANT=diplomacypage checks the slider and the war the players' --input give.
# NETGAME_VARIANT=peace checks the province the host's --input offered U07 for peace (see below).
# NETGAME_VARIANT=proposals checks the deal the players' --input make and accept.
# NETGAME_VARIANT=unitpage checks the reorganisation the host's --input gives on pages 6 and 7 and the
# client's rename, split and offensive on page 5.
# NETGAME_VARIANT=intelligence gives U01 money and checks the default spy entry the client's
# --input sends.
# NETGAME_VARIANT=divisions checks the brigade the client's --input detaches and the upgrade path it
# picks on the division details page, and the lone brigade the host's --input disbands from the pool.
# NETGAME_VARIANT=research checks the project the client's --input starts and the doctrine the host's gives up.
# NETGAME_VARIANT=province checks the building orders the players' --input give on their province pages.
# NETGAME_VARIANT=deploy checks the army the client's --input forms of a pool division on the deploy page.
# NETGAME_VARIANT=production checks the orders the players' --input give on page 15 and in its
# convoys and automation windows (the host leads U01, the client U00, whose ports and ships the
# convoy orders need).
# NETGAME_VARIANT=ledger checks that each machine's save holds its own player's history lines.
# NETGAME_VARIANT=ledgerpages fills the ledger's pages on each machine after the days: the pages of the
# whole world must be the same, the player's own pages each machine's own player's.
# NETGAME_VARIANT=ledgerbook checks the history each player's save keeps while their --input turns the
# ledger's pages.
# NETGAME_MARINES=1: each machine's world also has U00's 2nd Marine Corps in Albania (with the
# rebels variant it takes Albania from the rising at once, and the rising wins it back).
set -euo pipefail
binary=$(realpath "$1")
data=$(realpath "$2")
days=${3:-60}
scenario=${4:-'scenarios\sample.kvg'}
host_country=${NETGAME_HOST_COUNTRY:-U00}
client_country=${NETGAME_CLIENT_COUNTRY:-U01}
work=$(mktemp -d)
host_pid=""
cleanup() {
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; fi
  # NETGAME_KEEP names a folder that keeps both machines' folders for a look afterwards.
  if [ -n "${NETGAME_KEEP:-}" ]; then rm -rf "$NETGAME_KEEP"; cp -r "$work" "$NETGAME_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/host" "$work/client"
cp -r "$data/." "$work/host/"
cp -r "$data/." "$work/client/"

# NETGAME_MARINES=1: two marine divisions of U00 stand in Albania beside its Adriatic fleets. They
# take it from the rising in the first hour and lose it to the rising on the fifth day, a capture of an
# occupied province by the rebels, which hands it to its owner; the host's war log shows each.
war_log=""
if [ "${NETGAME_MARINES:-}" = 1 ]; then
  for side in host client; do
    inc="$work/$side/scenarios/world.inc"
    sed -i '/id = 1018 } name = "Adriatic Transport Group"/a\
	landunit = { id = { type = 4712 id = 1019 } name = "2nd Marine Corps" location = 12 home = 12 division = { id = { type = 4712 id = 2035 } name = "2nd Marine Division" type = marine model = 0 } division = { id = { type = 4712 id = 2036 } name = "3rd Marine Division" type = marine model = 0 } } ' "$inc"
    [ "$(grep -c 'id = 1019 }\|id = 2035 }\|id = 2036 }' "$inc")" -eq 1 ] || { echo "netgame: the marine corps was not written"; exit 1; }
  done
  war_log="$work/host-war.txt"
  NETGAME_HOST_ARGS="${NETGAME_HOST_ARGS:-} --warlog $war_log"
fi

# NETGAME_VARIANT=rebels plays the sample with a rising in the Balkans (as tests/support/RebelVariant.h
# writes it): Albania passes to U03, and the rebels hold it and Bulgaria with an army in each; U03's
# garrison and armoured army in Bulgaria stand in Bosnia; U03 keeps the command of its own troops
# (the sample hands it to U00), as the rising's win back hands Albania to an owner that leads them.
if [ "${NETGAME_VARIANT:-}" = rebels ]; then
  for side in host client; do
    dir="$work/$side/scenarios"
    sed -e '0,/ownedprovinces = { 1 2 3 4 5 6 12 15 }/s//ownedprovinces = { 1 2 3 4 5 6 15 }/' \
        -e '0,/controlledprovinces = { 1 2 3 4 5 6 12 15 }/s//controlledprovinces = { 1 2 3 4 5 6 15 }/' \
        -e '0,/nationalprovinces = { 1 2 3 4 5 6 8 12 15 22 }/s//nationalprovinces = { 1 2 3 4 5 6 8 15 22 }/' \
        -e '0,/ownedprovinces = { 10 11 13 }/s//ownedprovinces = { 10 11 12 13 }/' \
        -e '0,/nationalprovinces = { 10 11 13 }/s//nationalprovinces = { 10 11 12 13 }/' \
        -e '/id = 1007 } name = "Albanian Garrison"/d' \
        -e '0,/controlledprovinces = { 10 13 }/s//controlledprovinces = { 10 }/' \
        -e 's/name = "Sofia Garrison" location = 13 home = 13/name = "Sofia Garrison" location = 10 home = 10/' \
        -e 's/name = "Balkan Armoured Army" location = 13 home = 13/name = "Balkan Armoured Army" location = 10 home = 10/' \
        -e '/^	control = U00 $/d' \
        "$dir/world.inc" >"$dir/rebels.inc"
    # Every change must have been made: a world that moved on leaves a pattern unmatched.
    [ "$(grep -c 'provinces = { 1 2 3 4 5 6 15 }\|provinces = { 1 2 3 4 5 6 8 15 22 }\|provinces = { 10 11 12 13 }\|controlledprovinces = { 10 }' "$dir/rebels.inc")" -eq 6 ] &&
      ! grep -q 'Albanian Garrison' "$dir/rebels.inc" && [ "$(grep -c 'location = 10 home = 10' "$dir/rebels.inc")" -ge 2 ] || { echo "netgame: the rebel variant was not written"; exit 1; }
    echo 'country = { tag = REB controlledprovinces = { 12 13 } landunit = { id = { type = 4712 id = 1901 } name = "Balkan Rising" location = 12 home = 12 division = { id = { type = 4712 id = 2901 } name = "1st Partisan Division" type = infantry model = 0 } } landunit = { id = { type = 4712 id = 1902 } name = "Sofia Rising" location = 13 home = 13 division = { id = { type = 4712 id = 2902 } name = "2nd Partisan Division" type = infantry model = 0 } } }' >>"$dir/rebels.inc"
    sed 's/include = "scenarios\\world.inc"/include = "scenarios\\rebels.inc"/' "$dir/sample.kvg" >"$dir/rebels.kvg"
  done
fi

# NETGAME_VARIANT=intelligence: U01 has money for its spies' mission on the network (the sample's
# computer U01 would spend any money of its own and play another year), and stealing technology
# (action 0) and founding partisans (6) never fail, so that both saves show what each achieved.
if [ "${NETGAME_VARIANT:-}" = intelligence ]; then
  for side in host client; do
    echo 'country = { tag = U01 money = 1000 }' >>"$work/$side/scenarios/sample.kvg"
    costs="$work/$side/db/spy_costs.txt"
    sed -i 's/^\(intelligence = { \([^,]*, \)\{12\}\)[^,]*, \(\([^,]*, \)\{5\}\)[^,]*,/\11000, \31000,/' "$costs"
    grep -q '^intelligence = { \([^,]*, \)\{12\}1000, \([^,]*, \)\{5\}1000,' "$costs" ||
      { echo "netgame: the intelligence variant's chances were not written"; exit 1; }
  done
fi

# NETGAME_VARIANT=transfer plays a saved game only the host has: the client asks for it, receives it
# compressed in chunks, and both machines load the same file (scenario "scenarios\save games\fetched.kvg").
if [ "${NETGAME_VARIANT:-}" = transfer ]; then
  mkdir -p "$work/host/scenarios/save games" "$work/client/scenarios/save games"
  cp "$work/host/scenarios/sample.kvg" "$work/host/scenarios/save games/fetched.kvg"
fi

# NETGAME_EVENTS_EXTRA, an events file: both machines' sample reads it too (NETGAME_VARIANT=events).
if [ -n "${NETGAME_EVENTS_EXTRA:-}" ]; then
  for side in host client; do
    cat "$NETGAME_EVENTS_EXTRA" >>"$work/$side/db/events/sample_more.txt"
  done
fi
# NETGAME_VARIANT=inventions makes the sample's invention event 9102 offered to every country on
# every day it is not waiting for an answer: the host sends several offers in one hour, and each
# answer must reach the offer it belongs to on both machines.
if [ "${NETGAME_VARIANT:-}" = inventions ]; then
  for side in host client; do
    dir="$work/$side"
    sed -i 's/^\(    2 -0.005 0.005 0.5\) 5 /\1 360 /' "$dir/db/misc.txt"
    sed -i 's/lost_VP = { value = 100 }/lost_VP = { value = 0 }/' "$dir/db/events/sample_more.txt"
    grep -q '0.5 360 ' "$dir/db/misc.txt" && grep -q 'lost_VP = { value = 0 }' "$dir/db/events/sample_more.txt" ||
      { echo "netgame: the invention variant was not written"; exit 1; }
  done
fi

# NETGAME_VARIANT=war plays the sample war with an order given in the scenario: U02's Bohemian Army
# marches through Bulgaria (U03's, empty) on Bosnia, where U03's Balkan Army stands. The host leads
# U02, so that no King takes the army in and calls its march off at the start; the client leads U00,
# whose computer would otherwise join U03's war and overrun U02 within months. Beaten back from Bosnia,
# the army is sent at it again until it takes it. Both machines also save at the end of every month.
if [ "${NETGAME_VARIANT:-}" = war ]; then
  host_country=${NETGAME_HOST_COUNTRY:-U02}
  client_country=${NETGAME_CLIENT_COUNTRY:-U00}
  for day in 30 45 60 75 90 105 120 150 180; do
    NETGAME_HOST_ARGS="${NETGAME_HOST_ARGS:-} --move $day:1201:10"
  done
  for side in host client; do
    dir="$work/$side/scenarios"
    sed -e 's/name = "Bohemian Army" location = 8 home = 8 /name = "Bohemian Army" location = 8 home = 8 movement = { 13 10 } movetime = { year = 1936 month = january day = 1 hour = 12 } /' \
      "$dir/world.inc" >"$dir/war.inc"
    grep -q 'movement = { 13 10 }' "$dir/war.inc" || { echo "netgame: the war order was not written"; exit 1; }
    sed 's/include = "scenarios\\world.inc"/include = "scenarios\\war.inc"/' "$dir/sample.kvg" >"$dir/war.kvg"
  done
  NETGAME_MONTHLY=1
fi
# NETGAME_VARIANT=production: the client leads U00, which has ports, convoys and ships; the host U01.
if [ "${NETGAME_VARIANT:-}" = production ]; then
  host_country=${NETGAME_HOST_COUNTRY:-U01}
  client_country=${NETGAME_CLIENT_COUNTRY:-U00}
fi
# NETGAME_VARIANT=end plays the short sample (scenarios\sample_short.kvg) to its end date: the host
# leads U02 of the Allies, whose Bohemia outweighs the others' victory points, the client U00 of the
# Axis. Both machines stop at the host's winner event, on the same date.
if [ "${NETGAME_VARIANT:-}" = end ]; then
  host_country=${NETGAME_HOST_COUNTRY:-U02}
  client_country=${NETGAME_CLIENT_COUNTRY:-U00}
fi
# NETGAME_VARIANT=lag: the players chat, pause and lift each other's pauses (a pause by another
# player holds for its first 30 seconds), then the client falls silent on day 3; the host's lag
# dialog opens, and once its drop button may be used the host saves and quits, which ends the game
# on both machines. The host's "scenarios\save games\playerdrop1936.kvg" must load and save back
# the same. No machine saves at the end of its days.
save_args="--save mp"
if [ "${NETGAME_VARIANT:-}" = lag ]; then
  save_args=""
  NETGAME_HOST_ARGS="--chat 0:hello-from-the-host --pause 1 --unpause 400 --lagdialog 3:savequit ${NETGAME_HOST_ARGS:-}"
  NETGAME_CLIENT_ARGS="--chat 0:hello-from-the-client --pause 2 --unpause 400 --silent 3 ${NETGAME_CLIENT_ARGS:-}"
fi
if [ "${NETGAME_VARIANT:-}" = ledgerpages ]; then
  NETGAME_HOST_ARGS="${NETGAME_HOST_ARGS:-} --ledger $work/host-ledger.txt"
  NETGAME_CLIENT_ARGS="${NETGAME_CLIENT_ARGS:-} --ledger $work/client-ledger.txt"
fi
# NETGAME_MONTHLY=1: both machines also save at the end of every month, and those saves must match.
if [ "${NETGAME_MONTHLY:-}" = 1 ]; then
  NETGAME_HOST_ARGS="${NETGAME_HOST_ARGS:-} --monthly 1"
  NETGAME_CLIENT_ARGS="${NETGAME_CLIENT_ARGS:-} --monthly 1"
fi

show() {
  echo "--- host"; cat "$work/host.log" || true
  echo "--- client"; cat "$work/client.log" || true
}
fail() { echo "netgame: $*"; show; exit 1; }

# The host binds any free port and prints it, so parallel runs never clash. Its log exists before
# it starts: the wait below may read it before the background shell has opened it.
# Each machine's bound: a year of the sample under the sanitizers on a loaded machine takes minutes.
limit=${NETGAME_PROCESS_TIMEOUT:-540}
: >"$work/host.log"
timeout "$limit" "$binary" --data "$work/host" --scenario "$scenario" --days "$days" $save_args --seed "${NETGAME_SEED:-1}" \
  --host 0 --country "$host_country" --timeout 30 ${NETGAME_HOST_ARGS:-} >"$work/host.log" 2>&1 &
host_pid=$!
port=""
# The host prints its port once it has read the game's files, which a loaded machine may take long
# over: the wait lasts as long as the host runs (its own timeout bounds it).
waited=$SECONDS
while [ $((SECONDS - waited)) -le 120 ]; do
  port=$(sed -n 's/^net: hosting on port \([0-9]*\)$/\1/p' "$work/host.log")
  [ -n "$port" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || fail "the host printed no port"

client_rc=0
timeout "$limit" "$binary" --data "$work/client" --scenario "$scenario" --days "$days" $save_args --seed 2 \
  --join "127.0.0.1:$port" --country "$client_country" --timeout 30 ${NETGAME_CLIENT_ARGS:-} >"$work/client.log" 2>&1 || client_rc=$?
host_rc=0
wait "$host_pid" || host_rc=$?
host_pid=""
[ "$client_rc" -eq 0 ] || fail "the client ended with $client_rc"
[ "$host_rc" -eq 0 ] || fail "the host ended with $host_rc"

if [ "${NETGAME_VARIANT:-}" = transfer ]; then
  grep -q "^net: asking the host for scenarios.save games.fetched (missing here)" "$work/client.log" ||
    fail "the client did not ask for the saved game"
  grep -q "^net: game file scenarios.save games.fetched is here" "$work/client.log" ||
    fail "the client did not find the sent saved game"
  cmp -s "$work/host/scenarios/save games/fetched.kvg" "$work/client/scenarios/save games/fetched.kvg" ||
    fail "the client's saved game differs from the host's"
  [ ! -e "$work/client/scenarios/save games/fetched.bz2" ] || fail "the client kept the compressed copy"
fi
if [ "${NETGAME_VARIANT:-}" = lag ]; then
  # Each machine's lines in the order they came; $1 the machine, then the patterns in order.
  in_order() {
    local side=$1 at=0 n
    shift
    for pattern in "$@"; do
      n=$(tail -n +"$((at + 1))" "$work/$side.log" | grep -n -m1 -E "$pattern" | cut -d: -f1 || true)
      [ -n "$n" ] || fail "the $side's log lacks, in its place: $pattern"
      at=$((at + n))
    done
  }
  # The chat: each line reached the other machine through its display, the writer's own copy too.
  for side in host client; do
    grep -q "^Chat: U00 (.*):hello-from-the-host" "$work/$side/savedebug.txt" || fail "the $side did not show the host's line"
    grep -q "^Chat: U01 (.*):hello-from-the-client" "$work/$side/savedebug.txt" || fail "the $side did not show the client's line"
  done
  # The host's pause on day 1: the client's first press, 400 raw ticks in, leaves it standing; its
  # press once the 30 seconds are over lifts it. Then the same the other way round on day 2.
  in_order client "^net: pause: player 0 paused the game" "pressed 4[0-9][0-9] raw ticks into player 0's pause \(its 30 seconds still running\)" \
    "pressed [0-9]+ raw ticks into player 0's pause \(its 30 seconds over\)" "^net: pause: lifted after" \
    "^net: pause: pressed on day 2" "^net: pause: player 1 paused the game" "^net: pause: lifted after"
  in_order host "^net: pause: pressed on day 1" "^net: pause: player 0 paused the game" "^net: pause: lifted after" \
    "^net: pause: player 1 paused the game" "pressed 4[0-9][0-9] raw ticks into player 1's pause \(its 30 seconds still running\)" \
    "pressed [0-9]+ raw ticks into player 1's pause \(its 30 seconds over\)" "^net: pause: lifted after"
  # Each pause lifted only after its 30 seconds (2,100 raw ticks) on the machine that lifted it.
  lifted=$(grep -m1 "^net: pause: lifted after" "$work/client.log" | sed 's/[^0-9]*\([0-9]*\).*/\1/')
  [ "$lifted" -ge 2100 ] || fail "the client lifted the host's pause after $lifted raw ticks"
  lifted=$(grep "^net: pause: lifted after" "$work/host.log" | sed -n '2s/[^0-9]*\([0-9]*\).*/\1/p')
  [ "$lifted" -ge 2100 ] || fail "the host lifted the client's pause after $lifted raw ticks"
  # The silence: the dialog lists the client once its lag passed 10 s, the drop button waits its
  # 990 raw ticks, save and quit ends the game on both machines.
  in_order client "^net: silent from day 3" "^game over: the game session ended the game"
  in_order host "^net: lag dialog: open, the clock stands; lagging: U01 \(1[0-9]{4} ms\)$" \
    "^net: lag dialog: the drop button can be used after (99[0-9]|1[0-9]{3}) raw ticks" "^net: lag dialog: savequit pressed" \
    "^net: every client left" "^game over: the game session ended the game"
  [ "$(grep -c "^net: lag dialog: open" "$work/host.log")" -ge 1 ] || fail "no lag dialog"
  drop="$work/host/scenarios/save games/playerdrop1936.kvg"
  [ -s "$drop" ] || fail "the host wrote no playerdrop1936.kvg"
  # The save loads and saves back the same (reals rounded to whole numbers lose their decimals).
  mkdir "$work/reload"
  cp -r "$data/." "$work/reload/"
  mkdir -p "$work/reload/scenarios/save games"
  cp "$drop" "$work/reload/scenarios/save games/"
  name='scenarios\save games\playerdrop1936.kvg'
  "$binary" --data "$work/reload" --scenario "$name" --days 0 --save "$name" --seed 1 --country "$host_country" \
    >"$work/reload.log" 2>&1 || { cat "$work/reload.log"; fail "the drop save did not load and save"; }
  realsAsRead() { sed -E 's/([0-9])\.0000( |$)/\1\2/g' "$1"; }
  # A network save keeps no player's screen and names no saving player; the reload, a game of one,
  # writes both: its interface block is left out here, the saving player by savecompare.sh.
  withoutInterface() {
    awk '/^interface = \{ $/ { depth = 1; blank = 0; next }
         depth > 0 { line = $0; gsub(/"[^"]*"/, "", line); o = gsub(/\{/, "", line); c = gsub(/\}/, "", line); depth += o - c; next }
         { if (blank) print ""; blank = ($0 == "") } !blank { print }
         END { if (blank) print "" }' "$1"
  }
  realsAsRead "$drop" >"$work/drop-as-read.kvg"
  withoutInterface "$work/reload/scenarios/save games/playerdrop1936.kvg" >"$work/reload-without-screen.kvg"
  realsAsRead "$work/reload-without-screen.kvg" >"$work/reload-as-read.kvg"
  "$(dirname "$(realpath "$0")")/savecompare.sh" "$work/drop-as-read.kvg" "$work/reload-as-read.kvg" ||
    fail "the drop save does not save back the same"
  echo "netgame: chat, pauses and the lag dialog's save and quit on two machines; the drop save loads and saves back the same"
  exit 0
fi
grep -qx "net: player 1 $client_country leads $client_country" "$work/host.log" || fail "the host's table lacks the client's country"
grep -q "^net: game started" "$work/host.log" || fail "the host's game did not start"
grep -q "^net: game started" "$work/client.log" || fail "the client's game did not start"
grep -qx "net: every client left" "$work/host.log" || fail "the host did not see the client leave"
host_date=$(grep "^date reached:" "$work/host.log")
client_date=$(grep "^date reached:" "$work/client.log")
[ "$host_date" = "$client_date" ] || fail "the machines reached different dates"
[ -s "$work/host/mp" ] && [ -s "$work/client/mp" ] || fail "a save is missing"

# Every message left whole: no machine refused one it was about to send.
for side in host client; do
  ! grep -q "network message refused" "$work/$side/savedebug.txt" 2>/dev/null ||
    fail "the $side refused a message cut short: $(grep -m1 "network message refused" "$work/$side/savedebug.txt")"
done
# The whole saves must match: only the saving country, the countries' AI preferences (the host's
# alone: a client keeps the defaults) and the ledger's eyr block (each player's own history lines,
# written by a machine with a window manager) are left out, by tools/savecompare.sh.
compare() { "$(dirname "$(realpath "$0")")/savecompare.sh" "$@" eyr; }
# A game that ends in a battle leaves out what the host's battle phases alone keep, as the month-end
# saves below do.
if grep -q "^combat = { " "$work/host/mp"; then
  compare "$work/host/mp" "$work/client/mp" frequency enddate || fail "the two saves differ"
else
  compare "$work/host/mp" "$work/client/mp" || fail "the two saves differ"
fi
# The month-end saves match whole while no battle runs; a month that ends in a battle leaves out
# what the host's battle phases alone keep: the battle's phase count and the war's last-battle date.
if [ "${NETGAME_MONTHLY:-}" = 1 ]; then
  months=0
  battles=0
  for save in "$work"/host/mp-*; do
    name=$(basename "$save")
    [ -s "$work/client/$name" ] || fail "the client has no $name"
    if grep -q "^combat = { " "$save"; then
      battles=$((battles + 1))
      compare "$save" "$work/client/$name" frequency enddate || fail "the saves of $name differ during a battle"
    else
      compare "$save" "$work/client/$name" || fail "the saves of $name differ"
    fi
    months=$((months + 1))
  done
  for save in "$work"/client/mp-*; do
    [ -s "$work/host/$(basename "$save")" ] || fail "the host has no $(basename "$save")"
  done
  [ "$months" -ge $(( days / 30 - 1 )) ] || fail "only $months month-end saves"
  echo "netgame: $months month-end saves match ($battles during a battle)"
fi
if [ "${NETGAME_VARIANT:-}" = war ]; then
  # The army marched, a battle was fought to its end (the battle history names a winner), and
  # U03's land changed hands (it began controlling 10 and 13).
  controlled() {
    awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside && /^\tcontrolledprovinces = / { print; exit }' "$2"
  }
  [ "$(controlled U03 "$work/host/mp")" != "	controlledprovinces = { 10 13 } " ] || fail "no province changed its controller"
  grep -q "^		winner = 1 $" "$work/host/mp" || grep -q "winner = 1" "$work/host/mp" || fail "no battle was fought to its end"
fi
# The game ended on both machines with the Allies' victory: the winner's page on the host alone.
if [ "${NETGAME_VARIANT:-}" = end ]; then
  grep -qx "game end: kind 5, winner U02; $host_country sees the victory page" "$work/host.log" ||
    fail "the host did not reach the Allies' victory page"
  grep -qx "game end: kind 5, winner U02; $client_country sees the defeat page" "$work/client.log" ||
    fail "the client did not reach the defeat page"
  [ "$(grep -c "^game end:" "$work/host.log")" -eq 1 ] || fail "the host ended the game more than once"
fi
# The marines took Albania from the rising, whose win back handed the occupied province to its
# owner, U03, before the rising took it from U03 in turn: the capture path was played.
if [ -n "$war_log" ]; then
  grep -q "province 12 controller REB -> U00$" "$war_log" && grep -q "province 12 controller U00 -> U03$" "$war_log" &&
    grep -q "province 12 controller U03 -> REB$" "$war_log" ||
    fail "Albania did not pass from the rising to the marines, to its owner and back to the rising: $(cat "$war_log")"
fi
# The diplomacy page's clicks: U01's Democratic slider one step up from 5, U00 and U01 at war with U07.
if [ "${NETGAME_VARIANT:-}" = diplomacypage ]; then
  for side in host client; do
    awk '/^\ttag = / { inside = ($0 == "\ttag = U01 ") } inside && /^\t\tdemocratic = / { print; exit }' "$work/$side/mp" |
      grep -q "democratic = 6 $" || fail "the $side's save lacks U01's raised slider"
    grep -q "attackers = { .* participant = { U00 U01 } } $" "$work/$side/mp" &&
      grep -A0 "attackers = { .* participant = { U00 U01 } } $" -A1 "$work/$side/mp" | grep -q "participant = { U07 }" ||
      fail "the $side's save lacks U00's war on U07"
  done
fi
# The peace conference by the host's hand: U00 offered U07 Albania (12) to end their war; whatever
# U07 answered, both saves show the same owner of Albania and the war ended or not alike.
if [ "${NETGAME_VARIANT:-}" = peace ]; then
  owned() { awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside && /^\townedprovinces = / { print; exit }' "$2"; }
  for side in host client; do
    owned U00 "$work/$side/mp" | grep -q " 12 " && answer=declined || answer=accepted
    [ "$answer" = accepted ] && ! owned U07 "$work/$side/mp" | grep -q " 12 " && fail "the $side's save gives Albania to no one"
    war=no
    grep -A1 "attackers = { .* participant = { U00 U01 } } $" "$work/$side/mp" | grep -q "participant = { U07 }" && war=yes
    echo "netgame: $side: the offer of Albania $answer, the war on U07 goes on: $war"
    [ "$answer/$war" != "accepted/yes" ] || fail "the $side's save gave Albania away and kept the war"
    eval "seen_$side=\$answer/\$war"
  done
  [ "$seen_host" = "$seen_client" ] || fail "the machines disagree on the peace: host $seen_host, client $seen_client"
fi
# The deal of the players' --input: Valdmark took Carvel's offer, and Carvel's oil went with it.
if [ "${NETGAME_VARIANT:-}" = proposals ]; then
  grep -q ": We have accepted the deal offered by Carvel\.$" "$work/host/history.txt" ||
    fail "the host did not accept Carvel's deal"
  grep -q ": Valdmark has accepted our deal\.$" "$work/client/history.txt" || fail "the client did not hear of the deal"
fi
# The unit pages' clicks: the 1st Infantry Division moved from the 1st Army to the Parachute Corps.
if [ "${NETGAME_VARIANT:-}" = unitpage ]; then
  for side in host client; do
    awk '$0 == "\t\tname = \"Parachute Corps\" " { on = 1; next } on && /^\t\tname = / { exit }
         on && /name = "1st Infantry Division"/ { found = 1; exit } END { exit !found }' "$work/$side/mp" ||
      fail "the $side's save lacks the 1st Infantry Division in the Parachute Corps"
  done
  grep -q "headless input: the scenario's information box pressed" "$work/host/savedebug.txt" ||
    fail "the host's hand did not reach its game screen"
  # The client's page 5: the Danish Army renamed "Danish Guard" with both divisions on the offensive,
  # and the empty army its reorganise button split off beside it in Denmark.
  for side in host client; do
    awk '$0 == "\t\tname = \"Danish Guard\" " { on = 1; next } on && /^\t\tname = / { exit }
         on && /^\t\t\toffensive = \{ year = 1936 / { n++ } END { exit n != 2 }' "$work/$side/mp" ||
      fail "the $side's save lacks the Danish Guard with its two divisions on the offensive"
    awk '/^\ttag = / { u01 = ($0 == "\ttag = U01 ") } u01 && /^\tlandunit = \{ $/ { start = NR; divisions = 0 }
         u01 && start && /^\t\tdivision = \{ $/ { divisions++ } u01 && start && /^\t\tlocation = 7 $/ { at7 = 1 }
         u01 && start && /^\t\t\} $/ { if (at7 && !divisions) found = 1; start = 0; at7 = 0 } END { exit !found }' "$work/$side/mp" ||
      fail "the $side's save lacks the empty army split off in Denmark"
  done
fi
# NETGAME_VARIANT=divisions: the Zealand Division carries no brigade any more and is upgraded to a
# motorised division (type 2, model 0) at half the cost, and U00's lone brigade (2905) is gone, in both saves.
if [ "${NETGAME_VARIANT:-}" = divisions ]; then
  for side in host client; do
    awk '/name = "Zealand Division"/ { on = 1; next } on && /name = / { exit } on && /brig = / { kept = 1; exit }
         END { exit kept }' "$work/$side/mp" || fail "the $side's Zealand Division still carries its brigade"
    awk '/name = "Zealand Division"/ { on = 1; next } on && /mod = / { mod = $8 " " $9; next }
         on && /all = / { cost = $19 " " $20; exit } END { exit !(mod == "2 0" && cost == "0.5000 0.8000") }' \
      "$work/$side/mp" || fail "the $side's Zealand Division lacks the motorised upgrade path"
    ! grep -q "id = 2905 }" "$work/$side/mp" || fail "the $side's lone brigade was not disbanded"
  done
fi
# NETGAME_VARIANT=intelligence: U01's default spy entry (priority 1) is in both saves, and so are the
# missions' results: U01 holds the blueprint of a technology it stole from U00, and Bohemia (8), in
# the first area the partisans dialog lists for U02, has the unrest the partisans raised.
if [ "${NETGAME_VARIANT:-}" = intelligence ]; then
  grep -q "request 453 from 165 against 167 relayed: success 1" "$work/host/savedebug.txt" &&
    grep -q "request 456 from 166 against 165 relayed: success 1" "$work/host/savedebug.txt" ||
    fail "the host did not carry out both missions: $(grep relayed "$work/host/savedebug.txt" | tr '\n' ' ')"
  country() { awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside' "$2"; }
  for side in host client; do
    grep -q "spyprefsdata = { country_priorities = 1 country = MIN }" "$work/$side/mp" || fail "the $side's save lacks U01's default spy entry"
    stolen=$(country U01 "$work/$side/mp" | sed -n 's/^\tblueprints = { \([0-9]*\) } $/\1/p')
    [ -n "$stolen" ] || fail "the $side's U01 holds no stolen blueprint: $(country U01 "$work/$side/mp" | grep blueprints)"
    grep -q "^	techapps = {.* $stolen " <<<"$(country U00 "$work/$side/mp")" ||
      fail "the $side's U01 holds blueprint $stolen, which U00 does not know"
    awk '/^province = \{ $/ { getline; id = $0 } id == "	id = 8 " && /^\tprovince_revoltrisk = 10 $/ { found = 1 } END { exit !found }' \
      "$work/$side/mp" || fail "the $side's Bohemia lacks the unrest of the partisans"
  done
fi
# NETGAME_VARIANT=research: U01's second team works on 1020 in its second slot; U00 forgot its doctrine 6010.
if [ "${NETGAME_VARIANT:-}" = research ]; then
  country() { awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside' "$2"; }
  for side in host client; do
    u01=$(country U01 "$work/$side/mp")
    grep -q "^	team_slots = { 201 202 " <<<"$u01" || fail "the $side's save lacks U01's team 202 in its second slot"
    grep -A2 "project = { type = 17 id = 1020 } " <<<"$u01" | grep -q "tech_team = { type = 10 id = 202 }" ||
      fail "the $side's save lacks U01's project on 1020"
    u00=$(country U00 "$work/$side/mp")
    grep -q "^	techapps = { 1010 5010 } " <<<"$u00" || fail "the $side's U00 still knows its doctrine 6010"
  done
fi
# NETGAME_VARIANT=province: the client's ten land forts in Denmark (7) and the host's infrastructure
# in Bavaria (1), ordered on their province pages, are in both saves.
if [ "${NETGAME_VARIANT:-}" = province ]; then
  for side in host client; do
    orders=$(awk '/^\tprovince_development = \{/ { on = 1; block = "" } on { block = block $0 } on && /^\t\t\} *$/ { print block; on = 0 }' "$work/$side/mp" | tr -s ' \t' ' ')
    grep -Eq "location = 7 .*size = 10 .*type = land_fort" <<<"$orders" ||
      fail "the $side's save lacks U01's ten forts in Denmark: $orders"
    grep -Eq "location = 1 .*type = infrastructure" <<<"$orders" ||
      fail "the $side's save lacks U00's infrastructure in Bavaria: $orders"
  done
fi
# NETGAME_VARIANT=deploy: U00's 2nd Reserve Division (2902) left the pool for a new army in Bavaria (1).
if [ "${NETGAME_VARIANT:-}" = deploy ]; then
  for side in host client; do
    awk '/^\ttag = / { u00 = ($0 == "\ttag = U00 ") } u00 && /^\tlandunit = \{ $/ { on = 1; at1 = 0 }
         u00 && on && /^\t\tlocation = 1 $/ { at1 = 1 } u00 && on && /^\t\t\tid = \{ type = 4712 id = 2902 \} $/ && at1 { found = 1 }
         /^\t\} $/ { on = 0 } END { exit !found }' "$work/$side/mp" ||
      fail "the $side's save lacks U00's new army in Bavaria with the 2nd Reserve Division"
    ! awk '/^\tlanddivision = \{ $/ { on = 1 } on && /id = 2902 \}/ { found = 1 } /^\t\} $/ { on = 0 } END { exit !found }' "$work/$side/mp" ||
      fail "the $side's pool still holds the 2nd Reserve Division"
  done
fi
# NETGAME_VARIANT=production: the client's U00 ordered three runs of its infantry (three new items
# of one division each, beside the sample's two), raised its production share above the sample's
# 0.05, put two more transports into its supply convoy (8, now 10), created a resource convoy from
# Albania (12) to the capital's port (3) and stockpiles oil (0) beside money (5); the host's U01
# ordered two items and cancelled one. All of it in both saves.
if [ "${NETGAME_VARIANT:-}" = production ]; then
  country() { awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside' "$2"; }
  for side in host client; do
    u00=$(country U00 "$work/$side/mp")
    [ "$(grep -c "^	division_development = { $" <<<"$u00")" -eq 4 ] ||
      fail "the $side's U00 lacks the three runs of infantry: $(grep -c "^	division_development = { $" <<<"$u00") division items"
    grep -Eq "^	production = 0\.0(5[0-9]*[1-9]|[6-9])" <<<"$u00" || fail "the $side's U00 kept its production share: $(grep "^	production = " <<<"$u00")"
    grep -A2 "^		id = { type = 9423 id = 1 } $" <<<"$u00" | grep -q "^		transports = 10 $" ||
      fail "the $side's supply convoy lacks its two new transports"
    grep -q "^	convoy = { id = { type = 4712 id = [0-9]* } path = { 12 19 16 3 } } $" <<<"$u00" ||
      fail "the $side's U00 lacks the resource convoy from Albania"
    grep -q "^	stockpile = { 0 5 } $" <<<"$u00" || fail "the $side's U00 does not stockpile oil: $(grep "^	stockpile = " <<<"$u00")"
    u01=$(country U01 "$work/$side/mp")
    [ "$(grep -c "^	division_development = { $" <<<"$u01")" -eq 1 ] || fail "the $side's U01 did not keep one of its two items"
  done
fi
# NETGAME_VARIANT=ledger: each player's screen kept its own history lines in the ledger's eyr block
# (left out of the comparison above).
if [ "${NETGAME_VARIANT:-}" = ledger ]; then
  for side in host client; do
    lines=$(awk '/^eyr = \{/ { on = 1 } on && /name = "/ { n++ } on && /^\}/ { on = 0 } END { print n + 0 }' "$work/$side/mp")
    [ "$lines" -gt 0 ] || fail "the $side's save holds no history line in its eyr block"
    echo "netgame: the $side's eyr block holds $lines history lines"
  done
fi
# NETGAME_VARIANT=ledgerpages: victory points, losses, sunk ships and strikes (pages 0, 1, 30 to 37) read the
# same on both machines, sorted, as a page's country order follows its player; the province pages
# (page 2) list each player's own provinces.
if [ "${NETGAME_VARIANT:-}" = ledgerpages ]; then
  for side in host client; do
    [ -s "$work/$side-ledger.txt" ] || fail "the $side wrote no ledger pages"
    grep -q "^2 row" "$work/$side-ledger.txt" || fail "the $side's province page is empty"
  done
  world_pages() { grep -E "^(0|1|3[0-7]) " "$work/$1-ledger.txt" | LC_ALL=C sort; }
  diff <(world_pages host) <(world_pages client) >"$work/ledger.diff" || fail "the world's ledger pages differ: $(head -20 "$work/ledger.diff")"
  ! cmp -s <(grep "^2 row" "$work/host-ledger.txt") <(grep "^2 row" "$work/client-ledger.txt") ||
    fail "the two players' province pages are the same"
  echo "netgame: the ledger's pages of the world agree, $(world_pages host | grep -c ' row') rows"
fi
# NETGAME_VARIANT=ledgerbook: each player turned the pages of the ledger (their --input takes a shot of
# the page reached); the ledger sends no order, so only its history differs: each save holds its
# own player's lines.
if [ "${NETGAME_VARIANT:-}" = ledgerbook ]; then
  # The block runs up to the blank line the writer puts before the next one.
  history_of() { awk '/^eyr = \{/ { on = 1 } on && /^$/ { exit } on { print }' "$1"; }
  for side in host client; do
    [ -s "$work/$side/ledger-$side.png" ] || fail "the $side drew no ledger page"
    # Read whole first: with pipefail, grep -q ending early would fail the writer.
    history=$(history_of "$work/$side/mp")
    grep -q '^[[:space:]]*name = "' <<<"$history" || fail "the $side's save holds no history line"
  done
  [ "$(history_of "$work/host/mp")" != "$(history_of "$work/client/mp")" ] ||
    fail "the two saves hold the same history: the players' own lines are missing"
fi
# The rising must have been released on both machines.
if [ "${NETGAME_VARIANT:-}" = rebels ]; then
  grep -q "^	tag = U06 $" "$work/host/mp" || fail "the host's save holds no U06"
fi
# The tag change: U03 became U06 with its land, its army and its war, and its dated event went with it.
if [ "${NETGAME_VARIANT:-}" = tagchange ]; then
  grep -Eq "^scripted events taken: [0-9]+ \(last 9001 for U06\)$" "$work/host.log" || fail "the dated event was not taken for U06"
  ! grep -q "^	tag = U03 $" "$work/host/mp" || fail "the host's save still holds U03"
  grep -q "^	tag = U06 $" "$work/host/mp" || fail "the host's save holds no U06"
  u06=$(awk '/^\ttag = / { inside = ($0 == "\ttag = U06 ") } inside' "$work/host/mp")
  grep -q "^	ownedprovinces = { 10 11 13 } $" <<<"$u06" || fail "U06 lacks U03's provinces"
  grep -q 'name = "Balkan Army"' <<<"$u06" || fail "U06 lacks U03's army"
  grep -q "defenders = .* participant = { U06 }" "$work/host/mp" || fail "U06 did not take U03's place in its war"
fi
# The sample's scripted events: the dated events of the two players and of the computer's U02 fired
# once each, answered on the machine that leads the country (or on the host), on both machines.
if [ "${NETGAME_VARIANT:-}" = events ]; then
  fired=$(grep -m1 "^history = " "$work/host/mp" || true)
  for id in ${NETGAME_EVENTS:-9004 9005 9006}; do
    n=$(grep -o "\b$id\b" <<<"$fired" | wc -l || true)
    [ "$n" -eq 1 ] || fail "event $id fired $n times (history: $fired)"
  done
  echo "netgame: the events fired once each: $fired"
  # A player's hand (--input): every event window that player got was answered.
  for side in host client; do
    args=NETGAME_${side^^}_ARGS
    grep -q -- "--input" <<<"${!args:-}" || continue
    log="$work/$side/savedebug.txt"
    offered=$(grep -c "^event window: event .* offered to" "$log" || true)
    answered=$(grep -c "^event window: event .* answered by button" "$log" || true)
    [ "$offered" -gt 0 ] && [ "$offered" -eq "$answered" ] || fail "the $side answered $answered of its $offered event windows"
    echo "netgame: the $side answered its $answered event windows"
  done
  # NETGAME_EVENT_ANSWERS, "event:button" pairs: each was a window's answer on the machine that
  # leads the event's country.
  for pair in ${NETGAME_EVENT_ANSWERS:-}; do
    grep -hqx "event window: event ${pair%%:*} answered by button ${pair##*:}" "$work/host/savedebug.txt" "$work/client/savedebug.txt" ||
      fail "no window answered event ${pair%%:*} by button ${pair##*:}"
  done
  # NETGAME_EVENT_FLAGS: flags the answers set, in both saves.
  for flag in ${NETGAME_EVENT_FLAGS:-}; do
    for side in host client; do
      grep -q "\b$flag\b" "$work/$side/mp" || fail "the $side's save lacks the flag $flag"
    done
  done
fi
if [ "${NETGAME_VARIANT:-}" = events ] || [ "${NETGAME_VARIANT:-}" = inventions ]; then
  for side in host client; do
    ! grep -q "selection for event .* ignored" "$work/$side/savedebug.txt" 2>/dev/null ||
      fail "the $side ignored an answer: $(grep -m1 "selection for event" "$work/$side/savedebug.txt")"
  done
fi
# Move orders given with the mouse on each machine: the host's player sends U00's Reserve Army
# (1006) from the capital to its neighbour 4, the client's U01's Danish Army (1101) to 6; each
# machine's game screen took its right click as an order, and both armies stand in their new
# provinces in the save that both machines wrote alike.
if [ "${NETGAME_VARIANT:-}" = mouse ]; then
  for side in host client; do
    grep -Eq "headless mouse order of [0-9]+: selected at .* answered 3$" "$work/$side/savedebug.txt" ||
      fail "the $side's game screen did not take its mouse order: $(grep -m1 "headless mouse order" "$work/$side/savedebug.txt" || true)"
  done
  located() { awk -v want="		name = \"$1\" " '$0 == want { getline; print; exit }' "$work/host/mp"; }
  [ "$(located "Reserve Army")" = "		location = 4 " ] || fail "the Reserve Army is not in 4: $(located "Reserve Army")"
  [ "$(located "Danish Army")" = "		location = 6 " ] || fail "the Danish Army is not in 6: $(located "Danish Army")"
fi
# NETGAME_VARIANT=missions: the client's hand (--input in NETGAME_CLIENT_ARGS) gave the Danish Army a
# support-defence mission for Brandenburg (2) on the army list's mission menu; both saves hold it.
if [ "${NETGAME_VARIANT:-}" = missions ]; then
  mission=$(awk '$0 == "		name = \"Danish Army\" " { on = 1 } on && /^\t\tmission = \{ / { getline a; getline b; print a b; exit }' "$work/host/mp")
  grep -q "type = support_defense" <<<"$mission" && grep -q "target = 2 " <<<"$mission" ||
    fail "the Danish Army has not the mission given on the client's screen: $mission"
  grep -q "headless input: the scenario's information box pressed" "$work/client/savedebug.txt" ||
    fail "the client's hand did not reach its game screen"
fi
# Several patterns are separated by " && ".
if [ -n "${NETGAME_EXPECT:-}" ]; then
  rest="$NETGAME_EXPECT"
  while [ -n "$rest" ]; do
    pattern="${rest%% && *}"
    if [ "$pattern" = "$rest" ]; then rest=""; else rest="${rest#* && }"; fi
    grep -Eq "$pattern" "$work/host/savedebug.txt" || fail "the host's debug log lacks $pattern"
  done
fi
if [ -n "${NETGAME_REJECT:-}" ]; then
  rest="$NETGAME_REJECT"
  while [ -n "$rest" ]; do
    pattern="${rest%% && *}"
    if [ "$pattern" = "$rest" ]; then rest=""; else rest="${rest#* && }"; fi
    ! grep -Eq "$pattern" "$work/host/savedebug.txt" || fail "the host's debug log has $pattern"
  done
fi
# The automation: a computer country's tasks run on the host alone, so the client sent nothing for
# one (the host's intake would have refused it: the NETGAME_REJECT pattern). The world checks below
# need the leaders, convoys and brigades of the sample world; they are made live once those land.
if [ "${NETGAME_VARIANT:-}" = automation ]; then
  country_block() { awk -v want="	tag = $1 " '/^\ttag = / { inside = ($0 == want) } inside' "$work/host/mp"; }
  # Each block of a country under the key (landunit, convoy, ...), joined on one line.
  blocks_of() { awk -v open="	$1 = { " '$0 == open { on = 1; line = "" } on { line = line $0 } on && $0 == "		} " { print line; on = 0 }'; }
  u00=$(country_block U00)
  u01=$(country_block U01)
  u02=$(country_block U02)
  [ -n "$u00" ] && [ -n "$u01" ] && [ -n "$u02" ] || fail "the host's save lacks U00, U01 or U02"
  host_tag="${NETGAME_HOST_COUNTRY:-U00}"
  client_tag="${NETGAME_CLIENT_COUNTRY:-U01}"
  computer() { [ "$1" != "$host_tag" ] && [ "$1" != "$client_tag" ]; }
  checked=0
  # A computer U01 puts a senior leader (rank 0 or 1) in command of its headquarters. U01 may have
  # handed the headquarters to the country leading its land mass: then it stands in that one's block,
  # or its division waits in that one's pool to be set down again under the leader named there.
  if computer U01; then
    hq=$(blocks_of landunit <"$work/host/mp" | grep 'name = "Danish Headquarters"' || true)
    if [ -z "$hq" ]; then
      waiting=$(blocks_of landdivision <"$work/host/mp" | grep 'redep_unit_name = "Danish Headquarters"' || true)
      named=$(grep -Eo "redep_unit_leader = \{ type = 6 id = [0-9]+ \}" <<<"$waiting" | grep -Eo "[0-9]+ \}$" | grep -Eo "[0-9]+" || true)
      [ -n "$named" ] && grep -A6 "id = { type = 6 id = $named }" "$work/host/mp" | grep -Eq "^			rank = [01] $" ||
        fail "U01's headquarters has no senior leader"
    else
      grep -Eq "leader = \{ .*	rank = [01] " <<<"$hq" || fail "U01's headquarters has no senior leader"
    fi
    checked=$((checked + 1))
  fi
  # A computer U00 sends supplies to its far port, Albania (12).
  if computer U00; then
    supply=$(blocks_of convoy <<<"$u00" | grep "supplies = yes" || true)
    grep -Eq "path = \{ ([0-9]+ )*12 \}" <<<"$supply" ||
      fail "U00 sent no supply convoy to its far port"
    checked=$((checked + 1))
  fi
  # A computer U02 attaches its stand-alone engineer brigade (2203) to the 1st Czech Division.
  if computer U02; then
    ! grep -q "id = { type = 4712 id = 2203 }" <<<"$u02" || fail "U02's brigade is still in its pool"
    czech=$(grep -A4 'name = "1st Czech Division"' <<<"$u02" || true)
    grep -Eq "brig = \{ [1-9][0-9]* [1-9]" <<<"$czech" ||
      fail "U02's brigade is not attached"
    checked=$((checked + 1))
  fi
  [ "$checked" -ge 2 ] || fail "fewer than two computer countries to check"
  # With the policy target on, the client's own request moved its slider 0 (democratic, saved 1..10) up.
  case "${NETGAME_CLIENT_ARGS:-}" in
    *"--option 994=1"*)
      # Read whole first: with pipefail, grep -q ending early would fail the writer.
      client_block=$(country_block "$client_tag")
      grep -Eq "^		democratic = ([6-9]|10) $" <<<"$client_block" || fail "the client's policy request did not arrive"
      ;;
  esac
  :
fi
if [ -n "${NETGAME_KEEP_SAVE:-}" ]; then cp "$work/host/mp" "$NETGAME_KEEP_SAVE"; fi
echo "netgame: host and client saved the same game after $days days ($client_date)"
