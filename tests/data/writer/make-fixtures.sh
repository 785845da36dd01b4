#!/usr/bin/env bash
# Makes the font fixtures of the writer's tests (needs python3-fonttools):
#   offcurve-start.ttf  two glyphs whose contours start on a control point: "a" (first
#                       point off-curve, last on-curve) and "o" (every point off-curve)
#   broken-glyph.ttf    offcurve-start.ttf with the "o" glyph's contour count raised to
#                       1000, which FreeType refuses to load
#   tiny-16px.bdf       a 16-pixel bitmap face: "A" with a hole, "x" whose pixels touch
#                       only at corners, "-" and the default glyph
set -euo pipefail
cd "$(dirname "$0")"

/usr/bin/python3 - <<'PY'
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
from fontTools.ttLib.tables import ttProgram

def contour_glyph(points):
    g = Glyph()
    g.numberOfContours = 1
    g.coordinates = GlyphCoordinates([(x, y) for x, y, _ in points])
    g.flags = bytearray(1 if on else 0 for _, _, on in points)
    g.endPtsOfContours = [len(points) - 1]
    g.program = ttProgram.Program()
    g.program.fromBytecode(b"")
    return g

pen = TTGlyphPen(None)
pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((450, 700)); pen.lineTo((450, 0)); pen.closePath()
notdef = pen.glyph()
# A rounded square whose first point is the control of its bottom-left corner.
a = contour_glyph([(100, 100, False), (400, 100, True), (700, 100, False), (700, 400, True),
                   (700, 700, False), (400, 700, True), (100, 700, False), (100, 400, True)])
# A circle of controls only: every on-curve point is implied.
o = contour_glyph([(400, 50, False), (750, 400, False), (400, 750, False), (50, 400, False)])

fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "a", "o"])
fb.setupCharacterMap({ord("a"): "a", ord("o"): "o"})
fb.setupGlyf({".notdef": notdef, "a": a, "o": o})
glyf = fb.font["glyf"]
metrics = {}
for name in (".notdef", "a", "o"):
    g = glyf[name]
    g.recalcBounds(glyf)
    metrics[name] = (800, g.xMin)
fb.setupHorizontalMetrics(metrics)
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "OffCurveStart", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save("offcurve-start.ttf")

import struct
data = bytearray(open("offcurve-start.ttf", "rb").read())
tables = {}
for i in range(struct.unpack(">H", data[4:6])[0]):
    tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
    tables[tag] = offset
long_offsets = struct.unpack(">h", data[tables[b"head"] + 50:tables[b"head"] + 52])[0]
o_index = 2
if long_offsets:
    o_start = struct.unpack(">I", data[tables[b"loca"] + 4 * o_index:][:4])[0]
else:
    o_start = 2 * struct.unpack(">H", data[tables[b"loca"] + 2 * o_index:][:2])[0]
data[tables[b"glyf"] + o_start:tables[b"glyf"] + o_start + 2] = struct.pack(">h", 1000)
open("broken-glyph.ttf", "wb").write(data)
PY

/usr/bin/python3 - <<'PY'
glyphs = {
    0: ("defaultchar", [
        "########",
        "#......#", "#......#", "#......#", "#......#", "#......#", "#......#",
        "#......#", "#......#", "#......#", "#......#",
        "########"]),
    ord("A"): ("A", [
        "...##...",
        "..####..",
        ".##..##.",
        "##....##",
        "##....##",
        "########",
        "##....##",
        "##....##",
        "##....##",
        "##....##"]),
    ord("x"): ("x", [
        "#......#",
        ".#....#.",
        "..#..#..",
        "...##...",
        "...##...",
        "..#..#..",
        ".#....#.",
        "#......#"]),
    ord("-"): ("hyphen", ["######"]),
}
# Rows are placed with their bottom on the baseline, except "x", which goes 2 below.
out = ["STARTFONT 2.1",
       "FONT -orvella-tiny-medium-r-normal--16-160-75-75-c-80-iso10646-1",
       "SIZE 16 75 75",
       "FONTBOUNDINGBOX 8 16 0 -4",
       "STARTPROPERTIES 5",
       'FAMILY_NAME "Tiny Bits"',
       "PIXEL_SIZE 16",
       "FONT_ASCENT 12",
       "FONT_DESCENT 4",
       "DEFAULT_CHAR 0",
       "ENDPROPERTIES",
       "CHARS %d" % len(glyphs)]
for code, (name, rows) in sorted(glyphs.items()):
    width = max(len(r) for r in rows)
    below = 2 if name == "x" else 0
    out += ["STARTCHAR " + name, "ENCODING %d" % code, "SWIDTH 500 0", "DWIDTH 9 0",
            "BBX %d %d 1 %d" % (width, len(rows), -below), "BITMAP"]
    for r in rows:
        bits = int(r.replace("#", "1").replace(".", "0").ljust(8, "0"), 2)
        out.append("%02X" % bits)
    out.append("ENDCHAR")
out.append("ENDFONT")
open("tiny-16px.bdf", "w").write("\n".join(out) + "\n")
PY
