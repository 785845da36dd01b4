#!/usr/bin/python3
# LZW encoder for the decoder fixtures: PDF's code layout (MSB first, 9 to 12 bits,
# width one code early), a clear code first and an end code last.
# With --freeze the table is never cleared once full: later codes reuse it.
import sys


def encode(data, freeze):
    bits = []

    def emit(code, width):
        bits.extend((code >> (width - 1 - i)) & 1 for i in range(width))

    def fresh():
        return {bytes([i]): i for i in range(256)}, 258, 9

    table, next_code, width = fresh()
    emit(256, width)
    w = b""
    for c in data:
        wc = w + bytes([c])
        if wc in table:
            w = wc
            continue
        emit(table[w], width)
        if next_code < 4096:
            table[wc] = next_code
            next_code += 1
            if next_code in (512, 1024, 2048):
                width += 1
        if next_code == 4096 and not freeze:
            emit(256, width)
            table, next_code, width = fresh()
        w = bytes([c])
    if w:
        emit(table[w], width)
        # the decoder adds an entry for this code too and may widen before the end code
        if next_code < 4096 and next_code + 1 in (512, 1024, 2048):
            width += 1
    emit(257, width)
    while len(bits) % 8:
        bits.append(0)
    return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


if __name__ == "__main__":
    freeze = "--freeze" in sys.argv
    sys.stdout.buffer.write(encode(sys.stdin.buffer.read(), freeze))
