#!/bin/sh
# Draws the main window's screenshots of docs/screenshots/ again, under Xvfb,
# with throw-away settings and two generated tracks (a short title and a
# long one):
#   tools/screenshots/main_window_screenshots.sh [build folder] [output folder]
# Needs xvfb-run and the targets main_window_screenshot and
# window_shape_screenshot of the build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
out=$(mkdir -p "${2:-$here/../../docs/screenshots}" && cd "${2:-$here/../../docs/screenshots}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/media"

python3 - "$work" <<'PY'
import math, struct, sys, wave
work = sys.argv[1]
def tone(name, seconds, left, right):
    with wave.open(f"{work}/media/{name}.wav", "wb") as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(22050)
        w.writeframes(b"".join(
            struct.pack("<hh", int(3000 * math.sin(2 * math.pi * left * i / 22050)),
                        int(3000 * math.sin(2 * math.pi * right * i / 22050)))
            for i in range(22050 * seconds)))
short = "Pont-Neuf - Musette"
long = "Les Musiciens du Pont-Neuf - La très longue valse des lampions sous la pluie de novembre"
tone(short, 200, 330, 440)
tone(long, 30, 440, 550)
for list_name, names in (("short", (short, long)), ("long", (long, short))):
    with open(f"{work}/{list_name}.slx", "w", encoding="utf-8", newline="") as f:
        f.write("".join(f"{work}/media/{n}.wav\r\n" for n in names))
PY

shot() { # screen size, scale, tool, arguments...
    size=$1 scale=$2 tool=$3
    shift 3
    rm -rf "$work/config" "$work/data"
    mkdir -p "$work/config" "$work/data"
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
        SONOLUX_AUDIO_SINK=null QT_SCALE_FACTOR=$scale \
        xvfb-run -a -s "-screen 0 ${size}x24" "$build/tests/ui/$tool" "$@"
}

main=main_window_screenshot
shapes=window_shape_screenshot
shot 1280x800 1 $main "$out/main-window-fr.png" --playlist "$work/short.slx" --wait 2500
shot 1280x800 1 $main "$out/main-window-en.png" --english --playlist "$work/short.slx" --wait 2500
shot 2560x1600 2 $main "$out/main-window-fr-200.png" --playlist "$work/short.slx" --wait 2500
shot 2560x1600 2 $main "$out/main-window-en-200.png" --english --playlist "$work/short.slx" --wait 2500
shot 1280x800 1 $main "$out/main-window-folded.png" --folded --playlist "$work/short.slx" --wait 2500
shot 1280x800 1 $main "$out/main-window-title-scrolling.png" --english --scroll \
    --playlist "$work/long.slx" --wait 1200
shot 1280x800 1 $shapes "$out/main-window-mini-view.png" --mini --playlist "$work/short.slx"
shot 1280x800 1 $shapes "$out/main-window-transparent-view.png" --transparent \
    --playlist "$work/short.slx"
shot 1280x800 1 $shapes "$out/about-window-fr.png" --about
shot 1280x800 1 $shapes "$out/about-window-en.png" --about --english
