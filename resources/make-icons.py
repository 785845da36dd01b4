#!/usr/bin/python3
# Draws the icons of the main window's menus, toolbars and bookmark buttons into this
# folder: for each pictogram a coloured file (the Active mode, shown under the pointer)
# and a monochrome one under mono/ (the Normal mode), the grey copy of the same drawing,
# so the two modes never differ in shape. The bookmarks panel's item icon has only the
# coloured file: items show it in every mode. Run it again after changing a drawing and
# commit the PNGs; the build only reads them. Needs python3-pil and the DejaVu fonts.
#
#     /usr/bin/python3 resources/make-icons.py
#
# Every drawing is made at four times its size and reduced, which smooths its edges.

import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

INK = (60, 60, 60, 255)
PAPER = (255, 255, 255, 255)
BLUE = (40, 110, 200, 255)
LIGHT_BLUE = (150, 200, 245, 255)
GREEN = (40, 150, 60, 255)
RED = (205, 45, 40, 255)
YELLOW = (240, 190, 40, 255)
ORANGE = (235, 130, 30, 255)
GREY = (150, 150, 150, 255)


class Canvas:
    """A drawing surface in icon pixels; coordinates are scaled when drawn."""

    def __init__(self, size):
        self.size = size
        self.image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def _box(self, box):
        return [v * SCALE for v in box]

    def rect(self, box, fill=None, outline=INK, width=1.0):
        self.draw.rectangle(self._box(box), fill=fill, outline=outline,
                            width=round(width * SCALE) if outline else 0)

    def rounded(self, box, radius, fill=None, outline=INK, width=1.0):
        self.draw.rounded_rectangle(self._box(box), radius * SCALE, fill=fill, outline=outline,
                                    width=round(width * SCALE) if outline else 0)

    def ellipse(self, box, fill=None, outline=INK, width=1.0):
        self.draw.ellipse(self._box(box), fill=fill, outline=outline,
                          width=round(width * SCALE) if outline else 0)

    def polygon(self, points, fill=None, outline=None):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=fill, outline=outline)

    def line(self, points, fill=INK, width=1.0):
        self.draw.line([(x * SCALE, y * SCALE) for x, y in points], fill=fill,
                       width=round(width * SCALE), joint="curve")

    def arc(self, box, start, end, fill=INK, width=1.0):
        self.draw.arc(self._box(box), start, end, fill=fill, width=round(width * SCALE))

    def text(self, centre, text, height, fill=INK):
        font = ImageFont.truetype(FONT, round(height * SCALE))
        x, y = centre
        self.draw.text((x * SCALE, y * SCALE), text, font=font, fill=fill, anchor="mm")

    def finished(self):
        return self.image.resize((self.size, self.size), Image.LANCZOS)


def page(c, box=(3, 1.5, 15, 18.5), corner=4):
    x1, y1, x2, y2 = box
    c.polygon([(x1, y1), (x2 - corner, y1), (x2, y1 + corner), (x2, y2), (x1, y2)],
              fill=PAPER, outline=INK)
    c.line([(x2 - corner, y1), (x2 - corner, y1 + corner), (x2, y1 + corner)], width=0.8)


def plus(c, centre, half, colour, width=2.0):
    x, y = centre
    c.line([(x - half, y), (x + half, y)], fill=colour, width=width)
    c.line([(x, y - half), (x, y + half)], fill=colour, width=width)


def minus(c, centre, half, colour, width=2.0):
    x, y = centre
    c.line([(x - half, y), (x + half, y)], fill=colour, width=width)


def floppy(c):
    c.rounded((2, 2, 18, 18), 1.5, fill=BLUE, outline=INK)
    c.rect((5, 2.5, 15, 8), fill=PAPER, outline=None)
    c.rect((12, 3.5, 14, 7), fill=INK, outline=None)
    c.rect((5, 11, 15, 17.5), fill=LIGHT_BLUE, outline=None)


def picture(c, box=(2, 4, 18, 16)):
    x1, y1, x2, y2 = box
    c.rect(box, fill=LIGHT_BLUE, outline=INK)
    c.ellipse((x2 - 5, y1 + 1.5, x2 - 2, y1 + 4.5), fill=YELLOW, outline=None)
    c.polygon([(x1 + 0.5, y2 - 0.5), (x1 + 5, y1 + 5), (x1 + 9, y2 - 0.5)], fill=GREEN)
    c.polygon([(x1 + 6, y2 - 0.5), (x1 + 10, y1 + 7), (x2 - 0.5, y2 - 0.5)], fill=(30, 110, 45, 255))


def layered(c, front_on_top):
    back = (2, 2, 12, 12)
    front = (8, 8, 18, 18)
    if front_on_top:
        c.rect(back, fill=(200, 200, 200, 255))
        c.rect(front, fill=BLUE)
    else:
        c.rect(front, fill=(200, 200, 200, 255))
        c.rect(back, fill=BLUE)


def arrow(c, direction, with_bar):
    # A solid triangle pointing left (-1) or right (+1), with an end bar when asked.
    if direction < 0:
        c.polygon([(14, 4), (14, 16), (5, 10)], fill=BLUE, outline=INK)
        if with_bar:
            c.rect((3, 4, 4.5, 16), fill=INK, outline=None)
    else:
        c.polygon([(6, 4), (6, 16), (15, 10)], fill=BLUE, outline=INK)
        if with_bar:
            c.rect((15.5, 4, 17, 16), fill=INK, outline=None)


def magnifier(c, sign):
    c.line([(12, 12), (18, 18)], fill=INK, width=3)
    c.ellipse((2, 2, 14, 14), fill=PAPER, outline=INK, width=1.5)
    if sign > 0:
        plus(c, (8, 8), 3.5, BLUE, 1.8)
    else:
        minus(c, (8, 8), 3.5, BLUE, 1.8)


def draw_new(c):
    page(c)
    plus(c, (14.5, 14.5), 3.5, GREEN, 2.2)


def draw_open(c):
    c.polygon([(1.5, 5), (7, 5), (8.5, 7), (17, 7), (17, 17), (1.5, 17)], fill=YELLOW, outline=INK)
    c.polygon([(4, 10), (19, 10), (17, 17), (1.5, 17)], fill=ORANGE, outline=INK)


def draw_save(c):
    floppy(c)


def draw_save_as(c):
    floppy(c)
    c.line([(10, 17), (18, 9)], fill=ORANGE, width=2.5)
    c.polygon([(9, 18.5), (9.5, 16), (11.5, 18)], fill=INK)


def draw_memo(c):
    c.text((10, 10.5), "T", 17, BLUE)


def draw_image(c):
    picture(c)


def draw_sendtoback(c):
    layered(c, front_on_top=True)


def draw_bringtofront(c):
    layered(c, front_on_top=False)


def draw_del(c):
    c.line([(4, 4), (16, 16)], fill=RED, width=3)
    c.line([(16, 4), (4, 16)], fill=RED, width=3)


def draw_first(c):
    arrow(c, -1, True)


def draw_previous(c):
    arrow(c, -1, False)


def draw_next(c):
    arrow(c, +1, False)


def draw_last(c):
    arrow(c, +1, True)


def draw_checkbox(c):
    c.rect((3, 3, 17, 17), fill=PAPER, outline=INK, width=1.2)
    c.line([(5.5, 10), (8.5, 13.5), (14.5, 6)], fill=GREEN, width=2.2)


def draw_radio(c):
    c.ellipse((3, 3, 17, 17), fill=PAPER, outline=INK, width=1.2)
    c.ellipse((7, 7, 13, 13), fill=BLUE, outline=None)


def draw_listbox(c):
    c.rect((2, 2, 18, 18), fill=PAPER, outline=INK)
    c.rect((3, 7.5, 17, 11), fill=LIGHT_BLUE, outline=None)
    for y in (5, 9.25, 13.5, 16):
        c.line([(5, y), (15, y)], fill=INK, width=1)


def draw_combo(c):
    c.rect((1.5, 6, 18.5, 14), fill=PAPER, outline=INK)
    c.rect((13, 6, 18.5, 14), fill=LIGHT_BLUE, outline=INK)
    c.polygon([(14, 9), (17.5, 9), (15.75, 11.5)], fill=INK)
    c.line([(4, 10), (10.5, 10)], fill=INK, width=1)


def draw_edit(c):
    c.rect((1.5, 5.5, 18.5, 14.5), fill=PAPER, outline=INK)
    c.line([(5, 8), (5, 12)], fill=BLUE, width=1.2)
    c.line([(4, 8), (6, 8)], fill=BLUE, width=1)
    c.line([(4, 12), (6, 12)], fill=BLUE, width=1)


def draw_lineedit(c):
    c.rounded((1.5, 5, 18.5, 15), 3, fill=LIGHT_BLUE, outline=INK)
    c.rounded((4, 8, 16, 12), 1.5, fill=BLUE, outline=None)


def draw_ftp(c):
    c.ellipse((2, 2, 18, 18), fill=LIGHT_BLUE, outline=INK)
    c.ellipse((6.5, 2, 13.5, 18), fill=None, outline=BLUE)
    c.line([(2.5, 10), (17.5, 10)], fill=BLUE, width=1)
    c.arc((3, -2, 17, 8), 20, 160, fill=BLUE)
    c.arc((3, 12, 17, 22), 200, 340, fill=BLUE)


def draw_postscript(c):
    page(c)
    c.text((9, 12), "PS", 6.5, RED)


def draw_jpeg(c):
    picture(c, (1.5, 2, 18.5, 14))
    c.text((10, 16.8), "JPG", 5.5, BLUE)


def draw_info(c):
    c.ellipse((2, 2, 18, 18), fill=BLUE, outline=INK)
    c.text((10, 10.5), "i", 12, PAPER)


def draw_undo(c):
    c.arc((4, 5, 17, 17), 180, 90, fill=BLUE, width=2.4)
    c.polygon([(1, 10), (7, 10), (4, 14.5)], fill=BLUE)


def draw_zoom_in(c):
    magnifier(c, +1)


def draw_zoom_out(c):
    magnifier(c, -1)


def draw_actual(c):
    c.rect((1.5, 3.5, 18.5, 16.5), fill=PAPER, outline=INK)
    c.text((10, 10.3), "1:1", 7.5, BLUE)


def draw_select_fields(c):
    c.rect((1.5, 4, 18.5, 16), fill=(255, 240, 150, 255), outline=ORANGE, width=1.2)
    c.line([(4.5, 10), (15.5, 10)], fill=INK, width=1)


def draw_lock(c):
    c.arc((5.5, 2, 14.5, 13), 180, 360, fill=INK, width=2)
    c.line([(5.5, 7.5), (5.5, 9)], fill=INK, width=2)
    c.line([(14.5, 7.5), (14.5, 9)], fill=INK, width=2)
    c.rounded((3.5, 9, 16.5, 18), 1.5, fill=YELLOW, outline=INK)
    c.ellipse((8.8, 11.8, 11.2, 14.2), fill=INK, outline=None)


def draw_signature(c):
    c.line([(2, 17), (18, 17)], fill=INK, width=1)
    c.line([(3, 14), (5, 11), (7, 14), (9, 11), (11, 14)], fill=BLUE, width=1.2)
    c.line([(11, 12), (17, 3)], fill=ORANGE, width=2.4)
    c.polygon([(10.3, 14), (10.5, 11.8), (12, 12.8)], fill=INK)


def draw_font_step(sign):
    def draw(c):
        c.text((14, 19), "F", 26, BLUE)
        if sign > 0:
            plus(c, (28, 9), 5, GREEN, 3)
        else:
            minus(c, (28, 9), 5, RED, 3)
    return draw


def draw_document_delete(c):
    page(c)
    minus(c, (14.5, 14.5), 3.5, RED, 2.4)


# A ribbon with a notch, on a 16-pixel grid (a tree item's icon size).
def draw_bookmark(c):
    c.polygon([(4, 1), (12, 1), (12, 15), (8, 11), (4, 15)], fill=BLUE, outline=INK)
    c.line([(5.5, 2.5), (5.5, 11.5)], fill=LIGHT_BLUE, width=1)


# The password prompt's picture: a locked page, one coloured file of 40 pixels (no button
# shows it, so it has no monochrome twin).
def draw_protected_file(c):
    page(c, (4, 2, 30, 36), 8)
    for y in (10, 15, 20):
        c.line([(9, y), (22, y)], fill=GREY, width=1.5)
    c.arc((21, 17, 33, 31), 180, 360, fill=INK, width=2.5)
    c.line([(21, 24), (21, 27)], fill=INK, width=2.5)
    c.line([(33, 24), (33, 27)], fill=INK, width=2.5)
    c.rounded((18, 26, 36, 38), 2, fill=RED, outline=INK, width=1.2)
    c.rect((26, 29.5, 28, 34), fill=PAPER, outline=None)


DIALOG_PICTURES = [
    ("file_important.png", draw_protected_file, 40),
]


# Coloured file, monochrome file (both below this folder), drawing, size in pixels.
def pattern(base, draw, size=20):
    return (base + ".png", "mono/" + base + "_m.png", draw, size)


ICONS = [
    pattern("new", draw_new),
    pattern("open", draw_open),
    pattern("save", draw_save),
    pattern("save_as", draw_save_as),
    pattern("memo", draw_memo),
    pattern("image", draw_image),
    pattern("sendtoback", draw_sendtoback),
    pattern("bringtofront", draw_bringtofront),
    pattern("del", draw_del),
    ("Page_First.png", "mono/Page_First.png", draw_first, 20),
    ("Page_Previous.png", "mono/Page_Previous.png", draw_previous, 20),
    ("Page_Next.png", "mono/Page_Next.png", draw_next, 20),
    ("Page_Last.png", "mono/Page_Last.png", draw_last, 20),
    pattern("checkbox", draw_checkbox),
    pattern("edit", draw_edit),
    pattern("radio", draw_radio),
    pattern("listbox", draw_listbox),
    pattern("combo", draw_combo),
    pattern("ftp", draw_ftp),
    pattern("postscript", draw_postscript),
    pattern("jpeg", draw_jpeg),
    pattern("info", draw_info),
    pattern("undo-icon", draw_undo),
    pattern("lineedit", draw_lineedit),
    pattern("ZoomIn", draw_zoom_in),
    pattern("ZoomOut", draw_zoom_out),
    ("image-resize-actual-icon.png", "mono/image-resize-actual-icon.png", draw_actual, 20),
    ("select_fields.png", "mono/m_select_fields.png", draw_select_fields, 20),
    ("lock_icon.png", "mono/m_lock_icon.png", draw_lock, 20),
    ("edit_icon.png", "mono/m_edit_icon.png", draw_signature, 20),
    ("f+.png", "mono/f+.png", draw_font_step(+1), 36),
    ("f-.png", "mono/f-.png", draw_font_step(-1), 36),
    # Adding a bookmark shows the same page with a plus as New.
    ("Document-Add-icon.png", "mono/m_Document-Add-icon.png", draw_new, 20),
    ("Document-Delete-icon.png", "mono/m_Document-Delete-icon.png", draw_document_delete, 20),
]


# The About box's picture of the program, 128 pixels square.
def draw_program(c):
    c.rounded((14, 6, 106, 122), 10, fill=PAPER, outline=INK, width=4)
    c.polygon([(82, 6), (106, 30), (82, 30)], fill=(220, 220, 220, 255), outline=INK)
    for y in (44, 58, 72):
        c.line([(28, y), (92, y)], fill=GREY, width=4)
    c.ellipse((52, 66, 118, 124), fill=BLUE, outline=INK, width=4)
    c.text((85, 96), "O", 40, PAPER)


# Coloured file only, drawing, size in pixels.
SINGLE_ICONS = [
    ("bookmark-icon.png", draw_bookmark, 16),
    ("ico.png", draw_program, 128),
]


def monochrome(image):
    grey = image.convert("LA").convert("RGBA")
    grey.putalpha(image.getchannel("A"))
    return grey


def drawn(draw, size):
    # Each drawing uses the grid of its own size: 20 pixels, 36 for the font steps, 16 for
    # the bookmark.
    canvas = Canvas(size)
    draw(canvas)
    return canvas.finished()


def write_qrc(names):
    lines = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/newPrefix">']
    lines += ["    <file>%s</file>" % name for name in sorted(names)]
    lines += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(HERE, "resources.qrc"), "w") as qrc:
        qrc.write("\n".join(lines))


def main():
    os.makedirs(os.path.join(HERE, "mono"), exist_ok=True)
    names = []
    for name, draw, size in DIALOG_PICTURES:
        drawn(draw, size).save(os.path.join(HERE, name), optimize=True)
        names.append(name)
    for coloured, mono, draw, size in ICONS:
        image = drawn(draw, size)
        image.save(os.path.join(HERE, coloured), optimize=True)
        monochrome(image).save(os.path.join(HERE, mono), optimize=True)
        names += [coloured, mono]
    for coloured, draw, size in SINGLE_ICONS:
        drawn(draw, size).save(os.path.join(HERE, coloured), optimize=True)
        names.append(coloured)
    write_qrc(names)


if __name__ == "__main__":
    main()
