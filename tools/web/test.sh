#!/usr/bin/env bash
# Builds the browser version and tests it in Debian's headless Chromium
# against the native headless game (build-test/varlox, or VARLOX_EXE).
# The browser tests skip, saying why, where Chromium cannot run.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
bash tools/web/build.sh
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
dpkg -s chromium >/dev/null 2>&1 || missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Chromium may be missing from the machine's sources: the tests say so.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        echo "web: could not install ${missing[*]}"
fi
export VARLOX_EXE=${VARLOX_EXE:-$PWD/build-test/varlox}
[ -x "$VARLOX_EXE" ] || { echo "web: no native game at $VARLOX_EXE (run test.sh first)" >&2; exit 1; }
(cd tools/web/test && npm ci --no-audit --no-fund --loglevel=error)
node --test tools/web/test/browser_test.mjs
echo "web: built and tested in $((SECONDS - start)) s"
