#!/usr/bin/env bash
# Times the reading core against other readers on one file, side by side in
# one run, and prints the figures that bench/README.md records.
#
#   bench/reader-bench.sh [FILE] [BUILD_DIR]
#
# FILE defaults to R's reference manual (Debian's r-doc-pdf), BUILD_DIR to
# build/. Missing tools are installed (apt-get as root, sudo otherwise).
# Programs of ours that are not built yet are skipped, so the outside half can
# be measured on its own. ORVELLA_OPEN_CMD names the command that times our
# open (header, cross-reference chain, trailer, page tree, page count); by
# default BUILD_DIR/bench/pdfopen when it exists.
set -euo pipefail

file=${1:-/usr/share/R/doc/manual/fullrefman.pdf}
build=${2:-build}
runs=${RUNS:-10}

need=()
command -v qpdf >/dev/null || need+=(qpdf)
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pdfscan="$build/bench/pdfscan"
open_cmd=${ORVELLA_OPEN_CMD:-}
if [ -z "$open_cmd" ] && [ -x "$build/bench/pdfopen" ]; then open_cmd="$build/bench/pdfopen"; fi

echo "file: $file ($(stat -c %s "$file") bytes, $(qpdf --show-npages "$file") pages)"
echo "machine: $(nproc) cores, $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "tools: $(qpdf --version | head -1), mutool $(mutool -v 2>&1 | awk '{print $3}'), $(hyperfine --version)"
echo

# Mean and standard deviation in ms of one command, from hyperfine's JSON.
timed() {
  local name=$1; shift
  hyperfine --style none --warmup 2 --runs "$runs" --export-json "$work/$name.json" "$*" >/dev/null
  /usr/bin/python3 - "$work/$name.json" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("%.1f %.1f %.1f" % (r["mean"] * 1000, r["stddev"] * 1000, r["min"] * 1000))
EOF
}

# Peak resident memory in MB of one run.
peak() {
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || true
  awk -F: '/Maximum resident set size/ {printf "%.1f\n", $2 / 1024}' "$work/time.txt"
}

declare -A mean sd low rss
measure() {
  local name=$1; shift
  read -r mean[$name] sd[$name] low[$name] < <(timed "$name" "$@")
  rss[$name]=$(peak "$@")
  printf "%-22s %9s ms  ± %7s  (min %9s)  peak %8s MB   %s\n" \
    "$name" "${mean[$name]}" "${sd[$name]}" "${low[$name]}" "${rss[$name]}" "$*"
}

echo "open"
measure qpdf-show-npages qpdf --show-npages "$file"
if [ -n "$open_cmd" ]; then
  measure orvella-open $open_cmd "$file"
else
  echo "orvella-open           skipped (no $build/bench/pdfopen; set ORVELLA_OPEN_CMD)"
fi
echo
echo "scan: every object, every stream decoded"
measure mutool-clean-d mutool clean -d "$file" "$work/out.pdf"
measure qpdf-check qpdf --check "$file"
if [ -x "$pdfscan" ]; then
  measure pdfscan "$pdfscan" "$file"
  echo
  echo "pdfscan says: $("$pdfscan" "$file")"
else
  echo "pdfscan                skipped (no $pdfscan)"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
if [ -n "$open_cmd" ]; then
  echo "open / qpdf --show-npages:   $(ratio "${mean[orvella-open]}" "${mean[qpdf-show-npages]}")  (target <= 1)"
fi
if [ -x "$pdfscan" ]; then
  echo "pdfscan / mutool clean -d:   $(ratio "${mean[pdfscan]}" "${mean[mutool-clean-d]}")  (target <= 1)"
  echo "pdfscan / qpdf --check:      $(ratio "${mean[pdfscan]}" "${mean[qpdf-check]}")  (target <= 0.25)"
  echo "pdfscan / mutool peak:       $(ratio "${rss[pdfscan]}" "${rss[mutool-clean-d]}")  (target < 1)"
fi
