#!/usr/bin/env bash
# The importer against outside tools on one file: bench/import-bench.sh [FILE] [BUILD_DIR]
# Prints the medians of pdfimport's first_page_ms and total_ms over RUNS runs (default
# 10), hyperfine's figures for the two tools they are held against (pdftoppm rendering
# the first page at 96 dpi; mutool interpreting every page into bounding boxes), and
# documentbench's factory time on the GUI thread and handed over from a loader thread
# (median of RUNS runs each).
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:-/usr/share/R/doc/manual/fullrefman.pdf}
build=${2:-build}
runs=${RUNS:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for i in $(seq "$runs"); do "$build/bench/pdfimport" "$file" 2>/dev/null; done >"$out/import.txt"
echo "pdfimport: $(tail -1 "$out/import.txt" | sed 's/ first_page_ms.*//')"
echo "pdfimport first_page_ms median: $(grep -o 'first_page_ms=[0-9]*' "$out/import.txt" | cut -d= -f2 | median)"
echo "pdfimport total_ms median: $(grep -o 'total_ms=[0-9]*' "$out/import.txt" | cut -d= -f2 | median)"
hyperfine -N --warmup 2 --runs "$runs" --style basic \
  "pdftoppm -r 96 -f 1 -l 1 -png $file $out/page" \
  "mutool draw -N -q -F bbox -o /dev/null $file"

for mode in "" "--loader"; do
  for i in $(seq "$runs"); do "$build/bench/documentbench" $mode 2>/dev/null | grep -o 'factories[^:]*: [0-9.]*'; done \
    | awk '{ print $NF }' | median | sed "s/^/documentbench ${mode:-(GUI thread)} factories ms median: /"
done
