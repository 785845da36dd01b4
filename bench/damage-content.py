#!/usr/bin/env python3
"""Writes damaged copies of a PDF whose streams are stored uncompressed (first rewrite it:
qpdf --qdf --object-streams=disable --stream-data=uncompress IN OUT), for
bench/save-check.sh. Each copy changes 1 to 12 places inside the streams: a random byte,
an operator or delimiter written over the bytes there (q, Q, cm, BT, TJ, BI, [, <<, huge
numbers, ...), or a run of bytes blanked. The file keeps its length, so its cross-reference
table still holds and the damage reaches the content interpreter rather than the reader's
repair. The same input and count give the same copies.

Usage: bench/damage-content.py IN OUTDIR COUNT"""

import os
import random
import re
import sys

TOKENS = [b"q", b"Q", b"cm", b"Tf", b"TJ", b"Tj", b"BT", b"ET", b"[", b"]", b"<<", b">>", b"(",
          b")", b"<", b">", b"1e38", b"-1e38", b"99999999999", b"0", b"/F1", b"BI", b"ID", b"EI",
          b"Do", b"re", b"W n", b"d", b"sh", b"gs", b"cs", b"scn", b"/Pattern", b"Tz", b"Ts",
          b"TL", b"'", b'"', b"T*", b"Td", b"TD", b"Tm", b"c", b"v", b"y", b"h"]


def damaged(data, streams, rnd):
    out = bytearray(data)
    for _ in range(rnd.randint(1, 12)):
        start, end = rnd.choice(streams)
        at = rnd.randrange(start, end)
        kind = rnd.random()
        if kind < 0.4:
            out[at] = rnd.randrange(256)
        elif kind < 0.8:
            token = b" " + rnd.choice(TOKENS) + b" "
            out[at:at + len(token)] = token
        else:
            length = rnd.randint(1, 40)
            del out[at:at + length]
            out[at:at] = b" " * length
    return bytes(out[:len(data)])


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = open(source, "rb").read()
    streams = [(m.start(1), m.end(1)) for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S)]
    streams = [s for s in streams if s[1] - s[0] > 20]
    if not streams:
        return
    os.makedirs(folder, exist_ok=True)
    base = os.path.splitext(os.path.basename(source))[0]
    for i in range(count):
        rnd = random.Random("%s-%d" % (base, i))
        with open(os.path.join(folder, "%s-damaged%02d.pdf" % (base, i)), "wb") as out:
            out.write(damaged(data, streams, rnd))


if __name__ == "__main__":
    main()
