#!/usr/bin/env bash
# Builds everything and starts the program. Until the main window exists, the program
# is its PDF reading core: this runs the scan tool on the PDF files it is given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j "$(nproc)"
if [ $# -eq 0 ]; then
  echo "usage: scripts/run.sh [--password PW] FILE.pdf..." >&2
  exit 2
fi
exec build/bench/pdfscan "$@"
