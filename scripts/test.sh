#!/usr/bin/env bash
# Builds and runs the whole test suite: first the reading core under AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer (clang), then every test of the normal build.
# The last line printed is CTest's summary of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=${JOBS:-$(nproc)}   # JOBS=N caps the parallel jobs on a shared machine
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== reading core under the sanitizers and the fuzzer"
cmake --preset sanitize >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

echo "== full build"
cmake --preset default >/dev/null
cmake --build build -j "$jobs"
cd build && ctest --output-on-failure -j "$jobs"
