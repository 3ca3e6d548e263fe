#!/usr/bin/env bash
# Plays a generated armed world (an army in every owned province, two camps at war) headless for
# some game days from seed 1 and fails unless the game reached its last day and its peak resident
# memory stayed under the limit, given in MB (10^6 bytes).
# Usage: tools/peakmemory.sh QVHEADLESS WORLDGEN DAYS PROVINCES COUNTRIES SEED LIMIT_MB
set -euo pipefail
headless=$(realpath "$1")
worldgen=$(realpath "$2")
days=$3
provinces=$4
limit=$7
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/../data/." "$work/"
# A table a game left in data/ belongs to the sample's map: the world makes its own.
rm -f "$work/map/airdist.tbl"
"$worldgen" random "$4" "$5" "$6" "$work/gen" --armies --no-light-maps >"$work/worldgen.out" 2>&1 ||
  { cat "$work/worldgen.out"; echo "peakmemory: the world generator failed"; exit 1; }
cp -r "$work/gen/." "$work/"
# The peak of the game alone: the largest resident size of the child, in KiB.
peak=$(python3 - "$headless" --data "$work" --scenario 'scenarios\armed.kvg' --days "$days" --seed 1 \
  3>"$work/run.out" <<'EOF'
import os, resource, subprocess, sys
with os.fdopen(3, "w") as out:
    code = subprocess.run(sys.argv[1:], stdout=out, stderr=subprocess.STDOUT).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if code == 0 else -abs(code) - 1)
EOF
)
[ "$peak" -ge 0 ] || { cat "$work/run.out"; echo "peakmemory: the game did not play (status $((-peak - 1)))"; exit 1; }
reached=$(sed -n 's/^date reached: \([0-9-]*\) .*(from \([0-9-]*\))$/\1 \2/p' "$work/run.out")
[ -n "$reached" ] || { cat "$work/run.out"; echo "peakmemory: no date reached"; exit 1; }
read -r last first <<<"$reached"
# The game's calendar: 30 days a month, 12 months a year.
played=$(awk -v a="$first" -v b="$last" 'function n(t, p) { split(t, p, "-"); return (p[1] * 12 + p[2]) * 30 + p[3] }
  BEGIN { print n(b) - n(a) }')
[ "$played" = "$days" ] || { echo "peakmemory: the game stopped at $last, $played days from $first, not $days"; exit 1; }
mb=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k * 1024 / 1e6 }')
mib=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
echo "peakmemory: $provinces provinces, $days days to $last: peak $mb MB ($mib MiB), limit $limit MB"
awk -v k="$peak" -v l="$limit" 'BEGIN { exit !(k * 1024 < l * 1e6) }' ||
  { echo "peakmemory: over the limit"; exit 1; }
