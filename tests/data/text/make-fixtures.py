#!/usr/bin/python3
"""Writes the text import's fixtures and what outside tools say of them.

Fonts are made from DejaVu Sans with python3-fonttools (subsets, a symbolic TrueType with
only a (3, 0) map) or taken from fonts-urw-base35 (NimbusSans-Regular.t1 embedded as a
Type 1 program, Nimbus Sans through python3-cairo as Type1C and CIDFontType0C); the PDF
files are written with pikepdf and python3-cairo.

- fonts.pdf: one page per kind of font, each font named F1 (page 6: F1 to F7):
  1 TrueType, WinAnsiEncoding; 2 TrueType with a (3, 0) map only, symbolic, no
  /Encoding; 3 Type 1 with /Differences; 4 Type 1 with WinAnsiEncoding over its
  StandardEncoding; 5 Type0 over CIDFontType2 with a CIDToGIDMap stream and ToUnicode;
  6 fonts without programs (standard 14 names, a subset name, "Arial,Bold");
  7 Type0 of Adobe-Japan1 without a program or ToUnicode, showing CIDs 0x020E 0x020F.
- cairo-fonts.pdf: page 1 Nimbus Sans (Type1C and CIDFontType0C), page 2 DejaVu Sans
  (TrueType and CIDFontType2 with an Identity map), as cairo embeds them.
- geometry.pdf: DejaVu Sans (TrueType) under TJ, Tc, Tw, Tz, Ts, a Tm scale, size
  9.9626, scaled, flipped, mirrored and turned CTMs, and /Rotate 90, 180, 270; no crop
  box, so mutool's stext measures from the media box as the importer does.

Fonts for the tests' own small files: dejavu-ascii.ttf (DejaVu Sans, printable ASCII and
the WinAnsi quotes, its head box starting at x -166 of 2048 units) and dejavu-no-box.ttf
(the same with an all-zero head box).

Beside them: fonts.pdffonts and cairo-fonts.pdffonts (pdffonts of each page, "page N"
before each), fonts.glyphs (mutool trace: page, glyph name of each glyph shown on pages
1 to 4, in order) and geometry.stext (mutool draw -F stext).

Run from anywhere: /usr/bin/python3 tests/data/text/make-fixtures.py
"""

import os
import re
import subprocess

import pikepdf
from fontTools.ttLib import TTFont
from pikepdf import Array, Dictionary, Name

from dejavu_fonts import dejavu_subset, font_bytes, with_symbol_map, write_cairo_pdf

HERE = os.path.dirname(os.path.abspath(__file__))
URW = '/usr/share/fonts/type1/urw-base35/'
NIMBUS_T1 = URW + 'NimbusSans-Regular.t1'
NIMBUS_AFM = URW + 'NimbusSans-Regular.afm'


def winansi_char(code):
    """The character of a WinAnsi code, None where the code has none."""
    try:
        return bytes([code]).decode('cp1252')
    except UnicodeDecodeError:
        return None


# --- fonts

def advance_1000(font, glyph):
    return round(font['hmtx'][glyph][0] * 1000 / font['head'].unitsPerEm)


def truetype_descriptor(pdf, font, name, flags, program):
    head = font['head']
    scale = 1000 / head.unitsPerEm
    return pdf.make_indirect(Dictionary(
        Type=Name.FontDescriptor, FontName=Name('/' + name), Flags=flags,
        FontBBox=Array([round(head.xMin * scale), round(head.yMin * scale),
                        round(head.xMax * scale), round(head.yMax * scale)]),
        ItalicAngle=0, Ascent=round(font['hhea'].ascent * scale),
        Descent=round(font['hhea'].descent * scale), CapHeight=729, StemV=87,
        FontFile2=pdf.make_stream(program, Length1=len(program))))


def winansi_truetype(pdf, text, name='ABCDEF+DejaVuSans'):
    """A simple TrueType font of DejaVu Sans with WinAnsiEncoding and /Widths."""
    font = dejavu_subset(text)
    best = font.getBestCmap()
    widths = []
    for code in range(32, 256):
        char = winansi_char(code)
        glyph = best.get(ord(char)) if char else None
        widths.append(advance_1000(font, glyph) if glyph else 0)
    return pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name('/' + name), FirstChar=32,
        LastChar=255, Widths=Array(widths), Encoding=Name.WinAnsiEncoding,
        FontDescriptor=truetype_descriptor(pdf, font, name, 32, font_bytes(font))))


def symbolic_truetype(pdf, codes):
    font = with_symbol_map(dejavu_subset(''.join(codes.values())), codes)
    name = 'GHIJKL+DejaVuSansSymbolic'
    program = font_bytes(font)
    best = {code: font['cmap'].tables[0].cmap[0xF000 + code] for code in codes}
    first, last = min(codes), max(codes)
    widths = [advance_1000(font, best[c]) if c in best else 0 for c in range(first, last + 1)]
    return pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name('/' + name), FirstChar=first,
        LastChar=last, Widths=Array(widths),
        FontDescriptor=truetype_descriptor(pdf, font, name, 4, program)))


def type1_program():
    """NimbusSans-Regular.t1 with the lengths of its three parts: clear text, binary eexec
    part, zeros (the file is already laid out as PDF embeds Type 1)."""
    data = open(NIMBUS_T1, 'rb').read()
    clear_end = data.index(b'eexec') + len(b'eexec')
    while data[clear_end:clear_end + 1] in (b'\r', b'\n'):
        clear_end += 1
    zeros = re.search(rb'[\s0]{512,}cleartomark', data[clear_end:]).start() + clear_end
    return data, clear_end, zeros - clear_end, len(data) - zeros


def afm_metrics():
    widths, box = {}, None
    for line in open(NIMBUS_AFM, encoding='latin-1'):
        m = re.match(r'C -?\d+ ; WX (\S+) ; N (\S+) ;', line)
        if m:
            widths[m.group(2)] = float(m.group(1))
        if line.startswith('FontBBox'):
            box = [int(v) for v in line.split()[1:5]]
    return widths, box


def type1_font(pdf, program_stream, encoding, names):
    """A Type 1 font over the Nimbus program; names gives each code's glyph for /Widths."""
    widths, box = afm_metrics()
    first, last = min(names), max(names)
    descriptor = pdf.make_indirect(Dictionary(
        Type=Name.FontDescriptor, FontName=Name('/MNOPQR+NimbusSans-Regular'), Flags=32,
        FontBBox=Array(box), ItalicAngle=0, Ascent=729, Descent=-218, CapHeight=729,
        StemV=85, FontFile=program_stream))
    return pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type1, BaseFont=Name('/MNOPQR+NimbusSans-Regular'),
        FirstChar=first, LastChar=last,
        Widths=Array([widths.get(names.get(c, ''), 0) for c in range(first, last + 1)]),
        Encoding=encoding, FontDescriptor=descriptor))


def cid_truetype_with_map(pdf, text):
    """Type0 over CIDFontType2: CIDs 1, 2, ... for the characters of text in order of
    first use, a CIDToGIDMap stream to their glyphs, and a ToUnicode CMap."""
    font = dejavu_subset(text)
    best = font.getBestCmap()
    chars = []
    for c in text:
        if c not in chars:
            chars.append(c)
    order = font.getGlyphOrder()
    gids = [0] + [order.index(best[ord(c)]) for c in chars]
    cid_map = b''.join(g.to_bytes(2, 'big') for g in gids)
    bfchars = ''.join('<%04X> <%04X>\n' % (i + 1, ord(c)) for i, c in enumerate(chars))
    to_unicode = ('/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n'
                  '/CMapName /Test-UCS def /CMapType 2 def\n'
                  '1 begincodespacerange <0000> <FFFF> endcodespacerange\n'
                  '%d beginbfchar\n%sendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n'
                  % (len(chars), bfchars))
    name = 'STUVWX+DejaVuSans'
    descendant = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name('/' + name),
        CIDSystemInfo=Dictionary(Registry=pikepdf.String('Adobe'), Ordering=pikepdf.String('Identity'),
                                 Supplement=0),
        FontDescriptor=truetype_descriptor(pdf, font, name, 4, font_bytes(font)), DW=1000,
        W=Array([1, Array([advance_1000(font, best[ord(c)]) for c in chars])]),
        CIDToGIDMap=pdf.make_stream(cid_map)))
    font_dict = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type0, BaseFont=Name('/' + name), Encoding=Name('/Identity-H'),
        DescendantFonts=Array([descendant]), ToUnicode=pdf.make_stream(to_unicode.encode('ascii'))))
    codes = ''.join('%04X' % (chars.index(c) + 1) for c in text)
    return font_dict, codes


def substituted_fonts(pdf):
    def simple(subtype, base, **entries):
        return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name('/' + subtype),
                                            BaseFont=Name('/' + base), **entries))

    def descriptor(name, flags):
        return pdf.make_indirect(Dictionary(Type=Name.FontDescriptor, FontName=Name('/' + name), Flags=flags,
                                            FontBBox=Array([-200, -200, 1000, 900]), ItalicAngle=0,
                                            Ascent=900, Descent=-200, CapHeight=700, StemV=80))
    return {
        'F1': simple('Type1', 'Helvetica-Bold'),
        'F2': simple('Type1', 'Courier', FirstChar=32, LastChar=126, Widths=Array([600] * 95),
                     Encoding=Name.WinAnsiEncoding),
        'F3': simple('Type1', 'Times-Italic', Encoding=Name.WinAnsiEncoding),
        'F4': simple('Type1', 'Symbol'),
        'F5': simple('Type1', 'ZapfDingbats'),
        'F6': simple('TrueType', 'ABCDEF+Arial', Encoding=Name.WinAnsiEncoding,
                     FontDescriptor=descriptor('ABCDEF+Arial', 32)),
        'F7': simple('TrueType', 'Arial,Bold', Encoding=Name.WinAnsiEncoding,
                     FontDescriptor=descriptor('Arial,Bold', 32)),
    }


def japan1_font(pdf):
    name = Name('/KozMinPr6N-Regular')
    descriptor = pdf.make_indirect(Dictionary(
        Type=Name.FontDescriptor, FontName=name, Flags=4, FontBBox=Array([-437, -340, 1147, 1317]),
        ItalicAngle=0, Ascent=880, Descent=-120, CapHeight=742, StemV=80))
    descendant = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.CIDFontType0, BaseFont=name,
        CIDSystemInfo=Dictionary(Registry=pikepdf.String('Adobe'), Ordering=pikepdf.String('Japan1'),
                                 Supplement=6),
        FontDescriptor=descriptor, DW=1000))
    return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=name,
                                        Encoding=Name('/Identity-H'), DescendantFonts=Array([descendant])))


def add_page(pdf, fonts, content, **entries):
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]),
                      Resources=Dictionary(Font=Dictionary({'/' + k: v for k, v in fonts.items()})),
                      Contents=pdf.make_stream(content), **entries)
    pdf.pages.append(pikepdf.Page(page))


# --- fonts.pdf

def write_fonts_pdf(path):
    pdf = pikepdf.new()
    latin = 'Hello “quoted” €uro Vide'
    add_page(pdf, {'F1': winansi_truetype(pdf, latin)},
             b'BT /F1 24 Tf 72 700 Td (Hello \x93quoted\x94 \x80uro) Tj ET')
    symbolic = symbolic_truetype(pdf, {0x41: 'A', 0x42: 'B', 0x61: '\u03b1', 0x62: '\u03b2'})
    add_page(pdf, {'F1': symbolic}, b'BT /F1 24 Tf 72 700 Td (ABab) Tj ET')
    program, l1, l2, l3 = type1_program()
    stream = pdf.make_stream(program, Length1=l1, Length2=l2, Length3=l3)
    differences = Dictionary(Type=Name.Encoding,
                             Differences=Array([1, Name.fi, Name.fl, Name.Omega, Name.Delta, Name.dotlessj,
                                                65, Name.Euro, Name.B]))
    add_page(pdf, {'F1': type1_font(pdf, stream, differences,
                                    {1: 'fi', 2: 'fl', 3: 'Omega', 4: 'Delta', 5: 'dotlessj', 65: 'Euro',
                                     66: 'B', 67: 'C', 99: 'c'})},
             b'BT /F1 24 Tf 72 700 Td (\x01\x02ABCc\x03\x04\x05) Tj ET')
    winansi = {0x27: 'quotesingle', 0x41: 'A', 0x80: 'Euro', 0x92: 'quoteright', 0xE9: 'eacute',
               0x60: 'grave'}
    add_page(pdf, {'F1': type1_font(pdf, stream, Name.WinAnsiEncoding, winansi)},
             b"BT /F1 24 Tf 72 700 Td (A'\x92\x80\xe9`) Tj ET")
    cid_font, codes = cid_truetype_with_map(pdf, 'Hello')
    add_page(pdf, {'F1': cid_font}, b'BT /F1 24 Tf 72 700 Td <' + codes.encode('ascii') + b'> Tj ET')
    add_page(pdf, substituted_fonts(pdf),
             b'BT /F1 14 Tf 72 700 Td (Bold) Tj /F2 14 Tf 0 -20 Td (Mono) Tj /F3 14 Tf 0 -20 Td '
             b'(Italic \x93q\x94) Tj /F4 14 Tf 0 -20 Td (abg) Tj /F5 14 Tf 0 -20 Td (\x21\x22) Tj '
             b'/F6 14 Tf 0 -20 Td (Subset) Tj /F7 14 Tf 0 -20 Td (Arial bold) Tj ET')
    add_page(pdf, {'F1': japan1_font(pdf)}, b'BT /F1 24 Tf 72 700 Td <020E020F> Tj ET')
    pdf.save(path, compress_streams=True, static_id=True)


# --- geometry.pdf

GEOMETRY_PAGES = [
    ({}, b'BT /F1 12 Tf 72 720 Td (Plain text at twelve) Tj '
         b'0 -20 Td [(A) 120 (V) -500 (A) 33.5 (WAY)] TJ '
         b'0 -20 Td 2 Tc (Character spacing) Tj 0 Tc '
         b'0 -20 Td 4 Tw (Word spacing here) Tj 0 Tw '
         b'0 -20 Td 150 Tz (Wide by Tz) Tj [(W) -250 (ide)] TJ 100 Tz '
         b'0 -20 Td 5 Ts (Raised) Tj 0 Ts (base) Tj '
         b'/F1 9.9626 Tf 0 -20 Td (Size 9.9626 as TeX sets it) Tj '
         b'2 0 0 1.5 72 500 Tm (Tm scaled) Tj '
         b'14 TL T* (Next line) Tj (quote line) \' ET'),
    ({}, b'q 2 0 0 2 0 0 cm BT /F1 12 Tf 10 300 Td (AB scaled CTM) Tj ET Q '
         b'q 1 0 0 -1 0 792 cm BT /F1 12 Tf 1 0 0 -1 72 150 Tm (Flipped by CTM and Tm) Tj ET Q '
         b'q 0 1 -1 0 400 100 cm BT /F1 12 Tf 0 0 Td (Turned by ninety) Tj ET Q '
         b'q 0.866025 0.5 -0.5 0.866025 300 500 cm BT /F1 12 Tf 0 0 Td (Turned by thirty) Tj ET Q '
         b'q 1 0 0 -1 0 792 cm BT /F1 12 Tf 72 300 Td (Upside down) Tj ET Q '
         b'q -1 0 0 1 500 0 cm BT /F1 12 Tf 0 600 Td (Mirrored) Tj ET Q '
         b'q 1.5 0 0 0.75 0 0 cm BT /F1 16 Tf 40 900 Td (Stretched CTM) Tj ET Q'),
    ({'Rotate': 90}, b'BT /F1 14 Tf 72 700 Td (Page turned by ninety) Tj 0 -30 Td [(T) 80 (J)] TJ ET '
                     b'q 0 1 -1 0 300 300 cm BT /F1 12 Tf 0 0 Td (And its text turned) Tj ET Q'),
    ({'Rotate': 180}, b'BT /F1 14 Tf 72 700 Td (Page turned by one eighty) Tj ET '
                      b'q 1 0 0 1 50 -100 cm BT /F1 10 Tf 100 500 Td (moved) Tj ET Q'),
    ({'Rotate': 270}, b'BT /F1 14 Tf 72 700 Td (Page turned by two seventy) Tj ET '
                      b'BT /F1 11 Tf 3 0 0 3 100 300 Tm (Large) Tj ET'),
]


def write_geometry_pdf(path):
    pdf = pikepdf.new()
    text = ''.join(chr(c) for c in range(32, 127))
    font = winansi_truetype(pdf, text, 'YZABCD+DejaVuSans')
    for entries, content in GEOMETRY_PAGES:
        add_page(pdf, {'F1': font}, content, **{k: v for k, v in entries.items()})
    pdf.save(path, compress_streams=True, static_id=True)


# --- what the outside tools say

def tool_output(*command):
    # Run beside the files, so their names carry no path of this machine.
    return subprocess.run(command, check=True, capture_output=True, cwd=HERE).stdout.decode('utf-8')


def write_pdffonts(pdf_path, out_path):
    pages = len(pikepdf.open(os.path.join(HERE, pdf_path)).pages)
    with open(out_path, 'w') as out:
        for page in range(1, pages + 1):
            out.write('page %d\n' % page)
            out.write(tool_output('pdffonts', '-f', str(page), '-l', str(page), pdf_path))


def write_glyphs(pdf_path, out_path, pages):
    with open(out_path, 'w') as out:
        for page in pages:
            trace = tool_output('mutool', 'trace', pdf_path, str(page))
            for glyph in re.findall(r'<g unicode="[^"]*" glyph="([^"]*)"', trace):
                out.write('%d\t%s\n' % (page, glyph))


def write_test_fonts():
    font = dejavu_subset(''.join(chr(c) for c in range(32, 127)) + '\u201c\u201d')
    font.recalcBBoxes = False
    font['head'].xMin = -166
    font.save(os.path.join(HERE, 'dejavu-ascii.ttf'))
    font = TTFont(os.path.join(HERE, 'dejavu-ascii.ttf'), recalcBBoxes=False)
    font.recalcBBoxes = False
    font.recalcTimestamp = False
    head = font['head']
    head.xMin = head.yMin = head.xMax = head.yMax = 0
    font.save(os.path.join(HERE, 'dejavu-no-box.ttf'))


if __name__ == '__main__':
    write_test_fonts()
    fonts = os.path.join(HERE, 'fonts.pdf')
    cairo_fonts = os.path.join(HERE, 'cairo-fonts.pdf')
    geometry = os.path.join(HERE, 'geometry.pdf')
    write_fonts_pdf(fonts)
    write_cairo_pdf(cairo_fonts, 300, 200, 20, (20, 50), 'Hello fi \u03a9x')
    write_geometry_pdf(geometry)
    write_pdffonts('fonts.pdf', os.path.join(HERE, 'fonts.pdffonts'))
    write_pdffonts('cairo-fonts.pdf', os.path.join(HERE, 'cairo-fonts.pdffonts'))
    write_glyphs('fonts.pdf', os.path.join(HERE, 'fonts.glyphs'), [1, 2, 3, 4])
    with open(os.path.join(HERE, 'geometry.stext'), 'w') as out:
        out.write(tool_output('mutool', 'draw', '-F', 'stext', '-o', '-', 'geometry.pdf'))
