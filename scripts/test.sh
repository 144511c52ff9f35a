#!/usr/bin/env bash
# Set up, build and run the whole test suite. Ends with "N passed, N failed".
set -euo pipefail

summary_done=""
finish() {
  local rc=$?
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
cd "$BUILD_DIR"
set +e
ctest --output-on-failure -j "$(nproc)" 2>&1 | tee ctest.log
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
