#!/usr/bin/env bash
# Installs, idempotently, every Debian package that building, testing and running
# Sonolux needs. Later subsystems add to the list below; nothing is downloaded
# from anywhere but Debian's archive.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format ccache
  # sanitizer builds and the libFuzzer targets (clang's runtime libraries)
  clang libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools libqt6svg6 qt6-qpa-plugins libgl-dev
  # Xlib, whose error handler the program replaces
  libx11-dev
  # media stack
  libmpg123-dev libopenmpt-dev libfluidsynth-dev timgm6mb-soundfont
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libmpv-dev libcdio-dev libcdio-paranoia-dev libsdl2-dev libpulse-dev zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth
  lame ffmpeg mpv sox
  # the video tests press keys and click in the player's own window, and
  # check stacking under a window manager of their own
  xdotool icewm x11-utils
  # the screen-reader test: a private D-Bus session, the accessibility bus
  # and registry it starts, and the Python client a screen reader uses
  dbus-daemon at-spi2-core python3-pyatspi
  # desktop integration used at run time
  shared-mime-info desktop-file-utils xdg-utils hicolor-icon-theme
  adwaita-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
