#!/usr/bin/python3
"""Compares the importer's text with pdftotext's, page by page.

For each file, pdfimport --text gives the runs of every page as they reach the document;
pdftotext -raw gives each page's text in content order. A page counts as equal when both,
taken to Unicode NFKC with all white space removed, are the same string (NFKC turns a
ligature into its letters on either side; white space is left out because the importer
shows no glyph for a gap that pdftotext fills with a space).

Usage: bench/text-vs-pdftotext.py [--pdfimport PATH] [--show N] FILE...
Prints one line per file (equal pages, pages, the first unequal ones) and the total;
--show N prints the first differences of N unequal pages per file.
"""

import argparse
import difflib
import os
import re
import subprocess
import unicodedata
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
UNESCAPE = re.compile(r'\\(.)')


def normalized(text):
    return re.sub(r'\s+', '', unicodedata.normalize('NFKC', text))


def importer_pages(pdfimport, path):
    out = subprocess.run([pdfimport, '--text', path], capture_output=True, check=False).stdout
    pages = defaultdict(str)
    for line in out.decode('utf-8', 'replace').splitlines():
        fields = line.split('\t')
        if len(fields) >= 4 and fields[0] == 'run':
            pages[int(fields[1])] += UNESCAPE.sub(lambda m: {'t': '\t', 'n': '\n'}.get(m.group(1), m.group(1)),
                                                  fields[3])
    return pages


def pdftotext_pages(path):
    out = subprocess.run(['pdftotext', '-raw', path, '-'], capture_output=True, check=False).stdout
    pages = out.decode('utf-8', 'replace').split('\f')
    return pages[:-1] if pages and pages[-1] == '' else pages


def differences(a, b, limit=4):
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    shown = []
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        if op != 'equal':
            shown.append('%s %r | %r' % (op, a[max(0, i1 - 10):i2 + 3], b[max(0, j1 - 10):j2 + 3]))
        if len(shown) == limit:
            break
    return shown


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--pdfimport', default=os.path.join(HERE, '..', 'build', 'bench', 'pdfimport'))
    parser.add_argument('--show', type=int, default=0)
    parser.add_argument('files', nargs='+')
    args = parser.parse_args()
    equal_total = pages_total = 0
    for path in args.files:
        ours = importer_pages(args.pdfimport, path)
        theirs = pdftotext_pages(path)
        unequal = []
        for page, text in enumerate(theirs, 1):
            if normalized(ours.get(page, '')) != normalized(text):
                unequal.append(page)
        equal = len(theirs) - len(unequal)
        equal_total += equal
        pages_total += len(theirs)
        print('%s: %d/%d pages equal (%.1f %%), first unequal: %s'
              % (os.path.basename(path), equal, len(theirs), 100.0 * equal / max(1, len(theirs)), unequal[:8]))
        for page in unequal[:args.show]:
            for line in differences(normalized(ours.get(page, '')), normalized(theirs[page - 1])):
                print('    page %d: %s' % (page, line))
    print('total: %d/%d pages equal (%.2f %%)' % (equal_total, pages_total, 100.0 * equal_total / max(1, pages_total)))


if __name__ == '__main__':
    main()
