#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own (build-asan/, or $SANITIZE_BUILD_DIR) and runs the
# test suite there with leak checking on. Arguments go to ctest, e.g.
#   scripts/sanitize.sh -R 'shell_framework|kmain'
# Not part of scripts/test.sh: the instrumented build and run take long.
# SANITIZE_JOBS sets the build's parallel jobs (default: all processors).
set -euo pipefail
ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${SANITIZE_BUILD_DIR:-$ROOT_DIR/build-asan}
JOBS=${SANITIZE_JOBS:-$(nproc)}

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
link="-fsanitize=address,undefined"

# Every program of the tree (tests, the programs they start, the tools the
# build runs) reports to stderr and ends with a failure on the first fault.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}

cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALDOR_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_MODULE_LINKER_FLAGS=$link" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" "$@"
