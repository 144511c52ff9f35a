#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside files (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs each for a time, seeded from its corpus in
# tests/fuzz/<target>/. A slow input (-timeout) or a greedy one
# (-rss_limit_mb) counts as a finding like a crash; findings land in
# $FUZZ_OUT/<target>/ (crash-*, timeout-*, oom-*), with the grown corpus
# and the run's log.
#
#   scripts/fuzz.sh [target ...]      (default: every target)
#
# FUZZ_SECONDS  time per target (default 600)
# FUZZ_FORKS    parallel processes per target (default 1)
# FUZZ_TIMEOUT  seconds after which an input counts as slow (default 5; a
#               starved machine needs more, then re-run the findings alone)
# FUZZ_JOBS     build jobs (default 6); FUZZ_NO_BUILD=1 runs what is built
# FUZZ_OUT      output folder (default /tmp/kaldor-fuzz)
# TMPDIR        where the targets lay their trees (a tmpfs such as /dev/shm
#               keeps the writers' syncs cheap)
# FUZZ_USER     run the fuzzers as this user (default: the caller). The
#               targets write, move and delete files in a tree of their own;
#               running them as an unprivileged user keeps a path check that
#               fails from reaching anything else.
set -euo pipefail
ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${FUZZ_BUILD_DIR:-$ROOT_DIR/build-fuzz}
OUT=${FUZZ_OUT:-/tmp/kaldor-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-600}
FORKS=${FUZZ_FORKS:-1}

ALL_TARGETS=(fuzz_ini fuzz_profile fuzz_csv fuzz_prn fuzz_saved fuzz_link fuzz_emkindex fuzz_reception
             fuzz_zip fuzz_install fuzz_langconv fuzz_firstgen)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${ALL_TARGETS[@]}")

# The largest input per target. fuzz_csv reads each input in many ways, so
# 64 KB keeps a run's inputs many per second.
max_len() {
  case "$1" in
    fuzz_emkindex | fuzz_zip | fuzz_install | fuzz_csv) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  export CCACHE_DISABLE=1
  CC=clang CXX=clang++ cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALDOR_FUZZ=ON \
    -DKALDOR_BENCH=OFF >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-6}" --target "${targets[@]}"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  dir=$OUT/$t
  mkdir -p "$dir/corpus"
  [ -z "${FUZZ_USER:-}" ] || chown -R "$FUZZ_USER" "$dir"
  run=(nice -n 19 "$BUILD_DIR/fuzz/$t" -fork="$FORKS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
       -timeout="${FUZZ_TIMEOUT:-5}" -rss_limit_mb=2048 -max_len="$(max_len "$t")" -max_total_time="$SECONDS_EACH"
       -artifact_prefix="$dir/" "$dir/corpus" "$ROOT_DIR/tests/fuzz/$t")
  if [ -n "${FUZZ_USER:-}" ]; then
    run=(setpriv --reuid="$FUZZ_USER" --regid="$(id -g "$FUZZ_USER")" --clear-groups
         env HOME=/tmp TMPDIR="${TMPDIR:-/tmp}" "${run[@]}")
  fi
  echo "== $t"
  (cd "$dir" && /usr/bin/time -f "$t cpu %U user %S system %e wall" "${run[@]}" >"$dir/log" 2>&1) || true
  tail -n 1 "$dir/log"
  grep -E '^#[0-9]+: ' "$dir/log" | tail -n 1 || true
  ls "$dir" | grep -E '^(crash|timeout|oom|leak|slow-unit)-' || echo "no findings"
done
