#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in the instrumented build
# folder (shared with scripts/test-sanitize.sh) and runs each one for a
# while over a copy of its seed corpus; the repository is only read. Prints
# the executions per target and fails when a target crashes, leaks, hangs or
# trips a sanitizer; the input that did it is kept in
# <build>/fuzz-findings/<target>/.
#
#   scripts/run-fuzzers.sh [seconds-per-target] [target...]
#
# SONOLUX_INSTRUMENTED_BUILD_DIR chooses the build folder (default:
# build-asan, shared with the sanitizer suite).
set -euo pipefail

seconds=${1:-30}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${SONOLUX_INSTRUMENTED_BUILD_DIR:-$root/build-asan}
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/configure-instrumented.sh" "$build_dir"
cmake --build "$build_dir" -j "$jobs" --target sonolux_fuzzers

mapfile -t targets < "$build_dir/fuzz/targets.txt"
if [ $# -gt 0 ]; then targets=("$@"); fi

# Several parsers save files, and every save is synced to disk: in memory
# when the machine has a RAM disk, the targets run many times faster.
tmp_root=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp_root=/dev/shm; fi
work=$(mktemp -d "$tmp_root/sonolux-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0}
# Parsers warn about every damaged input they meet; that is their job, and
# printing it would only slow the run down.
export QT_LOGGING_RULES="*=false"
export SDL_AUDIODRIVER=dummy SONOLUX_AUDIO_SINK=null QT_QPA_PLATFORM=offscreen
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER DISPLAY

# Runs one target; its exit status is left in $work/<target>/rc.
run_target() {
  local t=$1 run="$work/$1" rc=0
  mkdir -p "$run/corpus" "$run/tmp" "$run/findings"
  if [ -d "$root/fuzz/corpus/$t" ]; then
    cp -R "$root/fuzz/corpus/$t/." "$run/corpus/"
  fi
  TMPDIR="$run/tmp" "$build_dir/fuzz/$t" -max_total_time="$seconds" -timeout=60 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$run/findings/" "$run/corpus" \
    >"$run/log" 2>&1 || rc=$?
  echo "$rc" >"$run/rc"
}

# Each target is one process on one core: as many run at once as there are
# cores (FUZZ_JOBS to choose).
parallel=${FUZZ_JOBS:-$(nproc)}
for t in "${targets[@]}"; do
  if [ ! -x "$build_dir/fuzz/$t" ]; then
    echo "no fuzz target named $t" >&2
    exit 1
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$t" &
done
wait

failed=()
printf '%-34s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
  run="$work/$t"
  rc=$(cat "$run/rc")
  execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$run/log" | tail -n 1)
  if [ "$rc" -eq 0 ]; then
    printf '%-34s %12s  %s\n' "$t" "${execs:-?}" ok
  else
    printf '%-34s %12s  %s\n' "$t" "${execs:-?}" "FAILED (exit $rc)"
    kept="$build_dir/fuzz-findings/$t"
    mkdir -p "$kept"
    cp -R "$run/findings/." "$kept/" 2>/dev/null || true
    cp "$run/log" "$kept/log.txt"
    echo "---- $t: last lines of the log (whole log and inputs in $kept)"
    tail -n 60 "$run/log"
    echo "----"
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
