#!/usr/bin/env bash
# Regenerates the decoder fixtures and their reference outputs. The tests use only the
# committed files; this script needs /usr/bin/python3 with python3-pikepdf and
# python3-pil, cjpeg/djpeg (libjpeg-turbo-progs) and opj_compress (libopenjp2-tools).
# References never come from our own decoders: qpdf decodes the LZW streams, djpeg the
# JPEGs, and a lossless JPEG 2000 file must give back its source image.
set -euo pipefail
cd "$(dirname "$0")"
py=/usr/bin/python3

# --- LZW: a text long enough to fill the table, encoded with and without clear codes.
$py - <<'PY'
import random
random.seed(7)
words = "stream filter object page font image xref trailer catalog dictionary array".split()
text = " ".join(random.choice(words) + str(random.randrange(1000)) for _ in range(2500))
open("lzw-text.txt", "wb").write(text.encode())
PY
$py lzw_encode.py < lzw-text.txt > lzw-text.lzw
$py lzw_encode.py --freeze < lzw-text.txt > lzw-text-full-table.lzw
# qpdf must decode the cleared stream to the text; it refuses a table that fills up
# without a clear code, so the frozen-table stream is checked by the text alone.
$py - <<'PY'
import pikepdf
pdf = pikepdf.new()
stream = pikepdf.Stream(pdf, open("lzw-text.lzw", "rb").read())
stream.Filter = pikepdf.Name.LZWDecode
assert stream.read_bytes() == open("lzw-text.txt", "rb").read(), "qpdf disagrees"
PY
