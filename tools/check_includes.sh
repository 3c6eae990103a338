#!/bin/bash
# Fails when a game file includes a header from a folder above its own.
# Layers, bottom to top: platform; gfx, audio; race; save, render, menu; shell.
# A folder may include its own layer and the layers below. The program's entries,
# platform/main.cpp (desktop, headless) and platform/web_main.cpp (browser), call
# into the shell and are not part of the layers.
#
# Known exceptions, one "file header" pair a line: a race starts from a menu
# page and keeps what it needs to know of it (fromCareer, the championship
# test), and the race music waits for the intro and stays off in the menus;
# both read the menu state, which is data only (menu/state.h), and call
# nothing above them.
allowed="race/setup.cpp menu/state.h
race/sound.cpp menu/state.h"
# Usage: tools/check_includes.sh [SOURCE_ROOT]
root=${1:-$(dirname "$0")/..}
# The layer of a folder in $level (-1: not a game folder). No subshells: the
# check runs over every include of the tree.
layerOf() {
    case $1 in
    platform) level=0 ;;
    gfx | audio) level=1 ;;
    race) level=2 ;;
    save | render | menu) level=3 ;;
    shell) level=4 ;;
    *) level=-1 ;;
    esac
}
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
status=0
for dir in platform gfx audio race save render menu shell; do
    layerOf "$dir"
    own=$level
    for file in "$root/$dir"/*.h "$root/$dir"/*.cpp; do
        [ -f "$file" ] || continue
        name="$dir/${file##*/}"
        case "$name" in
        platform/main.cpp | platform/web_main.cpp) continue ;;
        esac
        number=0
        while IFS= read -r line; do
            number=$((number + 1))
            [[ $line =~ $pattern ]] || continue
            header=${BASH_REMATCH[1]}
            target=${header%%/*}
            [ "$target" = "$header" ] && continue
            layerOf "$target"
            if [ "$level" -gt "$own" ] && [[ $'\n'"$allowed"$'\n' != *$'\n'"$name $header"$'\n'* ]]; then
                echo "$name:$number: includes $header from a layer above $dir/"
                status=1
            fi
        done <"$file"
    done
done
exit $status
