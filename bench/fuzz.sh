#!/usr/bin/env bash
# Open-ended fuzzing: bench/fuzz.sh SECONDS [JOBS] [import]
# Without "import": the reading core. Builds the sanitizer+libFuzzer configuration, then
# fuzzes for SECONDS starting from the kept corpus (tests/data/fuzz). New interesting
# inputs go to build-sanitize/fuzz-corpus; crashes, leaks and time-outs go to
# build-sanitize/fuzz-artifacts.
# With "import": the importer over the reader (pages, outlines, links, fields) in
# build-sanitize-model, from tests/data/fuzz-import and tests/data/fuzz, with a dictionary
# of the structure's keys; the same two folders under build-sanitize-model.
# Every crash found is to be fixed and its input copied into tests/data/fuzz (or
# fuzz-import), where the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: bench/fuzz.sh SECONDS [JOBS] [import]}
jobs=${2:-1}
target=${3:-core}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "$target" = import ]; then
  build=build-sanitize-model
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DORVELLA_SANITIZE=ON -DORVELLA_FUZZ=ON >/dev/null
  cmake --build "$build" -j 6 --target import_fuzzer
  fuzzer=$build/tests/fuzz/import_fuzzer
  corpora=(tests/data/fuzz-import tests/data/fuzz)
  extra=(-dict=bench/import-fuzz.dict -max_len=16384)
  export QT_QPA_PLATFORM=offscreen
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan-qt.supp}
else
  build=build-sanitize
  cmake --preset sanitize >/dev/null
  cmake --build "$build" -j 6 --target pdf_fuzzer
  fuzzer=$build/tests/fuzz/pdf_fuzzer
  corpora=(tests/data/fuzz)
  extra=(-max_len=8192)
fi
mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts"
exec "$fuzzer" -max_total_time="$seconds" "${extra[@]}" -timeout=10 \
  -rss_limit_mb=2048 -fork="$jobs" -ignore_crashes=1 \
  -artifact_prefix="$build/fuzz-artifacts/" "$build/fuzz-corpus" "${corpora[@]}"
