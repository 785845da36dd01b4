#!/usr/bin/env python3
"""Writes a PDF of one page that draws one 16 x 16 RGB image COUNT times (default 2000),
each turned by 30 degrees and shown 360 units wide, for timing the import of many turned
draws of a small picture (a file of a few kilobytes). --straight draws them unturned, the
figure to hold the turned ones against.

usage: /usr/bin/python3 bench/make-turned-draws.py [--straight] OUT.pdf [COUNT]"""

import math
import sys
import zlib

import pikepdf
from pikepdf import Array, Dictionary, Name


def main(out, count, degrees):
    pdf = pikepdf.new()
    pixels = bytes((x * 16 + c * 80 + y * 7) & 0xFF for y in range(16) for x in range(16) for c in range(3))
    image = pikepdf.Stream(pdf, zlib.compress(pixels))
    image.Filter = Name.FlateDecode
    image.Type, image.Subtype, image.Width, image.Height = Name.XObject, Name.Image, 16, 16
    image.ColorSpace, image.BitsPerComponent = Name.DeviceRGB, 8
    cos, sin = 360 * math.cos(math.radians(degrees)), 360 * math.sin(math.radians(degrees))
    draw = f"q {cos:.3f} {sin:.3f} {-sin:.3f} {cos:.3f} 300 100 cm /Im Do Q\n".encode()
    page = pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]),
                                   Resources=Dictionary(XObject=Dictionary(Im=pdf.make_indirect(image))),
                                   Contents=pdf.make_stream(draw * count)))
    pdf.pages.append(page)
    pdf.save(out, compress_streams=True)


if __name__ == "__main__":
    args = sys.argv[1:]
    straight = "--straight" in args
    if straight:
        args.remove("--straight")
    main(args[0], int(args[1]) if len(args) > 1 else 2000, 0 if straight else 30)
