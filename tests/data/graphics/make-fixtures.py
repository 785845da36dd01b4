#!/usr/bin/env python3
"""Writes graphics.pdf into this folder: the same page of filled, stroked, dashed and
dotted paths, alpha, and images of every kind (RGB, gray, Indexed, 1-bit with and without
/Decode, 16-bit, CMYK, a soft mask, a stencil mask, an /ImageMask, DCT, JPX, CCITT;
placed straight, mirrored, turned by 90 degrees and by 30) on four pages rotated by 0,
90, 180 and 270. The import renders it and compares each page with pdftoppm.

usage: /usr/bin/python3 make-fixtures.py (run here; reads ../decoders and ../ccitt)"""

import math
import os
import subprocess
import tempfile
import zlib

import pikepdf
from pikepdf import Array, Dictionary, Name

WIDTH, HEIGHT = 420, 320


def gradient(w, h, components, depth=8):
    """A smooth ramp: each component runs one way across the picture."""
    top = (1 << depth) - 1
    out = bytearray()
    for y in range(h):
        row = []
        for x in range(w):
            for c in range(components):
                v = [x / (w - 1), y / (h - 1), 1 - x / (w - 1), (x + y) / (w + h - 2)][c % 4]
                row.append(round(v * top))
        out += pack(row, depth)
    return bytes(out)


def pack(values, depth):
    """A row of samples packed depth bits wide, most significant first, to a byte."""
    if depth == 8:
        return bytes(values)
    if depth == 16:
        return b"".join(v.to_bytes(2, "big") for v in values)
    bits, count, out = 0, 0, bytearray()
    for v in values:
        bits = bits << depth | v
        count += depth
        while count >= 8:
            count -= 8
            out.append(bits >> count & 0xFF)
    if count:
        out.append(bits << (8 - count) & 0xFF)
    return bytes(out)


def image(pdf, w, h, data, filt=True, **entries):
    stream = pikepdf.Stream(pdf, zlib.compress(data) if filt else data)
    if filt:
        stream.Filter = Name.FlateDecode
    stream.Type = Name.XObject
    stream.Subtype = Name.Image
    stream.Width = w
    stream.Height = h
    for key, value in entries.items():
        stream[Name("/" + key)] = value
    return pdf.make_indirect(stream)


def shape(w, h):
    """1 inside a triangle over a disc, 0 elsewhere: big areas, few edges, and not the
    same after inversion."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            disc = math.hypot(x - w * 0.35, y - h * 0.55) < h * 0.35
            triangle = y < h * 0.5 and abs(x - w * 0.7) < (h * 0.5 - y) * 0.6
            row.append(1 if disc or triangle else 0)
        rows.append(row)
    return rows


def ccitt_bits(rows, w):
    """Group 4 data of the rows (1 black) from ghostscript's CCITTFaxEncode."""
    packed = b"".join(pack(row, 1) for row in rows)
    with tempfile.TemporaryDirectory() as folder:
        source, output = os.path.join(folder, "in"), os.path.join(folder, "out")
        with open(source, "wb") as f:
            f.write(packed)
        subprocess.run(["gs", "-q", "-dNOSAFER", "-dNODISPLAY", "-dBATCH", "-c",
                        f"/in ({source}) (r) file def /out ({output}) (w) file "
                        f"<< /K -1 /Columns {w} /Rows {len(rows)} /BlackIs1 true >> /CCITTFaxEncode filter def "
                        f"/buffer {len(packed)} string def in buffer readstring pop out exch writestring "
                        "out closefile in closefile quit"], check=True)
        with open(output, "rb") as f:
            return f.read()


def images(pdf):
    xo = {}
    xo["RGB"] = image(pdf, 64, 48, gradient(64, 48, 3), ColorSpace=Name.DeviceRGB, BitsPerComponent=8)
    xo["Gray"] = image(pdf, 64, 48, gradient(64, 48, 1), ColorSpace=Name.DeviceGray, BitsPerComponent=8)
    palette = bytes([255, 0, 0, 0, 160, 0, 0, 0, 255, 250, 200, 0] * 4)
    indexed_rows = b"".join(pack([(x // 12 + y // 10 * 4) % 16 for x in range(48)], 4) for y in range(40))
    xo["Indexed4"] = image(pdf, 48, 40, indexed_rows, BitsPerComponent=4,
                           ColorSpace=Array([Name.Indexed, Name.DeviceRGB, 15, pikepdf.String(palette)]))
    bits = b"".join(pack([1 - v for v in row], 1) for row in shape(50, 40))
    xo["Bits"] = image(pdf, 50, 40, bits, ColorSpace=Name.DeviceGray, BitsPerComponent=1)
    xo["BitsDecode"] = image(pdf, 50, 40, bits, ColorSpace=Name.DeviceGray, BitsPerComponent=1,
                             Decode=Array([1, 0]))
    xo["RGB16"] = image(pdf, 40, 30, gradient(40, 30, 3, 16), ColorSpace=Name.DeviceRGB, BitsPerComponent=16)
    xo["CMYK"] = image(pdf, 48, 40, gradient(48, 40, 4), ColorSpace=Name.DeviceCMYK, BitsPerComponent=8)
    alpha = bytes((x * 255 // 47) for y in range(40) for x in range(48))
    smask = image(pdf, 48, 40, alpha, ColorSpace=Name.DeviceGray, BitsPerComponent=8)
    xo["Soft"] = image(pdf, 48, 40, gradient(48, 40, 3), ColorSpace=Name.DeviceRGB, BitsPerComponent=8,
                       SMask=smask)
    ring = [[1 if abs(math.hypot(x - 23.5, y - 19.5) - 13) < 5 else 0 for x in range(48)] for y in range(40)]
    stencil = image(pdf, 48, 40, b"".join(pack([1 - v for v in row], 1) for row in ring),
                    ImageMask=True)
    xo["Stencil"] = image(pdf, 48, 40, gradient(48, 40, 3), ColorSpace=Name.DeviceRGB, BitsPerComponent=8,
                          Mask=stencil)
    xo["Mask"] = image(pdf, 48, 40, b"".join(pack([1 - v for v in row], 1) for row in ring), ImageMask=True)
    with open("../decoders/dct-rgb.jpg", "rb") as f:
        jpeg = f.read()
    dct = pikepdf.Stream(pdf, jpeg)
    dct.Type, dct.Subtype, dct.Filter = Name.XObject, Name.Image, Name.DCTDecode
    dct.Width, dct.Height, dct.ColorSpace, dct.BitsPerComponent = 21, 13, Name.DeviceRGB, 8
    xo["DCT"] = pdf.make_indirect(dct)
    # Stored inverted, as Adobe's CMYK JPEGs are: /Decode turns it back.
    with open("../decoders/dct-cmyk-adobe.jpg", "rb") as f:
        cmyk = pikepdf.Stream(pdf, f.read())
    cmyk.Type, cmyk.Subtype, cmyk.Filter = Name.XObject, Name.Image, Name.DCTDecode
    cmyk.Width, cmyk.Height, cmyk.ColorSpace, cmyk.BitsPerComponent = 21, 13, Name.DeviceCMYK, 8
    cmyk.Decode = Array([1, 0, 1, 0, 1, 0, 1, 0])
    xo["DCTCMYK"] = pdf.make_indirect(cmyk)
    with open("../decoders/jpx-rgb8.jp2", "rb") as f:
        jp2 = f.read()
    jpx = pikepdf.Stream(pdf, jp2)
    jpx.Type, jpx.Subtype, jpx.Filter = Name.XObject, Name.Image, Name.JPXDecode
    jpx.Width, jpx.Height = 21, 13
    xo["JPX"] = pdf.make_indirect(jpx)
    ccitt = pikepdf.Stream(pdf, ccitt_data := ccitt_bits(shape(200, 60), 200))
    ccitt.Type, ccitt.Subtype, ccitt.Filter = Name.XObject, Name.Image, Name.CCITTFaxDecode
    ccitt.Width, ccitt.Height, ccitt.ColorSpace, ccitt.BitsPerComponent = 200, 60, Name.DeviceGray, 1
    ccitt.DecodeParms = Dictionary(K=-1, Columns=200, Rows=60, BlackIs1=True)
    xo["Fax"] = pdf.make_indirect(ccitt)
    return xo


def placed(name, a, b, c, d, e, f):
    return f"q {a} {b} {c} {d} {e} {f} cm /{name} Do Q\n"


def content():
    c = ""
    # Paths: fills in three spaces, a stroke with round caps and joins, a dash, a curve,
    # an even-odd star, and a half-transparent fill over another.
    c += "1 0 0 rg 10 270 40 40 re f 0.5 g 55 270 40 40 re f 0 1 1 0 k 100 270 40 40 re f\n"
    c += "0 0 1 RG 6 w 1 J 1 j 150 275 m 180 305 l 210 275 l S\n"
    c += "0 0 0 RG 2 w 0 J 0 j [6 3] 0 d 220 300 m 330 300 l S [] 0 d\n"
    c += "0.2 0.2 0.8 RG 3 w 1 J [0 6] 0 d 220 310 m 330 310 l S [] 0 d 0 J\n"
    c += "0.8 0.3 0 RG 3 w 2 J 220 280 m 250 320 280 250 330 285 c S\n"
    c += "0 0.6 0.6 rg 360 310 m 375 265 l 340 295 l 380 295 l 345 265 l h f*\n"
    c += "0 0 1 rg 345 230 50 25 re f /Half gs 1 0 0 rg 370 220 40 25 re f /Opaque gs\n"
    c += "0 0 0 RG 1 w 10.5 10.5 m 409.5 10.5 l 409.5 259.5 l S\n"
    # Images, each about its own size so that resampling does not decide the comparison.
    c += placed("RGB", 64, 0, 0, 48, 10, 200)
    c += placed("Gray", 64, 0, 0, 48, 80, 200)
    c += placed("Indexed4", 48, 0, 0, 40, 150, 205)
    c += placed("Bits", 50, 0, 0, 40, 205, 205)
    c += placed("BitsDecode", 50, 0, 0, 40, 260, 205)
    c += placed("RGB16", 40, 0, 0, 30, 315, 215)
    c += placed("CMYK", 48, 0, 0, 40, 10, 140)
    c += placed("Soft", 48, 0, 0, 40, 65, 140)
    c += placed("Stencil", 48, 0, 0, 40, 120, 140)
    c += "0.9 0.1 0.5 rg " + placed("Mask", 48, 0, 0, 40, 175, 140)
    c += placed("DCT", 21, 0, 0, 13, 230, 160)
    c += placed("DCTCMYK", 21, 0, 0, 13, 255, 160)
    c += placed("JPX", 21, 0, 0, 13, 280, 160)
    c += placed("Fax", 200, 0, 0, 60, 10, 70)
    # Mirrored, turned by 90 degrees (both ways) and by 30.
    c += placed("RGB", 64, 0, 0, -48, 220, 110)
    c += placed("RGB", 0, 64, -48, 0, 340, 60)
    c += placed("Indexed4", 0, -48, 40, 0, 345, 130)
    cos, sin = math.cos(math.radians(30)), math.sin(math.radians(30))
    c += placed("CMYK", f"{48 * cos:.4f}", f"{48 * sin:.4f}", f"{-40 * sin:.4f}", f"{40 * cos:.4f}", 260, 20)
    return c.encode()


def main():
    pdf = pikepdf.new()
    xo = images(pdf)
    states = Dictionary(Half=Dictionary(Type=Name.ExtGState, ca=0.5), Opaque=Dictionary(Type=Name.ExtGState, ca=1))
    resources = pdf.make_indirect(Dictionary(XObject=Dictionary({"/" + k: v for k, v in xo.items()}),
                                             ExtGState=states))
    body = pdf.make_indirect(pikepdf.Stream(pdf, content()))
    for rotation in (0, 90, 180, 270):
        page = pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, WIDTH, HEIGHT]),
                                       Resources=resources, Contents=body, Rotate=rotation))
        pdf.pages.append(page)
    pdf.save("graphics.pdf", static_id=True, compress_streams=True)


if __name__ == "__main__":
    main()
