#!/usr/bin/env bash
# Sets up a fresh machine and tests the game: one build with the address and undefined-behaviour
# sanitizers runs the whole suite, each test alone and each test program whole in one process (and
# compiles the benchmarks); the optimised stage builds the released, trained programs and runs the
# tests that need speed (the window smoke test, the year tests, the map tests on a large world),
# checking that the trained programs save the bytes of programs without counts; the fuzz targets
# are built with clang and each runs briefly from the sample world's files. The game library and
# the test programs compile in unity batches to keep cold builds short. Each stage's wall and
# processor minutes are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

stage_start=$SECONDS
stage_cpu=0
# Each stage's processor time too (user and system of the finished programs, from bash's `times`,
# which must run in this shell, not in a command substitution).
stage() {
  local elapsed=$((SECONDS - stage_start)) file cpu
  file=$(mktemp)
  times > "$file"
  cpu=$(tail -1 "$file" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } printf "%d", s }')
  rm -f "$file"
  printf 'stage %s: %d min %02d s (processor %d min %02d s)\n' "$1" $((elapsed / 60)) $((elapsed % 60)) \
    $(((cpu - stage_cpu) / 60)) $(((cpu - stage_cpu) % 60))
  stage_start=$SECONDS
  stage_cpu=$cpu
}

# Every build links with lld (but the trained programs, tools/pgo-build.sh): linking the sanitizer
# programs takes the default linker twice as long.
# The sanitizer and optimised builds keep only line tables (-g1): enough for every stack trace, and
# their compiles are a sixth shorter.
link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# Warnings are errors in every build here (a player's build only shows them).
werror=(-DQV_WERROR=ON)
# The sanitizer build compiles with clang: it compiles the game and its tests in half the time, and
# its programs start faster, as the address sanitizer does not pad and register the undefined-
# behaviour sanitizer's hundreds of thousands of check records as the other compiler's does.
# The game, the test support and the tools at -O1, the address sanitizer's usual level: the suite
# takes about a third of the processor time it took at -O0. The test programs' own files stay at
# -O0: they run little of that time, and at -O1 their compile takes twice as long. They share one
# precompiled header of the test framework and the standard headers (QV_TEST_PCH): half of a test
# file's compile was reading those.
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_UNITY=ON -DQV_BENCH=ON \
  "${link[@]}" "${werror[@]}" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
  -DQV_TEST_PROGRAM_OPTIONS=-O0 -DQV_TEST_PCH=ON
cmake --build build/asan -j "$jobs"
stage "sanitizer build"
# The thread sanitizer's lobby and the fuzz targets build at the lowest priority beside the
# sanitizer suite and the optimised stage, on the processor time those leave idle (tests waiting
# on a peer or a timeout, a run's last long tests); their tests wait for them. Their processor
# time counts in the stage that waits.
# The lobby's sockets, threads and locks under ThreadSanitizer: the lobby and its tests alone.
# The fuzz targets with clang and libFuzzer: they must build, and a short run from the sample
# world's files must find nothing (a find ends the script with libFuzzer's non-zero code).
# The seed is fixed so that a find in CI can be replayed here; an input that runs 30 s is a find too.
# Their own build: the sanitizer build's game library with the fuzzer's coverage marks made the suite
# run 1.7 times as long, more than this build costs.
background_builds() {
  renice -n 19 -p "$BASHPID" >/dev/null
  CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON \
    "${link[@]}" "${werror[@]}" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
  cmake --build build/tsan -j "$jobs"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF -DQV_UNITY=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    "${link[@]}" "${werror[@]}" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  cmake --build build/fuzz -j "$jobs" --target fuzzers
}
background=""
wait_background() {
  wait "$background" || { tail -60 build/background-builds.log; echo "the thread sanitizer or fuzz build failed"; exit 1; }
  background=""
}
# A failed stage ends the background builds too: the process and everything it started.
stop_tree() {
  local child children
  children=$(ps -o pid= --ppid "$1" 2>/dev/null || true)
  kill "$1" 2>/dev/null || true
  for child in $children; do stop_tree "$child"; done
}
trap '[ -z "$background" ] || stop_tree "$background"' EXIT
( set -euo pipefail; background_builds ) > build/background-builds.log 2>&1 &
background=$!

# Each test program runs whole here, one process for all its tests (a test's start under the
# sanitizers costs more than most tests: run alone, the tests took twice the processor time), with
# the scripted runs (the two-machine games, the joins). The window smoke test runs the real program
# under X; its libraries are not ours to check. The speed. tests play large worlds: they run in the
# optimised stage, as does the map program whole with its tests that need only speed.
# Two tests more than cores: the two-machine games and the joins spend seconds waiting on a peer or
# on a timeout, and the cores would stand idle meanwhile.
# The tests that play a game year or more (tests/year-tests.txt) run in the optimised stage too.
year_tests=$(awk '/^[a-z]+ / { printf "%s%s.%s", sep, $1, $2; sep = "|" }' tests/year-tests.txt | sed 's/\./\\./g')
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$((jobs + 2))" --output-on-failure --timeout 900 \
  -LE alone -E "^(smoke|speed)\\.|^($year_tests)\$"
stage "sanitizer tests"

# The optimised stage builds the released programs, trained (tools/pgo-build.sh), and runs the
# tests that need an optimised build: the map's naval-table tests on a large generated world and
# the year tests, which the sanitizer build leaves out, and the speed. tests' large worlds.
# Programs that count what they run, with the test programs the stage runs, play the training's
# two years; then quorvane and qvheadless are built from the counts, optimised whole at the link,
# and must save the counting programs' bytes after both years. The pinned save hashes
# (tests/save-hashes.txt: the sample's and two generated worlds' 90 days), which the sanitizer build
# met above, must hold for the trained qvheadless too: the other compiler without counts, the same
# bytes. The test programs run on the counting build's game library; the scripted games (the
# window, the two-machine years, the wars), the save hashes, the large worlds and the peak memory
# on the trained programs.
# Both builds take tools/configure-release.sh's flags, with the test command's on top.
optimised=(-DQV_UNITY=ON -DQV_TESTS=ON "${werror[@]}"
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
PGO_JOBS=$jobs PGO_COUNT_TARGETS="qvlobby test_map test_scenario test_ai" \
  tools/pgo-build.sh "${optimised[@]}"
stage "trained programs and their years"
# Of the map program only the tests that skip themselves under the sanitizers, or need only speed.
map_speed_tests='map\.NavalTableTest\..*OnTwoThousandSixHundredProvinces|map\.WorldGeneratorTest\.RemakesTheSampleWorldAndItsTables|map\.LightMapTest\.BuiltTablesKeepTheirBytes'
ctest --test-dir build/pgo -j "$jobs" --output-on-failure --timeout 900 \
  -R "^(smoke\\.|speed\\.|save\\.|$map_speed_tests|($year_tests)\$)"
stage "optimised smoke, speed, save, map and year tests"

wait_background
stage "the rest of the background builds"
ctest --test-dir build/tsan --output-on-failure --timeout 300
stage "thread sanitizer lobby tests"

# Each target runs on one core, so as many run at once as there are cores.
mkdir -p build/fuzz-logs
fuzz_one() {
  local target=$1 log corpus rc=0
  log="build/fuzz-logs/$(basename "$target").log"
  corpus=$(mktemp -d)
  ASAN_OPTIONS=detect_leaks=1 "$target" -seed=1 -max_total_time=20 -timeout=30 -print_final_stats=0 "$corpus" \
    "$PWD/data/scenarios" "$PWD/data/db" "$PWD/data/map" "$PWD/data/ai" > "$log" 2>&1 || rc=$?
  rm -rf "$corpus"
  [ "$rc" -eq 0 ] || { echo "fuzz target $(basename "$target") found something (exit $rc):"; tail -40 "$log"; }
  return "$rc"
}
fuzz_failed=0
running=0
for target in build/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || fuzz_failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || fuzz_failed=1
  running=$((running - 1))
done
[ "$fuzz_failed" -eq 0 ] || exit 1
stage "fuzz runs"
echo "all tests passed"
