#!/usr/bin/python3
"""Pages rendered by the importer beside pdftoppm, by mean pixel difference.

    bench/render-compare.py [--build DIR] [--dpi N] [--side DIR] FILE:FIRST-LAST ...

renders each range with `pdfimport --pages FIRST-LAST --render` and `pdftoppm -r N`
(72 dpi by default) and prints a line per page: the mean difference of all channels over
the page and over its ink (the pixels either render has darker than 200 in some channel),
both from 0 to 1. pdftoppm rounds a page's size up, the document's size down: the
renders are compared over the pixels both have. --side DIR also writes each page as
DIR/NAME-PAGE.png, ours on the left, pdftoppm's on the right, to look at.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

INK_LEVEL = 200


def pdftoppm_pages(directory):
    """pdftoppm's files by page number (it pads the numbers to the page count's width)."""
    pages = {}
    for path in glob.glob(os.path.join(directory, "p-*.ppm")):
        pages[int(path.rsplit("-", 1)[1][:-4])] = path
    return pages


def compare(ours, theirs):
    a = numpy.asarray(Image.open(ours).convert("RGB"), dtype=float)
    b = numpy.asarray(Image.open(theirs).convert("RGB"), dtype=float)
    height, width = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    a, b = a[:height, :width], b[:height, :width]
    difference = numpy.abs(a - b) / 255
    ink = (a.min(axis=2) < INK_LEVEL) | (b.min(axis=2) < INK_LEVEL)
    return difference.mean(), difference[ink].mean() if ink.any() else 0.0


def side_by_side(ours, theirs, target):
    a, b = Image.open(ours).convert("RGB"), Image.open(theirs).convert("RGB")
    image = Image.new("RGB", (a.width + b.width, max(a.height, b.height)), "white")
    image.paste(a, (0, 0))
    image.paste(b, (a.width, 0))
    image.save(target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--dpi", type=int, default=72)
    parser.add_argument("--side")
    parser.add_argument("ranges", nargs="+", metavar="FILE:FIRST-LAST")
    options = parser.parse_args()
    tool = os.path.join(options.build, "bench", "pdfimport")
    for item in options.ranges:
        path, pages = item.rsplit(":", 1)
        first, last = (int(n) for n in pages.split("-"))
        name = os.path.splitext(os.path.basename(path))[0]
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([tool, "--pages", f"{first}-{last}", "--render", work, "--dpi", str(options.dpi),
                            "--format", "ppm", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["pdftoppm", "-r", str(options.dpi), "-f", str(first), "-l", str(last), path,
                            os.path.join(work, "p")], check=True)
            theirs = pdftoppm_pages(work)
            for page in range(first, last + 1):
                ours = os.path.join(work, f"page-{page}.ppm")
                if not os.path.exists(ours) or page not in theirs:
                    print(f"{name} page {page}: missing", file=sys.stderr)
                    continue
                mean, ink = compare(ours, theirs[page])
                print(f"{name} page {page}: mean {mean:.4f} ink {ink:.3f}")
                if options.side:
                    side_by_side(ours, theirs[page], os.path.join(options.side, f"{name}-{page}.png"))


if __name__ == "__main__":
    main()
