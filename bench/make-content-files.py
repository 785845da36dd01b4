#!/usr/bin/env python3
"""Writes small PDF files of very large page content into the folder given, for timing the
import and save of each (bench/save-check.sh DIR) and watching memory grow with the file:

  paths-1000000.pdf      one page of a million stroked two-point paths
  onepath-1500000.pdf    one path of 1.5 million line segments
  text-500000.pdf        one text object of 500,000 Td Tj pairs
  textrun-long.pdf       a 60,000-byte string, then a TJ array of 400,000 items
  images-100000.pdf      one 16 x 16 image drawn 100,000 times, upright
  turned-images-2000.pdf the same image drawn 2,000 times, turned and sheared
  qnest-200000.pdf       q nested 200,000 deep, then as many Q
  huge-values.pdf        font sizes, text matrices and a rectangle near float's limits
  pages-3000.pdf         3,000 pages sharing one content stream of 2,000 lines
  dash-64.pdf            a dash array of 64 tiny dashes on 700 hair lines

Usage: bench/make-content-files.py DIR"""

import os
import sys
import zlib


def pdf(content, pages=1):
    objects = {
        1: b"<< /Type /Catalog /Pages 2 0 R >>",
        2: b"<< /Type /Pages /Kids [%s] /Count %d /MediaBox [0 0 612 792] >>"
        % (b" ".join(b"%d 0 R" % (10 + i) for i in range(pages)), pages),
        4: b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"
        b" /XObject << /Im 5 0 R >> >>",
    }
    packed = zlib.compress(content, 6)
    objects[3] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(packed) + packed + b"\nendstream"
    samples = bytes(range(256)) * 3
    objects[5] = (b"<< /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB"
                  b" /BitsPerComponent 8 /Length %d >>\nstream\n" % len(samples) + samples + b"\nendstream")
    for i in range(pages):
        objects[10 + i] = b"<< /Type /Page /Parent 2 0 R /Contents 3 0 R /Resources 4 0 R >>"
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 %d\n" % size
    for number in range(size):
        out += b"%010d 00000 n \n" % offsets[number] if number in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)


FILES = {
    "paths-1000000.pdf": lambda: pdf(b"".join(
        b"%d %d m %d %d l S\n" % (i % 600, i % 700, i % 500, i % 300) for i in range(1000000))),
    "onepath-1500000.pdf": lambda: pdf(b"0 0 m " + b"".join(
        b"%d %d l " % (i % 600, (i * 7) % 700) for i in range(1500000)) + b"S\n"),
    "text-500000.pdf": lambda: pdf(b"BT /F1 10 Tf " + b"".join(
        b"%d %d Td (Hello world) Tj\n" % (i % 3, -(i % 2)) for i in range(500000)) + b"ET\n"),
    "textrun-long.pdf": lambda: pdf(
        b"BT /F1 10 Tf 10 700 Td (" + b"x" * 60000 + b") Tj [" + b"(ab) -5 " * 200000 + b"] TJ ET\n"),
    "images-100000.pdf": lambda: pdf(b"".join(
        b"q 10 0 0 10 %d %d cm /Im Do Q\n" % (i % 600, i % 780) for i in range(100000))),
    "turned-images-2000.pdf": lambda: pdf(b"".join(
        b"q 300 170 -200 350 %d 100 cm /Im Do Q\n" % (i % 300) for i in range(2000))),
    "qnest-200000.pdf": lambda: pdf(b"q " * 200000 + b"1 0 0 1 1 1 cm " + b"Q " * 200000),
    "huge-values.pdf": lambda: pdf(
        b"BT /F1 1e30 Tf 1e30 0 0 1e30 0 0 Tm (Hi) Tj /F1 -1e-30 Tf (Hi) Tj 0 Tz (Hi) Tj ET"
        b" 1e38 1e38 1e38 1e38 re f"),
    "pages-3000.pdf": lambda: pdf(b"".join(
        b"%d %d m %d %d l S\n" % (i, i, i + 5, i + 5) for i in range(2000)), pages=3000),
    "dash-64.pdf": lambda: pdf(b"[" + b"0.0001 " * 64 + b"] 0 d 1e-9 w " + b"".join(
        b"0 %d m 600 %d l S\n" % (i, i) for i in range(700))),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(sys.argv[1], name), "wb") as out:
            out.write(make())


if __name__ == "__main__":
    main()
