#!/usr/bin/env bash
# Builds the released programs, quorvane and qvheadless, optimised by the profile of the games they
# play: in build/pgo, first programs that count what they run, which play a generated world's year,
# the sample world's year and a few hundred frames of the start screen; then the same build again
# from those counts. The trained qvheadless then plays the two years again and must save the very
# bytes the counting programs saved (and, with --check, the bytes a plain build's qvheadless saves):
# the counts may only change how fast the game runs, never what it computes.
# Usage: tools/pgo-build.sh [--check PLAIN_QVHEADLESS] [CMAKE ARGUMENTS...]
# The CMake arguments are added to the configuration of both builds (the test command adds its own).
# The counting programs link with lld where it is installed; the trained ones with the system's
# linker, as their link-time optimisation needs it.
# PGO_JOBS bounds the build's jobs (default: every core); PGO_DAYS the days of each year (360);
# PGO_COUNT_TARGETS names more targets of the counting build (the test command's test programs,
# which then run on the counting build's game library).
set -euo pipefail
# No compiler cache: through it the trained build refuses every count as out of date.
export CCACHE_DISABLE=1
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/pgo
plain=""
if [ "${1:-}" = --check ]; then
  [ $# -ge 2 ] || { echo "usage: pgo-build.sh [--check PLAIN_QVHEADLESS] [CMAKE ARGUMENTS...]" >&2; exit 2; }
  plain=$(realpath "$2")
  [ -x "$plain" ] || { echo "pgo-build: $2 is not a program" >&2; exit 2; }
  shift 2
fi
jobs=${PGO_JOBS:-$(nproc 2>/dev/null || echo 2)}
days=${PGO_DAYS:-360}
count_targets=${PGO_COUNT_TARGETS:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "pgo-build: $*" >&2; exit 1; }
started=$SECONDS
step() { echo "pgo-build: $* ($((SECONDS - started)) s)"; }

configure() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF \
    "-DCMAKE_EXE_LINKER_FLAGS=$linker" "$@" \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=$lto" \
    >"$work/configure.out" 2>&1 ||
    { cat "$work/configure.out"; fail "the build did not configure"; }
}

# One year of a world, saved as NAME-WORLD.kvg in the work folder.
year() {
  local program=$1 name=$2 world=$3 folder="$work/$2-$3" scenario='scenarios\sample.kvg'
  [ "$world" = generated ] && scenario='scenarios\random.kvg'
  rm -rf "$folder"
  cp -r "$work/$world" "$folder"
  "$program" --data "$folder" --scenario "$scenario" --days "$days" --save year --seed 1 \
    >"$work/$name-$world.out" 2>&1 || { tail -40 "$work/$name-$world.out"; fail "$name: the $world year did not play"; }
  grep -q "^date reached" "$work/$name-$world.out" || { tail -40 "$work/$name-$world.out"; fail "$name: the $world year did not end"; }
  [ -s "$folder/year" ] || fail "$name: the $world year left no save"
  mv "$folder/year" "$work/$name-$world.kvg"
  rm -rf "$folder"
}
# The two worlds' years at once (the counts of processes that end together are merged under a lock).
years() {
  local sample generated
  year "$1" "$2" sample &
  sample=$!
  year "$1" "$2" generated &
  generated=$!
  wait "$sample" || fail "$2: the sample year failed"
  wait "$generated" || fail "$2: the generated year failed"
}

# The worlds the programs train on: a copy of the sample's files and a generated world over them
# (no stray air table: each world builds its own).
mkdir -p "$work/sample" "$work/generated"
cp -r "$root/data/." "$work/sample/"
rm -f "$work/sample/map/airdist.tbl"

# The counting build. Stale counts of an earlier run would be added to this one's.
flags="-fprofile-generate"
lto=OFF
linker=""
command -v ld.lld >/dev/null && linker=-fuse-ld=lld
configure "$@"
find "$build" -name '*.gcda' -delete
# shellcheck disable=SC2086 # a list of target names
cmake --build "$build" -j "$jobs" --target quorvane qvheadless worldgen $count_targets
step "the counting programs are built"
"$build/worldgen" random 2600 100 1 "$work/gen" --no-light-maps >"$work/worldgen.out" 2>&1 ||
  { cat "$work/worldgen.out"; fail "the world generator failed"; }
cp -r "$work/sample/." "$work/generated/"
cp -r "$work/gen/." "$work/generated/"
rm -rf "$work/gen"
years "$build/qvheadless" counted
# The start screen drawn by the whole program, which also gives its own files their counts.
cp -r "$work/sample" "$work/screen"
(cd "$work/screen" && QV_BACKEND=headless QV_HEADLESS_FRAMES=300 "$build/quorvane" WINDOWED >"$work/screen.out" 2>&1) ||
  { tail -40 "$work/screen.out"; fail "the start screen did not run"; }
rm -rf "$work/screen"
step "the counting programs played"

# The trained build: code the training never reached is optimised as without counts, not for size
# (the windows' code, most of which the training does not draw), and so is a file of the library
# that neither program links, which has no counts at all.
# The trained programs are optimised whole at the link, too: the compiler's linker plugin needs the
# system's linker (lld reads no objects of this compiler's link-time form).
flags="-fprofile-use -fprofile-partial-training -Wno-missing-profile"
lto=ON
linker=""
configure "$@"
cmake --build "$build" -j "$jobs" --target quorvane qvheadless
step "the trained programs are built"

# The same years by the trained program (and the plain one, beside it): the same bytes.
if [ -n "$plain" ]; then
  years "$plain" plain &
  plain_job=$!
fi
years "$build/qvheadless" trained
if [ -n "$plain" ]; then
  wait "$plain_job" || fail "the plain build's years did not play"
fi
step "the years were played again"
for world in sample generated; do
  cmp -s "$work/counted-$world.kvg" "$work/trained-$world.kvg" ||
    fail "the trained qvheadless saved other bytes than the counting one after the $world year"
  if [ -n "$plain" ]; then
    cmp -s "$work/plain-$world.kvg" "$work/trained-$world.kvg" ||
      fail "the trained qvheadless saved other bytes than $plain after the $world year"
  fi
done
echo "pgo-build: trained programs in $build; their $days-day saves of the sample and a generated world" \
  "are the bytes of the counting build${plain:+ and of $plain}"
