#!/usr/bin/env bash
# Open-ended fuzzing of the reading core: bench/fuzz.sh SECONDS [JOBS]
# Builds the sanitizer+libFuzzer configuration, then fuzzes for SECONDS starting from the
# kept corpus (tests/data/fuzz). New interesting inputs go to build-sanitize/fuzz-corpus;
# crashes, leaks and time-outs go to build-sanitize/fuzz-artifacts. Every crash found is
# to be fixed and its input copied into tests/data/fuzz, where the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: bench/fuzz.sh SECONDS [JOBS]}
jobs=${2:-1}
cmake --preset sanitize >/dev/null
cmake --build build-sanitize -j 8 --target pdf_fuzzer
mkdir -p build-sanitize/fuzz-corpus build-sanitize/fuzz-artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec build-sanitize/tests/fuzz/pdf_fuzzer -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -fork="$jobs" -ignore_crashes=1 \
  -artifact_prefix=build-sanitize/fuzz-artifacts/ build-sanitize/fuzz-corpus tests/data/fuzz
