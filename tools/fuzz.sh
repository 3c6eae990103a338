#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), starting
# from seeds made by our own tools: the game's saves, the art and sound
# generators' bitmaps, effects and modules. Prints the executions per target.
# A crash stops the script; the input is kept under DIR/crashes/ and belongs
# in a regression test in tests/.
#
#   bash tools/fuzz.sh [SECONDS]
#   VARLOX_FUZZ_DIR=DIR        build folder (default build-fuzz)
#   VARLOX_FUZZ_XMP=libxmp.a   a libxmp built with the same sanitizers, so that
#                              its faults show as reports, not only as crashes
#   VARLOX_FUZZ_TARGETS="fuzz_xm fuzz_wav"   only these
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=${VARLOX_FUZZ_DIR:-build-fuzz}

# clang with its sanitizer and libFuzzer runtimes, besides the tests' libraries.
bash deps.sh ci

cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARLOX_FUZZ=ON \
    -DVARLOX_BENCH=OFF -DVARLOX_FUZZ_XMP="${VARLOX_FUZZ_XMP:-}" \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$dir" -j"$(nproc)"
dir=$(cd "$dir" && pwd)

# The targets' files go to a folder of this run's own (tmpfs where there is
# one), so that runs side by side never remove each other's. Its name is not
# one that older copies of this script cleared with a glob.
scratch=$(mktemp -d /dev/shm/varlox-fuzzing.XXXXXX 2>/dev/null || mktemp -d)
export TMPDIR=$scratch

# --- seeds ---
seeds=$dir/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_career,fuzz_settings,fuzz_settings_file,fuzz_bmp,fuzz_wav,fuzz_xm,fuzz_input,fuzz_replay}
# The game's own saves: a game whose options were changed (Settings, Sounds:
# effects down, Return; Gameplay: sensitivity down twice, Return; Back; Exit,
# which saves both files).
game=$(mktemp -d)
trap 'rm -rf "$game" "$scratch"' EXIT
cat >"$game/in.txt" <<'INPUT'
2 press Down
3 press Down
4 press A
8 press A
12 press Left
14 press Down
16 press Down
18 press Down
20 press A
24 press Down
26 press A
30 press Left
32 press Left
34 press Up
36 press A
40 press Down
42 press Down
44 press Down
46 press A
50 press Down
52 press Down
54 press Down
56 press Down
58 press A
INPUT
"$dir/varlox" --headless --ticks 120 --game-dir "$game" --input "$game/in.txt" \
    --record "$seeds/fuzz_replay/run.vrp" >/dev/null 2>&1 || true
[ -f "$seeds/fuzz_replay/run.vrp" ] || { echo "fuzz.sh: the game wrote no replay to seed from" >&2; exit 1; }
# A race's replay, kept by the game itself.
race=$dir/seed-race
rm -rf "$race"
mkdir -p "$race"
printf '3 press A\n4 press A\n5 press A\n' >"$race/in.txt"
for n in 65 66 67 68 69 70 71; do echo "$((n - 53)) press vk:$n"; done >>"$race/in.txt"
"$dir/varlox" --headless --ticks 200 --game-dir "$race" --input "$race/in.txt" >/dev/null 2>&1 || true
[ -f "$race/replays/last.vrp" ] || { echo "fuzz.sh: the game kept no race to seed from" >&2; exit 1; }
cp "$race/replays/last.vrp" "$seeds/fuzz_replay/race.vrp"
for name in career.dat settings.ini; do
    [ -f "$game/$name" ] || { echo "fuzz.sh: the game wrote no $name to seed from" >&2; exit 1; }
done
cp "$game/career.dat" "$seeds/fuzz_career/played"
printf '132102210' >"$seeds/fuzz_career/fresh"
printf '441225327\n' >"$seeds/fuzz_career/line"
for target in fuzz_settings fuzz_settings_file; do
    cp "$game/settings.ini" "$seeds/$target/played"
done
# The smallest of the art tool's bitmaps (every layout the reader handles
# shows up among them), the sound tool's effects and modules.
ls -S -r assets/bitmaps/*.bmp | head -n 12 | xargs -I{} cp {} "$seeds/fuzz_bmp/"
cp assets/Sounds/*.wav assets/embedded/*.wav "$seeds/fuzz_wav/"
cp assets/Musics/*.tkm "$seeds/fuzz_xm/"
cat >"$seeds/fuzz_input/script" <<'INPUT'
# every event the harness knows
1 press Up
2 down Down
3 up Down
4 press vk:65
5 tap 120 160
6 stylus-down 10 20
7 stylus-move 30 20
8 stylus-up 30 20
9 about
10 deactivate
INPUT

# --- runs ---
targets=${VARLOX_FUZZ_TARGETS:-$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')}
mkdir -p "$dir/crashes" "$dir/logs"
summary=()
for target in $targets; do
    exe=$dir/fuzz/$target
    corpus=$dir/corpus/$target
    mkdir -p "$corpus"
    log=$dir/logs/$target.log
    echo "== $target: $seconds s"
    set +e
    (cd "$dir" && "$exe" "$corpus" "$seeds/$target" -max_total_time="$seconds" \
        -max_len=131072 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/$target-" >"$log" 2>&1)
    status=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    summary+=("$target $runs")
    if [ $status -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "fuzz.sh: $target failed; the input is in $dir/crashes/" >&2
        exit 1
    fi
done
echo "== executions per target ($seconds s each)"
printf '%s\n' "${summary[@]}"
