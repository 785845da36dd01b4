#!/usr/bin/python3
"""Writes the importer's font seeds into this folder: small PDF files with a font of every
kind and CMaps of every shape, so the fuzzer starts from fonts that load.

- seed-font-simple.pdf: TrueType (a DejaVu Sans subset made with python3-fonttools) with
  WinAnsiEncoding and a ToUnicode CMap of bfchar, bfrange and array entries; Type 1
  (StandardSymbolsPS.t1 of fonts-urw-base35) with /Differences; a symbolic TrueType with
  a (3, 0) map only; standard 14 fonts without programs; a Type 3 font; a refused
  program; a direct font dictionary and one selected through gs /Font.
- seed-font-composite.pdf: Type0 over CIDFontType2 with a CIDToGIDMap stream, an
  Encoding CMap stream with one- and two-byte codespace ranges, cidrange and cidchar
  blocks, /W arrays and a ToUnicode CMap; Adobe-Japan1 without a program through
  Identity-H, Identity-V and UniJIS-UCS2-H.
- seed-font-cairo.pdf: Type1C, CIDFontType0C, TrueType and CIDFontType2 as python3-cairo
  embeds Nimbus Sans and DejaVu Sans.

Run from anywhere: /usr/bin/python3 tests/data/fuzz-import/make-font-seeds.py
"""

import os
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'text'))
from dejavu_fonts import dejavu_subset, font_bytes, with_symbol_map, write_cairo_pdf  # noqa: E402

SYMBOL_T1 = '/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1'

TO_UNICODE = b"""/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def
/CMapName /Seed-UCS def /CMapType 2 def
1 begincodespacerange <00> <FF> endcodespacerange
3 beginbfchar <41> <0041> <42> <00660069> <43> <D835DC00> endbfchar
2 beginbfrange <61> <63> <0061> <64> <65> [<0064> <FB01>] endbfrange
endcmap CMapName currentdict /CMap defineresource pop end end
"""

ENCODING_CMAP = b"""/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def
/CMapName /Seed-H def /CMapType 1 def /Identity-H usecmap
2 begincodespacerange <00> <80> <8140> <FFFF> endcodespacerange
2 begincidrange <20> <7E> 1 <8140> <8150> 100 endcidrange
1 begincidchar <8151> 3 endcidchar
endcmap CMapName currentdict /CMap defineresource pop end end
"""


def dejavu_program(text, symbol_codes=None):
    font = dejavu_subset(text)
    return font_bytes(with_symbol_map(font, symbol_codes) if symbol_codes else font)


def descriptor(pdf, name, flags, **program):
    return pdf.make_indirect(Dictionary(Type=Name.FontDescriptor, FontName=Name('/' + name), Flags=flags,
                                        FontBBox=Array([-100, -200, 1000, 900]), ItalicAngle=0, Ascent=900,
                                        Descent=-200, CapHeight=700, StemV=80, **program))


def add_page(pdf, resources, content, **entries):
    pdf.pages.append(pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]), Resources=resources,
                                             Contents=pdf.make_stream(content), **entries)))


def simple_seed(path):
    pdf = pikepdf.new()
    ttf = dejavu_program('ABCabcde')
    truetype = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name('/ABCDEF+DejaVuSans'), FirstChar=65, LastChar=101,
        Widths=Array([600] * 37), Encoding=Name.WinAnsiEncoding, ToUnicode=pdf.make_stream(TO_UNICODE),
        FontDescriptor=descriptor(pdf, 'ABCDEF+DejaVuSans', 32, FontFile2=pdf.make_stream(ttf, Length1=len(ttf)))))
    data = open(SYMBOL_T1, 'rb').read()
    clear = data.index(b'eexec') + 6
    zeros = data.rindex(b'cleartomark') - 532
    type1 = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type1, BaseFont=Name('/GHIJKL+StandardSymbolsPS'),
        Encoding=Dictionary(Type=Name.Encoding, Differences=Array([65, Name.alpha, Name.beta, 300, Name.gamma])),
        FontDescriptor=descriptor(pdf, 'GHIJKL+StandardSymbolsPS', 4, FontFile=pdf.make_stream(
            data, Length1=clear, Length2=zeros - clear, Length3=len(data) - zeros))))
    symbolic_ttf = dejavu_program('AB', {0x41: 'A', 0x42: 'B'})
    symbolic = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name('/MNOPQR+Symbolic'),
        FontDescriptor=descriptor(pdf, 'MNOPQR+Symbolic', 4, FontFile2=pdf.make_stream(symbolic_ttf))))
    type3 = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type3, FontBBox=Array([0, 0, 1000, 1000]),
        FontMatrix=Array([0.001, 0, 0, 0.001, 0, 0]),
        CharProcs=Dictionary(A=pdf.make_stream(b'1000 0 d0 0 0 1000 1000 re f')),
        Encoding=Dictionary(Differences=Array([65, Name.A])), FirstChar=65, LastChar=65, Widths=Array([1000])))
    refused = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name('/Broken,Bold'),
        FontDescriptor=descriptor(pdf, 'Broken,Bold', 32, FontFile2=pdf.make_stream(b'not a font' * 20))))
    fonts = Dictionary(F1=truetype, F2=type1, F3=symbolic, F4=type3, F5=refused,
                       F6=Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                     Encoding=Name.MacRomanEncoding),
                       F7=pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Symbol)),
                       F8=pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.ZapfDingbats)))
    resources = Dictionary(Font=fonts, ExtGState=Dictionary(GS1=Dictionary(Font=Array([truetype, 14]))))
    add_page(pdf, resources,
             b'BT /F1 12 Tf 72 700 Td (ABCabcde) Tj [(A) -200 (B)] TJ 2 Tc 3 Tw 80 Tz 2 Ts (a b) Tj ET '
             b'BT /F2 14 Tf 72 650 Td (AB\x01) Tj /F3 10 Tf (AB) Tj /F4 12 Tf (A) Tj /F5 12 Tf (A) Tj ET '
             b'q 2 0 0 -2 0 792 cm BT /F6 8 Tf 1 0 0 -1 30 100 Tm (\x8e\xa5) Tj /GS1 gs (A) Tj ET Q '
             b'q 0 1 -1 0 500 100 cm BT /F7 12 Tf (abg) Tj /F8 12 Tf (\x21\x22) Tj ET Q')
    add_page(pdf, resources, b'BT /F1 9.9626 Tf 14 TL 72 700 Td (A) \' (B) " T* (C) Tj ET', Rotate=90)
    pdf.save(path, static_id=True)


def composite_seed(path):
    pdf = pikepdf.new()
    ttf = dejavu_program('ABC')
    descendant = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name('/STUVWX+DejaVuSans'),
        CIDSystemInfo=Dictionary(Registry=String('Adobe'), Ordering=String('Identity'), Supplement=0),
        FontDescriptor=descriptor(pdf, 'STUVWX+DejaVuSans', 4, FontFile2=pdf.make_stream(ttf)),
        DW=1000, W=Array([1, Array([500, 600, 700]), 100, 116, 800, 3, Array([450])]),
        CIDToGIDMap=pdf.make_stream(bytes([0, 0, 0, 1, 0, 2, 0, 3, 0, 1]))))
    embedded = pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type0, BaseFont=Name('/STUVWX+DejaVuSans'), Encoding=pdf.make_stream(ENCODING_CMAP),
        DescendantFonts=Array([descendant]), ToUnicode=pdf.make_stream(TO_UNICODE)))

    def japan1(encoding):
        cid = Dictionary(Type=Name.Font, Subtype=Name.CIDFontType0, BaseFont=Name('/KozMinPr6N-Regular'),
                         CIDSystemInfo=Dictionary(Registry=String('Adobe'), Ordering=String('Japan1'), Supplement=6),
                         FontDescriptor=descriptor(pdf, 'KozMinPr6N-Regular', 4), W=Array([526, Array([1000])]))
        return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name('/KozMinPr6N-Regular'),
                                            Encoding=Name('/' + encoding), DescendantFonts=Array([cid])))
    fonts = Dictionary(F1=embedded, F2=japan1('Identity-H'), F3=japan1('Identity-V'), F4=japan1('UniJIS-UCS2-H'))
    add_page(pdf, Dictionary(Font=fonts),
             b'BT /F1 12 Tf 72 700 Td (AB\x81\x40\x81\x51C) Tj <8150 41> Tj ET '
             b'BT /F2 12 Tf 72 650 Td <020E020F00> Tj /F3 12 Tf <020E> Tj /F4 12 Tf <30423044> Tj ET')
    pdf.save(path, static_id=True)


if __name__ == '__main__':
    simple_seed(os.path.join(HERE, 'seed-font-simple.pdf'))
    composite_seed(os.path.join(HERE, 'seed-font-composite.pdf'))
    write_cairo_pdf(os.path.join(HERE, 'seed-font-cairo.pdf'), 200, 100, 16, (10, 40), 'Fix \u03a9')
