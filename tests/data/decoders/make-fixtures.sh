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

# A 1000 x 1000 grey image, baseline and progressive: its output (1,000,000 bytes) fits a
# decode cap of 1 MiB, the coefficients a progressive decoding keeps (2,000,000 bytes)
# do not. A smooth gradient keeps both files small.
$py -c '
from PIL import Image
image = Image.new("L", (1000, 1000))
image.putdata([(x + y) // 8 for y in range(1000) for x in range(1000)])
image.save("dct-gray-1000.jpg", quality=50)
image.save("dct-gray-1000-progressive.jpg", quality=50, progressive=True)
'

# --- JPEG 2000, lossless: each file must decode to its source image. Under 32 pixels
# the default of six resolution levels is too many, hence -n 3.
$py - <<'PY'
# Raw sources for what PNM cannot say: 4-bit and signed samples, sYCC 4:2:0, alpha.
g4 = open("gray4.pgm", "rb").read()
open("gray4.raw", "wb").write(g4[-19 * 11:])
open("signed8.raw", "wb").write(bytes((x * 13 + y * 7) % 256 for y in range(11) for x in range(19)))
w, h = 20, 14
y_plane = bytes((x * 9 + y * 13) % 256 for y in range(h) for x in range(w))
cb = bytes((100 + x * 5) % 256 for y in range(h // 2) for x in range(w // 2))
cr = bytes((160 - y * 7) % 256 for y in range(h // 2) for x in range(w // 2))
open("sycc420.raw", "wb").write(y_plane + cb + cr)
w, h = 18, 10
rgba = [bytes([x * 14 % 256, y * 25 % 256, (x + y) * 9 % 256, x * y * 3 % 256])
        for y in range(h) for x in range(w)]
open("rgba.pam", "wb").write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\n"
                             b"TUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h) + b"".join(rgba))
open("rgba-colour.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(p[:3] for p in rgba))
PY
opj="opj_compress -n 3"
$opj -i gray8.pgm -o jpx-gray8.j2k >/dev/null
$opj -i rgb8.ppm -o jpx-rgb8.jp2 >/dev/null
$opj -i gray16.pgm -o jpx-gray16.jp2 >/dev/null
$opj -i gray4.raw -o jpx-gray4.jp2 -F 19,11,1,4,u >/dev/null
$opj -i signed8.raw -o jpx-signed8.j2k -F 19,11,1,8,s >/dev/null
$opj -i rgba.pam -o jpx-rgba.jp2 >/dev/null
# 4:2:0 chroma, marked sYCC in the colour box; opj_decompress (which upsamples and
# converts to RGB itself) gives the reference, compared within rounding.
$opj -i sycc420.raw -o jpx-sycc420.jp2 -F 20,14,3,8,u@1x1:2x2:2x2 -mct 0 >/dev/null
opj_decompress -i jpx-sycc420.jp2 -o jpx-sycc420.ppm >/dev/null
rm -f rgba.pam sycc420.raw
