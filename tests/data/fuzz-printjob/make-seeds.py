#!/usr/bin/env python3
"""Writes the print-job import's fuzz seeds into this folder: small jobs in the printer's
line order (LF and CRLF), with bands, page breaks and text records of every tag, and one
with odd values (dpi 0, missing numbers, a NUL, a huge page). Run it here:
python3 make-seeds.py"""


def record(style, name, rect, glyphs, size, colour, text):
    return [b"[FONT  STYLE] " + style, b"[FONT   NAME] " + name, b"[FONT   RECT] " + rect,
            b"[GlyphPos ] " + glyphs, b"[FONT   SIZE] " + size, b"[FONT  COLOR] " + colour,
            b"[UNICODETEXT] " + text]


def page(dpi=b"300", width=b"2480", height=b"3508"):
    return [b"[START  PAGE]", b"[BMPFILENAME] C:\\spool\\page.bmp", b"[FONT   PICX] " + dpi,
            b"[Width] " + width, b"[Height] " + height]


def band(top):
    return [b"[Y] " + top, b"[IMGFILENAME] C:\\spool\\band.bmp"]


def write(name, lines, end):
    with open(name, "wb") as f:
        f.write(end.join(lines) + end)


two_pages = ([b"[START   DOC]"] + page() + band(b"0") + band(b"9")
             + record(b"fsBold", b"DejaVu Sans", b"100 200 300 260", b"100 131 162", b"100",
                      b"16711680", b"Abc")
             + record(b"fsItalic fsUnderlined", b"Arial", b"10 20 30 40", b"10", b"50", b"0",
                      b"dropped")
             + page() + band(b"0")
             + record(b"", b"DejaVu Sans", b"0 0 800 100", b"0 40 80", b"200", b"255",
                      "\u00dcn\u00ef".encode()))
write("seed-lf.txt", two_pages, b"\n")
write("seed-crlf.txt", two_pages, b"\r\n")
odd = ([b"[FONT   PICX] 0", b"[Width] 99999999", b"[Height] 7", b"[START   DOC]", b"[Y] -5"]
       + band(b"2147483647")
       + record(b"fsBold", b"DejaVu Sans\0Bold", b"100", b"0  31", b"-2147483648", b"-1",
                b"a\0b")
       + [b"[BMPFILENAME] x", b"[START   DOC]", b"[UNICODETEXT]", b"[UNICODETEXT]  "])
write("seed-odd.txt", odd, b"\n")
