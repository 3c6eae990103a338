#!/bin/bash
# Fails when a game file includes a header from a folder above its own.
# Layers, bottom to top: platform; gfx, audio; race; save, render, menu; shell.
# A folder may include its own layer and the layers below. The program's entries,
# platform/main.cpp (desktop, headless) and platform/web_main.cpp (browser), call
# into the shell and are not part of the layers.
#
# Known exceptions, one "file header" pair a line: a race starts from a menu
# page and keeps what it needs to know of it (fromCareer, the championship
# test), and the music follows the page; both read the page state, which is
# data only (menu/state.h), and call nothing above them.
allowed="race/setup.cpp menu/state.h
race/sound.cpp menu/state.h"
# Usage: tools/check_includes.sh [SOURCE_ROOT]
root=${1:-$(dirname "$0")/..}
level() {
    case $1 in
    platform) echo 0 ;;
    gfx | audio) echo 1 ;;
    race) echo 2 ;;
    save | render | menu) echo 3 ;;
    shell) echo 4 ;;
    *) echo -1 ;;
    esac
}
status=0
for dir in platform gfx audio race save render menu shell; do
    own=$(level $dir)
    for file in "$root/$dir"/*.h "$root/$dir"/*.cpp; do
        [ -f "$file" ] || continue
        case "$dir/$(basename "$file")" in
        platform/main.cpp | platform/web_main.cpp) continue ;;
        esac
        while IFS= read -r line; do
            number=${line%%:*}
            header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
            target=${header%%/*}
            [ "$target" = "$header" ] && continue
            other=$(level "$target")
            if [ "$other" -gt "$own" ] && ! grep -qxF "$dir/$(basename "$file") $header" <<<"$allowed"; then
                echo "$dir/$(basename "$file"):$number: includes $header from a layer above $dir/"
                status=1
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    done
done
exit $status
