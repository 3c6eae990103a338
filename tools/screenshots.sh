#!/usr/bin/env bash
# Renders the pictures of the README and the AppStream metainfo with the game
# itself, headless, into assets/desktop/screenshots/:
#   bash tools/screenshots.sh [path/to/varlox]     (default: build-test/varlox)
# The runs are scripted and the clock is virtual, so the same game gives the
# same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build-test/varlox}
out=assets/desktop/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out" "$tmp/game"
# A career well under way: every practice track unlocked.
printf '132102245' >"$tmp/game/career.dat"

# The main menu, then Practice > normal race on the third track, the
# seven race keys bound, and a race with the boost and the missile.
cat >"$tmp/race.txt" <<'SCRIPT'
100 press Start
110 press Start
120 press Down
124 press Down
128 press Down
132 press Start
142 press Left
147 press Right
152 press A
157 press B
162 press Start
167 press Up
172 press Down
177 down Up
300 down Right
315 up Right
420 press A
430 press B
SCRIPT
"$exe" --headless --ticks 560 --game-dir "$tmp/game" --input "$tmp/race.txt" \
    --shot 95:"$out/menu.png" --shot 130:"$out/tracks.png" --shot 555:"$out/race.png"

# The career page: the main menu's second item.
rm -f "$tmp/game/.varlox.lock"
cat >"$tmp/career.txt" <<'SCRIPT'
100 press Down
105 press Start
SCRIPT
"$exe" --headless --ticks 140 --game-dir "$tmp/game" --input "$tmp/career.txt" \
    --shot 135:"$out/career.png"
ls -l "$out"
