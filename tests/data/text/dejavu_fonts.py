"""Font and file helpers the fixture scripts share (python3-fonttools, python3-cairo):
DejaVu Sans subsets, fonts with one character map, and the two-page cairo file of Nimbus
Sans and DejaVu Sans. Imported by tests/data/text/make-fixtures.py,
tests/data/model/fonts/make-fonts.py and tests/data/fuzz-import/make-font-seeds.py."""

import io

import cairo
from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

DEJAVU = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'


def dejavu_subset(text):
    """DejaVu Sans with the glyphs of text, glyph names kept, no hinting or layout."""
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.layout_features = []
    options.hinting = False
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'kern', 'FFTM']
    font = TTFont(DEJAVU)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes={ord(c) for c in text})
    subsetter.subset(font)
    font.recalcTimestamp = False
    return font


def with_single_map(font, platform, encoding, format, mapping):
    """The font with mapping (code to glyph name) as its only character map."""
    table = CmapSubtable.newSubtable(format)
    table.platformID, table.platEncID, table.language = platform, encoding, 0
    table.cmap = mapping
    font['cmap'].tables = [table]
    return font


def with_symbol_map(font, codes):
    """The font with one (3, 0) map placing the character of each code at 0xF000 + code."""
    best = font.getBestCmap()
    return with_single_map(font, 3, 0, 4, {0xF000 + code: best[ord(char)] for code, char in codes.items()})


def font_bytes(font):
    font.recalcTimestamp = False
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def write_cairo_pdf(path, width, height, size, origin, text):
    """Page 1 in Nimbus Sans, page 2 in DejaVu Sans, as cairo embeds them (Type1C and
    CIDFontType0C, TrueType and CIDFontType2), dated so the file is the same every time."""
    surface = cairo.PDFSurface(path, width, height)
    surface.set_metadata(cairo.PDFMetadata.CREATE_DATE, '2000-01-01T00:00:00')
    context = cairo.Context(surface)
    for family in ('Nimbus Sans', 'DejaVu Sans'):
        context.select_font_face(family)
        context.set_font_size(size)
        context.move_to(*origin)
        context.show_text(text)
        context.show_page()
    surface.finish()
