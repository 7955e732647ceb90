#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; arguments go to every benchmark.
# Window benchmarks run under their own Xvfb when no display is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DQS_TESTS=OFF -DQS_BENCH=ON
# No sound card here: OpenAL Soft writes to a null device instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
run() {
  for b in build-bench/bench/bench_*; do
    [ -x "$b" ] && (cd build-bench && "./bench/$(basename "$b")" "$@")
  done
}
if [ -z "${DISPLAY:-}" ]; then
  export -f run
  xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" bash -c 'run "$@"' run "$@"
else
  run "$@"
fi
