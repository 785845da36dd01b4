#!/usr/bin/env python3
"""Writes a PDF of large images for bench/render-bench.sh: an RGB photo-sized image, the
same in CMYK, a 1-bit scan of a letter page at 600 dpi, a JPEG, and the RGB image turned by
30 degrees, one a page, on pages rotated by 0 and 90.

usage: /usr/bin/python3 bench/make-image-pages.py OUT.pdf"""

import io
import math
import sys
import zlib

import pikepdf
from PIL import Image
from pikepdf import Array, Dictionary, Name


def ramp(w, h, components):
    row = bytearray()
    out = bytearray()
    for y in range(h):
        row = bytes(((x * 255 // w) if c == 0 else (y * 255 // h) if c == 1 else ((x + y) * 127 // (w + h))) & 0xFF
                    for x in range(w) for c in range(components))
        out += row
    return bytes(out)


def image(pdf, w, h, data, **entries):
    stream = pikepdf.Stream(pdf, zlib.compress(data, 1))
    stream.Filter = Name.FlateDecode
    stream.Type, stream.Subtype, stream.Width, stream.Height = Name.XObject, Name.Image, w, h
    for key, value in entries.items():
        stream[Name("/" + key)] = value
    return pdf.make_indirect(stream)


def main(out):
    pdf = pikepdf.new()
    rgb = ramp(3000, 2000, 3)
    photo = Image.frombytes("RGB", (3000, 2000), rgb)
    jpeg = io.BytesIO()
    photo.save(jpeg, "JPEG", quality=85)
    dct = pikepdf.Stream(pdf, jpeg.getvalue())
    dct.Type, dct.Subtype, dct.Filter = Name.XObject, Name.Image, Name.DCTDecode
    dct.Width, dct.Height, dct.ColorSpace, dct.BitsPerComponent = 3000, 2000, Name.DeviceRGB, 8
    scan = bytes((0xFF if (y // 40 + x // 5) % 2 else 0x00) for y in range(6600) for x in range((5100 + 7) // 8))
    images = {
        "RGB": (image(pdf, 3000, 2000, rgb, ColorSpace=Name.DeviceRGB, BitsPerComponent=8), 3000, 2000),
        "CMYK": (image(pdf, 3000, 2000, ramp(3000, 2000, 4), ColorSpace=Name.DeviceCMYK, BitsPerComponent=8),
                 3000, 2000),
        "Scan": (image(pdf, 5100, 6600, scan, ColorSpace=Name.DeviceGray, BitsPerComponent=1), 5100, 6600),
        "JPEG": (pdf.make_indirect(dct), 3000, 2000),
    }
    cos, sin = math.cos(math.radians(30)), math.sin(math.radians(30))
    for rotation in (0, 90):
        for name, (xobject, w, h) in list(images.items()) + [("Turned", images["RGB"])]:
            scale = min(600 / w, 760 / h)
            if name == "Turned":
                m = f"{w * scale * cos * 0.7:.3f} {w * scale * sin * 0.7:.3f} {-h * scale * sin * 0.7:.3f} " \
                    f"{h * scale * cos * 0.7:.3f} 250 100"
            else:
                m = f"{w * scale:.3f} 0 0 {h * scale:.3f} 6 16"
            content = f"q {m} cm /Im Do Q".encode()
            page = pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]), Rotate=rotation,
                                           Resources=Dictionary(XObject=Dictionary(Im=xobject)),
                                           Contents=pdf.make_stream(content)))
            pdf.pages.append(page)
    pdf.save(out)


if __name__ == "__main__":
    main(sys.argv[1])
