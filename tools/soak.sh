#!/usr/bin/env bash
# Monkey soak: the game, headless, fed random keys, key holds, taps, stylus
# drags, About boxes and deactivations on all five device layouts, with random
# frame times and clock starts, run after run until a frame or time budget is
# spent; each run first starts a practice race of the next mode and track,
# or, one run in eight on each layout (runs 5 to 9, 45 to 49, ...), wins a
# career race with a fixed opening (tools/soak_career_win.txt) so that the
# result page is soaked too; such a run that does not reach it fails. Every
# run must end cleanly; a sanitizer build (the default) turns any fault into a
# failed run, whose seed and script are kept. Then the desktop backend runs
# with SDL's dummy video and audio drivers, so that music is really mixed:
# each shipped tune, and a refused module in Musics/.
#
#   bash tools/soak.sh [--frames N] [--seconds S] [--exe PATH] [--seed N]
#
# Defaults: 1,000,000 frames, build-asan/varlox (configure it with
# -DVARLOX_SANITIZE=ON). Prints frames per layout and where the time went.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=1000000
seconds=0
exe=build-asan/varlox
seed=1
while [ $# -gt 0 ]; do
    case $1 in
    --frames) frames=$2; shift 2 ;;
    --seconds) seconds=$2; frames=0; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: soak.sh [--frames N] [--seconds S] [--exe PATH] [--seed N]" >&2; exit 2 ;;
    esac
done
[ -x "$exe" ] || { echo "soak.sh: no game at $exe" >&2; exit 2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

work=$(mktemp -d)
keep=${VARLOX_SOAK_KEEP:-soak-failures}
trap 'rm -rf "$work"' EXIT
devices=(240x320 240x240 176x220 raw 240x320-rotated)
declare -A soaked
declare -A seen
for d in "${devices[@]}"; do soaked[$d]=0; done
ticksPerRun=2000
sampleEvery=50
# The won race's opening: its career and the tick by which the result page shows.
winScript=tools/soak_career_win.txt
winCareer=$(sed -n 's/^# career: *//p' "$winScript")
winShown=$(sed -n 's/^# result page at tick: *//p' "$winScript")
wins=0

# One random script: mostly menu keys and the race keys the capture screen
# will have bound, some held keys, taps and drags over the whole picture,
# desktop keys (Esc, pause, F1-F3), focus changes, gamepad buttons, sticks
# and triggers, now and then an About
# box, rarely a deactivation (which ends the run).
script() {
    awk -v seed="$1" -v ticks="$2" -v w="$3" -v h="$4" -v from="$5" 'BEGIN {
        srand(seed)
        split("Up Down Left Right A B C Start vk:65 vk:66 vk:67 vk:68 vk:69 vk:70 vk:71", keys, " ")
        split("Escape P F1 F2 F3", dkeys, " ")
        split("a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright", pads, " ")
        split("leftx lefty lefttrigger righttrigger", axes, " ")
        for (t = from; t <= ticks; t++) {
            r = rand()
            if (r < 0.18) {
                k = keys[int(rand() * 15) + 1]
                print t, "press", k
            } else if (r < 0.23) {
                k = keys[int(rand() * 15) + 1]
                print t, "down", k
                print t + int(rand() * 90) + 1, "up", k
            } else if (r < 0.26) {
                print t, "tap", int(rand() * (w + 20)) - 10, int(rand() * (h + 20)) - 10
            } else if (r < 0.27) {
                x = int(rand() * w); y = int(rand() * h)
                print t, "stylus-down", x, y
                for (m = 1; m <= 6; m++) print t + m, "stylus-move", x + int(rand() * 60) - 30, y
                print t + 7, "stylus-up", x, y
            } else if (r < 0.2712) {
                print t, "desktop-key", dkeys[int(rand() * 5) + 1]
            } else if (r < 0.2717) {
                print t, "focus-out"
                print t + int(rand() * 60) + 1, "focus-in"
            } else if (r < 0.2719) {
                print t, "about"
            } else if (r < 0.27195) {
                print t, "deactivate"
            } else if (r < 0.29) {
                b = pads[int(rand() * 12) + 1]
                print t, "pad-button", b, "down"
                print t + int(rand() * 60) + 1, "pad-button", b, "up"
            } else if (r < 0.30) {
                print t, "pad-axis", axes[int(rand() * 4) + 1], int(rand() * 65536) - 32768
            }
        }
    }'
}

sizeOf() {
    case $1 in
    240x240) echo "240 240" ;;
    176x220) echo "176 220" ;;
    *) echo "240 320" ;;
    esac
}

start=$SECONDS
run=0
practice=0
total=0
samples=0
raceSamples=0
while :; do
    if [ "$frames" -gt 0 ] && [ "$total" -ge "$frames" ]; then break; fi
    if [ "$seconds" -gt 0 ] && [ $((SECONDS - start)) -ge "$seconds" ]; then break; fi
    device=${devices[$((run % 5))]}
    runSeed=$((seed * 100000 + run))
    read -r w h <<<"$(sizeOf "$device")"
    folder=$work/run
    rm -rf "$folder"
    mkdir -p "$folder/states"
    # One run in eight on each layout wins a career race first; the others
    # take every mode on every track in turn: half of them from a career that
    # has unlocked everything, each opening with Practice, the mode, the track
    # and Race now. Then the monkey takes over.
    winning=no
    if [ $(((run / 5) % 8)) -eq 1 ]; then winning=yes; fi
    runTicks=$ticksPerRun
    frameMs=$(((runSeed * 7) % 100 + 1))
    if [ $winning = yes ]; then
        printf '%s' "$winCareer" >"$folder/career.dat"
        runTicks=$((winShown + ticksPerRun))
        frameMs=33 # the race is won at the handheld's pace only
        {
            cat "$winScript"
            script "$runSeed" "$runTicks" "$w" "$h" $((winShown + 1))
        } >"$folder/in.txt"
    else
        p=$practice
        practice=$((practice + 1))
        if [ $((p % 2)) -eq 0 ]; then
            printf '132107246' >"$folder/career.dat"
        fi
        {
            echo "3 press A"
            t=5
            for ((i = 0; i < p % 3; i++)); do echo "$t press Down"; t=$((t + 2)); done
            echo "$t press A"
            t=$((t + 2))
            for ((i = 0; i < (p / 3) % 11; i++)); do echo "$t press Down"; t=$((t + 2)); done
            echo "$t press A"
            script "$runSeed" "$ticksPerRun" "$w" "$h" $((t + 2))
        } >"$folder/in.txt"
    fi
    clockStart=$(((runSeed * 2654435761) % 4294967296))
    stateArgs=()
    for ((t = sampleEvery; t <= runTicks; t += sampleEvery)); do
        stateArgs+=(--state-at "$t:$folder/states/$t.json")
    done
    if [ $winning = yes ]; then
        stateArgs+=(--state-at "$winShown:$folder/states/won.json")
    fi
    set +e
    "$exe" --headless --ticks "$runTicks" --device "$device" --game-dir "$folder" \
        --input "$folder/in.txt" --frame-ms "$frameMs" --clock-start "$clockStart" \
        --state "$folder/end.json" "${stateArgs[@]}" >"$folder/out.txt" 2>"$folder/err.txt"
    status=$?
    set -e
    if [ $status -ne 0 ] || grep -q "runtime error\|Sanitizer" "$folder/err.txt"; then
        mkdir -p "$keep"
        cp -r "$folder" "$keep/run-$runSeed"
        tail -n 30 "$folder/err.txt" >&2
        echo "soak.sh: run $runSeed ($device, --frame-ms $frameMs --clock-start $clockStart)" \
             "failed with $status; kept in $keep/run-$runSeed" >&2
        exit 1
    fi
    if [ $winning = yes ]; then
        page=$(grep -o '"menuPage": *[0-9-]*' "$folder/states/won.json" | grep -o '[0-9-]*$' || echo none)
        if [ "$page" != 5 ]; then
            mkdir -p "$keep"
            cp -r "$folder" "$keep/run-$runSeed"
            echo "soak.sh: run $runSeed ($device) did not win its career race: page $page" \
                 "at tick $winShown instead of the result page 5; kept in $keep/run-$runSeed" >&2
            exit 1
        fi
        wins=$((wins + 1))
    fi
    ran=$(grep -o '"tick": *[0-9]*' "$folder/end.json" | grep -o '[0-9]*$' || echo 0)
    soaked[$device]=$((soaked[$device] + ran))
    total=$((total + ran))
    for f in "$folder"/states/*.json; do
        [ -f "$f" ] || continue
        samples=$((samples + 1))
        inMenus=$(grep -o '"inMenus": *[0-9]*' "$f" | grep -o '[0-9]*$')
        if [ "$inMenus" = 0 ]; then
            raceSamples=$((raceSamples + 1))
            key="race type $(grep -o '"raceType": *[0-9-]*' "$f" | grep -o '[0-9-]*$')"
            key="$key, environment $(grep -o '"environment": *[0-9-]*' "$f" | grep -o '[0-9-]*$')"
        else
            key="page $(grep -o '"menuPage": *[0-9-]*' "$f" | grep -o '[0-9-]*$')"
        fi
        seen[$key]=$((${seen[$key]:-0} + 1))
    done
    run=$((run + 1))
done
echo "== headless monkey: $run runs, $total frames in $((SECONDS - start)) s"
for d in "${devices[@]}"; do echo "$d: ${soaked[$d]} frames"; done
if [ "$samples" -gt 0 ]; then
    echo "in races: $((raceSamples * 100 / samples)) % of $samples samples"
fi
echo "career races won by the opening: $wins"
for key in "${!seen[@]}"; do echo "$key: ${seen[$key]} samples"; done | sort

# --- the desktop backend, music mixed by SDL's dummy audio driver ---
# A module replaces its tune from Musics/ beside the executable, so the game
# runs from a copy of its own with the effects and a Musics/ folder there.
desk=$work/desktop
mkdir -p "$desk/Sounds" "$desk/Musics" "$desk/saves"
cp "$exe" "$desk/varlox"
cp assets/Sounds/*.wav "$desk/Sounds/"
desktop() {
    set +e
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 3 \
        "$desk/varlox" --game-dir "$desk/saves" >"$desk/out.txt" 2>"$desk/err.txt"
    local status=$?
    set -e
    # Ended by the signal (124 from timeout) or cleanly by it: both fine.
    if { [ $status -ne 0 ] && [ $status -ne 124 ]; } ||
        grep -q "runtime error\|Sanitizer" "$desk/err.txt"; then
        tail -n 30 "$desk/err.txt" >&2
        echo "soak.sh: the desktop run with $1 as the menu music failed with $status" >&2
        exit 1
    fi
    # A shipped tune is played; a refused module is named, and the built-in
    # tune plays instead.
    local said=no expected=no
    if grep -q "Musics/mainmenu.tkm not played" "$desk/err.txt"; then said=yes; fi
    if [ "$1" = garbage ]; then expected=yes; fi
    if [ "$said" != "$expected" ]; then
        cat "$desk/err.txt" >&2
        echo "soak.sh: the desktop run with $1 as the menu music: wrong refusal" >&2
        exit 1
    fi
}
tunes=0
for tune in assets/Musics/*.tkm garbage; do
    rm -rf "$desk/saves"
    mkdir -p "$desk/saves"
    if [ "$tune" = garbage ]; then
        head -c 700 /dev/urandom >"$desk/Musics/mainmenu.tkm"
    else
        cp "$tune" "$desk/Musics/mainmenu.tkm"
    fi
    desktop "$tune"
    tunes=$((tunes + 1))
done
echo "== desktop backend: $tunes runs of 3 s with the menu music mixed"
