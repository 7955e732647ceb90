#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)

# Window tests need an X server; start one when none is there.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 2560x1440x24 -nolisten tcp -noreset >/tmp/qs-xvfb-$n.log 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Could not start Xvfb" >&2; exit 1; }
fi
# No sound card here: OpenAL Soft writes to a null device instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

echo "== build"
bash scripts/build.sh build -DQS_BENCH=ON
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build"
bash scripts/build.sh build-asan -DQS_SANITIZE=ON -DQS_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Mesa's software driver leaks a few bytes and is unloaded before the leak check can name
# it; keeping it loaded for the whole run lets the check see that memory as still reachable.
preload=""
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
[ -n "$dri" ] && preload="$(g++ -print-file-name=libasan.so) $dri"
LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzzers"
  CXX=clang++ bash scripts/build.sh build-fuzz -DQS_FUZZ=ON -DQS_TESTS=OFF -DQS_BENCH=OFF
  bash scripts/fuzz.sh build-fuzz "${QS_FUZZ_SECONDS:-30}"
fi
echo "== all tests passed"
