#!/usr/bin/env bash
# Runs every fuzzer of a build for a bounded time: fuzz.sh BUILD_DIR SECONDS
# Fails on any crash, leak, timeout or sanitizer report; the input that caused it is
# kept under BUILD_DIR/fuzz/artifacts/<name>/.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/fuzz.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)

# No sound card here: OpenAL Soft writes to a null device instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
found=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  seeds="$root/fuzz/corpus/$name"
  dict="$root/fuzz/$name.dict"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$artifacts"
  # New inputs go to a scratch corpus; the seeds in the tree are only read.
  work=$(mktemp -d)
  mkdir "$work/corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096
           -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "$dict" ] && options+=(-dict="$dict")
  echo "== fuzzing $name for ${seconds}s"
  if ! (cd "$work" && TMPDIR="$work" "$fuzzer" "${options[@]}" "$work/corpus" "$seeds") \
      >"$artifacts/log.txt" 2>&1; then
    echo "fuzzer $name failed:" >&2
    tail -n 60 "$artifacts/log.txt" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$artifacts/log.txt" || true
  fi
  rm -rf "$work"
done
if [ "$found" -eq 0 ]; then
  echo "no fuzzers in $build/fuzz" >&2
  exit 1
fi
exit "$status"
