#!/usr/bin/env bash
# Builds everything and starts the program. Arguments are passed on to orvella: three that
# name a virtual printer's job start printer mode; any others are ignored (a PDF named
# alone is not opened).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j "$(nproc)"
exec build/app/orvella "$@"
