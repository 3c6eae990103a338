#!/usr/bin/env bash
# Writes tools/soak_career_win.txt again: the soak's opening that wins a
# career race. A greedy search in the headless game: from a career on Easy
# with auto-acceleration and the sixth ship, the pad opens Championships, then
# for each 10-tick step the d-pad is held left, right or not at all, whichever
# gives the least damage (then the longest distance) 30 ticks later, until the
# race is over. Run it when a change to the race makes the soak say its
# career race was not won.
#
#   bash tools/soak_find_win.sh [--exe PATH]    (default: build-test/varlox)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build-test/varlox
if [ "${1:-}" = --exe ]; then exe=$2; fi
[ -x "$exe" ] || { echo "soak_find_win.sh: no game at $exe" >&2; exit 2; }
career=922997710
opening=("3 press Down" "40 pad-button a down" "41 pad-button a up"
         "60 pad-button a down" "61 pad-button a up")
first=130
step=10
look=30
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steering=()
field() { grep -o "\"$1\": *[0-9-]*" "$2" | grep -o '[0-9-]*$'; }
# One candidate: the steering so far, then $1 held for a step from tick $2;
# run to tick $3.
try() {
    local dir=$work/$1 t=$2 ticks=$3
    rm -rf "$dir"
    mkdir -p "$dir/game"
    printf '%s' "$career" >"$dir/game/career.dat"
    {
        printf '%s\n' "${opening[@]}" "${steering[@]}"
        if [ "$1" != none ]; then
            echo "$t pad-button $1 down"
            echo "$((t + step)) pad-button $1 up"
        fi
    } >"$dir/in.txt"
    "$exe" --headless --ticks "$ticks" --game-dir "$dir/game" --input "$dir/in.txt" \
        --frame-ms 33 --clock-start 0 --state "$dir/end.json" >/dev/null 2>&1
}

t=$first
while :; do
    for c in none dpleft dpright; do try $c $t $((t + step + look)) & done
    wait
    best=
    for c in none dpleft dpright; do
        d=$(field damage "$work/$c/end.json")
        p=$(field playerDistance "$work/$c/end.json")
        if [ -z "$best" ] || [ "$d" -lt "$bestD" ] || { [ "$d" -eq "$bestD" ] && [ "$p" -gt "$bestP" ]; }; then
            best=$c bestD=$d bestP=$p
        fi
    done
    if [ "$best" != none ]; then
        steering+=("$t pad-button $best down" "$((t + step)) pad-button $best up")
    fi
    over=$(field raceOver "$work/$best/end.json")
    won=$(field careerWin "$work/$best/end.json")
    t=$((t + step))
    if [ "$over" != 0 ] || [ "$bestD" -gt 40000 ] || [ $t -gt 6000 ]; then break; fi
done
[ "$won" = 1 ] || { echo "soak_find_win.sh: no win found (damage $bestD at tick $t)" >&2; exit 1; }
# Back leaves the race a little after the finish; the result page then shows.
leave=$((t + look + 20))
{
    cat <<EOF
# Soak opening: a won career race, written by tools/soak_find_win.sh. From
# this career.dat (Easy, auto-accelerate, every ship unlocked, the sixth ship
# chosen, the first championship race next) the pad's A opens Championships
# (it takes two presses: one alone does not), the d-pad steers the race to
# first place against the slow ships of the first race, and Back leaves it for
# the result page. It wins at 33 ms a frame only (any clock start).
# career: $career
# result page at tick: $((leave + 10))
EOF
    printf '%s\n' "${opening[@]}" "${steering[@]}"
    echo "$leave pad-button back down"
    echo "$((leave + 1)) pad-button back up"
} >tools/soak_career_win.txt
echo "soak_find_win.sh: won at tick $t; tools/soak_career_win.txt written"
