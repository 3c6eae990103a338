#!/usr/bin/env bash
# Installs what building needs, only when something is missing:
#   bash deps.sh game    the game: a C++ compiler, CMake, pkg-config, SDL2, libpng, libxmp
#   bash deps.sh tests   also GoogleTest, Google Benchmark, FreeType and the DejaVu fonts
#                        (the tests, benchmarks and asset generators)
#   bash deps.sh ci      also clang with its sanitizer and libFuzzer runtimes, and the
#                        checkers of the installed files (desktop-file-validate,
#                        appstreamcli, man)
# Nothing happens when every library is found by pkg-config and every tool is
# on the PATH; otherwise apt-get, dnf, pacman or zypper installs the missing
# packages, and on any other system it says what to install.
set -euo pipefail
level=${1:-tests}
case "$level" in
game | tests | ci) ;;
*)
    echo "usage: bash deps.sh [game|tests|ci]" >&2
    exit 2
    ;;
esac

# What is needed, one row each: the kind of check (lib: a pkg-config module,
# tool: a command, file: a path, runtime: clang++ links a fuzz target under the
# sanitizers), what it checks, the level that needs it, then the package for
# apt-get, dnf, pacman and zypper.
rows=(
    "tool c++ game build-essential gcc-c++ gcc gcc-c++"
    "tool make game make make make make"
    "tool cmake game cmake cmake cmake cmake"
    "tool pkg-config game pkg-config pkgconf-pkg-config pkgconf pkg-config"
    "lib sdl2 game libsdl2-dev SDL2-devel sdl2 libSDL2-devel"
    "lib libpng game libpng-dev libpng-devel libpng libpng16-devel"
    "lib libxmp game libxmp-dev libxmp-devel libxmp libxmp-devel"
    "lib gtest tests libgtest-dev gtest-devel gtest gtest"
    "lib benchmark tests libbenchmark-dev google-benchmark-devel benchmark benchmark-devel"
    "lib freetype2 tests libfreetype-dev freetype-devel freetype2 freetype2-devel"
    "file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf tests fonts-dejavu-core dejavu-sans-fonts ttf-dejavu dejavu-fonts"
    "tool clang++ ci clang clang clang clang"
    "runtime clang-sanitizers ci libclang-rt-dev compiler-rt compiler-rt clang"
    "tool desktop-file-validate ci desktop-file-utils desktop-file-utils desktop-file-utils desktop-file-utils"
    "tool appstreamcli ci appstream appstream appstream AppStream"
    "tool man ci man-db man-db man-db man"
)

wanted() {
    case "$level:$1" in
    *:game | tests:tests | ci:tests | ci:ci) return 0 ;;
    *) return 1 ;;
    esac
}

# Debian ships clang's runtimes apart from clang: without them clang++ compiles
# but cannot link -fsanitize=... builds.
links_under_sanitizers() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local dir status=0
    dir=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' \
        >"$dir/t.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$dir/t.cpp" -o "$dir/t" >/dev/null 2>&1 || status=1
    rm -rf "$dir"
    return $status
}

present() {
    case "$1" in
    tool) command -v "$2" >/dev/null 2>&1 ;;
    lib) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$2" ;;
    file) [ -e "$2" ] ;;
    runtime) links_under_sanitizers ;;
    esac
}

manager=""
column=0
for candidate in apt-get:3 dnf:4 pacman:5 zypper:6; do
    if command -v "${candidate%%:*}" >/dev/null 2>&1; then
        manager=${candidate%%:*}
        column=${candidate##*:}
        break
    fi
done

missing=()
packages=()
for row in "${rows[@]}"; do
    read -r -a f <<<"$row"
    if wanted "${f[2]}" && ! present "${f[0]}" "${f[1]}"; then
        missing+=("${f[1]}")
        [ -n "$manager" ] && packages+=("${f[$column]}")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ -z "$manager" ]; then
    echo "deps.sh: missing: ${missing[*]}" >&2
    echo "deps.sh: no apt-get, dnf, pacman or zypper here: install them by hand (libraries" >&2
    echo "         with their development files and pkg-config data), then run this again." >&2
    exit 1
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "deps.sh: installing with $manager: ${packages[*]}" >&2
case "$manager" in
apt-get)
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
    ;;
dnf) $sudo dnf install -y "${packages[@]}" ;;
pacman) $sudo pacman -S --needed --noconfirm "${packages[@]}" ;;
zypper) $sudo zypper --non-interactive install "${packages[@]}" ;;
esac
