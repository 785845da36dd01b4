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

# --- Source images: small, odd sizes so that partial blocks and MCUs are exercised.
$py - <<'PY'
def write(name, magic, w, h, channels, maxval, sample):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            for c in range(channels):
                v = sample(x, y, c)
                data += v.to_bytes(2, "big") if maxval > 255 else bytes([v])
    open(name, "wb").write(b"%s\n%d %d\n%d\n" % (magic, w, h, maxval) + bytes(data))

def rgb(x, y, c):
    return [x * 12 % 256, y * 19 % 256, (x * y * 7 + 40) % 256][c]

write("gray8.pgm", b"P5", 21, 13, 1, 255, lambda x, y, c: (x * 11 + y * 17) % 256)
write("rgb8.ppm", b"P6", 21, 13, 3, 255, rgb)
write("gray16.pgm", b"P5", 19, 11, 1, 65535, lambda x, y, c: (x * 3001 + y * 5003) % 65536)
write("gray4.pgm", b"P5", 19, 11, 1, 15, lambda x, y, c: (x + 2 * y) % 16)
write("gray1.pgm", b"P5", 19, 11, 1, 1, lambda x, y, c: (x // 3 + y) % 2)
PY

# --- JPEG: references are djpeg -pnm of each file.
cjpeg -quality 85 -outfile dct-gray.jpg gray8.pgm
cjpeg -quality 85 -outfile dct-rgb.jpg rgb8.ppm
cjpeg -quality 85 -progressive -outfile dct-rgb-progressive.jpg rgb8.ppm
for f in dct-gray dct-rgb dct-rgb-progressive; do
  djpeg -pnm -outfile "$f.pnm" "$f.jpg"
done
# CMYK with an Adobe APP14 marker (djpeg cannot write CMYK as PNM; the test checks size
# and marker).
$py -c '
from PIL import Image
Image.open("rgb8.ppm").convert("CMYK").save("dct-cmyk-adobe.jpg", quality=85)
'
