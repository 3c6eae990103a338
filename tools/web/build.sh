#!/usr/bin/env bash
# Builds the browser version into build-web/ (VARLOX_WEB_BUILD_DIR): libxmp
# from Debian's own source package compiled with emcc (once; kept in the
# build folder), then the game with the browser's platform layer.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=${VARLOX_WEB_BUILD_DIR:-build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in emscripten cmake make python3 dpkg-dev; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# Debian's emcc looks for its node modules there when the node on PATH is
# not Debian's own.
export NODE_PATH=/usr/share/nodejs

# ccache, where there is one, also serves a fresh clone elsewhere: paths
# under the source folder count as relative.
launcher=()
xmp_cc=emcc
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    xmp_cc="ccache emcc"
    export CCACHE_BASEDIR=$root
fi

xmp=$out/libxmp
if [ ! -f "$xmp/prefix/lib/libxmp.a" ]; then
    echo "web: building libxmp for the browser from Debian's source package"
    rm -rf "$xmp" && mkdir -p "$xmp/apt/lists/partial" "$xmp/apt/cache/archives/partial"
    # A private deb-src entry, the machine's own Debian entry with its type
    # changed, so whatever mirror the machine uses serves the source.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            "$f" >>"$xmp/apt/debian-src.sources"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^deb\(\s.*debian\)/deb-src\1/p' "$f" >>"$xmp/apt/debian-src.list"
    done
    if ! grep -qs deb-src "$xmp"/apt/debian-src.*; then
        echo "web: no Debian package source on this machine" >&2
        exit 1
    fi
    apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$xmp/apt"
                 -o Dir::State::Lists="$xmp/apt/lists" -o Dir::Cache="$xmp/apt/cache")
    apt-get -qq "${apt_options[@]}" update
    version=$(dpkg-query -W -f='${Version}' libxmp-dev 2>/dev/null || true)
    (cd "$xmp" && { apt-get -qq "${apt_options[@]}" source "libxmp${version:+=$version}" ||
                    apt-get -qq "${apt_options[@]}" source libxmp; })
    src=$(find "$xmp" -maxdepth 1 -type d -name 'libxmp-*' | head -n 1)
    # node cannot run emcc's test programs here: cross-configure for wasm.
    (cd "$src" &&
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$xmp/prefix" \
            --disable-shared --enable-static --disable-depackers --disable-prowizard \
            CC="$xmp_cc" CFLAGS=-O2 >"$xmp/configure.log" 2>&1 &&
        emmake make -j"$(nproc)" >"$xmp/make.log" 2>&1 &&
        make install >"$xmp/install.log" 2>&1) ||
        { echo "web: libxmp build failed; see $xmp/*.log" >&2; exit 1; }
fi

emcmake cmake -S "$root" -B "$out" -DVARLOX_XMP_PREFIX="$xmp/prefix" -DVARLOX_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$(nproc)"
echo "web: built $out/index.html"
