#!/usr/bin/env bash
# Set up, build and run the whole test suite. Ends with "N passed, N failed".
set -euo pipefail

summary_done=""
finish() {
  local rc=$?
  [ -z "${tests_tmp:-}" ] || rm -rf "$tests_tmp"
  if [ -z "$summary_done" ]; then
    # Set-up or build failed before any test ran.
    echo "the set-up or the build failed"
    echo "0 passed, 1 failed"
    [ "$rc" -ne 0 ] || rc=1
  fi
  exit "$rc"
}
trap finish EXIT

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

export QT_QPA_PLATFORM=offscreen
# The tests lay out installation trees of their own (copies of the
# demonstration installation, a thousand small files each) in the temporary
# folder; on a disk those copies are most of the suite's time. Where the
# machine has a memory file system with room to spare, they go there.
tests_tmp=""
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  shm_free_kb=$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')
  if [ "${shm_free_kb:-0}" -ge 4194304 ]; then
    tests_tmp=$(mktemp -d /dev/shm/kaldor-tests.XXXXXX)
    # Open to other users as /tmp is: the print tests' filters run as lp.
    chmod 1777 "$tests_tmp"
    export TMPDIR=$tests_tmp
  fi
fi
cd "$BUILD_DIR"
set +e
# Most screen tests spend their time waiting on their event loop (timers,
# the programs they start), not on the processor: on a small machine two
# run on each core.
jobs=$(nproc)
[ "$jobs" -gt 4 ] || jobs=$((jobs * 2))
ctest --output-on-failure -j "$jobs" 2>&1 | tee ctest.log
status=${PIPESTATUS[0]}
set -e
total=$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\2/p' ctest.log | tail -1)
failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\1/p' ctest.log | tail -1)
total=${total:-0}; failed=${failed:-0}
summary_done=1
if [ "$total" -eq 0 ]; then
  echo "no tests were found"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "$((total - failed)) passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
