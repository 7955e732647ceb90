#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; arguments go to every benchmark.
# Window benchmarks need a display: without one, the script runs itself again under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DQS_TESTS=OFF -DQS_BENCH=ON
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" bash "$0" "$@"
fi
# No sound card here: OpenAL Soft writes to a null device instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
cd build-bench
for b in bench/bench_*; do
  [ -x "$b" ] && "./$b" "$@"
done
