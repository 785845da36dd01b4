#!/usr/bin/env bash
# Makes the realistic fixtures in this folder with outside producers (qpdf,
# pikepdf, ghostscript) and their expected values with outside readers (qpdf,
# pdfinfo). Run once by a developer; its outputs are committed. Every file
# must pass `qpdf --check` and stay under 50 KB.
#
# Deterministic: qpdf --deterministic-id or --static-id, pikepdf static_id,
# ghostscript dates from SOURCE_DATE_EPOCH and a fixed output name.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
make="$here/make"
repo=$(cd "$here/../../.." && pwd)
python=/usr/bin/python3   # Debian's interpreter, the one python3-pikepdf is for

for tool in qpdf pdfinfo gs ps2pdf; do
  command -v "$tool" >/dev/null || { bash "$repo/scripts/install-deps.sh"; break; }
done
"$python" -c 'import pikepdf' 2>/dev/null || bash "$repo/scripts/install-deps.sh"

export SOURCE_DATE_EPOCH=1700000000
export TZ=UTC LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$here"
rm -f ./*.pdf ./*.expected
rm -rf streams

echo "pikepdf: page trees, boxes, document information, filters"
"$python" "$make/build_pikepdf.py" "$here" "$work/sources.json"

echo "qpdf: classic, object streams, QDF, linearized, encrypted"
qpdf --deterministic-id --object-streams=disable pikepdf-inherit.pdf qpdf-classic.pdf
qpdf --deterministic-id --object-streams=generate pikepdf-inherit.pdf qpdf-objstm.pdf
qpdf --deterministic-id --qdf --object-streams=disable pikepdf-inherit.pdf qpdf-qdf.pdf
qpdf --deterministic-id --qdf --object-streams=generate pikepdf-inherit.pdf qpdf-qdf-objstm.pdf
qpdf --deterministic-id --linearize --object-streams=disable pikepdf-many-pages.pdf qpdf-linearized.pdf
qpdf --deterministic-id --linearize --object-streams=generate pikepdf-many-pages.pdf \
  qpdf-linearized-objstm.pdf
# qpdf refuses a deterministic /ID for an encrypted file; its fixed test ID keeps
# the RC4 key (made from the ID) the same on every run.
qpdf --static-id --allow-weak-crypto --encrypt "" owner 128 --use-aes=n -- pikepdf-inherit.pdf qpdf-encrypted-rc4.pdf

echo "appended updates and hybrid files over qpdf's output"
"$python" "$make/append_update.py" classic-updates qpdf-classic.pdf update-classic.pdf
"$python" "$make/append_update.py" xrefstm-update qpdf-objstm.pdf update-xrefstm.pdf
"$python" "$make/append_update.py" mixed-updates qpdf-classic.pdf update-mixed.pdf
"$python" "$make/append_update.py" hybrid qpdf-objstm.pdf hybrid.pdf

echo "ghostscript: ps2pdf and pdfwrite"
# ghostscript 10.00 has no object stream output (-dWriteObjStms came later).
ps2pdf -dPDFSETTINGS=/prepress -dAutoRotatePages=/PageByPage "$make/gs-text.ps" gs-ps2pdf.pdf
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -o gs-pdfwrite.pdf pikepdf-inherit.pdf

echo "checking"
status=0
for f in ./*.pdf; do
  if ! out=$(qpdf --check "$f" 2>&1) || grep -qi warning <<<"$out"; then
    echo "qpdf --check fails on $f:"; echo "$out"; status=1
  fi
  size=$(stat -c %s "$f")
  if [ "$size" -ge 51200 ]; then echo "$f is $size bytes"; status=1; fi
done
[ $status -eq 0 ] || exit $status

echo "expected values"
"$python" "$make/expected.py" "$work/sources.json" ./*.pdf
echo "done: $(ls ./*.pdf | wc -l) fixtures"
