#!/usr/bin/env bash
# Makes the CCITT fax fixtures: source bitmaps (.bits: packed rows, 1 = black, each row
# padded to whole bytes, most significant bit first) and their encodings by ghostscript's
# CCITTFaxEncode filter (.fax), plus a Group 4 strip from libtiff's tiffcp when
# installed. The outputs are committed, so tests need neither ghostscript nor libtiff.
#   make-fixtures.sh   (run from anywhere; writes next to itself)
set -euo pipefail
cd "$(dirname "$0")"

# Deterministic bitmaps with runs of every length class: short and long runs, edges that
# move by 0 to 3 pixels from row to row (vertical modes), new and vanishing runs (pass and
# horizontal modes), all-white and all-black rows, and runs longer than 2560 pixels
# (the shared extended make-up codes).
python3 - <<'PY'
import random

def pack(rows, columns):
    out = bytearray()
    for row in rows:
        for x in range(0, columns, 8):
            byte = 0
            for bit in range(8):
                if x + bit < columns and row[x + bit]:
                    byte |= 0x80 >> bit
            out.append(byte)
    return bytes(out)

def shapes(columns, rows, seed):
    rnd = random.Random(seed)
    result = []
    edges = []
    for r in range(rows):
        if r % 17 == 5:
            result.append([1] * columns)          # all black
            continue
        if r % 13 == 7:
            result.append([0] * columns)          # all white
            continue
        moved = []
        for e in edges:
            e += rnd.randint(-3, 3)
            if 0 <= e <= columns and rnd.random() > 0.05:
                moved.append(e)
        while rnd.random() < 0.4:
            moved.append(rnd.randint(0, columns))
        edges = sorted(set(moved))
        if len(edges) % 2:
            edges = edges[:-1]
        row = [0] * columns
        for a, b in zip(edges[0::2], edges[1::2]):
            for x in range(a, b):
                row[x] = 1
        if r % 11 == 3:                           # fine texture: many short runs
            for x in range(rnd.randint(0, 20), columns, rnd.randint(2, 5)):
                row[x] ^= 1
        result.append(row)
    return result

def wide(columns):
    rows = []
    rows.append([0] * columns)
    rows.append([1] * columns)
    rows.append([0] * 5 + [1] * 2600 + [0] * (columns - 2605))
    rows.append([1] * 1800 + [0] * 700 + [1] * (columns - 2500))
    rows.append([0] * 2561 + [1] * 3 + [0] * (columns - 2564))
    rows.append([1] * 64 + [0] * 1728 + [1] * 1792 + [0] * (columns - 3584))
    return rows

def every_code(columns):
    # Every terminating code and every make-up code of both colours, in 1-D rows.
    rows = []
    def row_of(runs, start_black=False):
        row, black = [], start_black
        for n in runs:
            row += [1 if black else 0] * n
            black = not black
        return (row + [0] * columns)[:columns]
    for i in range(1, 21):
        j = 41 - i
        rows.append(row_of([64 * i + i % 64, 64 * i + (7 * i) % 64, 64 * j + (3 * j) % 64, 64 * j + (5 * j) % 64]))
    rows.append(row_of([t for t in range(1, 64) for _ in (0, 1)]))
    rows.append(row_of([t for t in range(63, 0, -1) for _ in (0, 1)], start_black=True))
    rows.append([0] * columns)
    rows.append([1] * columns)
    return rows

def write(name, rows, columns):
    with open(name + ".bits", "wb") as f:
        f.write(pack(rows, columns))

write("shapes-203x60", shapes(203, 60, 1), 203)
write("shapes-1728x40", shapes(1728, 40, 2), 1728)
write("wide-4000x6", wide(4000), 4000)
write("codes-5400x24", every_code(5400), 5400)
PY

# encode SOURCE COLUMNS ROWS K ALIGN EOL OUTPUT: encodes the first ROWS rows of SOURCE.
encode() {
    local source=$1 columns=$2 rows=$3 k=$4 align=$5 eol=$6 output=$7
    gs -q -dNOSAFER -dNODISPLAY -dBATCH -c "
        /in ($source) (r) file def
        /out ($output) (w) file
          << /K $k /Columns $columns /Rows $rows /BlackIs1 true
             /EncodedByteAlign $align /EndOfLine $eol /EndOfBlock true >>
          /CCITTFaxEncode filter def
        /bytes $(( (columns + 7) / 8 * rows )) def
        /buffer bytes string def
        in buffer readstring pop out exch writestring
        out closefile in closefile quit"
}

encode shapes-203x60.bits 203 60 0 false false g3-k0-203x60.fax
encode shapes-203x60.bits 203 60 0 false true g3-k0-eol-203x60.fax
encode shapes-203x60.bits 203 60 0 true false g3-k0-align-203x60.fax
encode shapes-203x60.bits 203 60 0 true true g3-k0-eol-align-203x60.fax
encode shapes-203x60.bits 203 60 4 false true g3-k4-eol-203x60.fax
encode shapes-203x60.bits 203 60 4 false false g3-k4-203x60.fax
encode shapes-203x60.bits 203 60 2 true true g3-k2-eol-align-203x60.fax
encode shapes-203x60.bits 203 60 4 true false g3-k4-align-203x60.fax
encode shapes-203x60.bits 203 60 -1 false false g4-203x60.fax
encode shapes-203x60.bits 203 60 -1 true false g4-align-203x60.fax
encode shapes-203x60.bits 203 35 -1 false false g4-35of60-203x60.fax
encode shapes-1728x40.bits 1728 40 -1 false false g4-1728x40.fax
encode shapes-1728x40.bits 1728 40 0 false true g3-k0-eol-1728x40.fax
encode wide-4000x6.bits 4000 6 0 false false g3-k0-4000x6.fax
encode wide-4000x6.bits 4000 6 -1 false false g4-4000x6.fax
encode codes-5400x24.bits 5400 24 0 false false g3-k0-5400x24.fax
encode codes-5400x24.bits 5400 24 -1 false false g4-5400x24.fax

# Group 4 by libtiff: an uncompressed TIFF (WhiteIsZero, so 1 = black as in .bits) goes
# through tiffcp -c g4, and the single strip's bytes are cut out of the result.
if command -v tiffcp >/dev/null; then
    python3 - <<'PY'
import struct
columns, rows = 203, 60
data = open("shapes-203x60.bits", "rb").read()
entries = [(256, 3, columns), (257, 3, rows), (258, 3, 1), (259, 3, 1), (262, 3, 0),
           (273, 4, 0), (277, 3, 1), (278, 3, rows), (279, 4, len(data))]
offset_data = 8 + 2 + 12 * len(entries) + 4
ifd = struct.pack("<H", len(entries))
for tag, kind, value in entries:
    if tag == 273:
        value = offset_data
    fmt = "<HHIHH" if kind == 3 else "<HHII"
    ifd += struct.pack(fmt, tag, kind, 1, value, 0) if kind == 3 else struct.pack(fmt, tag, kind, 1, value)
open("shapes-203x60.tif", "wb").write(b"II*\x00" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + data)
PY
    tiffcp -c g4 -r "$(( 60 ))" shapes-203x60.tif shapes-203x60-g4.tif
    python3 - <<'PY'
import struct
tif = open("shapes-203x60-g4.tif", "rb").read()
assert tif[:4] == b"II*\x00"
(ifd,) = struct.unpack_from("<I", tif, 4)
(count,) = struct.unpack_from("<H", tif, ifd)
values = {}
for i in range(count):
    tag, kind, n, value = struct.unpack_from("<HHII", tif, ifd + 2 + 12 * i)
    if kind == 3:
        value &= 0xFFFF
    values[tag] = value
assert values[259] == 4, "not Group 4"
assert values.get(266, 1) == 1, "fill order must be most significant bit first"
start, length = values[273], values[279]
open("tiff-g4-203x60.fax", "wb").write(tif[start:start + length])
PY
    rm -f shapes-203x60.tif shapes-203x60-g4.tif
else
    echo "tiffcp not installed: tiff-g4-203x60.fax left as it is" >&2
fi
ls -l *.bits *.fax
