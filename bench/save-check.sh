#!/usr/bin/env bash
# Imports and saves every PDF file below the folders given, as the program does
# (build/bench/pdfimport --save), each under a time-out, and checks each saved file with
# `qpdf --check`. Prints a line per file, FILE<TAB>EXIT<TAB>SECONDS<TAB>CHECK (CHECK: ok,
# FAILn with qpdf's exit code, or - when nothing was saved), then a summary line. EXIT is
# pdfimport's (0 saved, 1 password, 3 not opened, 4 not saved) or 124 for a time-out.
# Files that fail the check are kept in OUT with qpdf's words beside them.
#
# Usage: bench/save-check.sh [-j JOBS] [-t SECONDS] OUT DIR...
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=4
limit=300
while getopts "j:t:" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=${1:?usage: bench/save-check.sh [-j JOBS] [-t SECONDS] OUT DIR...}
shift
[ $# -gt 0 ] || { echo "usage: bench/save-check.sh [-j JOBS] [-t SECONDS] OUT DIR..." >&2; exit 2; }
mkdir -p "$out"
export OUT=$(cd "$out" && pwd) LIMIT=$limit TOOL=$PWD/build/bench/pdfimport
export QT_QPA_PLATFORM=offscreen

one() {
  f=$1
  key=$(printf '%s' "$f" | md5sum | cut -c1-8)-$(basename "$f")
  saved=$OUT/$key.saved.pdf
  start=$(date +%s.%N)
  rc=0
  timeout -k 5 "$LIMIT" "$TOOL" --save "$saved" "$f" >"$OUT/$key.log" 2>&1 || rc=$?
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  check=-
  if [ -f "$saved" ]; then
    if qpdf --check "$saved" >"$OUT/$key.qpdf" 2>&1; then
      check=ok
      rm -f "$saved" "$OUT/$key.qpdf" "$OUT/$key.log"
    else
      check=FAIL$?
    fi
  fi
  printf '%s\t%s\t%.1f\t%s\n' "$f" "$rc" "$seconds" "$check"
}
export -f one

find "$@" -type f -iname '*.pdf' -print0 | xargs -0 -P "$jobs" -I{} bash -c 'one "$1"' _ {} | tee "$OUT/results.tsv"
awk -F'\t' '{ n++; if ($2 == 124) hang++; else if ($2 > 4) crash++; if ($4 ~ /FAIL/) bad++; t += $3 }
  END { printf "files %d, time-outs %d, crashes %d, failed checks %d, %.0f s in all\n", n, hang, crash, bad, t }' \
  "$OUT/results.tsv"
