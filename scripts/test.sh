#!/usr/bin/env bash
# Builds and runs the whole test suite: first the reading core under AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer (clang), then the document model's tests under
# the two sanitizers, then every test of the normal build. JOBS overrides the parallelism.
# The last line printed is CTest's summary of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== reading core under the sanitizers and the fuzzer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVELLA_CORE_ONLY=ON -DORVELLA_SANITIZE=ON -DORVELLA_FUZZ=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

echo "== document model under the sanitizers"
# Leak checking stays off: Qt's offscreen platform plugin keeps allocations to the end.
cmake -S . -B build-sanitize-model -DCMAKE_BUILD_TYPE=Debug -DORVELLA_SANITIZE=ON >/dev/null
cmake --build build-sanitize-model -j "$jobs" --target model_tests
(cd build-sanitize-model && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --output-on-failure -j "$jobs" -L model)

echo "== full build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cd build && ctest --output-on-failure -j "$jobs"
