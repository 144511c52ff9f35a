#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ (or $FUZZ_BUILD_DIR) and runs
# each for a time, seeded from its corpus: the readers of outside files
# (tests/fuzz/, seeds in tests/fuzz/<target>/) and the engines' targets
# beside their tests (qem_ioca_fuzz, fuzz_qem_dbl, fuzz_bvg; seeds written
# by their build into build-fuzz/fuzz/). A slow input (-timeout) or a greedy
# one (-rss_limit_mb) counts as a finding like a crash; findings land in
# $FUZZ_OUT/<target>/ (crash-*, timeout-*, oom-*), with the grown corpus
# and the run's log.
#
#   scripts/fuzz.sh [target ...]      (default: every target)
#
# Every target: those of the fuzz build's fuzz_targets.txt, each made with
# kaldor_add_fuzzer, wherever it lies in the tree. Without names the run
# also fails on a fuzzer of the tree that no target of that list compiles
# and names its source (tests/fuzz/check_targets.sh). Each target is built
# on its own, so that one that does not build keeps none of the others from
# running; the script then ends with status 1 and names the targets that
# did not build.
#
# FUZZ_SECONDS  time per target (default 600); 0 runs each target once over
#               its seed corpus only (no new inputs), as the test suite does:
#               a crash, a sanitizer report, a leak or a slow input then
#               ends the script with status 1 and names the target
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

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALDOR_FUZZ=ON \
    -DKALDOR_BENCH=OFF >/dev/null
fi
LIST=$BUILD_DIR/fuzz_targets.txt
if [ ! -s "$LIST" ]; then
  echo "no fuzz targets in $LIST"
  exit 1
fi
declare -A seeds_of
all_targets=()
while IFS=$'\t' read -r kind name seeds; do
  [ "$kind" = target ] || continue
  all_targets+=("$name")
  seeds_of[$name]=$seeds
done <"$LIST"

targets=("$@")
left_out=""
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${all_targets[@]}")
  check_log=$BUILD_DIR/check_targets.log
  bash "$ROOT_DIR/tests/fuzz/check_targets.sh" "$LIST" "$ROOT_DIR" >"$check_log" 2>&1 || left_out=1
  [ -z "$left_out" ] || cat "$check_log"
fi
for t in "${targets[@]}"; do
  if [ -z "${seeds_of[$t]+set}" ]; then
    echo "no fuzz target $t in $LIST"
    exit 1
  fi
done

# The largest input per target. fuzz_csv reads each input in many ways, so
# 64 KB keeps a run's inputs many per second.
max_len() {
  case "$1" in
    fuzz_emkindex | fuzz_zip | fuzz_install | fuzz_csv) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

unbuilt=()
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  # All at once, going on past a failure (for the parallel jobs); after a
  # failure each on its own, which tells the targets that did not build.
  keep_going=(-k)
  grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja' "$BUILD_DIR/CMakeCache.txt" && keep_going=(-k 0)
  built=()
  each=""
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-6}" --target "${targets[@]}" \
    -- "${keep_going[@]}" || each=1
  [ -n "$each" ] || built=("${targets[@]}")
  [ -z "$each" ] || echo "== the build failed; each target on its own:"
  for t in "${targets[@]}"; do
    [ -n "$each" ] || break
    if ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-6}" --target "$t" >"$BUILD_DIR/$t.build.log" 2>&1; then
      built+=("$t")
    else
      echo "== $t did not build:"
      grep -E 'error|Error' "$BUILD_DIR/$t.build.log" | head -n 20 || true
      unbuilt+=("$t")
    fi
  done
  targets=(${built[@]+"${built[@]}"})
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
failed=()
for t in ${targets[@]+"${targets[@]}"}; do
  dir=$OUT/$t
  mkdir -p "$dir/corpus"
  [ -z "${FUZZ_USER:-}" ] || chown -R "$FUZZ_USER" "$dir"
  if [ "$SECONDS_EACH" = 0 ]; then
    # The seed corpus once, nothing new: the first finding ends the run
    # with a non-zero status. Findings of earlier runs do not count.
    rm -f "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-* "$dir"/slow-unit-*
    run=("$BUILD_DIR/fuzz/$t" -runs=0 -timeout="${FUZZ_TIMEOUT:-5}" -rss_limit_mb=2048 -max_len="$(max_len "$t")"
         -artifact_prefix="$dir/" "${seeds_of[$t]}")
  else
    run=(nice -n 19 "$BUILD_DIR/fuzz/$t" -fork="$FORKS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
         -timeout="${FUZZ_TIMEOUT:-5}" -rss_limit_mb=2048 -max_len="$(max_len "$t")" -max_total_time="$SECONDS_EACH"
         -artifact_prefix="$dir/" "$dir/corpus" "${seeds_of[$t]}")
  fi
  if [ -n "${FUZZ_USER:-}" ]; then
    run=(setpriv --reuid="$FUZZ_USER" --regid="$(id -g "$FUZZ_USER")" --clear-groups
         env HOME=/tmp TMPDIR="${TMPDIR:-/tmp}" "${run[@]}")
  fi
  echo "== $t"
  rc=0
  (cd "$dir" && /usr/bin/time -f "$t cpu %U user %S system %e wall" "${run[@]}" >"$dir/log" 2>&1) || rc=$?
  tail -n 1 "$dir/log"
  grep -E '^#[0-9]+: ' "$dir/log" | tail -n 1 || true
  if ls "$dir" | grep -E '^(crash|timeout|oom|leak|slow-unit)-'; then
    failed+=("$t")
  else
    echo "no findings"
  fi
  if [ "$SECONDS_EACH" = 0 ] && [ "$rc" -ne 0 ]; then
    # A report that left no input behind (a leak at the exit, a failed start).
    [[ " ${failed[*]-} " == *" $t "* ]] || failed+=("$t")
    tail -n 40 "$dir/log"
  fi
done

status=0
if [ -n "$left_out" ]; then
  echo "left out of the run: the fuzzers named above"
  status=1
fi
if [ ${#unbuilt[@]} -gt 0 ]; then
  echo "did not build: ${unbuilt[*]}"
  status=1
fi
if [ "$SECONDS_EACH" = 0 ] && [ ${#failed[@]} -gt 0 ]; then
  echo "failed on their seeds: ${failed[*]}"
  status=1
fi
exit "$status"
