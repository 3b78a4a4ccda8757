#!/usr/bin/env bash
# Times ./scripts/test as CI meets it: a fresh clone, a cold compiler cache,
# a machine of 2 cores. Prints the wall time of each stage and the total.
#
#   bench/measure_test_time.sh <new clone dir> [cpu list, default 0,1]
#
# The clone is made from this checkout's HEAD (commit first). The script runs
# unchanged, traced with a clock in PS4 to mark where each stage starts (set
# inside the shell: bash takes no PS4 from the environment when run as root).
# The full output is kept in <new clone dir>.log.
set -euo pipefail
[[ $# -ge 1 ]] || {
  echo "usage: $0 <new clone dir> [cpu list]" >&2
  exit 2
}
repo=$(cd "$(dirname "$0")/.." && pwd)
clone=$1
cpus=${2:-0,1}
log="$clone.log"
[[ ! -e "$clone" ]] || {
  echo "$clone exists; give a new folder" >&2
  exit 2
}

git clone -q "$repo" "$clone"
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT

status=0
# shellcheck disable=SC2016
(cd "$clone" && CCACHE_DIR="$cache" taskset -c "$cpus" \
  bash -c 'PS4="+ \$EPOCHREALTIME "; set -x; source "$0"' ./scripts/test) >"$log" 2>&1 || status=$?
end=$(date +%s.%N)

# The clock of the first traced line that starts with the given command.
# A stage the run never reached has no mark (and must not end this script).
mark() { grep -m1 -E "^\\++ [0-9.]+ $1" "$log" | awk '{print $2}' || true; }
t_setup=$(mark './scripts/setup')
t_build=$(mark '\./scripts/build')
t_san_build=$(mark 'cmake -S \. -B build-san')
t_fuzz_runs=$(mark 'mkdir -p build-san/artifacts')
t_san_tests=$(mark 'echo .unit tests under ASan')
t_san_ctest=$(mark 'ctest --test-dir build-san --label-regex')
t_ctest=$(mark 'ctest --test-dir build --output')
t_check=$(mark '\./scripts/run --check')

stage() { # name from to
  if [[ -n "$2" && -n "$3" ]]; then
    awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { s = b - a; printf "%-26s %6.0f s  %5.1f min\n", n, s, s / 60 }'
  else
    printf '%-26s (not reached)\n' "$1"
  fi
}
echo "commit $(git -C "$clone" rev-parse --short HEAD), cpus $cpus (nproc $(taskset -c "$cpus" nproc)), cold ccache, $(date -u +%F)"
stage setup "$t_setup" "$t_build"
stage "configure + build" "$t_build" "$t_san_build"
stage "sanitizer configure + build" "$t_san_build" "$t_fuzz_runs"
stage "fuzz runs" "$t_fuzz_runs" "$t_san_tests"
stage "unit tests, sanitized" "$t_san_tests" "$t_san_ctest"
stage "ctest suites, sanitized" "$t_san_ctest" "$t_ctest"
stage ctest "$t_ctest" "${t_check:-$end}"
stage "run --check" "$t_check" "$end"
stage total "$t_setup" "$end"
grep -E "tests passed|tests failed" "$log" || true
echo "exit status $status (log: $log)"
exit "$status"
