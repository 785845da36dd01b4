#!/usr/bin/env bash
# Times the reading core against mutool on one file, side by side in one run, and
# prints the figures bench/README.md records.
#
#   bench/reader-bench.sh [FILE] [BUILD_DIR]
#
# FILE defaults to R's reference manual (Debian's r-doc-pdf), BUILD_DIR to build/.
# BASE_DIR=DIR times DIR/bench/pdfopen and DIR/bench/pdfscan too (an older build), so a
# change can be compared with what came before on the same load. RUNS=N sets the timed
# runs (default 10, after 2 warm-up runs). Missing tools are installed with apt-get.
#
# The bars: the open (pdfopen: header, chain, trailer, every page of the tree) at most
# 0.3 times `mutool pages`, which walks every page as our open does; the scan (pdfscan:
# every object, every stream through the filter chain, every page's attributes) at most
# 0.8 times `mutool clean -d`, which parses every object and decompresses every stream.
set -euo pipefail

file=${1:-/usr/share/R/doc/manual/fullrefman.pdf}
build=${2:-build}
base=${BASE_DIR:-}
runs=${RUNS:-10}

need=()
command -v mutool >/dev/null || need+=(mupdf-tools)
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
if [ ! -e "$file" ] && [ "$file" = /usr/share/R/doc/manual/fullrefman.pdf ]; then need+=(r-doc-pdf); fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
[ -r "$file" ] || { echo "cannot read $file" >&2; exit 2; }
for tool in pdfopen pdfscan; do
  [ -x "$build/bench/$tool" ] || { echo "no $build/bench/$tool: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "file: $file ($(stat -c %s "$file") bytes)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "tools: mutool $(mutool -v 2>&1 | awk '{print $3}'), $(hyperfine --version)"
echo

# One hyperfine run over every command, so that all share the same load.
commands=("mutool pages $file" "$build/bench/pdfopen $file" "mutool clean -d $file $work/out.pdf"
          "$build/bench/pdfscan $file")
if [ -n "$base" ]; then
  commands+=("$base/bench/pdfopen $file" "$base/bench/pdfscan $file")
fi
hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$work/times.json" "${commands[@]}" >/dev/null

for c in "${commands[@]}"; do
  # Peak resident memory of one run, in MB.
  /usr/bin/time -f "%M" $c >/dev/null 2>"$work/rss.txt" || true
  echo "$c	$(tail -1 "$work/rss.txt")" >>"$work/rss.tsv"
done

/usr/bin/python3 - "$work/times.json" "$work/rss.tsv" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
rss = dict(line.rstrip("\n").split("\t") for line in open(sys.argv[2]))
mean = {}
for r in results:
    c = r["command"]
    mean[c] = r["mean"] * 1000
    print("%-60s %9.1f ms ± %5.1f  (min %8.1f)  peak %6.1f MB"
          % (c[:60], r["mean"] * 1000, r["stddev"] * 1000, r["min"] * 1000, int(rss.get(c, 0)) / 1024))
def find(prefix):
    return next(v for c, v in mean.items() if c.startswith(prefix))
cmds = [r["command"] for r in results]
print()
print("pdfopen / mutool pages:     %.2f  (bar <= 0.3)" % (mean[cmds[1]] / mean[cmds[0]]))
print("pdfscan / mutool clean -d:  %.2f  (bar <= 0.8)" % (mean[cmds[3]] / mean[cmds[2]]))
if len(cmds) > 4:
    print("pdfopen now / before:       %.2f" % (mean[cmds[1]] / mean[cmds[4]]))
    print("pdfscan now / before:       %.2f" % (mean[cmds[3]] / mean[cmds[5]]))
EOF
