"""Stream encoders for the fixture script: the bytes they make are checked by
decoding them again with qpdf, so a fault here shows up when the script runs."""

import base64
import zlib


def png_predict(data, columns, colors=1, bpc=8, row_types=(2,)):
    """PNG-predict rows of data; row i uses row_types[i % len(row_types)]."""
    row_bytes = (colors * bpc * columns + 7) // 8
    bpp = max(1, colors * bpc // 8)
    if len(data) % row_bytes:
        raise ValueError("data is not a whole number of rows")
    out = bytearray()
    prev = bytes(row_bytes)
    for i in range(len(data) // row_bytes):
        row = data[i * row_bytes:(i + 1) * row_bytes]
        kind = row_types[i % len(row_types)]
        out.append(kind)
        for x in range(row_bytes):
            left = row[x - bpp] if x >= bpp else 0
            up = prev[x]
            up_left = prev[x - bpp] if x >= bpp else 0
            if kind == 0:
                pred = 0
            elif kind == 1:
                pred = left
            elif kind == 2:
                pred = up
            elif kind == 3:
                pred = (left + up) // 2
            else:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
            out.append((row[x] - pred) & 0xFF)
        prev = row
    return bytes(out)


def tiff_predict(data, columns, colors=1):
    """TIFF predictor 2 for 8-bit components."""
    row_bytes = colors * columns
    out = bytearray()
    for i in range(0, len(data), row_bytes):
        row = data[i:i + row_bytes]
        for x in range(len(row)):
            out.append((row[x] - (row[x - colors] if x >= colors else 0)) & 0xFF)
    return bytes(out)


def flate(data):
    return zlib.compress(data, 9)


def ascii85(data):
    # Python writes 'z' for all-zero groups; the end-of-data marker is ours.
    return base64.a85encode(data, wrapcol=64) + b"~>"


def ascii_hex(data):
    """Mixed case, line breaks and, when the last nibble is 0, an odd digit count."""
    text = data.hex()
    text = "".join(c.upper() if (i // 7) % 2 else c for i, c in enumerate(text))
    if text.endswith("0"):
        text = text[:-1]
    lines = [text[i:i + 50] for i in range(0, len(text), 50)]
    return ("\n".join(lines) + " >").encode("ascii")


def run_length(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            out += bytes([257 - run, data[i]])
            i += run
            continue
        start = i
        while i < len(data) and i - start < 128:
            if i + 2 < len(data) and data[i] == data[i + 1] == data[i + 2]:
                break
            i += 1
        out.append(i - start - 1)
        out += data[start:i]
    out.append(128)
    return bytes(out)


def lzw(data, early_change=1):
    """LZW as PDF's LZWDecode reads it: 9 to 12 bit codes, a clear code first
    and whenever the table fills, EOD last."""
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc = (acc << width) | code
        nbits += width
        while nbits >= 8:
            nbits -= 8
            out.append((acc >> nbits) & 0xFF)
        acc &= (1 << nbits) - 1

    def width_for(next_code):
        # The decoder's table is one entry behind the encoder's.
        for width in (9, 10, 11):
            if next_code + early_change < (1 << width):
                return width
        return 12

    def reset():
        return {bytes([i]): i for i in range(256)}, 258

    table, next_code = reset()
    emit(256, 9)
    emitted_since_clear = False
    w = b""
    for byte in data:
        wc = w + bytes([byte])
        if wc in table:
            w = wc
            continue
        emit(table[w], width_for(next_code - (1 if emitted_since_clear else 0)))
        emitted_since_clear = True
        table[wc] = next_code
        next_code += 1
        w = bytes([byte])
        if next_code >= 4094:
            emit(256, width_for(next_code - 1))
            table, next_code = reset()
            emitted_since_clear = False
    if w:
        emit(table[w], width_for(next_code - (1 if emitted_since_clear else 0)))
        emitted_since_clear = True
    emit(257, width_for(next_code))
    if nbits:
        out.append((acc << (8 - nbits)) & 0xFF)
    return bytes(out)
