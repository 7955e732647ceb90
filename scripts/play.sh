#!/usr/bin/env bash
# Installs what is missing, builds everything and plays the game. The game reads its
# sprites, sounds and font from the working directory, so it runs in the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
cd build
exec ./quasset-game
