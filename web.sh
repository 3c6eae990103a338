#!/usr/bin/env bash
# Builds the browser version (installing what is missing) and serves it on
# this machine; open the address it prints.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/web/build.sh
port=${VARLOX_WEB_PORT:-8080}
echo "Varlox in the browser: http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
