#!/usr/bin/env bash
# Regenerates the encrypted fixtures and expected.txt from one small source file.
#
# Every file is encrypted by qpdf (Debian's qpdf 11); the expected values come from qpdf
# too, never from our reader: the file key from `qpdf --show-encryption
# --show-encryption-key`, and the strings and decoded streams from the file that
# `qpdf --password=... --decrypt` writes (read back with `qpdf --json`). --static-id and
# --static-aes-iv keep the output the same from run to run.
#
# expected.txt, tab-separated:
#   file    NAME  R  USER  OWNER  KEY(hex)   (passwords as UTF-8, "-" for empty)
#   stream  NAME  OBJ  SHA-256 of the decoded data
#   string  NAME  OBJ  KEY  u:TEXT (text string, UTF-8) or b:HEX (other bytes)
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source: a page with a content stream, an annotation string, an XMP metadata
# stream and an /Info dictionary with a plain, a UTF-16 and a binary string.
python3 - >"$work/src.pdf" <<'PY'
import sys
objs = [
    b"<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [6 0 R] >>",
    None,
    None,
    b"<< /Type /Annot /Subtype /Text /Rect [10 10 50 50] /Contents (A note in an annotation) >>",
    b"<< /Title (Encrypted fixture) /Author <FEFF004F007200760065006C006C0061002003A9>"
    b" /Subject (\\000\\001\\002 binary) >>",
]
streams = {
    4: (b"", b"BT /F1 12 Tf 20 100 Td (Secret text) Tj ET\n"),
    5: (b"/Type /Metadata /Subtype /XML ",
        b'<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>'
        b'<x:xmpmeta xmlns:x="adobe:ns:meta/"/><?xpacket end="w"?>\n'),
}
out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
offsets = []
for number, body in enumerate(objs, 1):
    offsets.append(len(out))
    if body is None:
        extra, data = streams[number]
        out += b"%d 0 obj\n<< %s/Length %d >>\nstream\n" % (number, extra, len(data))
        out += data + b"endstream\nendobj\n"
    else:
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R /Info 7 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
sys.stdout.buffer.write(out)
PY
qpdf --static-id "$work/src.pdf" "$work/in.pdf"

# name, user password, owner password, encryption options (ending with --), other options
fixtures=(
  "r2-rc4-40.pdf|user|owner|--allow-weak-crypto --encrypt USER OWNER 40 --|"
  "r3-rc4-128.pdf|user|owner|--allow-weak-crypto --encrypt USER OWNER 128 --use-aes=n --|"
  "r3-empty-user.pdf||owner|--allow-weak-crypto --encrypt USER OWNER 128 --use-aes=n --|"
  "r3-objstm.pdf|user|owner|--allow-weak-crypto --encrypt USER OWNER 128 --use-aes=n --|--object-streams=generate"
  "r4-rc4-128.pdf|user|owner|--allow-weak-crypto --encrypt USER OWNER 128 --force-V4 --|"
  "r4-aes-128.pdf|user|owner|--encrypt USER OWNER 128 --use-aes=y --|"
  "r4-aes-clear-metadata.pdf|user|owner|--encrypt USER OWNER 128 --use-aes=y --cleartext-metadata --|"
  "r4-aes-objstm.pdf|user|owner|--encrypt USER OWNER 128 --use-aes=y --|--object-streams=generate"
  "r4-aes-empty-user-objstm.pdf||owner|--encrypt USER OWNER 128 --use-aes=y --|--object-streams=generate"
  "r4-latin1-password.pdf|pässwörd|öwnér|--encrypt USER OWNER 128 --use-aes=y --|"
  "r5-aes-256.pdf|user|owner|--encrypt USER OWNER 256 --force-R5 --|"
  "r5-clear-metadata.pdf|user|owner|--encrypt USER OWNER 256 --force-R5 --cleartext-metadata --|"
  "r5-objstm.pdf|user|owner|--encrypt USER OWNER 256 --force-R5 --|--object-streams=generate"
  "r5-empty-user.pdf||owner|--encrypt USER OWNER 256 --force-R5 --|"
  "r5-utf8-password.pdf|pässwörd€|öwnér€|--encrypt USER OWNER 256 --force-R5 --|"
  "r4-long-password.pdf|0123456789abcdefghijklmnopqrstuvWXYZ|owner|--encrypt USER OWNER 128 --use-aes=y --|"
  "r6-aes-256.pdf|user|owner|--encrypt USER OWNER 256 --|"
)

expected="$work/expected.txt"
: >"$expected"
for line in "${fixtures[@]}"; do
  IFS='|' read -r name user owner encryption others <<<"$line"
  read -r -a options <<<"$encryption"
  for i in "${!options[@]}"; do
    case ${options[$i]} in
      USER) options[$i]=$user ;;
      OWNER) options[$i]=$owner ;;
    esac
  done
  read -r -a more <<<"$others"
  qpdf --static-id --static-aes-iv "${more[@]}" "${options[@]}" "$work/in.pdf" "$name"

  # R6 is kept only as the unsupported case: no expected contents.
  [[ $name == r6-* ]] && continue
  key=$(qpdf --show-encryption --show-encryption-key --password="$user" "$name" | sed -n 's/^Encryption key = //p')
  ownerKey=$(qpdf --show-encryption --show-encryption-key --password="$owner" "$name" | sed -n 's/^Encryption key = //p')
  [[ -n $key && $key == "$ownerKey" ]] || { echo "$name: no key from qpdf" >&2; exit 1; }
  rev=$(qpdf --show-encryption --password="$user" "$name" | sed -n 's/^R = //p')
  printf 'file\t%s\t%s\t%s\t%s\t%s\n' "$name" "$rev" "${user:--}" "${owner:--}" "$key" >>"$expected"

  qpdf --password="$user" --decrypt "$name" "$work/plain.pdf"
  qpdf --json --json-stream-data=inline --decode-level=generalized "$work/plain.pdf" >"$work/plain.json"
  qpdf --json --json-key=qpdf --password="$user" "$name" >"$work/encrypted.json"
  python3 - "$name" "$work/plain.json" "$work/encrypted.json" >>"$expected" <<'PY'
import base64, hashlib, json, sys
name, plain_path, encrypted_path = sys.argv[1:]
plain = json.load(open(plain_path))["qpdf"][1]
encrypted = json.load(open(encrypted_path))["qpdf"][1]
# The decrypted copy must number its objects like the encrypted file (which also holds
# its encryption dictionary).
# Cross-reference streams differ between the two (offsets) and are never encrypted.
def is_xref(entry):
    return "stream" in entry and entry["stream"]["dict"].get("/Type") == "/XRef"
for k in [k for k in plain if is_xref(plain[k])]:
    del plain[k]
for k in plain:
    if k != "trailer" and ("stream" in plain[k]) != ("stream" in encrypted.get(k, {})):
        sys.exit(name + ": object numbers of the decrypted copy differ")
def number(key):
    return int(key.split(":")[1].split()[0])
for key in sorted((k for k in plain if k.startswith("obj:")), key=number):
    entry = plain[key]
    if "stream" in entry:
        data = base64.b64decode(entry["stream"]["data"])
        print("stream\t%s\t%d\t%s" % (name, number(key), hashlib.sha256(data).hexdigest()))
    elif isinstance(entry.get("value"), dict):
        for k, v in sorted(entry["value"].items()):
            if isinstance(v, str) and (v.startswith("u:") or v.startswith("b:")):
                print("string\t%s\t%d\t%s\t%s" % (name, number(key), k[1:], v))
PY
done
mv "$expected" expected.txt
