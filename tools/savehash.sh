#!/usr/bin/env bash
# Plays a world headless for some game days from seed 1, saves, and compares the save's SHA-256
# with the one kept for it in tests/save-hashes.txt: the same code must save the same bytes.
# Usage: tools/savehash.sh NAME QVHEADLESS WORLDGEN DAYS [PROVINCES COUNTRIES SEED]
#   without PROVINCES the sample world of data/ plays its scenario; with them a generated world
#   with --armies plays scenarios\armed.kvg (two camps at war, an army in every owned province).
# SAVEHASH_ARGS adds options to the game (e.g. a setting that must not change the save).
# A change that alters the game on purpose takes the hashes again: run the tests with
# QV_SAVE_HASH_PRINT=1 and put the printed "NAME HASH" lines into tests/save-hashes.txt.
set -euo pipefail
name=$1
headless=$(realpath "$2")
worldgen=$(realpath "$3")
days=$4
here=$(cd "$(dirname "$0")" && pwd)
pins="$here/../tests/save-hashes.txt"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/../data/." "$work/"
# A table a game left in data/ is not part of the world (a generated one makes its own).
rm -f "$work/map/airdist.tbl"
scenario='scenarios\sample.kvg'
if [ $# -ge 7 ]; then
  "$worldgen" random "$5" "$6" "$7" "$work/gen" --armies --no-light-maps >"$work/worldgen.out" 2>&1 ||
    { cat "$work/worldgen.out"; echo "savehash: the world generator failed"; exit 1; }
  cp -r "$work/gen/." "$work/"
  scenario='scenarios\armed.kvg'
fi
"$headless" --data "$work" --scenario "$scenario" --days "$days" --save hashed --seed 1 ${SAVEHASH_ARGS:-} >"$work/run.out" 2>&1 ||
  { cat "$work/run.out"; echo "savehash: the game did not play"; exit 1; }
[ -s "$work/hashed" ] || { echo "savehash: no save"; exit 1; }
grep -q "^date reached" "$work/run.out" || { cat "$work/run.out"; exit 1; }
hash=$(sha256sum "$work/hashed" | cut -d' ' -f1)
if [ -n "${QV_SAVE_HASH_PRINT:-}" ]; then
  echo "$name $hash"
  exit 0
fi
pinned=$(awk -v n="$name" '$1 == n { print $2 }' "$pins")
[ -n "$pinned" ] || { echo "savehash: no hash kept for $name in $pins (this run: $hash)"; exit 1; }
if [ "$hash" != "$pinned" ]; then
  echo "savehash: $name saved other bytes: $hash, kept $pinned"
  echo "(a change meant to alter the game: QV_SAVE_HASH_PRINT=1 prints the new line)"
  exit 1
fi
echo "savehash: $name saved the same bytes after $days days ($(grep '^date reached' "$work/run.out"))"
