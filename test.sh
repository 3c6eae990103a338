#!/usr/bin/env bash
# Builds everything (installing what is missing) with warnings as errors and
# runs every test. Extra arguments go to cmake (e.g. -DVARLOX_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")"
bash deps.sh tests
dir=${VARLOX_BUILD_DIR:-build-test}
cmake -S . -B "$dir" -DVARLOX_WERROR=ON -DVARLOX_TESTS=ON -DVARLOX_TOOLS=ON -DVARLOX_BENCH=ON \
      "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir" && ctest --output-on-failure -j"$(nproc)"
