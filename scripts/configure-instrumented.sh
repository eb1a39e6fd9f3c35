#!/usr/bin/env bash
# Configures the instrumented build shared by the sanitizer suite
# (scripts/test-sanitize.sh) and the fuzz targets (scripts/run-fuzzers.sh):
# clang, AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer coverage.
# One build serves both, so CI compiles the project twice, not three times.
#
#   scripts/configure-instrumented.sh <build-dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Debug keeps Qt's and our assertions on. -O1 keeps the instrumented tests
# and fuzzers fast; line tables are all a sanitizer report needs, and full
# debug information would cost a fifth of the compile time. Benchmarks
# measure speed, which means nothing here.
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DSONOLUX_SANITIZE=ON -DSONOLUX_FUZZ=ON -DSONOLUX_BUILD_BENCHMARKS=OFF \
  "${launcher[@]}" >/dev/null
