#!/usr/bin/env bash
# Installs what is missing, builds everything and plays the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
if [ -x build/quasset-game ]; then
  cp build/qs-font.ttf .
  exec build/quasset-game
fi
echo "Built the engine, its tests and benchmarks in build/; the game is not there yet."
