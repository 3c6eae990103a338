#!/bin/bash
# The include-direction check: passes on the source tree, and on a planted
# tree fails exactly for an include from a layer above.
# Usage: include_direction_test.sh SOURCE_ROOT
set -u
root=$1
check="$root/tools/check_includes.sh"
failures=0

if ! out=$(bash "$check" "$root"); then
    echo "FAIL: the source tree breaks the layers:"
    echo "$out"
    failures=$((failures + 1))
fi

# file | include line | expected exit status (1: reported)
cases='race/a.cpp|#include "render/render.h"|1
race/a.cpp|#include "shell/shell.h"|1
race/a.cpp|#  include "menu/menu.h"|1
race/track.cpp|#include "menu/state.h"|1
audio/a.cpp|#include "race/sound.h"|1
platform/a.h|#include "gfx/gfx.h"|1
menu/a.cpp|#include "shell/state.h"|1
race/a.cpp|#include "gfx/gfx.h"|0
render/a.cpp|#include "menu/state.h"|0
gfx/a.cpp|#include "audio/audio.h"|0
shell/a.cpp|#include "race/race.h"|0
race/setup.cpp|#include "menu/state.h"|0
platform/main.cpp|#include "shell/shell.h"|0
platform/web_main.cpp|#include "shell/shell.h"|0
platform/web.cpp|#include "shell/shell.h"|1
race/a.cpp|#include <vector>|0'
while IFS='|' read -r file line expected; do
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '// planted\n%s\n' "$line" >"$tree/$file"
    out=$(bash "$check" "$tree")
    status=$?
    if [ "$status" != "$expected" ]; then
        echo "FAIL: $file with '$line': status $status, expected $expected; said: $out"
        failures=$((failures + 1))
    elif [ "$expected" = 1 ] && ! grep -q "^$file:2: " <<<"$out"; then
        echo "FAIL: $file with '$line': the report does not name $file:2: $out"
        failures=$((failures + 1))
    fi
    rm -rf "$tree"
done <<<"$cases"
[ "$failures" = 0 ] && echo "include direction: all cases pass"
exit $((failures > 0))
