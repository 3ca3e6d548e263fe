#!/usr/bin/env bash
# A joiner that asks for a country it may not lead is refused and told why, and leaves; the host,
# left without a second player, gives up after its own wait.
# With a first joiner's country, the host waits for three players and that joiner takes its country
# first, so the second joiner asks for a country another joiner holds.
# Usage: tools/netjoin.sh <qvheadless binary> <data folder> <host's country> <joiner's country> <reason>
#        [first joiner's country]
set -euo pipefail
binary=$(realpath "$1")
data=$(realpath "$2")
host_country=$3
client_country=$4
reason=$5
first_country=${6:-}
players=2
# The joiner reads the game's files after the host has (as long again) and must reach it inside the
# host's wait, which a sanitizer build on a loaded machine makes slow; so must a first joiner choose.
host_wait=20
[ -z "$first_country" ] || { players=3; host_wait=30; }
work=$(mktemp -d)
host_pid=""
first_pid=""
cleanup() {
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; fi
  if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/host" "$work/client" "$work/first"
cp -r "$data/." "$work/host/"
cp -r "$data/." "$work/client/"
[ -z "$first_country" ] || cp -r "$data/." "$work/first/"
show() {
  echo "--- host"; cat "$work/host.log" || true
  echo "--- client"; cat "$work/client.log" || true
  [ ! -f "$work/first.log" ] || { echo "--- first joiner"; cat "$work/first.log"; }
}
fail() { echo "netjoin: $*"; show; exit 1; }

# The log exists before the host starts: the wait below may read it before the background shell opens it.
: >"$work/host.log"
timeout 60 "$binary" --data "$work/host" --scenario 'scenarios\sample.kvg' --days 1 --seed 1 \
  --host 0 --country "$host_country" --players "$players" --timeout "$host_wait" >"$work/host.log" 2>&1 &
host_pid=$!
port=""
# The host prints its port once it has read the game's files, which a loaded machine may take long
# over: the wait lasts as long as the host runs (its own timeout bounds it).
waited=$SECONDS
while [ $((SECONDS - waited)) -le 60 ]; do
  port=$(sed -n 's/^net: hosting on port \([0-9]*\)$/\1/p' "$work/host.log")
  [ -n "$port" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || fail "the host printed no port"
if [ -n "$first_country" ]; then
  timeout 60 "$binary" --data "$work/first" --scenario 'scenarios\sample.kvg' --days 1 --seed 3 \
    --join "127.0.0.1:$port" --country "$first_country" --timeout 15 >"$work/first.log" 2>&1 &
  first_pid=$!
  for _ in $(seq 1 200); do
    grep -q "^net: joined as player" "$work/first.log" && break
    sleep 0.05
  done
  grep -q "^net: joined as player" "$work/first.log" || fail "the first joiner did not join"
  # Its country reaches the host just after the join.
  sleep 1
fi
client_rc=0
# A joiner on a loaded machine may look for the session for a while (the host waits for it all the same).
timeout 60 "$binary" --data "$work/client" --scenario 'scenarios\sample.kvg' --days 1 --seed 2 \
  --join "127.0.0.1:$port" --country "$client_country" --timeout 15 >"$work/client.log" 2>&1 || client_rc=$?
host_rc=0
wait "$host_pid" || host_rc=$?
host_pid=""
[ "$client_rc" -ne 0 ] || fail "the joiner was let in"
grep -q "network game: the host refused the country: $reason" "$work/client.log" || fail "the joiner was not told why"
grep -q "may not lead country .*: $reason" "$work/host.log" || fail "the host did not log the refusal"
[ "$host_rc" -ne 0 ] || fail "the host started a game without its second player"
grep -q "^net: game started" "$work/host.log" && fail "the host's game started"
echo "netjoin: refused: $reason"
