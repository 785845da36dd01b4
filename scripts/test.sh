#!/usr/bin/env bash
# Builds and runs the whole test suite: first the reading core under AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer (clang), then the document model, the importer
# and the main window under the two sanitizers (with the importer's fuzzer), then every
# test of the normal build. JOBS overrides the parallelism.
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

echo "== document model, importer and main window under the sanitizers, the importer's fuzzer"
# One build for all three. Leak checking stays off for the model's and the window's tests:
# Qt's offscreen platform plugin keeps allocations to the end; the importer's tests
# suppress those (tests/fuzz/lsan-qt.supp) and keep it on.
cmake -S . -B build-sanitize-model -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVELLA_SANITIZE=ON -DORVELLA_FUZZ=ON >/dev/null
cmake --build build-sanitize-model -j "$jobs" --target model_tests import_checks window_tests
(cd build-sanitize-model && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --output-on-failure -j "$jobs" -L "model|window")
(cd build-sanitize-model && ctest --output-on-failure -j "$jobs" -L import)

echo "== full build"
cmake --preset default >/dev/null
cmake --build build -j "$jobs"
cd build && ctest --output-on-failure -j "$jobs"
