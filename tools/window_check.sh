#!/usr/bin/env bash
# The game in a real X window (Xvfb with the openbox window manager), driven
# by xdotool: keys bound before the first race, a race paused by P stands
# still under its PAUSED plate (screenshots to look at in OUT), Ctrl+Q saves
# both files, and the window opens where it was left, start after start.
# Usage: tools/window_check.sh [OUT]   (the game: build-test/varlox, or VARLOX_EXE)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${VARLOX_EXE:-$PWD/build-test/varlox}
out=${1:-build-test/window-check}
need=()
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xwd:x11-apps xwdtopnm:netpbm; do
    command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${need[@]}" \
        >/dev/null
fi
rm -rf "$out"
mkdir -p "$out/config" "$out/data"
out=$(cd "$out" && pwd)
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
wm=""
game=""
trap 'kill $game $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display XDG_CONFIG_HOME=$out/config XDG_DATA_HOME=$out/data
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

fail() {
    echo "window check: $*" >&2
    exit 1
}
shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1"; }
keys() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.4
    done
}
start() {
    "$exe" --scale 2 >>"$out/stderr.txt" 2>&1 &
    game=$!
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --name '^Varlox$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
}
quit() {
    xdotool key ctrl+q
    wait "$game" || fail "the game ended with $?"
    game=""
}

# Past the intro, Practice, Normal race, Race now!, the seven keys, a race.
start
sleep 5
keys F1 F1 F1 a b c d e f g
sleep 5
xdotool key p
sleep 0.5
shot paused.png
sleep 1
shot paused-later.png
cmp -s "$out/paused.png" "$out/paused-later.png" || fail "the paused race moved"
xdotool key p
sleep 1
shot resumed.png
cmp -s "$out/paused.png" "$out/resumed.png" && fail "the race did not resume"
quit
[ -s "$out/data/varlox/career.dat" ] || fail "no career.dat"
[ "$(stat -c %s "$out/data/varlox/settings.ini")" = 2000 ] || fail "no settings.ini"

# The window's place, remembered in desktop.ini, holds from start to start.
places=()
for _ in 1 2 3; do
    start
    sleep 1
    quit
    places+=("$(grep -E '^[xy]=' "$out/config/varlox/desktop.ini" | tr '\n' ' ')")
done
[ "${places[0]}" = "${places[2]}" ] || fail "the window moved: ${places[*]}"
echo "window check: passed; screenshots in $out"
