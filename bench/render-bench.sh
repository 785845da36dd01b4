#!/usr/bin/env bash
# The importer rendering pages against outside tools: bench/render-bench.sh [FILE] [BUILD_DIR]
# Times `pdfimport --pages 1-N --render DIR --dpi 72 --format ppm` (import of the first N
# pages, default 200, and their renders) beside pdftoppm and mutool writing the same pages
# as PPM at 72 dpi (hyperfine, RUNS runs, default 5), then prints each one's peak
# resident memory (GNU time, one run).
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:-/usr/share/R/doc/manual/fullrefman.pdf}
build=${2:-build}
runs=${RUNS:-5}
pages=${PAGES:-200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/ours" "$out/poppler" "$out/mupdf"

ours="$build/bench/pdfimport --pages 1-$pages --render $out/ours --dpi 72 --format ppm $file"
poppler="pdftoppm -r 72 -f 1 -l $pages $file $out/poppler/p"
mupdf="mutool draw -q -r 72 -o $out/mupdf/p%d.pnm $file 1-$pages"

"$build/bench/pdfimport" --pages "1-$pages" "$file" 2>/dev/null
hyperfine -N --warmup 1 --runs "$runs" --style basic "$ours" "$poppler" "$mupdf"
for command in "$ours" "$poppler" "$mupdf"; do
  /usr/bin/time -f "%M KB peak: ${command%% *}" $command >/dev/null 2>"$out/time.txt" || true
  tail -1 "$out/time.txt"
done
