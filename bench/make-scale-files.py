#!/usr/bin/env python3
"""Writes small PDF files of a very large structure into the folder given, for timing the
import and save of each (bench/save-check.sh DIR) and catching work that grows faster than
the file:

  links-100000.pdf      one page with 100,000 links
  widgets-50000.pdf     one page with 50,000 widgets of one choice field of 4,000 options
  pages-1000000.pdf     a million pages, all one page object, under one Pages node
  outline-150000.pdf    one chain of 150,000 bookmarks with destinations
  outline-deep.pdf      bookmarks nested 5,000 deep
  dests-200000.pdf      200,000 named destinations, 20,000 links naming them
  actions-fanout.pdf    a link whose /Next actions double at each of 100,000 steps
  annots-shared.pdf     5,000 pages sharing one /Annots array of 50 links

Usage: bench/make-scale-files.py DIR"""

import os
import sys


def pdf(objects):
    """objects: {number: bytes body}; a body given as (dict, data) is a stream."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        body = objects[number]
        if isinstance(body, tuple):
            entries, data = body
            body = b"<< " + entries + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for number in range(1, size):
        out += (b"%010d 00000 n \n" % offsets[number]) if number in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)


def refs(first, count):
    return b" ".join(b"%d 0 R" % (first + i) for i in range(count))


def one_page(extra=b""):
    return {1: b"<< /Type /Catalog /Pages 2 0 R " + extra + b">>",
            2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}


def links(count):
    o = one_page()
    o[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs(10, count) + b"] >>"
    for i in range(count):
        o[10 + i] = (b"<< /Type /Annot /Subtype /Link /Rect [%d %d %d %d] /A << /S /URI /URI (http://example.com/%d) >> >>"
                     % (i % 600, i % 780, i % 600 + 10, i % 780 + 10, i))
    return o


def widgets(count, options):
    o = one_page(b"/AcroForm << /Fields [4 0 R] >> ")
    o[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs(10, count) + b"] >>"
    o[4] = (b"<< /FT /Ch /Ff 131072 /T (choice) /Opt [" + b" ".join(b"(option %d)" % i for i in range(options))
            + b"] /Kids [" + refs(10, count) + b"] >>")
    for i in range(count):
        o[10 + i] = (b"<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Rect [%d %d %d %d] >>"
                     % (i % 600, i % 780, i % 600 + 10, i % 780 + 10))
    return o


def repeated_page(count):
    return {1: b"<< /Type /Catalog /Pages 2 0 R >>",
            2: b"<< /Type /Pages /Kids [" + b"3 0 R " * count + b"] /Count %d >>" % count,
            3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}


def outline_chain(count):
    o = one_page(b"/Outlines 4 0 R ")
    o[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"
    o[4] = b"<< /Type /Outlines /First 10 0 R /Last %d 0 R /Count %d >>" % (10 + count - 1, count)
    for i in range(count):
        n = 10 + i
        links_around = (b"/Next %d 0 R " % (n + 1) if i < count - 1 else b"") + (b"/Prev %d 0 R " % (n - 1) if i else b"")
        o[n] = b"<< /Title (Item %d) /Parent 4 0 R /Dest [3 0 R /XYZ 0 %d 0] %s>>" % (i, i % 792, links_around)
    return o


def outline_deep(depth):
    o = one_page(b"/Outlines 4 0 R ")
    o[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"
    o[4] = b"<< /Type /Outlines /First 10 0 R >>"
    for i in range(depth):
        child = b"/First %d 0 R " % (11 + i) if i < depth - 1 else b""
        o[10 + i] = b"<< /Title (Deep %d) /Dest [3 0 R /Fit] %s>>" % (i, child)
    return o


def named_destinations(names, uses):
    o = one_page(b"/Names << /Dests 4 0 R >> ")
    o[3] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots ["
            + b" ".join(b"<< /Subtype /Link /Rect [0 0 5 5] /Dest (n%07d) >>" % (i * 37 % names) for i in range(uses))
            + b"] >>")
    o[4] = b"<< /Names [" + b" ".join(b"(n%07d) [3 0 R /XYZ 0 %d 0]" % (i, i % 700) for i in range(names)) + b"] >>"
    return o


def action_fanout(steps):
    o = one_page(b"/OpenAction 10 0 R ")
    o[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R] >>"
    o[5] = b"<< /Subtype /Link /Rect [0 0 5 5] /A 10 0 R >>"
    for i in range(steps):
        nxt = b"/Next [%d 0 R %d 0 R] " % (11 + i, 11 + i) if i < steps - 1 else b""
        o[10 + i] = b"<< /S /JavaScript /JS (app.alert(%d)) %s>>" % (i, nxt)
    return o


def shared_annots(pages, count):
    o = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
         2: b"<< /Type /Pages /Kids [" + refs(100, pages) + b"] /Count %d /MediaBox [0 0 200 200] >>" % pages,
         3: b"[" + refs(10, count) + b"]"}
    for i in range(count):
        o[10 + i] = b"<< /Subtype /Link /Rect [0 0 5 5] /Dest [%d 0 R /Fit] >>" % (100 + i)
    for i in range(pages):
        o[100 + i] = b"<< /Type /Page /Parent 2 0 R /Annots 3 0 R >>"
    return o


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "links-100000.pdf": lambda: links(100000),
        "widgets-50000.pdf": lambda: widgets(50000, 4000),
        "pages-1000000.pdf": lambda: repeated_page(1000000),
        "outline-150000.pdf": lambda: outline_chain(150000),
        "outline-deep.pdf": lambda: outline_deep(5000),
        "dests-200000.pdf": lambda: named_destinations(200000, 20000),
        "actions-fanout.pdf": lambda: action_fanout(100000),
        "annots-shared.pdf": lambda: shared_annots(5000, 50),
    }
    for name, make in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(pdf(make()))


if __name__ == "__main__":
    main()
