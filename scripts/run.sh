#!/usr/bin/env bash
# Builds everything and starts the program. Arguments are passed on to orvella, which
# ignores them (three arguments are the virtual printer's job; a PDF named alone is not
# opened).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j "$(nproc)"
exec build/app/orvella "$@"
