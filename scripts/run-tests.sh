#!/usr/bin/env bash
# Runs the whole test suite headless. Most tests use Qt's offscreen platform;
# the few that need a real X server (window shapes, embedded video) get an
# Xvfb display started here and stopped at the end.
set -euo pipefail
build_dir=${1:-build}
# Any further arguments go to CTest (-L, -LE, -R ...).

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 91 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      break
    fi
  done
fi

# No test may reach a sound card, a desktop session or the network.
export SDL_AUDIODRIVER=dummy
export SONOLUX_AUDIO_SINK=null
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER

cd "$build_dir"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "${@:2}"
