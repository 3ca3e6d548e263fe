#!/usr/bin/env bash
# A short war on the sample world, played by qvheadless orders: U02 (which has been at war with U03
# since 1935) attacks the Balkan Army in Bosnia and offers a peace that
# U03 accepts. First on one machine (the player leads U02, the computer U03 and its allies), then on
# two over the loopback address (tools/netgame.sh: the host leads U02 and gives U02's orders, the
# client leads U03 and gives U03's) for a year; the two machines' saves must be the same, at the
# year's end and at the end of every month (tools/netgame.sh's NETGAME_MONTHLY). Each game must show a
# land battle won by destroying the loser, one won by its retreat, a province changing controller and
# a peace between U02 and U03.
# Usage: tools/samplewar.sh <qvheadless binary> <data folder> [one | two | both (the default)]
set -euo pipefail
binary=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# The one-machine game plays 440 days; the two machines a year, whose month-end saves must match too.
days=${SAMPLEWAR_DAYS:-440}
two_days=${SAMPLEWAR_TWO_DAYS:-360}
machines=${3:-both}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One machine. The Bohemian Army is sent at Bosnia from the first day and again after each repulse,
# until it drives the Balkan Army out and takes Bosnia. U00's 1936 preferences hold U03 at arm's
# length in this game, so U00 brings U03 into no alliance: U03 fights U02 alone and its King keeps its
# own front (in U00's alliance, U00 would lead the Balkans and U00's front would stand on after U03's
# peace). U02 offers peace right after the taking of Bosnia and every three days, and
# U03's ministers accept one offer before the Balkan Army comes back. The battle won by destroying the
# loser is U00's: its computer takes Memel, whose guard has nowhere to fall back to.
one_u02_orders="--move 1:1201:10 --move 20:1201:10 --move 40:1201:10 --move 60:1201:10 --move 80:1201:10 --peace 91:U02:U03 --peace 94:U02:U03 --peace 97:U02:U03 --peace 100:U02:U03 --peace 103:U02:U03 --peace 106:U02:U03 --peace 109:U02:U03 --peace 112:U02:U03 --peace 115:U02:U03 --peace 118:U02:U03 --peace 121:U02:U03 --peace 124:U02:U03 --peace 127:U02:U03 --peace 130:U02:U03"

# Two machines, U02's orders, then U03's: U03 sends the Balkan Army from Bosnia towards Croatia; the
# Bohemian Army is beaten back from Bulgaria twice and from Bosnia twice, then takes Bosnia and keeps
# pressing on towards Croatia. The battle won by destroying the loser is U00's again: its computer
# takes Memel. U02 offers peace and U03 accepts it. The host waits for its client's pings, so U03's
# orders reach it at the hour they were given.
two_u02_orders="--move 1:1201:13 --move 10:1201:13 --move 30:1201:10 --move 40:1201:11 --move 50:1201:11 --move 60:1201:11 --move 70:1201:11 --move 80:1201:11 --move 90:1201:11 --move 100:1201:11 --move 110:1201:11 --peace 120:U02:U03"
two_u03_orders="--move 1:1301:11 --diplo 122:acceptpeace:U03:U02"

fail() {
  echo "samplewar: $*"
  [ -f "$work/log" ] && cat "$work/log"
  exit 1
}

# The war's outcomes in a war log and the save.
check() {
  local log=$1 save=$2 what=$3
  grep -Eq "^day [0-9]+: battle in province [0-9]+ won by the (attackers|defenders): the (attackers|defenders) were destroyed$" "$log" ||
    fail "$what: no battle won by destruction"
  grep -Eq "^day [0-9]+: battle in province [0-9]+ won by the (attackers|defenders): the (attackers|defenders) retreated$" "$log" ||
    fail "$what: no battle won by a retreat"
  grep -Eq "^day [0-9]+: province [0-9]+ controller U0[23] -> U0[23]$" "$log" || fail "$what: no province changed controller"
  # Peace: the two sign a treaty and no war sets them against each other (their allies may fight on).
  ! awk -v a=U02 -v b=U03 '
      function has(list, tag) { return index(list, " " tag " ") > 0 }
      $0 == "\twar = { " { war = 1; att = def = ""; next }
      war && /^\t\tattackers = / { att = $0 }
      war && /^\t\tdefenders = / { def = $0 }
      war && $0 == "\t\t} " { war = 0; if ((has(att, a) && has(def, b)) || (has(att, b) && has(def, a))) found = 1 }
      END { exit !found }' "$save" || fail "$what: U02 and U03 are still at war"
  awk -v a=U02 -v b=U03 '
      $0 == "\ttreaty = { " { treaty = 1; peace = withA = withB = 0; next }
      treaty && $0 == "\t\ttype = peace " { peace = 1 }
      treaty && $0 == "\t\tcountry = " a " " { withA = 1 }
      treaty && $0 == "\t\tcountry = " b " " { withB = 1 }
      treaty && $0 == "\t\t} " { treaty = 0; if (peace && withA && withB) found = 1 }
      END { exit !found }' "$save" || fail "$what: no peace treaty between U02 and U03"
  echo "samplewar: $what: $(grep -c ': battle' "$log") battles, $(grep -c 'controller' "$log") controller changes, peace made"
}

# One machine.
if [ "$machines" != two ]; then
mkdir -p "$work/one"
cp -r "$data/." "$work/one/"
# (The game's files end their lines with a carriage return.) U02, the player's, is not marked for
# U00's war here: the player's war is with U03 alone.
sed -i 's/^combat = { U02 = 40 U07 = 40 }\r$/combat = { U02 = 5 U03 = 30 U07 = 40 }\r/' "$work/one/ai/U00_1936.ai"
grep -q $'^combat = { U02 = 5 U03 = 30 U07 = 40 }\r$' "$work/one/ai/U00_1936.ai" ||
  fail "one machine: U00's wariness of U03 was not written"
# shellcheck disable=SC2086
timeout 300 "$binary" --data "$work/one" --days "$days" --save war --seed 1 --country U02 --warlog "$work/log" \
  $one_u02_orders >"$work/one.out" 2>&1 || { cat "$work/one.out"; fail "the one-machine game failed"; }
check "$work/log" "$work/one/war" "one machine"
# U03's King dissolves its front against U02 when the peace comes: U03's own fronts printed at the
# month's end just before the treaty starts outnumber those at the end of the treaty's first month.
peace_month=$(awk '
    $0 == "\ttreaty = { " { treaty = 1; peace = a = b = 0; next }
    treaty && $0 == "\t\ttype = peace " { peace = 1 }
    treaty && $0 == "\t\tcountry = U02 " { a = 1 }
    treaty && $0 == "\t\tcountry = U03 " { b = 1 }
    treaty && peace && a && b && $0 == "\t\tstartdate = { " { date = 1; next }
    date && $1 == "year" { year = $3 }
    date && $1 == "month" { split("january february march april may june july august september october november december", m, " ")
      for (i = 1; i <= 12; i++) if (m[i] == $3) month = i - 1 }
    date && $0 == "\t\t\t} " { print (year - 1936) * 12 + month; exit }' "$work/one/war")
[ -n "$peace_month" ] || fail "one machine: the peace treaty has no start date"
# The month before the peace must have been printed (a negative index would read the last month).
[ "$peace_month" -ge 1 ] || fail "one machine: the peace came in the first month, before any fronts were printed"
fronts=$(grep '^ai: fronts ' "$work/one.out" |
  awk '{ n = 0; for (i = 4; i < NF; i += 2) if ($i == "U03") n = $(i + 1); print n }' | tr '\n' ' ')
read -r -a front_counts <<< "$fronts"
before=${front_counts[$((peace_month - 1))]:-}
after=${front_counts[$peace_month]:-}
[ -n "$before" ] && [ -n "$after" ] && [ "$after" -lt "$before" ] ||
  fail "one machine: no U03 front dissolved at the peace of month $peace_month (U03's fronts at month ends: $fronts)"
echo "samplewar: one machine: U03's fronts $before before the peace, $after after it"
fi
[ "$machines" = one ] && exit 0

# Two machines: each gives its own country's orders, and the host keeps a log and its save.
rm -f "$work/log"
NETGAME_HOST_COUNTRY=U02 NETGAME_CLIENT_COUNTRY=U03 NETGAME_KEEP_SAVE="$work/two" NETGAME_MONTHLY=1 \
  NETGAME_HOST_ARGS="--warlog $work/log $two_u02_orders" NETGAME_CLIENT_ARGS="$two_u03_orders" \
  "$here/netgame.sh" "$binary" "$data" "$two_days" || fail "the two machines did not save the same game"
check "$work/log" "$work/two" "two machines"
