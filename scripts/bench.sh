#!/usr/bin/env bash
# Builds and runs the benchmarks (window ones under Xvfb when no display is there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -DQS_BENCH=ON -DCMAKE_BUILD_TYPE=Release
run() { for b in build/bench/bench_*; do [ -x "$b" ] && (cd build && "./bench/$(basename "$b")" "$@"); done; }
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" bash -c "$(declare -f run); run $*"
else
  run "$@"
fi
