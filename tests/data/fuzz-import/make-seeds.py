#!/usr/bin/env python3
"""Writes the importer's fuzz seeds into this folder: small PDF files whose pages use
every content operator, inline images, operand arrays and dictionaries, shared and
inherited resources, odd page boxes and rotations, and whose documents hold outlines,
named destinations, actions, links and form fields; and one small file per image filter
(Flate with a PNG predictor, LZW, ASCIIHex and ASCII85, an unsupported RunLength, DCT,
JPX, CCITT), one of masks and sample layouts, and one of colour spaces, extended states
and paths on turned pages. Run it here: python3 make-seeds.py"""

import base64
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "decoders"))
import lzw_encode  # noqa: E402


def pdf(objects):
    """objects: {number: bytes body}; a body given as (dict, data) is a stream."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        body = objects[number]
        if isinstance(body, tuple):
            entries, data = body
            body = b"<< " + entries + b" /Length " + str(len(data)).encode() + b" >>\nstream\n" + data + b"\nendstream"
        out += str(number).encode() + b" 0 obj\n" + body + b"\nendobj\n"
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 " + str(size).encode() + b"\n0000000000 65535 f \n"
    for number in range(1, size):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size " + str(size).encode() + b" /Root 1 0 R >>\nstartxref\n" + str(xref).encode() + b"\n%%EOF\n"
    return bytes(out)


OPERATORS = b"""q 1 0 0 1 10 20 cm 2 0 0 2 0 0 cm 0.5 i /RelativeColorimetric ri
0.2 G 0.3 g 1 0 0 RG 0 1 0 rg 0 0 0 1 K 0.1 0.2 0.3 0.4 k /DeviceRGB CS /DeviceGray cs
0.5 SC 0.5 0.5 0.5 SCN 0.7 sc /P0 scn /GS0 gs 2 w 1 J 1 j 4 M [3 2] 0 d
10 10 m 20 10 l 30 30 40 40 50 10 c 60 60 70 70 v 80 80 90 90 y 5 5 100 100 re h
S s f F f* B B* b b* n W n W* n
BT /F1 12 Tf 14 TL 1 Tc 2 Tw 90 Tz 0 Tr 3 Ts 100 700 Td 0 -14 TD T* 1 0 0 1 50 50 Tm
(Hello \\(world\\) \\101\\102) Tj [(A) -120 (B) 5.5 <4142> ] TJ (line) ' 1 2 (quoted) " ET
/Im0 Do /Sh0 sh
/Span << /MCID 0 /Nested << /A [1 2 << /B 3 >>] >> >> BDC EMC /Tag BMC EMC /Tag MP /Tag << /A 1 >> DP
BI /W 4 /H 2 /BPC 8 /CS /G ID \x00)EI)\x01\x02\x03 EI)
EI
BI /W 2 /H 2 /F /AHx /L 9 ID 00FF00FF>
EI
BX /Unknown 1 2 foo EX 0 0 d0 0 0 0 0 1 1 d1
Q Q Q
"""

TEXT_ONLY = b"""BT /F1 24 Tf 72 720 Td (A title) Tj 0 -30 Td [(Kerned) -250 (text)] TJ ET
BT /F2 10 Tf 1 0 0 -1 0 792 cm 72 72 Td (upside down) Tj ET
q 0 0 1 rg 100 100 200 50 re f Q q 3 w 1 0 0 RG 100 200 m 300 250 l S Q
"""


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


font = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
image = (b"/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
         bytes(range(12)))

write("seed-operators.pdf", pdf({
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>",
    3: b"<< /Type /Page /Parent 2 0 R /Contents [5 0 R 6 0 R] /Resources 7 0 R >>",
    4: b"<< /Type /Page /Parent 2 0 R /Rotate 90 /Contents 5 0 R /Resources 7 0 R >>",
    5: (b"", OPERATORS),
    6: (b"/Filter /FlateDecode", zlib.compress(TEXT_ONLY)),
    7: b"<< /Font << /F1 8 0 R /F2 8 0 R >> /XObject << /Im0 9 0 R >> "
       b"/ExtGState << /GS0 << /Type /ExtGState /LW 3 /ca 0.5 /CA 0.5 /D [[2 1] 0] >> >> "
       b"/ColorSpace << /CS0 /DeviceRGB >> >>",
    8: font,
    9: image,
}))

write("seed-boxes.pdf", pdf({
    1: b"<< /Type /Catalog /Pages 2 0 R /Outlines 12 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 4 /Rotate -90 /CropBox [10 10 500 700] "
       b"/Resources << /Font << /F1 8 0 R >> >> >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [100 100 712 892] /Contents [[5 0 R] 6 0 R] >>",
    10: b"<< /Type /Pages /Parent 2 0 R /Kids [11 0 R 13 0 R 14 0 R] /Count 3 /Rotate 450 >>",
    11: b"<< /Type /Page /Parent 10 0 R /MediaBox [0 0 3000000000 0.5] /Contents 5 0 R >>",
    13: b"<< /Type /Page /Parent 10 0 R /MediaBox [0 0 612] /Rotate 45 /Contents 6 0 R "
        b"/Annots [<< /Type /Annot /Subtype /Link /Rect [10 10 100 30] /Dest [3 0 R /XYZ 0 792 0] >>] >>",
    14: b"<< /Type /Page /Parent 10 0 R /MediaBox [0 0 200 200] /Rotate 180 >>",
    5: (b"", b"q 1 0 0 1 5 6 c"),
    6: (b"", b"m BT /F1 12 Tf (joined) Tj ET Q"),
    8: font,
    12: b"<< /Type /Outlines /Count 0 >>",
}))

write("seed-text.pdf", pdf({
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
       b"/Resources << /Font << /F1 5 0 R >> >> >>",
    4: (b"/Filter /FlateDecode", zlib.compress(TEXT_ONLY * 3)),
    5: font,
}))

# Outlines, a name tree, actions of every type with chains, links and every field kind.
write("seed-structure.pdf", pdf({
    1: b"<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Names << /Dests 20 0 R >> "
       b"/Dests << /d1 [3 0 R /Fit] >> >>",
    2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>",
    3: b"<< /Type /Page /Parent 2 0 R /Annots [30 0 R 31 0 R 32 0 R 33 0 R 34 0 R 30 0 R] >>",
    4: b"<< /Type /Page /Parent 2 0 R /Rotate 90 /MediaBox [0 0 300 400] /Annots [35 0 R 36 0 R 37 0 R] >>",
    10: b"<< /Type /Outlines /First 11 0 R /Last 12 0 R >>",
    11: b"<< /Title (One) /Dest (n1) /Next 12 0 R /First 13 0 R /C [1 0 0] /F 3 >>",
    12: b"<< /Title <FEFF00540077006F> /A 40 0 R /Prev 11 0 R >>",
    13: b"<< /Title (Deep) /Dest [4 0 R /XYZ 10 300 1.5] /First 11 0 R >>",
    20: b"<< /Kids [21 0 R 22 0 R] >>",
    21: b"<< /Limits [(n1) (n2)] /Names [(n1) 23 0 R (n2) [4 0 R /FitH 100]] >>",
    22: b"<< /Kids [20 0 R] /Names [(n3) 3 0 R] >>",
    23: b"<< /D [3 0 R /XYZ 72 700 null] >>",
    30: b"<< /Subtype /Link /Rect [10 10 100 30] /C [0 0 1] /Border [0 0 1] /H /O /Dest /d1 "
        b"/A << /S /URI /URI (http://example.org) /Next 41 0 R >> >>",
    31: b"<< /Subtype /Widget /FT /Tx /T (t) /TU (tip) /Ff 4097 /V (v) /MaxLen 9 /Q 2 /Rect [10 40 200 60] "
        b"/MK << /BC [0] /BG [1 1 0] /R 90 /CA (c) >> /BS << /W 2 /S /D >> /F 4 "
        b"/AA << /U 42 0 R /E << /S /JavaScript /JS (e) >> /X 43 0 R /D 44 0 R /Fo 45 0 R /Bl 46 0 R >> >>",
    32: b"<< /Subtype /Widget /FT /Ch /Ff 131072 /T (c) /Opt [[(a) (A)] (B) 47 0 R] /V (a) /I [1] "
        b"/Rect [10 70 200 90] >>",
    33: b"<< /Subtype /Widget /Parent 38 0 R /AS /On /AP << /N << /On 48 0 R /Off 48 0 R >> >> "
        b"/Rect [10 100 20 110] >>",
    34: b"<< /Subtype /Widget /Parent 38 0 R /AS /Off /AP << /N << /Two 48 0 R /Off 48 0 R >> >> "
        b"/Rect [30 100 40 110] >>",
    35: b"<< /Subtype /Widget /FT /Btn /Ff 65536 /T (p) /H /P /MK << /CA (Go) /RC (r) /AC (d) >> "
        b"/Rect [10 10 60 30] /A << /S /SubmitForm /F << /F (http://example.org/s) >> /Fields [31 0 R (c)] "
        b"/Flags 4 >> >>",
    36: b"<< /Subtype /Widget /FT /Sig /T (s) /Rect [100 10 200 60] /F 128 >>",
    37: b"<< /Subtype /Text /Rect [0 0 10 10] /Popup << /Subtype /Popup /Rect [0 0 50 50] >> >>",
    38: b"<< /FT /Btn /Ff 49152 /T (r) /V /On /Kids [33 0 R 34 0 R] /Parent 38 0 R >>",
    40: b"<< /S /GoTo /D [0 /XYZ 0 500 2] /Next 40 0 R >>",
    41: b"<< /S /Launch /F << /F (a.pdf) /UF (b.pdf) >> /Next 41 0 R >>",
    42: b"<< /S /Hide /T [(t) 31 0 R] /H false >>",
    43: b"<< /S /ResetForm /Fields [(c)] >>",
    44: b"<< /S /Java#53cript /JS 49 0 R >>",
    45: b"<< /S /GoTo /D (n2) >>",
    46: b"<< /S /Named /N /NextPage >>",
    47: b"[(x)]",
    48: (b"", b""),
    49: (b"", b"app.alert(1)"),
}))


# --- colours, paths and images

def read(path):
    with open(os.path.join("..", path), "rb") as f:
        return f.read()


def png_up(data, columns):
    rows = [data[i:i + columns] for i in range(0, len(data), columns)]
    out, previous = bytearray(), bytes(columns)
    for row in rows:
        out += b"\x02" + bytes((a - b) & 0xFF for a, b in zip(row, previous))
        previous = row
    return bytes(out)


PLACE = b"q 60 0 0 40 20 20 cm /Im Do Q q 0 40 -60 0 200 20 cm /Im Do Q q 30 17 -20 35 300 100 cm /Im Do Q\n"


def image_file(entries, data, extra=None):
    objects = {
        1: b"<< /Type /Catalog /Pages 2 0 R >>",
        2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 300] >>",
        3: b"<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 6 0 R >>",
        4: b"<< /Type /Page /Parent 2 0 R /Rotate 270 /Contents 5 0 R /Resources 6 0 R >>",
        5: (b"", b"1 0 0 rg /GS0 gs " + PLACE),
        6: b"<< /XObject << /Im 7 0 R >> /ExtGState << /GS0 << /ca 0.5 >> >> >>",
        7: (b"/Type /XObject /Subtype /Image " + entries, data),
    }
    objects.update(extra or {})
    return pdf(objects)


def write_small(name, data):
    """The seeds of images and paths stay under the fuzzer's 4096-byte inputs."""
    assert len(data) < 4096, name
    write(name, data)


rgb = bytes((x * 40 + y * 7 + c * 90) % 256 for y in range(6) for x in range(8) for c in range(3))
gray = bytes((x * 30 + y * 11) % 256 for y in range(6) for x in range(8))
rgb_entries = b"/Width 8 /Height 6 /ColorSpace /DeviceRGB /BitsPerComponent 8 "

write_small("seed-image-flate.pdf", image_file(
    rgb_entries + b"/Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 8 >>",
    zlib.compress(png_up(rgb, 24))))
write_small("seed-image-lzw.pdf", image_file(rgb_entries + b"/Filter /LZWDecode", lzw_encode.encode(rgb, False)))
write_small("seed-image-ascii.pdf", image_file(
    rgb_entries + b"/Filter [/ASCII85Decode /ASCIIHexDecode]",
    base64.a85encode(rgb.hex().encode() + b">", adobe=True)[2:]))
# RunLength is not decoded: the data stays encoded and must not be taken for samples.
write_small("seed-image-runlength.pdf", image_file(rgb_entries + b"/Filter /RunLengthDecode", bytes([143]) + rgb[:144] + b"\x80"))
write_small("seed-image-dct.pdf", image_file(
    b"/Width 21 /Height 13 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0] /Filter /DCTDecode",
    read("decoders/dct-cmyk-adobe.jpg")))
write_small("seed-image-jpx.pdf", image_file(b"/Width 21 /Height 13 /Filter /JPXDecode", read("decoders/jpx-gray8.j2k")))
write_small("seed-image-ccitt.pdf", image_file(
    b"/Width 203 /Height 60 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
    b"/DecodeParms << /K -1 /Columns 203 /Rows 60 /BlackIs1 true >>", read("ccitt/g4-203x60.fax")))

bits = bytes([0b10110010, 0b01011100] * 6)
write_small("seed-image-masks.pdf", image_file(
    rgb_entries + b"/SMask 8 0 R /Mask 9 0 R", rgb, {
        8: (b"/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 4 "
            b"/Decode [1 0]", bytes([0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC])),
        9: (b"/Type /XObject /Subtype /Image /Width 16 /Height 6 /ImageMask true", bits),
        10: (b"/Type /XObject /Subtype /Image /Width 16 /Height 6 /ImageMask true /Decode [1 0]", bits),
        11: (b"/Type /XObject /Subtype /Image /Width 8 /Height 6 /BitsPerComponent 2 "
             b"/ColorSpace [/Indexed /DeviceCMYK 3 <FF000000 00FF0000 0000FF00 000000FF>]", bits),
        12: (b"/Type /XObject /Subtype /Image /Width 4 /Height 3 /BitsPerComponent 16 /ColorSpace /DeviceRGB",
             bytes(range(72))),
        13: (b"/Type /XObject /Subtype /Image /Width 8 /Height 6 /BitsPerComponent 8 "
             b"/ColorSpace [/Separation /Spot [/ICCBased 14 0 R] 0 0 R] /Decode [1 0]", gray),
        14: (b"/N 3", b"profile"),
        6: b"<< /XObject << /Im 7 0 R /St 10 0 R /Ix 11 0 R /Hi 12 0 R /Sp 13 0 R /Fm 15 0 R >> "
           b"/ExtGState << /GS0 << /ca 0.5 >> >> >>",
        5: (b"", b"1 0 0 rg /GS0 gs " + PLACE + b"/St Do /Ix Do /Hi Do /Sp Do /Fm Do "
            + b"q 2 0 0 -3 50 60 cm /St Do /Ix Do Q"),
        15: (b"/Type /XObject /Subtype /Form /BBox [0 0 10 10]", b"0 0 m 10 10 l S"),
    }))

GRAPHICS = b"""/Icc cs 0.2 0.4 0.6 0.8 sc 0 0 50 50 re f /Pal cs 2 sc 50 0 50 50 re f* /Sep CS 0.5 SC
/DevN cs 0.3 0.7 sc /LabCS cs 50 20 -30 sc /Pat cs /P0 scn /Named CS 1 0 0 SC /Loop cs 1 sc
/GS0 gs /GSRef gs 3 w 1 J 1 j 4 M [4 2 1] 1 d 10 10 m 100 10 l 50 80 l h S [] 0 d
0 0 m 10 10 20 20 v 30 30 40 40 y 50 50 60 60 70 70 c b* 5 5 20 20 re W n 10 10 m 30 30 l B*
q 0.9 0.4 -0.4 0.9 100 100 cm 0 0 1 RG 2 w [0 4] 0 d 0 0 m 80 0 l S Q
1000000000000000000000000000000 99999999999999999999999999999999999999999 m -1000000000000000000000000000000 0 l
1000000000 w S 0.5 g 3 0 0 3 0 0 cm 1 1 10 10 re F n h S
"""

write_small("seed-graphics.pdf", pdf({
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 400 300] >>",
    3: b"<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources 7 0 R >>",
    4: b"<< /Type /Page /Parent 2 0 R /Rotate 90 /Contents 6 0 R /Resources 7 0 R >>",
    5: b"<< /Type /Page /Parent 2 0 R /Rotate 180 /Contents 6 0 R >>",
    6: (b"/Filter /FlateDecode", zlib.compress(GRAPHICS)),
    7: b"<< /ColorSpace << /Icc [/ICCBased 8 0 R] /Pal [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] "
       b"/Sep [/Separation /Spot /DeviceCMYK 0 0 R] /DevN [/DeviceN [/A /B] /DeviceRGB 0 0 R] "
       b"/LabCS [/Lab << /WhitePoint [0.95 1 1.09] /Range [-50 50 -50 50] >>] /Pat [/Pattern /DeviceRGB] "
       b"/Named /DeviceCMYK /Loop 9 0 R >> "
       b"/ExtGState << /GS0 << /CA 0.5 /LW 2 /LC 2 /LJ 1 /ML 3 /D [[3 1] 0] >> /GSRef 10 0 R >> >>",
    8: (b"/N 4", b"profile"),
    9: b"[/Indexed 9 0 R 1 <0000>]",
    10: b"<< /ca 11 0 R /D 12 0 R >>",
    11: b"0.25",
    12: b"[[2 2] 1]",
}))
