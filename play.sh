#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash deps.sh game
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVARLOX_TESTS=OFF -DVARLOX_BENCH=OFF \
      -DVARLOX_TOOLS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target varlox
exec build/varlox "$@"
