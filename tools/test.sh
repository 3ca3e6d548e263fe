#!/usr/bin/env bash
# Sets up a fresh machine, builds the game twice (optimised, and with the address and
# undefined-behaviour sanitizers) and runs the whole test suite in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 900
# The fuzz targets with clang and libFuzzer: they must build, and a short run from the sample
# world's files must find nothing (a find ends the script with libFuzzer's non-zero code).
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build build/fuzz -j "$jobs"
mkdir -p build/fuzz-logs
for target in build/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  log="build/fuzz-logs/$(basename "$target").log"
  corpus=$(mktemp -d)
  ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time=20 -print_final_stats=0 "$corpus" \
    "$PWD/data/scenarios" "$PWD/data/db" "$PWD/data/map" > "$log" 2>&1 || { tail -40 "$log"; rm -rf "$corpus"; exit 1; }
  rm -rf "$corpus"
done
echo "all tests passed"
