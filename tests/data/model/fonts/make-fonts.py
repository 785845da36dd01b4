#!/usr/bin/python3
"""Writes small fonts made from DejaVu Sans with python3-fonttools, each with one kind of
character map, for the font table's glyph-id paths:

- dejavu-symbol.ttf: TrueType with a (3, 0) map only, codes 0x20-0x7E at 0xF020-0xF07E,
  as symbol fonts place them.
- dejavu-mac.ttf: TrueType with a (1, 0) Macintosh Roman map only: ASCII and "é" at 0x8E,
  without glyph names (FreeType would make a Unicode map of them).
- dejavu-custom.cff: a bare CFF font whose glyphs have names no glyph list knows and a
  custom encoding (A, B, C at 0x41-0x43), so FreeType gives it no Unicode map, only the
  Adobe one (platform 7), and selects none.

Run from anywhere: /usr/bin/python3 tests/data/model/fonts/make-fonts.py
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'text'))
from dejavu_fonts import DEJAVU, dejavu_subset, with_single_map  # noqa: E402

ASCII = ''.join(chr(c) for c in range(0x20, 0x7F))


def symbol_font():
    font = dejavu_subset(ASCII)
    best = font.getBestCmap()
    return with_single_map(font, 3, 0, 4, {0xF000 + ord(c): best[ord(c)] for c in ASCII})


def mac_font():
    font = dejavu_subset(ASCII + '\u00e9')
    best = font.getBestCmap()
    mapping = {ord(c): best[ord(c)] for c in ASCII}
    mapping[0x8E] = best[0xE9]
    font['post'].formatType = 3.0
    return with_single_map(font, 1, 0, 6, mapping)


def custom_cff():
    source = TTFont(DEJAVU)
    glyphs = source.getGlyphSet()
    best = source.getBestCmap()
    chars = 'ABC'
    names = ['.notdef'] + ['g%d' % i for i in range(1, len(chars) + 1)]
    builder = FontBuilder(source['head'].unitsPerEm, isTTF=False)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({})
    charstrings = {}
    for name, char in zip(names, [None] + list(chars)):
        glyph = glyphs[best[ord(char)]] if char else None
        pen = T2CharStringPen(glyph.width if glyph else 1000, None)
        if glyph:
            glyph.draw(pen)
        charstrings[name] = pen.getCharString()
    builder.setupCFF('DejaVuCustom', {'FullName': 'DejaVuCustom'}, charstrings, {})
    builder.setupHorizontalMetrics({n: (1000, 0) for n in names})
    builder.setupHorizontalHeader()
    builder.setupOS2()
    builder.setupPost()
    builder.setupNameTable({'familyName': 'DejaVuCustom', 'styleName': 'Regular'})
    cff = builder.font['CFF ']
    encoding = ['.notdef'] * 256
    for i in range(len(chars)):
        encoding[0x41 + i] = names[i + 1]
    cff.cff.topDictIndex[0].Encoding = encoding
    return cff.compile(builder.font)


def save(font, name):
    font.save(os.path.join(HERE, name))


if __name__ == '__main__':
    save(symbol_font(), 'dejavu-symbol.ttf')
    save(mac_font(), 'dejavu-mac.ttf')
    with open(os.path.join(HERE, 'dejavu-custom.cff'), 'wb') as out:
        out.write(custom_cff())
