#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, only
# when something is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libxmp-dev libgtest-dev
          libbenchmark-dev libfreetype-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
