#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# the instrumented build folder and runs the whole test suite there. Any
# finding fails the run: memory errors, undefined behaviour, and leaks
# (except those inside system libraries listed in
# scripts/lsan-suppressions.txt).
#
#   scripts/test-sanitize.sh [build-dir]     (default: build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build-asan}
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/configure-instrumented.sh" "$build_dir"
cmake --build "$build_dir" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0}
# libmpv's GL video output under Xvfb loads and unloads the GL drivers; what
# they keep is reported against a module that is gone when the leak check
# runs, so no suppression can name it. The tests that show video on the X
# server run with leak checking off (memory errors and undefined behaviour
# still fail them); every other test runs with it on, and runs last so the
# run ends with its summary.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" bash "$root/scripts/run-tests.sh" "$build_dir" -L x11
bash "$root/scripts/run-tests.sh" "$build_dir" -LE x11
