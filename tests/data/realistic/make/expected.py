"""Writes NAME.expected beside each fixture NAME.pdf (the format is in
../README.md), reading each file with qpdf and pdfinfo only: cross-reference
entries from `qpdf --show-xref`, page count from `qpdf --show-npages`,
objects and trailer from `qpdf --json`, decoded streams from
`qpdf --show-object=N --filtered-stream-data`; rotations and boxes are
checked against `pdfinfo -box`, document information against `pdfinfo`.

usage: /usr/bin/python3 expected.py SOURCES_JSON FILE.pdf..."""

import hashlib
import json
import math
import os
import re
import subprocess
import sys

BOXES = ["MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"]
INFO_KEYS = ["Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate", "ModDate"]
# Bytes that PDFDocEncoding (qpdf, pdfinfo) and Latin-1 (our reader) read differently.
PDFDOC_ONLY = set(range(0x18, 0x20)) | set(range(0x80, 0xA1)) | {0xAD}


def run(*args, binary=False, check=True):
    r = subprocess.run(list(args), capture_output=True, text=not binary)
    if check and r.returncode != 0:
        raise SystemExit("%s failed: %s" % (" ".join(args), r.stderr))
    return r


class Objects:
    def __init__(self, path):
        j = json.loads(run("qpdf", "--json=2", "--json-key=qpdf", "--json-key=pages", path).stdout)
        self.header_version = j["qpdf"][0]["pdfversion"]
        self.objects = {}
        for key, value in j["qpdf"][1].items():
            if key == "trailer":
                self.trailer = value["value"]
            else:
                n, g = re.match(r"obj:(\d+) (\d+) R", key).groups()
                self.objects[(int(n), int(g))] = value
        self.pages = [ref_of(p["object"]) for p in j["pages"]]

    def resolve(self, value, depth=0):
        ref = ref_of(value) if isinstance(value, str) else None
        if ref is None:
            return value
        obj = self.objects.get(ref)
        if obj is None or depth > 32:
            return None
        if "stream" in obj:
            return obj["stream"]["dict"]
        return self.resolve(obj["value"], depth + 1)

    def inherited(self, ref, key):
        """What our reader does: the key in the page, else up the /Parent chain."""
        seen = set()
        node = self.resolve("%d %d R" % ref)
        while isinstance(node, dict):
            if key in node:
                return self.resolve(node[key])
            parent = node.get("/Parent")
            if not isinstance(parent, str) or parent in seen:
                return None
            seen.add(parent)
            node = self.resolve(parent)
        return None


def ref_of(text):
    m = re.fullmatch(r"(\d+) (\d+) R", text) if isinstance(text, str) else None
    return (int(m[1]), int(m[2])) if m else None


def num(x):
    if isinstance(x, float) and x.is_integer():
        x = int(x)
    return repr(x)


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def pdfinfo_pages(path, count):
    out = run("pdfinfo", "-box", "-f", "1", "-l", str(count), path).stdout
    pages = {}
    for m in re.finditer(r"^Page\s+(\d+) rot:\s+(-?\d+)$", out, re.M):
        pages.setdefault(int(m[1]) - 1, {})["rot"] = int(m[2])
    for m in re.finditer(r"^Page\s+(\d+) (\w+Box):\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)$", out, re.M):
        pages.setdefault(int(m[1]) - 1, {})[m[2]] = [float(v) for v in m.groups()[2:]]
    return pages


def pdfinfo_info(path):
    out = run("pdfinfo", "-rawdates", "-enc", "UTF-8", path).stdout
    return {m[1]: m[2] for m in re.finditer(r"^(\w+):[ \t]+(.*)$", out, re.M)}


def normalised(box):
    x1, y1, x2, y2 = box
    return [min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)]


def clipped(box, to):
    return [max(box[0], to[0]), max(box[1], to[1]), min(box[2], to[2]), min(box[3], to[3])]


def page_lines(objs, info_pages, lines):
    for i, ref in enumerate(objs.pages):
        lines.append("page\t%d\t%d\t%d" % (i, ref[0], ref[1]))
        rotate = objs.inherited(ref, "/Rotate")
        raw = int(rotate) if isinstance(rotate, (int, float)) else 0
        poppler = info_pages[i]["rot"]
        if raw % 360 != poppler:
            raise SystemExit("page %d: /Rotate %d but pdfinfo says %d" % (i, raw, poppler))
        lines.append("rotate\t%d\t%d\t%d" % (i, raw, poppler))
        boxes = {}
        media = objs.inherited(ref, "/MediaBox")
        boxes["MediaBox"] = media
        crop = objs.inherited(ref, "/CropBox")
        boxes["CropBox"] = crop if crop is not None else media
        for name in BOXES[2:]:
            own = objs.inherited(ref, "/" + name)
            boxes[name] = own if own is not None else boxes["CropBox"]
        for name in BOXES:
            value = boxes[name]
            if isinstance(value, list):
                value = [objs.resolve(v) for v in value]
                value = [v if isinstance(v, (int, float)) else 0 for v in value]
                lines.append("box\t%d\t%s\t%s" % (i, name, "\t".join(num(v) for v in value)))
            else:
                lines.append("box\t%d\t%s\tnone" % (i, name))
            boxes[name] = value
        check_boxes(i, boxes, info_pages[i], lines)


def check_boxes(i, boxes, poppler, lines):
    """poppler normalises every box and clips it to the media box; a
    difference that this explains becomes a comment."""
    if not isinstance(boxes["MediaBox"], list):
        return
    media = normalised(boxes["MediaBox"])
    for name in BOXES:
        ours = normalised(boxes[name])
        seen_as = media if name == "MediaBox" else clipped(ours, media)
        theirs = poppler[name]
        if any(abs(a - b) > 0.006 for a, b in zip(seen_as, theirs)):
            raise SystemExit("page %d %s: pdfinfo shows %s, expected %s" % (i, name, theirs, seen_as))
        if any(abs(a - b) > 0.006 for a, b in zip(ours, theirs)):
            lines.append("# page %d %s: pdfinfo shows %s (poppler clips boxes)" % (
                i, name, " ".join("%.2f" % v for v in theirs)))


def info_lines(path, objs, lines):
    info = objs.resolve(objs.trailer.get("/Info"))
    if not isinstance(info, dict):
        lines.append("# no document information dictionary")
        return
    raw = raw_info_strings(path)
    poppler = pdfinfo_info(path)
    for key in INFO_KEYS:
        value = objs.resolve(info.get("/" + key))
        if value is None:
            continue
        if not isinstance(value, str) or not value.startswith(("u:", "b:")):
            lines.append("# /%s is not a string: %s" % (key, value))
            continue
        if isinstance(info["/" + key], str) and ref_of(info["/" + key]):
            lines.append("# /%s is an indirect object, %s" % (key, info["/" + key]))
        text = value[2:] if value.startswith("u:") else bytes.fromhex(value[2:]).decode("latin-1")
        data = raw.get(key)
        if data is not None and not data.startswith(b"\xfe\xff"):
            latin1 = data.split(b"\0")[0].decode("latin-1")
            if latin1 != text:
                lines.append("# /%s: qpdf reads %s as PDFDocEncoding" % (key, escape(text)))
                text = latin1
        if key in poppler and "\n" not in text and poppler[key].strip() != text.strip():
            raise SystemExit("%s /%s: pdfinfo says %r, qpdf %r" % (path, key, poppler[key], text))
        lines.append("info\t%s\t%s" % (key, escape(text)))


def raw_info_strings(path):
    """The bytes of each information string, to tell where Latin-1 and
    PDFDocEncoding part ways (qpdf's JSON gives only the decoded text)."""
    import pikepdf
    out = {}
    with pikepdf.open(path) as pdf:
        info = pdf.trailer.get("/Info")
        if info is None:
            return out
        for key in INFO_KEYS:
            value = info.get("/" + key)
            if isinstance(value, pikepdf.String):
                out[key] = bytes(value)
    return out


def filters_of(d, objs):
    f = objs.resolve(d.get("/Filter"))
    p = objs.resolve(d.get("/DecodeParms"))
    names = [f] if isinstance(f, str) else list(f or [])
    parms = [p] if isinstance(p, dict) else list(p or [])
    parms = [objs.resolve(x) for x in parms] + [None] * (len(names) - len(parms))
    return [n.lstrip("/") if isinstance(n, str) else str(n) for n in names], parms


def stream_lines(path, objs, sources, lines):
    base = os.path.splitext(os.path.basename(path))[0]
    keep_bytes = base == "pikepdf-filters"
    for (n, g), obj in sorted(objs.objects.items()):
        if "stream" not in obj:
            continue
        d = obj["stream"]["dict"]
        if d.get("/Type") == "/XRef":
            lines.append("xrefstream\t%d" % n)
            continue
        names, _ = filters_of(d, objs)
        r = run("qpdf", "--show-object=%d,%d" % (n, g), "--filtered-stream-data",
                "--decode-level=specialized", path, binary=True, check=False)
        label = ",".join(names) if names else "-"
        if r.returncode != 0:
            lines.append("stream\t%d\t%d\t%s\tundecoded" % (n, g, label))
            continue
        data = r.stdout
        digest = hashlib.sha256(data).hexdigest()
        name = d.get("/Name", "").lstrip("/")
        if name in sources and sources[name] != digest:
            raise SystemExit("%s: qpdf does not decode %s to the bytes it was made from" % (path, name))
        file = "-"
        if keep_bytes:
            file = "streams/%s.obj%d.bin" % (base, n)
            os.makedirs("streams", exist_ok=True)
            with open(file, "wb") as f:
                f.write(data)
        lines.append("stream\t%d\t%d\t%s\t%d\t%s\t%s" % (n, g, label, len(data), digest, file))


def xref_lines(path, lines):
    for line in run("qpdf", "--show-xref", path).stdout.splitlines():
        m = re.fullmatch(r"(\d+)/(\d+): uncompressed; offset = (\d+)", line)
        if m:
            lines.append("xref\t%s\t%s\tuncompressed\t%s" % m.groups())
            continue
        m = re.fullmatch(r"(\d+)/(\d+): compressed; stream = (\d+), index = (\d+)", line)
        if m:
            lines.append("xref\t%s\t%s\tcompressed\t%s\t%s" % m.groups())
            continue
        raise SystemExit("unexpected qpdf --show-xref line: " + line)


def expected(path, sources):
    objs = Objects(path)
    check = run("qpdf", "--check", path).stdout
    encrypted = "File is not encrypted" not in check
    pages = int(run("qpdf", "--show-npages", path).stdout)
    if pages != len(objs.pages):
        raise SystemExit("page counts differ")
    version = objs.header_version
    catalog = objs.resolve(objs.trailer.get("/Root")) or {}
    if isinstance(catalog.get("/Version"), str) and catalog["/Version"].lstrip("/") > version:
        version = catalog["/Version"].lstrip("/")
    lines = ["# Expected values for %s, read by %s and pdfinfo %s; see README.md." % (
                 os.path.basename(path), run("qpdf", "--version").stdout.splitlines()[0],
                 run("pdfinfo", "-v", check=False).stderr.split()[2]),
             "file\t" + os.path.basename(path),
             "bytes\t%d" % os.path.getsize(path),
             "version\t" + version,
             "encrypted\t%d" % encrypted,
             "linearized\t%d" % ("File is linearized" in check),
             "trailer-size\t%d" % objs.trailer["/Size"],
             "pages\t%d" % pages]
    xref_lines(path, lines)
    page_lines(objs, pdfinfo_pages(path, pages), lines)
    if encrypted:
        lines.append("# encrypted: strings and streams are left out, the reader refuses the file")
        xrefs = [n for (n, g), o in objs.objects.items() if "stream" in o and o["stream"]["dict"].get("/Type") == "/XRef"]
        lines += ["xrefstream\t%d" % n for n in sorted(xrefs)]
    else:
        info_lines(path, objs, lines)
        stream_lines(path, objs, sources, lines)
    with open(os.path.splitext(path)[0] + ".expected", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    sources = json.load(open(sys.argv[1]))
    for path in sys.argv[2:]:
        expected(path, sources)


if __name__ == "__main__":
    main()
