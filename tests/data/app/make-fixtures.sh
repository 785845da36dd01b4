#!/usr/bin/env bash
# Regenerates the main window's fixtures with qpdf (Debian's qpdf 11) from small sources;
# --static-id keeps the output the same from run to run.
#
#   plain.pdf       three pages of 300 x 400, 500 x 500 and 612 x 792 units, each with a
#                   filled rectangle, and an /Info dictionary
#   zero-pages.pdf  a well-formed file whose page tree has no pages
#
# The encrypted files the password prompt is tried on are those of ../encrypted (user
# password "user").
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - >"$work/plain-src.pdf" <<'PY'
import sys
sizes = [(300, 400), (500, 500), (612, 792)]
objs = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % (4 + 2 * i) for i in range(len(sizes))), len(sizes)),
    b"<< /Title (Plain fixture) /Author (Ann Author) /Subject (Opening) /Keywords (plain three)"
    b" /Creator (make-fixtures.sh) /Producer (qpdf) >>",
]
for i, (w, h) in enumerate(sizes):
    content = b"0.2 0.4 0.8 rg 20 20 100 50 re f\n"
    objs.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R >>"
                % (w, h, 5 + 2 * i))
    objs.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream")
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objs, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R /Info 3 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
sys.stdout.buffer.write(out)
PY
qpdf --static-id "$work/plain-src.pdf" plain.pdf
qpdf --static-id --empty zero-pages.pdf
qpdf --check plain.pdf >/dev/null
qpdf --check zero-pages.pdf >/dev/null
