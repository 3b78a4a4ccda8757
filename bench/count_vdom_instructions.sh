#!/usr/bin/env bash
# Counts the instructions of bench_vdom's timed parts under callgrind: for
# each operation, render + diff + encode over building the same tree, with
# the rows as elements of the list and as components. Unlike
# times, the counts do not move with the machine's load (they do not see
# cache misses either: confirm a change in times too). Needs valgrind, which
# scripts/setup does not install.
# Usage: bench/count_vdom_instructions.sh [build/bench/bench_vdom]
set -euo pipefail
bench=${1:-build/bench/bench_vdom}
iterations=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# This valgrind cannot read the build's debug information; symbols suffice.
objcopy --strip-debug "$bench" "$work/bench_vdom"
count() {
  BENCH_VDOM_ITERATIONS=$iterations valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$work/out" "$work/bench_vdom" --benchmark_filter="^$1/" >/dev/null 2>"$work/log"
  awk '/Collected :/ {print $4}' "$work/log"
}
# BENCH_VDOM_SIDES="components" counts only the rows as components (beside
# the same baseline); the default counts both.
sides=${BENCH_VDOM_SIDES:-vdom components}
for op in "create 1,000 rows" "replace all 1,000 rows" "update every 10th row" "swap two rows" \
  "remove one row" "append 1,000 to 1,000 rows" "clear 1,000 rows" "create 10,000 rows"; do
  build=$(count "build/$op")
  for side in $sides; do
    counted=$(count "$side/$op")
    label=$op
    [ "$side" = components ] && label="as components: $op"
    # Clearing builds nothing to compare with: its count stands alone.
    awk -v op="$label" -v v="$counted" -v b="$build" -v n="$iterations" \
      'BEGIN { printf "  %-42s %9.2f M vs %9.2f M instructions", op, v / n / 1e6, b / n / 1e6
               if (b / n >= 1e5) printf "  ratio %5.2f", v / b
               printf "\n" }'
  done
done
