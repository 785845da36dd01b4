"""Writes the pikepdf-made fixtures: page trees built object by object (so
qpdf keeps them as built), boxes, rotations, document information and
streams whose raw bytes and filters are given.

usage: /usr/bin/python3 build_pikepdf.py OUTDIR SOURCES_JSON
SOURCES_JSON receives the SHA-256 of the bytes each named image was encoded
from, so that the expected-values step can check qpdf decodes them back."""

import hashlib
import json
import random
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

import encoders

SAVE = dict(static_id=True, fix_metadata_version=False)


class Tree:
    """A page tree made of raw objects, never touched through pdf.pages."""

    def __init__(self, pdf, **root_attrs):
        self.pdf = pdf
        self.font = pdf.make_indirect(Dictionary(
            Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
            Encoding=Name.WinAnsiEncoding))
        self.root = self.node(None, **root_attrs)
        pdf.Root.Pages = self.root

    def node(self, parent, **attrs):
        node = self.pdf.make_indirect(Dictionary(Type=Name.Pages, Kids=Array(), Count=0, **attrs))
        if parent is not None:
            node.Parent = parent
            parent.Kids.append(node)
        return node

    def page(self, parent, text, **attrs):
        content = pikepdf.Stream(self.pdf, content_for(text))
        page = self.pdf.make_indirect(Dictionary(Type=Name.Page, Parent=parent, Contents=content, **attrs))
        parent.Kids.append(page)
        return page

    def resources(self, **extra):
        return Dictionary(Font=Dictionary(F1=self.font), **extra)

    def finish(self):
        def count(node):
            if node.get("/Type") != Name.Pages:
                return 1
            n = sum(count(kid) for kid in node.Kids)
            node.Count = n
            return n
        count(self.root)


def content_for(text, extra=b""):
    escaped = text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return (b"BT /F1 24 Tf 72 700 Td (" + escaped.encode("latin-1") + b") Tj ET\n" + extra)


def utf16(text):
    return String(b"\xfe\xff" + text.encode("utf-16-be"))


def box(*numbers):
    return Array(list(numbers))


def make_inherit(path):
    """Three levels; /Resources, /MediaBox, /CropBox and /Rotate set on Pages
    nodes and overridden below; rotations written as -90, 450 and 360."""
    pdf = pikepdf.new()
    tree = Tree(pdf, MediaBox=box(0, 0, 612, 792), Rotate=90)
    tree.root.Resources = pdf.make_indirect(tree.resources())
    a = tree.node(tree.root, Rotate=180, CropBox=box(10, 10, 602, 782))
    tree.page(a, "A1 inherits 180 and the crop box")
    tree.page(a, "A2 own 270", Rotate=270)
    tree.page(a, "A3 own -90", Rotate=-90)
    b = tree.node(tree.root, MediaBox=box(0, 0, 595, 842), Resources=tree.resources())
    b1 = tree.node(b, Rotate=450)
    tree.page(b1, "B1a inherits 450")
    tree.page(b1, "B1b own 0 and boxes", Rotate=0, MediaBox=box(0, 0, 400, 400),
              Resources=tree.resources())
    tree.page(b, "B2 inherits 90 from the root")
    tree.page(tree.root, "C own crop box", CropBox=box(36, 36, 576, 756))
    tree.page(tree.root, "D own 360", Rotate=360)
    tree.finish()
    pdf.docinfo = pdf.make_indirect(Dictionary(Title=String("Inherited page attributes"),
                                               Producer=String("pikepdf")))
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.disable, **SAVE)


def make_boxes(path):
    """All five boxes, real numbers, an origin below zero, an inherited crop
    box, an indirect box array and a crop box that leaves the media box."""
    pdf = pikepdf.new()
    tree = Tree(pdf, CropBox=box(18, 18, 594, 774))
    tree.root.Resources = tree.resources()
    tree.page(tree.root, "five boxes", MediaBox=box(0, 0, 612, 792), CropBox=box(9, 9, 603, 783),
              BleedBox=box(12, 12, 600, 780), TrimBox=box(20, 20, 592, 772),
              ArtBox=box(40, 40, 572, 752))
    tree.page(tree.root, "origin below zero", MediaBox=box(-50, -50, 562, 742),
              CropBox=box(-50, -50, 562, 742), TrimBox=box(-40, -40, 552, 732))
    tree.page(tree.root, "real numbers", MediaBox=box(0, 0, 595.276, 841.89),
              CropBox=box(36.5, 36.5, 558.776, 805.39), BleedBox=box(30.25, 30.25, 565.026, 811.64))
    tree.page(tree.root, "inherited crop, indirect art", MediaBox=box(0, 0, 612, 792),
              ArtBox=pdf.make_indirect(box(100, 100, 500, 700)))
    tree.page(tree.root, "crop box larger than the media box", MediaBox=box(0, 0, 500, 500),
              CropBox=box(-20, -20, 520, 520))
    tree.finish()
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.disable, **SAVE)


def make_info(path):
    """Text strings in UTF-16BE (accents, Greek, CJK, a character beyond the
    BMP), Latin-1 bytes with escapes, indirect values; in object streams."""
    pdf = pikepdf.new()
    tree = Tree(pdf, MediaBox=box(0, 0, 612, 792))
    tree.root.Resources = tree.resources()
    tree.page(tree.root, "document information")
    tree.finish()
    info = Dictionary(
        Title=utf16("Ünïcödé title: ελληνικά, 日本語, emoji \U0001F600 end"),
        Author=pdf.make_indirect(utf16("Zoë Ångström")),
        Subject=String("Café (Zürich) \\ Ærø".encode("latin-1")),
        Keywords=utf16("PDF; tests; \u00e9t\u00e9"),
        Creator=String(b"fixture script\twith a tab"),
        Producer=String(b"pikepdf"),
        CreationDate=String(b"D:20240102030405+01'00'"),
        ModDate=pdf.make_indirect(String(b"D:20240607080910Z")),
        Company=String(b"not one of the eight keys"))
    pdf.docinfo = pdf.make_indirect(info)
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.generate, **SAVE)


def make_many_pages(path):
    """50 pages in a tree of three levels: 5 nodes of 2 nodes of 5 pages,
    rotations and media boxes set at every level."""
    pdf = pikepdf.new()
    tree = Tree(pdf, MediaBox=box(0, 0, 612, 792))
    tree.root.Resources = tree.resources()
    rotations = [0, 90, 180, 270, -90, 450]
    n = 0
    for i in range(5):
        mid = tree.node(tree.root, **({"Rotate": 180} if i == 1 else {}))
        if i == 3:
            mid.MediaBox = box(0, 0, 595, 842)
        for j in range(2):
            low = tree.node(mid, **({"Rotate": 270} if (i, j) == (2, 1) else {}))
            for k in range(5):
                attrs = {}
                if n % 4 == 0:
                    attrs["Rotate"] = rotations[(n // 4) % len(rotations)]
                if n % 7 == 3:
                    attrs["MediaBox"] = box(0, 0, 842, 595)
                tree.page(low, "Page %d" % (n + 1), **attrs)
                n += 1
    tree.finish()
    pdf.docinfo = pdf.make_indirect(Dictionary(Title=String("Fifty pages"), Producer=String("pikepdf")))
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.generate, **SAVE)


def gradient(width, height, colors, seed, noise=24):
    rng = random.Random(seed)
    out = bytearray()
    for y in range(height):
        for x in range(width):
            for c in range(colors):
                v = (x * 255 // max(1, width - 1) + y * 3 + c * 60 + rng.randrange(noise)) & 0xFF
                out.append(v)
    return bytes(out)


def make_filters(path, sources_path):
    """Images and contents encoded by hand: Flate with PNG predictors (all
    five row types, 1, 8 and 16 bits, 1 to 4 colours), TIFF predictor 2, LZW
    with and without early change and with table resets, ASCII85 with 'z',
    ASCIIHex with an odd digit count, RunLength and filter chains."""
    pdf = pikepdf.new()
    tree = Tree(pdf, MediaBox=box(0, 0, 612, 792))
    sources = {}

    def image(name, width, height, colors, bpc, raw, encoded, filters, parms=None):
        space = {1: Name.DeviceGray, 3: Name.DeviceRGB, 4: Name.DeviceCMYK}[colors]
        stream = pikepdf.Stream(pdf, b"")
        stream.write(encoded, filter=filters, decode_parms=parms, type_check=False)
        stream.Type = Name.XObject
        stream.Subtype = Name.Image
        stream.Name = Name("/" + name)
        stream.Width = width
        stream.Height = height
        stream.ColorSpace = space
        stream.BitsPerComponent = bpc
        sources[name] = hashlib.sha256(raw).hexdigest()
        return stream

    def png(raw, width, colors, bpc, predictor, row_types):
        return encoders.flate(encoders.png_predict(raw, width, colors, bpc, row_types)), Dictionary(
            Predictor=predictor, Columns=width, Colors=colors, BitsPerComponent=bpc)

    images = []
    raw = gradient(16, 16, 3, 1)
    data, parms = png(raw, 16, 3, 8, 12, (2,))
    images.append(image("ImPngUp", 16, 16, 3, 8, raw, data, Name.FlateDecode, parms))
    raw = gradient(20, 20, 3, 2)
    data, parms = png(raw, 20, 3, 8, 15, (0, 1, 2, 3, 4))
    images.append(image("ImPngAllRowTypes", 20, 20, 3, 8, raw, data, Name.FlateDecode, parms))
    raw = gradient(24, 10, 2, 3)  # 12 pixels of two bytes each: 16-bit grey
    data, parms = png(raw, 12, 1, 16, 13, (4, 3, 1))
    images.append(image("ImPng16Bit", 12, 10, 1, 16, raw, data, Name.FlateDecode, parms))
    raw = gradient(5, 9, 1, 4)  # 37 one-bit pixels per row: 5 bytes, the last padded
    data, parms = png(raw, 37, 1, 1, 11, (1, 2, 4))
    images.append(image("ImPng1Bit", 37, 9, 1, 1, raw, data, Name.FlateDecode, parms))
    raw = gradient(10, 8, 4, 5)
    data, parms = png(raw, 10, 4, 8, 14, (3, 4))
    images.append(image("ImPngCmyk", 10, 8, 4, 8, raw, data, Name.FlateDecode, parms))
    raw = gradient(12, 12, 3, 6)
    images.append(image("ImTiffPredictor", 12, 12, 3, 8, raw,
                        encoders.flate(encoders.tiff_predict(raw, 12, 3)), Name.FlateDecode,
                        Dictionary(Predictor=2, Columns=12, Colors=3, BitsPerComponent=8)))
    raw = gradient(96, 64, 1, 7, noise=256)
    images.append(image("ImLzwTableResets", 96, 64, 1, 8, raw, encoders.lzw(raw, 1), Name.LZWDecode,
                        Dictionary(EarlyChange=1)))
    raw = gradient(40, 30, 1, 8, noise=64)
    images.append(image("ImLzwEarlyChange0", 40, 30, 1, 8, raw, encoders.lzw(raw, 0), Name.LZWDecode,
                        Dictionary(EarlyChange=0)))
    raw = gradient(30, 20, 3, 9)
    images.append(image("ImLzwPngPredictor", 30, 20, 3, 8, raw,
                        encoders.lzw(encoders.png_predict(raw, 30, 3, 8, (2, 1))), Name.LZWDecode,
                        Dictionary(Predictor=12, Columns=30, Colors=3)))
    raw = bytes(64) + gradient(16, 12, 1, 10) + bytes(37)
    raw = raw[:16 * 16]
    images.append(image("ImAscii85Zeros", 16, 16, 1, 8, raw, encoders.ascii85(raw), Name.ASCII85Decode))
    raw = gradient(30, 10, 1, 11)
    images.append(image("ImHexFlatePng", 30, 10, 1, 8, raw,
                        encoders.ascii_hex(encoders.flate(encoders.png_predict(raw, 30, 1, 8, (4,)))),
                        Array([Name.ASCIIHexDecode, Name.FlateDecode]),
                        Array([None, Dictionary(Predictor=12, Columns=30)])))
    raw = bytes([0] * 40 + [255] * 30) + gradient(10, 10, 1, 12) + bytes([7] * 130)
    raw = raw[:20 * 15]
    images.append(image("ImRunLength", 20, 15, 1, 8, raw, encoders.run_length(raw), Name.RunLengthDecode))

    xobjects = Dictionary({"/" + str(im.Name)[1:]: im for im in images})
    tree.root.Resources = tree.resources(XObject=xobjects)
    draws = b"".join(b"q 40 0 0 40 %d %d cm /%s Do Q\n" % (60 + 45 * (i % 10), 100 + 45 * (i // 10),
                                                              str(im.Name)[1:].encode()) for i, im in enumerate(images))

    def page(text, encode, filters, parms=None):
        page = tree.page(tree.root, text)
        raw = content_for(text, draws)
        page.Contents.write(encode(raw), filter=filters, decode_parms=parms)
        return page

    page("Flate content", encoders.flate, Name.FlateDecode)
    page("ASCII85 over Flate content", lambda d: encoders.ascii85(encoders.flate(d)),
         Array([Name.ASCII85Decode, Name.FlateDecode]))
    page("ASCIIHex content ", encoders.ascii_hex, Name.ASCIIHexDecode)
    page("ASCII85 content", encoders.ascii85, Name.ASCII85Decode)
    page("LZW content", encoders.lzw, Name.LZWDecode)
    page("Flate with a PNG predictor content", lambda d: encoders.flate(
        encoders.png_predict(d + b" " * (-len(d) % 8), 8, 1, 8, (1, 2))), Name.FlateDecode,
        Dictionary(Predictor=12, Columns=8))
    page("Unfiltered content", lambda d: d, None)
    tree.finish()
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.disable,
             stream_decode_level=pikepdf.StreamDecodeLevel.none, compress_streams=False, **SAVE)
    with open(sources_path, "w") as f:
        json.dump(sources, f, indent=1, sort_keys=True)


def main():
    out, sources = sys.argv[1], sys.argv[2]
    make_inherit(out + "/pikepdf-inherit.pdf")
    make_boxes(out + "/pikepdf-boxes.pdf")
    make_info(out + "/pikepdf-info.pdf")
    make_many_pages(out + "/pikepdf-many-pages.pdf")
    make_filters(out + "/pikepdf-filters.pdf", sources)


if __name__ == "__main__":
    main()
