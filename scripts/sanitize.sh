#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own (build-asan/, or $SANITIZE_BUILD_DIR) and runs the
# test suite there with leak checking on. Arguments go to ctest, e.g.
#   scripts/sanitize.sh -R 'shell_framework|kmain'
# Not part of scripts/test.sh: the instrumented build and run take long.
# SANITIZE_JOBS sets the build's and the tests' parallel jobs (default: all
# processors).
set -euo pipefail
ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${SANITIZE_BUILD_DIR:-$ROOT_DIR/build-asan}
JOBS=${SANITIZE_JOBS:-$(nproc)}

# -fno-sanitize-recover: an undefined-behaviour finding ends the program with
# a failure, whatever UBSAN_OPTIONS a test hands to the programs it starts.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
link="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

# Every program of the tree (tests, the programs they start, the tools the
# build runs) reports to stderr and ends with a failure on the first fault.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
# Instrumented objects are large and of no use to the normal build: they stay
# out of the shared compiler cache, so that they do not push out what the
# normal builds rely on. SANITIZE_CCACHE=1 caches them all the same.
if [[ ${SANITIZE_CCACHE:-0} != 1 ]]; then
  export CCACHE_DISABLE=1
fi

# Instrumented programs run several times slower: the tests' time limits
# (a guard against a hang) grow by SANITIZE_TIMEOUT_SCALE (default 4) here.
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALDOR_BENCH=OFF \
  "-DKALDOR_TEST_TIMEOUT_SCALE=${SANITIZE_TIMEOUT_SCALE:-4}" \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_MODULE_LINKER_FLAGS=$link" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

# During the tests every address or leak report goes into a file of its own
# (program name and process id in its name): a finding in a program that a
# test starts and whose output the test does not show is not lost. Each report
# is shown at the end, and any report fails the run, whatever the tests said.
# (GCC's runtime writes undefined-behaviour reports to stderr all the same;
# they end the program with a failure.)
REPORT_DIR=$BUILD_DIR/sanitizer-reports
rm -rf "$REPORT_DIR"
mkdir -p "$REPORT_DIR"
export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$REPORT_DIR/report:log_exe_name=1"
export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$REPORT_DIR/report:log_exe_name=1"

cd "$BUILD_DIR"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" "$@" || status=$?
reports=("$REPORT_DIR"/*)
if [[ -e ${reports[0]} ]]; then
  for r in "${reports[@]}"; do
    echo "==== $(basename "$r")"
    cat "$r"
  done
  echo "${#reports[@]} sanitizer report(s) in $REPORT_DIR"
  [[ $status -ne 0 ]] || status=1
fi
exit "$status"
