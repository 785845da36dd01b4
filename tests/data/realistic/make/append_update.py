"""Turns qpdf-written files into the shapes that no installed producer
writes: incremental updates (classic, cross-reference stream, and a chain
that mixes both) and hybrid files (a classic table whose trailer names an
/XRefStm). Object bodies come from `qpdf --show-object` on the base file (pikepdf is
not used here: opening a file with it pushes inherited page attributes into
the pages as new objects), and every offset is the position of the bytes
this script writes.

usage: /usr/bin/python3 append_update.py KIND BASE OUT
KIND: classic-updates | xrefstm-update | mixed-updates | hybrid"""

import re
import subprocess
import sys
import zlib

import json

import encoders


def last_startxref(data):
    return int(re.findall(rb"startxref\s+(\d+)", data)[-1])


class Base:
    """The trailer and the page objects of a qpdf-readable file."""

    def __init__(self, path):
        j = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", "--json-key=pages", path],
                                      capture_output=True, text=True, check=True).stdout)
        self.path = path
        self.trailer = j["qpdf"][1]["trailer"]["value"]
        self.pages = [int(p["object"].split()[0]) for p in j["pages"]]

    def object_text(self, number):
        return subprocess.run(["qpdf", "--show-object=%d" % number, self.path], capture_output=True,
                              check=True).stdout.strip()


def show_xref(path):
    entries = {}
    for line in subprocess.run(["qpdf", "--show-xref", path], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        m = re.match(r"(\d+)/(\d+): uncompressed; offset = (\d+)", line)
        if m:
            entries[int(m[1])] = (1, int(m[3]), int(m[2]))
        m = re.match(r"(\d+)/(\d+): compressed; stream = (\d+), index = (\d+)", line)
        if m:
            entries[int(m[1])] = (2, int(m[3]), int(m[4]))
    return entries


class Update:
    """One revision appended to data: objects written, objects freed, then a
    classic section or a cross-reference stream."""

    def __init__(self, data, base):
        self.data = bytearray(data)
        self.trailer = base.trailer
        self.size = int(self.trailer["/Size"])
        self.entries = {}   # number -> (type, field2, field3)
        self.free_head = 0

    def new_number(self):
        self.size += 1
        return self.size - 1

    def write(self, number, body, gen=0):
        if not self.data.endswith(b"\n"):
            self.data += b"\n"
        self.entries[number] = (1, len(self.data), gen)
        self.data += b"%d %d obj\n" % (number, gen) + body + b"\nendobj\n"

    def write_stream(self, number, content):
        self.write(number, b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")

    def free(self, number, next_gen):
        self.entries[number] = (0, 0, next_gen)

    def chain_free_list(self):
        freed = sorted(n for n, e in self.entries.items() if e[0] == 0 and n != 0)
        links = freed + [0]
        for n, nxt in zip(freed, links[1:]):
            self.entries[n] = (0, nxt, self.entries[n][2])
        if freed:
            self.entries[0] = (0, freed[0], 65535)

    def trailer_text(self, prev, info):
        # A new second /ID element: the file changed, its identity did not.
        return (b"/Size %d /Root %s /Info %s /ID [<%s><%s>] /Prev %d" % (
            self.size, self.trailer["/Root"].encode(), info, id_hex(self.trailer, 0),
            b"0123456789abcdef0123456789abcdef", prev))

    def finish_classic(self, prev, info):
        self.chain_free_list()
        if not self.data.endswith(b"\n"):
            self.data += b"\n"
        start = len(self.data)
        self.data += b"xref\n"
        for first, run in runs(sorted(self.entries)):
            self.data += b"%d %d\n" % (first, len(run))
            for n in run:
                kind, f2, f3 = self.entries[n]
                if kind == 1:
                    self.data += b"%010d %05d n \n" % (f2, f3)
                else:
                    self.data += b"%010d %05d f \n" % (f2, f3)
        self.data += b"trailer\n<< " + self.trailer_text(prev, info) + b" >>\n"
        self.data += b"startxref\n%d\n%%%%EOF\n" % start
        return bytes(self.data)

    def finish_stream(self, prev, info, widths=(1, 4, 2)):
        self.chain_free_list()
        number = self.new_number()
        if not self.data.endswith(b"\n"):
            self.data += b"\n"
        start = len(self.data)
        self.entries[number] = (1, start, 0)
        rows = bytearray()
        for n in sorted(self.entries):
            for value, width in zip(self.entries[n], widths):
                rows += value.to_bytes(width, "big")
        columns = sum(widths)
        data = zlib.compress(encoders.png_predict(bytes(rows), columns, 1, 8, (2,)), 9)
        index = b" ".join(b"%d %d" % (first, len(run)) for first, run in runs(sorted(self.entries)))
        self.data += (b"%d 0 obj\n<< /Type /XRef /Filter /FlateDecode /DecodeParms << /Predictor 12 "
                      b"/Columns %d >> /W [%d %d %d] /Index [%s] /Length %d " % (
                          number, columns, *widths, index, len(data)))
        self.data += self.trailer_text(prev, info) + b" >>\nstream\n" + data + b"\nendstream\nendobj\n"
        self.data += b"startxref\n%d\n%%%%EOF\n" % start
        return bytes(self.data)


def id_hex(trailer, i):
    return trailer["/ID"][i][2:].encode()


def ref(number):
    return b"%d 0 R" % number


def runs(numbers):
    out = []
    for n in numbers:
        if out and out[-1][1][-1] == n - 1:
            out[-1][1].append(n)
        else:
            out.append((n, [n]))
    return out


def page_with(base, index, rotate=None):
    number = base.pages[index]
    body = base.object_text(number)
    if rotate is not None:
        body = re.sub(rb" /Rotate -?\d+", b"", body)
        body = body[:-2].rstrip() + b" /Rotate %d >>" % rotate
    return number, body


def info_body(**values):
    text = b" ".join(b"/%s (%s)" % (k.encode(), v.encode("latin-1")) for k, v in values.items())
    return b"<< " + text + b" >>"


def classic_updates(path, out):
    """Two classic updates: the first rewrites two pages, adds a content
    stream, replaces the information dictionary and frees the old one; the
    second, under 1 KB, rewrites the new information dictionary only."""
    data = open(path, "rb").read()
    base = Base(path)
    old_info = int(base.trailer["/Info"].split()[0])
    first = Update(data, base)
    first.write(*page_with(base, 0, rotate=270))
    extra = first.new_number()
    first.write_stream(extra, b"q 1 0 0 rg 72 72 144 144 re f Q")
    number, body = page_with(base, 1)
    body, count = re.subn(rb"/Contents (\d+ \d+ R)", rb"/Contents [ \1 %d 0 R ]" % extra, body)
    assert count == 1
    first.write(number, body)
    info = first.new_number()
    first.write(info, info_body(Title="Updated once", Producer="append_update.py",
                                ModDate="D:20240301120000Z"))
    first.free(old_info, 1)
    data = first.finish_classic(last_startxref(data), ref(info))
    second = Update(data, base)
    second.size = first.size
    second.write(info, info_body(Title="Updated twice", Producer="append_update.py",
                                 ModDate="D:20240302120000Z"))
    data = second.finish_classic(last_startxref(data), ref(info))
    open(out, "wb").write(data)


def xrefstm_update(path, out):
    """One cross-reference stream update over a file whose objects sit in
    object streams: a page taken out of its object stream and a new
    information dictionary. The old one is left in place, not freed: qpdf
    11.3 warns on free entries in a cross-reference stream."""
    data = open(path, "rb").read()
    base = Base(path)
    update = Update(data, base)
    update.write(*page_with(base, 0, rotate=180))
    info = update.new_number()
    update.write(info, info_body(Title="Updated by a cross-reference stream"))
    open(out, "wb").write(update.finish_stream(last_startxref(data), ref(info)))


def mixed_updates(path, out):
    """A classic base, then a cross-reference stream update whose /Prev is the
    classic table, then a classic update whose /Prev is that stream."""
    data = open(path, "rb").read()
    base = Base(path)
    first = Update(data, base)
    first.write(*page_with(base, 0, rotate=90))
    info = first.new_number()
    first.write(info, info_body(Title="Stream over classic"))
    data = first.finish_stream(last_startxref(data), ref(info))
    second = Update(data, base)
    second.size = first.size
    second.write(*page_with(base, 1, rotate=180))
    second.write(info, info_body(Title="Classic over stream over classic"))
    data = second.finish_classic(last_startxref(data), ref(info))
    open(out, "wb").write(data)


def hybrid(path, out):
    """Rewrites the end of a file with object streams: a cross-reference
    stream naming only the compressed objects, reached through /XRefStm from
    a classic table that lists the others and leaves the compressed ones out.
    (Listing them as free entries instead makes a file that qpdf reads and
    poppler refuses, so that shape is not made here.)"""
    data = open(path, "rb").read()
    base = Base(path)
    entries = show_xref(path)
    xref_start = last_startxref(data)
    own = [n for n, e in entries.items() if e[0] == 1 and e[1] == xref_start][0]
    body = bytearray(data[:xref_start])
    compressed = sorted(n for n, e in entries.items() if e[0] == 2)
    rows = b"".join(bytes([2]) + entries[n][1].to_bytes(2, "big") + bytes([entries[n][2]])
                    for n in compressed)
    stream = zlib.compress(encoders.png_predict(rows, 4, 1, 8, (2,)), 9)
    index = b" ".join(b"%d %d" % (first, len(run)) for first, run in runs(compressed))
    size = int(base.trailer["/Size"])
    body += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 2 1] /Index [%s] /Filter /FlateDecode "
             b"/DecodeParms << /Predictor 12 /Columns 4 >> /Length %d >>\nstream\n" % (
                 own, size, index, len(stream)))
    body += stream + b"\nendstream\nendobj\n"
    table_start = len(body)
    in_use = {n: e[1] for n, e in entries.items() if e[0] == 1}
    body += b"xref\n0 1\n0000000000 65535 f \n"
    for first, run in runs(sorted(in_use)):
        body += b"%d %d\n" % (first, len(run)) + b"".join(b"%010d 00000 n \n" % in_use[n] for n in run)
    body += b"trailer\n<< /Size %d /Root %s /Info %s /ID [<%s><%s>] /XRefStm %d >>\n" % (
        size, base.trailer["/Root"].encode(), base.trailer["/Info"].encode(), id_hex(base.trailer, 0),
        id_hex(base.trailer, 1), xref_start)
    body += b"startxref\n%d\n%%%%EOF\n" % table_start
    open(out, "wb").write(bytes(body))


def main():
    kind, base, out = sys.argv[1:4]
    if kind == "classic-updates":
        classic_updates(base, out)
    elif kind == "xrefstm-update":
        xrefstm_update(base, out)
    elif kind == "mixed-updates":
        mixed_updates(base, out)
    elif kind == "hybrid":
        hybrid(base, out)
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
