#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; arguments go to every benchmark.
# Window benchmarks need a display: without one, the script runs itself again under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# libtcod is the renderer benchmark's peer, never a dependency of the engine.
if ! dpkg-query -W -f='${Status}' libtcod-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq libtcod-dev
fi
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
cd ..
bash bench/renderer/run.sh build-bench
