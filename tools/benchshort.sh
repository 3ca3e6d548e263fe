#!/usr/bin/env bash
# Runs a benchmark program briefly, as the test suite does (QV_BENCH_SHORT=1: small worlds, few game
# days): it fails when the program fails, when a benchmark refused to time (its checks found the
# work not real) or when no benchmark ran.
# Usage: tools/benchshort.sh BENCH_PROGRAM FILTER
set -uo pipefail
program=$1
filter=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QV_BENCH_SHORT=1 "$program" "--benchmark_filter=$filter" --benchmark_min_time=0.001 >"$out" 2>&1
rc=$?
cat "$out"
[ "$rc" -eq 0 ] || { echo "benchshort: $(basename "$program") exited with $rc"; exit 1; }
if grep -q "ERROR OCCURRED" "$out"; then
  echo "benchshort: a benchmark of $(basename "$program") refused to time"
  exit 1
fi
grep -Eq "^BM_[A-Za-z0-9_/:.-]+ +[0-9.]+ " "$out" || { echo "benchshort: no benchmark of $(basename "$program") ran"; exit 1; }
exit 0
