#!/usr/bin/env bash
# Two game years of computer-led countries only, headless: the first year is played and saved, the
# save is loaded and a second year played. On the sample world or on a generated one of 2,600
# provinces and 100 countries (`worldgen random 2600 100 1`), on one machine or on two over the
# loopback address (tools/netgame.sh: a host and a client that lead no country; their saves must
# be the same after each year, the second year starting both from the host's first-year save, and
# the host's intake must refuse nothing). Two machines also play the seed on one machine: each
# year's host save must equal the one-machine save (the first differing block is named).
# What the computer was seen to do is read from the saves and logs against the start and printed
# as a table; the run fails when the agent-tree check (qvheadless --agentcheck) found a fault at
# any month end, on one machine when a row is below its minimum, on two when the saves differ.
# Usage: tools/computergame.sh <qvheadless> <worldgen> <data folder> sample|generated [one|two [seed]]
# COMPUTERGAME_DAYS (default 360) the days of each year: the rows' minimums hold only for whole
# years; COMPUTERGAME_KEEP a folder that keeps the saves, logs and outputs for a look afterwards;
# COMPUTERGAME_GENERATED the generated world's provinces and countries (default "2600 100").
set -euo pipefail
binary=$(realpath "$1")
worldgen=$(realpath "$2")
data=$(realpath "$3")
world=$4
machines=${5:-one}
# The games' random seed (the same for every machine of a game).
seed=${6:-1}
here=$(dirname "$(realpath "$0")")
days=${COMPUTERGAME_DAYS:-360}
# Each process's bound: a generated year of war takes one to two minutes optimised, many more under
# the sanitizers.
limit=${COMPUTERGAME_PROCESS_TIMEOUT:-1500}
case "$world" in
  sample) scenario='scenarios\sample.kvg' ;;
  generated) scenario='scenarios\random.kvg' ;;
  *) echo "usage: computergame.sh <qvheadless> <worldgen> <data folder> sample|generated [one|two [seed]]" >&2; exit 2 ;;
esac
case "$machines" in one | two) ;; *) echo "computergame: one or two machines, not $machines" >&2; exit 2 ;; esac
work=$(mktemp -d)
cleanup() {
  if [ -n "${COMPUTERGAME_KEEP:-}" ]; then
    rm -rf "$COMPUTERGAME_KEEP"
    mkdir -p "$COMPUTERGAME_KEEP"
    cp -r "$work/results/." "$COMPUTERGAME_KEEP/" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "computergame: $*"; exit 1; }
mkdir -p "$work/results"
results=$work/results

# The world: the sample's files, with a generated world's over them. The diplomacy minister logs
# its actions to LogDiploAI.csv only with the first mod value at 1.
mkdir "$work/world"
cp -r "$data/." "$work/world/"
# A table a game left in data/ belongs to the sample's map: the world makes its own.
rm -f "$work/world/map/airdist.tbl"
if [ "$world" = generated ]; then
  # shellcheck disable=SC2086
  "$worldgen" random ${COMPUTERGAME_GENERATED:-2600 100} 1 "$work/gen" --no-light-maps >"$work/worldgen.out" 2>&1 ||
    { cat "$work/worldgen.out"; fail "the world generator failed"; }
  cp -r "$work/gen/." "$work/world/"
  rm -rf "$work/gen"
fi
sed -i '/^mod = {/{n;s/^\(    \)[0-9.]* /\11 /}' "$work/world/db/misc.txt"
sed -n '/^mod = {/{n;p}' "$work/world/db/misc.txt" | grep -q '^    1 ' || fail "the diplomacy log was not switched on"
mkdir -p "$work/world/scenarios/save games"
saves='scenarios\save games'

# The start as the scenario makes it, saved before the first hour.
cp -r "$work/world" "$work/start"
timeout "$limit" "$binary" --data "$work/start" --scenario "$scenario" --days 0 --save "$saves\\start.kvg" --seed "$seed" \
  >"$results/start.out" 2>&1 || { cat "$results/start.out"; fail "the scenario did not start"; }
cp "$work/start/scenarios/save games/start.kvg" "$results/start.kvg"
rm -rf "$work/start"

# A copy of the world to play the second year in, from a first-year save.
second_world() {
  local save=$1 folder=$2
  cp -r "$work/world" "$folder"
  cp "$save" "$folder/scenarios/save games/year1.kvg"
  if [ -f "$save.cfg" ]; then cp "$save.cfg" "$folder/scenarios/save games/year1.kvg.cfg"; fi
}
# Year $1's save, output and logs of the machine that ran the computer opponent into the results.
keep() {
  local year=$1 folder=$2 save=$3 out=$4
  [ -s "$save" ] || fail "year $year left no save"
  cp "$save" "$results/year$year.kvg"
  cp "$out" "$results/year$year.out"
  for log in LogDiploAI.csv invasions.txt; do
    if [ -f "$folder/$log" ]; then cp "$folder/$log" "$results/year$year-$log"; else : >"$results/year$year-$log"; fi
  done
}

# A year whose only fault is the agent-tree check's goes on: the table reports the check.
play() {
  local folder=$1 from=$2 out=$3 rc=0
  timeout "$limit" "$binary" --data "$folder" --scenario "$from" --days "$days" --save "$saves\\year.kvg" --seed "$seed" \
    --agentcheck 1 >"$out" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] && ! { [ "$rc" -eq 1 ] && grep -q "^saved: [^(]" "$out" && grep -q "agent tree faults at the month ends" "$out"; }; then
    grep -v '^ai: fronts' "$out" | tail -40
    fail "the game from $from did not play its year (status $rc)"
  fi
}
# The two years on one machine, kept in $results.
one_machine() {
  cp -r "$work/world" "$work/y1"
  play "$work/y1" "$scenario" "$work/y1.out"
  keep 1 "$work/y1" "$work/y1/scenarios/save games/year.kvg" "$work/y1.out"
  second_world "$work/y1/scenarios/save games/year.kvg" "$work/y2"
  rm -rf "$work/y1"
  play "$work/y2" "$saves\\year1.kvg" "$work/y2.out"
  keep 2 "$work/y2" "$work/y2/scenarios/save games/year.kvg" "$work/y2.out"
  rm -rf "$work/y2"
}

if [ "$machines" = one ]; then
  one_machine
else
  # The host runs the computer opponent and its check; tools/netgame.sh compares the two saves
  # whole and fails on a message the host's intake dropped.
  net() {
    local from=$1 keepdir=$2 folder=$3
    NETGAME_SEED="$seed" NETGAME_HOST_COUNTRY=- NETGAME_CLIENT_COUNTRY=- NETGAME_KEEP="$keepdir" NETGAME_PROCESS_TIMEOUT="$limit" \
      NETGAME_HOST_ARGS="--agentcheck 1" NETGAME_REJECT="network message dropped" \
      "$here/netgame.sh" "$binary" "$folder" "$days" "$from" >"$keepdir.out" 2>&1 ||
      { cp "$keepdir.out" "$results/"; grep -v '^ai: fronts' "$keepdir.out" | tail -80
        fail "the two machines did not play the year from $from alike"; }
    tail -1 "$keepdir.out"
  }
  net "$scenario" "$work/net1" "$work/world"
  keep 1 "$work/net1/host" "$work/net1/host/mp" "$work/net1/host.log"
  second_world "$work/net1/host/mp" "$work/world2"
  rm -rf "$work/net1"
  net "$saves\\year1.kvg" "$work/net2" "$work/world2"
  keep 2 "$work/net2/host" "$work/net2/host/mp" "$work/net2/host.log"
  rm -rf "$work/net2" "$work/world2"

  # The same seed on one machine: the network game must be the same game. The first differing
  # block is named; only with the host's own requests carried out after the event being handled
  # (QV_NET_HOST_AT_ONCE=0, for comparison) do the games differ without failing the run.
  netresults=$results
  results=$work/one
  mkdir "$results"
  one_machine
  results=$netresults
  cp -r "$work/one" "$results/one"
  differs=0
  for year in 1 2; do
    python3 "$here/savefirstdiff.py" "$results/one/year$year.kvg" "$results/year$year.kvg" "year $year" || differs=1
  done
  if [ "$differs" = 1 ] && [ "${QV_NET_HOST_AT_ONCE:-}" != 0 ]; then
    fail "the network game is not the one-machine game of the same seed"
  fi
fi

# The table.
python3 - "$results" "$world" "$machines" "$days" "QV_NET_HOST_AT_ONCE=${QV_NET_HOST_AT_ONCE:-}" <<'EOF'
import re, sys
results, world, machines, days = sys.argv[1:5]
# The minimums are a year's: a shorter run only shows its rows.
whole_years = int(days) >= 360
# The sample's battles last days since its divisions' organisation rose, and its wars outlast the
# two years: no peace is asked of it.
minimums = {"sample": [1, 1, 5, 2, 1, 0], "generated": [5, 10, 50, 30, 2, 1]}[world]

def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines()

ID = re.compile(r"id = \{ type = (\d+) id = (\d+) \}")
def participants(line):
    m = re.search(r"participant = \{ ([^}]*)\}", line)
    return set(m.group(1).split()) if m else set()

def parse(path):
    """The save's wars (id -> attackers, defenders), peace treaties, land battles and controllers."""
    wars, peace, battles, controller = {}, [], set(), {}
    top, block, fields = None, None, {}
    for line in read(path):
        if not line.startswith("\t") and " = " in line:
            top = line.split(" = ")[0]
            if top == "country":
                fields = {}
            continue
        if top == "country":
            if line.startswith("\ttag = "):
                fields["tag"] = line.split()[2]
            elif line.startswith("\tcontrolledprovinces = {"):
                for p in re.findall(r"\d+", line):
                    controller[int(p)] = fields.get("tag", "?")
            continue
        if line in ("\twar = { ", "\ttreaty = { ", "\trecordedbattle = { ") and top in ("globaldata", "battlehistory"):
            block, fields = line.strip().split()[0], {"countries": [], "naval": False}
            continue
        if block is None:
            continue
        if line == "\t\t} ":
            if block == "war" and "id" in fields:
                wars[fields["id"]] = (fields.get("attackers", set()), fields.get("defenders", set()))
            elif block == "treaty" and fields.get("type") == "peace":
                peace.append(set(fields["countries"]))
            elif block == "recordedbattle" and "id" in fields and not fields["naval"]:
                battles.add(fields["id"])
            block = None
        elif line.startswith("\t\tid = "):
            m = ID.search(line)
            if m:
                fields["id"] = m.group(1) + ":" + m.group(2)
        elif line.startswith("\t\tattackers = "):
            fields["attackers"] = participants(line)
        elif line.startswith("\t\tdefenders = "):
            fields["defenders"] = participants(line)
        elif line.startswith("\t\ttype = "):
            fields["type"] = line.split()[2]
        elif line.startswith("\t\tcountry = "):
            fields["countries"].append(line.split()[2])
        elif line.startswith("\t\tisnaval = 1"):
            fields["naval"] = True
    return wars, peace, battles, controller

start, y1, y2 = (parse(f"{results}/{name}.kvg") for name in ("start", "year1", "year2"))
outs = [read(f"{results}/year{y}.out") for y in (1, 2)]
diplo = [read(f"{results}/year{y}-LogDiploAI.csv") for y in (1, 2)]
invasions = [read(f"{results}/year{y}-invasions.txt") for y in (1, 2)]

for y, out in enumerate(outs, 1):
    reached = [l for l in out if l.startswith("date reached:")]
    print(f"computergame: year {y}: {reached[-1] if reached else 'no date reached'}")

war_rows = sum(1 for log in diplo for l in log if ";DIP_DECLARE_WAR;" in l)
new_wars = (set(y1[0]) | set(y2[0])) - set(start[0])
fronts = [int(m.group(1)) for out in outs for l in out if (m := re.match(r"ai: fronts (\d+)", l))]
battles = (y1[2] | y2[2]) - start[2]
changed = {p for p, tag in start[3].items() for save in (y1, y2) if save[3].get(p) != tag}
initialized = sum(1 for log in invasions for l in log if "initializing invasion of" in l)
launched = sum(1 for log in invasions for l in log if "launching invasion with" in l)
ended = [w for w in y1[0] if w not in y2[0]]
def made_peace(war):
    attackers, defenders = y1[0][war]
    return any(t & attackers and t & defenders for t in y2[1])
peaces = [w for w in ended if made_peace(w)]

rows = [
    # A war the King prepared starts without a row of the log, and a war over by a save's day is
    # in none: each evidence alone counts too few, the larger is the least number declared.
    ("wars declared by the computer", max(war_rows, len(new_wars)),
     f"{war_rows} war rows of LogDiploAI.csv; {len(new_wars)} wars in the saves not in the start"),
    ("fronts formed", max(fronts, default=0),
     f"at most {max(fronts, default=0)} at one of {len(fronts)} month ends"),
    ("land battles", len(battles), f"{len(battles)} land battle records in the saved history"),
    ("provinces changing hands", len(changed),
     f"{len(changed)} of {len(start[3])} provinces under another controller after a year or two"),
    ("invasions launched", launched, f"{initialized} initialized, {launched} launched in invasions.txt"),
    ("peace made", len(peaces),
     f"{len(ended)} wars of the first year's save ended, {len(peaces)} with a peace treaty"),
]
checked = [int(m.group(1)) for out in outs for l in out if (m := re.match(r"ai: agent trees checked, (\d+) faults", l))]
tree_faults = [l for out in outs for l in out if l.startswith("ai: agent tree fault")]
print(f"computergame: {world} world, {'one machine' if machines == 'one' else 'a host and a client'}")
print("| Seen | Evidence | Count | Minimum | |")
print("|---|---|---|---|---|")
short = []
for (name, count, evidence), minimum in zip(rows, minimums):
    ok = count >= minimum
    # Two machines play the one-machine game, which the run compared above; with the older order of
    # the host's requests (QV_NET_HOST_AT_ONCE=0) the computer plays another game and the rows are
    # only shown.
    required = whole_years and (machines == "one" or "QV_NET_HOST_AT_ONCE=0" not in sys.argv[5:])
    if not ok and required:
        short.append(name)
    verdict = "reached" if ok else ("NOT REACHED" if required else "not reached (shown only)")
    print(f"| {name} | {evidence} | {count} | {minimum} | {verdict} |")
print(f"| agent trees sound | {len(checked)} month-end checks, {sum(checked)} faults | {sum(checked)} | 0 faults | "
      f"{'holds' if checked and not tree_faults else 'FAILS'} |")
for l in tree_faults[:20]:
    print(l)
if not checked and whole_years:
    short.append("the agent-tree check (it never ran)")
if tree_faults:
    short.append("the agent-tree check")
if short:
    print("computergame: below the minimum: " + "; ".join(short))
    sys.exit(1)
print("computergame: every row reached")
EOF
