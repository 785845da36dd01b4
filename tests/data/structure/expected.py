#!/usr/bin/python3
"""Reads a structure fixture with pikepdf and prints, as JSON, what the importer must make
of it (the tests compare): expected.py outline FILE | expected.py fields FILE

outline: the bookmarks in tree order (depth, title, colour, style, page, actions).
fields: per page, the links and form fields in /Annots order with their properties.

pikepdf reads the objects; the rules that turn them into records are written out here
once more, on their own, so that a fault in the importer's reading shows as a difference.
"""

import decimal
import json
import math
import sys

import pikepdf

pdf = pikepdf.open(sys.argv[2])
pages = [p.obj for p in pdf.pages]
page_numbers = {}
for i, p in enumerate(pages):
    page_numbers.setdefault(p.objgen, i + 1)


def number(o, default=0.0):
    try:
        return float(o)
    except (TypeError, ValueError):
        return default


def trunc(v):
    return int(math.trunc(v))


def round_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def text(o):
    if isinstance(o, pikepdf.String):
        return str(o)
    if isinstance(o, pikepdf.Name):
        return str(o)[1:]
    return ""


def height(page):
    box = pikepdf.Page(pages[page - 1]).mediabox if 1 <= page <= len(pages) else None
    return float(box[3]) if box is not None else 0.0


def page_of(o):
    if isinstance(o, pikepdf.Dictionary) and o.is_indirect:
        return page_numbers.get(o.objgen, -1)
    return -1


def destination(array, index_allowed=False):
    d = {"page": -1, "left": 0, "top": 0, "zoom": 0}
    if not isinstance(array, pikepdf.Array):
        return d
    if len(array) > 0:
        target = array[0]
        if isinstance(target, pikepdf.Dictionary):
            d["page"] = page_of(target)
        elif index_allowed and isinstance(target, (int, decimal.Decimal)) and not isinstance(target, bool):
            n = trunc(number(target))
            d["page"] = n + 1 if n >= 0 else -1
    if len(array) > 4 and text(array[1]) == "XYZ":
        d["left"] = trunc(number(array[2]))
        d["top"] = trunc(number(array[3]))
        d["zoom"] = round_away(number(array[4]) * 100)
    return d


def named_destinations():
    names = {}

    def value(v):
        if isinstance(v, pikepdf.Dictionary) and v.get("/Type") == pikepdf.Name.Page:
            return {"page": page_of(v), "left": 0, "top": 0, "zoom": 0}
        if isinstance(v, pikepdf.Dictionary):
            return destination(v.get("/D", v.get("/Dest")))
        return destination(v)

    def read(array):
        name = ""
        for item in array:
            if isinstance(item, pikepdf.String):
                name = str(item)
            else:
                names[name] = value(item)

    def node(n):
        if "/Names" in n:
            read(n.Names)
        for kid in n.get("/Kids", []):
            node(kid)

    if "/Names" in pdf.Root and "/Dests" in pdf.Root.Names:
        node(pdf.Root.Names.Dests)
    return names


NAMED = named_destinations()
current_height = [height(len(pages))]


def converted_top(d):
    if d["top"] == 0:
        return 0
    h = height(d["page"]) or current_height[0]
    return trunc(h - d["top"])


def goto(d, index):
    return {"type": "GoTo", "trigger": "A", "index": index, "page": d["page"], "left": d["left"],
            "top": converted_top(d), "zoom": d["zoom"], "address": "", "script": "", "file": "",
            "fields": [], "hide": False, "flags": 0}


def lookup(o):
    return NAMED.get(text(o)) if isinstance(o, (pikepdf.String, pikepdf.Name)) else None


def field_names(o):
    if o is None:
        return []
    items = list(o) if isinstance(o, pikepdf.Array) else [o]
    out = []
    for item in items:
        if isinstance(item, pikepdf.String):
            out.append(str(item))
        elif isinstance(item, pikepdf.Dictionary):
            t = inherited(item, "/T")
            if text(t):
                out.append(text(t))
    return out


def file_of(a):
    f = a.get("/F")
    if isinstance(f, pikepdf.Dictionary):
        return text(f.get("/F")) or text(f.get("/UF"))
    return text(f)


def read_action(a, actions, trigger):
    while isinstance(a, pikepdf.Dictionary):
        kind = text(a.get("/S"))
        out = {"type": kind, "trigger": trigger, "page": -1, "left": 0, "top": 0, "zoom": 0, "address": "",
               "script": "", "file": "", "fields": [], "hide": False, "flags": 0}
        if kind == "GoTo":
            dest = a.get("/D", a.get("/Dest"))
            d = destination(dest, True) if isinstance(dest, pikepdf.Array) else lookup(dest)
            if d:
                out = goto(d, 0)
                out["trigger"] = trigger
        elif kind == "JavaScript":
            out["script"] = text(a.get("/JS")) if isinstance(a.get("/JS"), pikepdf.String) else ""
        elif kind == "URI":
            out["address"] = text(a.get("/URI"))
        elif kind == "Launch":
            out["file"] = file_of(a)
        elif kind == "Hide":
            out["fields"] = field_names(a.get("/T"))
            out["hide"] = bool(a.get("/H", True))
        elif kind == "SubmitForm":
            out["flags"] = trunc(number(a.get("/Flags")))
            out["fields"] = field_names(a.get("/Fields"))
            out["file"] = file_of(a)
        elif kind == "ResetForm":
            out["fields"] = field_names(a.get("/Fields"))
        out["index"] = len(actions)
        actions.append(out)
        a = a.get("/Next")


def read_actions(d, actions):
    dest = d.get("/D", d.get("/Dest"))
    if dest is not None:
        found = lookup(dest)
        if found is None:
            found = destination(dest) if isinstance(dest, pikepdf.Array) else {"page": 0, "left": 0, "top": 0,
                                                                                 "zoom": 0}
        actions.append(goto(found, len(actions)))
    if "/A" in d:
        read_action(d.A, actions, "A")
    aa = d.get("/AA")
    if isinstance(aa, pikepdf.Dictionary):
        for key, trigger in (("/U", "A"), ("/E", "E"), ("/X", "X"), ("/D", "D"), ("/Fo", "Fo"), ("/Bl", "Bl")):
            if key in aa:
                read_action(aa[key], actions, trigger)


def component(v):
    return max(0, min(255, math.floor(number(v) * 255 + 0.5)))


def outline():
    out = []

    def walk(node, depth):
        item = node.get("/First")
        while isinstance(item, pikepdf.Dictionary):
            b = {"depth": depth, "title": text(item.get("/Title")) if isinstance(item.get("/Title"), pikepdf.String) else "",
                 "red": 0, "green": 0, "blue": 0, "style": trunc(number(item.get("/F"))), "page": -1, "actions": []}
            c = item.get("/C")
            if isinstance(c, pikepdf.Array) and len(c) == 3:
                b["red"], b["green"], b["blue"] = (component(v) for v in c)
            dest = item.get("/D", item.get("/Dest"))
            if dest is not None:
                d = lookup(dest) if isinstance(dest, (pikepdf.String, pikepdf.Name)) else destination(dest)
                if d and d["page"] > 0:
                    b["actions"].append(goto(d, -1))
                    b["page"] = d["page"]
            else:
                read_actions(item, b["actions"])
            if b["page"] == -1:
                b["page"] = next((a["page"] for a in b["actions"] if a["page"] >= 0), -1)
            out.append(b)
            walk(item, depth + 1)
            item = item.get("/Next")

    if "/Outlines" in pdf.Root:
        walk(pdf.Root.Outlines, 0)
    return out


def inherited(d, key):
    seen = set()
    while isinstance(d, pikepdf.Dictionary):
        if key in d:
            return d[key]
        if d.is_indirect:
            if d.objgen in seen:
                return None
            seen.add(d.objgen)
        d = d.get("/Parent")
    return None


def color(a, default=None):
    if not isinstance(a, pikepdf.Array):
        return "#00000000" if default is None else default
    c = [component(v) for v in a]
    if len(c) == 1:
        return "#ff%02x%02x%02x" % (c[0], c[0], c[0])
    if len(c) == 3:
        return "#ff%02x%02x%02x" % tuple(c)
    if len(c) == 4:
        return "cmyk(%d,%d,%d,%d)" % tuple(c)
    return "#00000000"


def rect(a, page_height, page_width, rotation):
    x1, y1, x2, y2 = (number(v) for v in a)
    left, right = trunc(min(x1, x2)), trunc(max(x1, x2))
    top, bottom = trunc(page_height - max(y1, y2)), trunc(page_height - min(y1, y2))
    if rotation == 90:
        corners = [(page_height - top, left), (page_height - bottom, right)]
    elif rotation == 180:
        corners = [(page_width - left, page_height - top), (page_width - right, page_height - bottom)]
    elif rotation == 270:
        corners = [(top, page_width - left), (bottom, page_width - right)]
    else:
        return [left, top, right, bottom]
    xs = [math.floor(c[0] + 0.5) for c in corners]
    ys = [math.floor(c[1] + 0.5) for c in corners]
    return [min(xs), min(ys), max(xs), max(ys)]


def state(o):
    return text(o)


def on_state(w):
    ap = w.get("/AP")
    n = ap.get("/N") if isinstance(ap, pikepdf.Dictionary) else None
    if isinstance(n, pikepdf.Dictionary):
        for key in sorted(n.keys()):
            if key != "/Off":
                return key[1:]
    return "Yes"


def fields():
    out = []
    for index, page in enumerate(pages):
        box = pikepdf.Page(page).mediabox
        width, page_height = float(box[2]), float(box[3])
        rotation = int(page.get("/Rotate", 0)) % 360
        current_height[0] = page_height
        for a in page.get("/Annots", []):
            subtype = text(a.get("/Subtype"))
            if subtype not in ("Link", "Widget"):
                continue
            ft = "Link" if subtype == "Link" else text(inherited(a, "/FT"))
            if ft not in ("Link", "Btn", "Tx", "Ch", "Sig"):
                continue
            ff = trunc(number(inherited(a, "/Ff")))
            f = trunc(number(a.get("/F")))
            p = {"page": index, "rect": rect(a.Rect, page_height, width, rotation), "name": text(inherited(a, "/T")),
                 "tooltip": text(inherited(a, "/TU")), "caption": "", "rollover": "", "down": "",
                 "options": [], "exports": [], "fill": "#ffffff00", "border": "#ffff0000", "style": "S", "width": 1,
                 "readOnly": bool(ff & 1), "required": bool(ff & 2), "flags": ff & ~3, "visible": not (f & 32),
                 "print": bool(f & 4), "locked": bool(f & 128), "checked": False, "rotation": 0, "linkWidth": 0,
                 "maxLength": 0, "value": "", "export": "", "highlight": 0, "quadding": 0, "selected": 0}
            mk = a.get("/MK")
            if isinstance(mk, pikepdf.Dictionary):
                p["caption"] = text(mk.get("/CA"))
                r = trunc(number(mk.get("/R"))) % 360
                p["rotation"] = r if r % 90 == 0 else 0
                p["border"] = color(mk.get("/BC") if "/BC" in mk else mk.get("/Border"))
                p["fill"] = color(mk.get("/BG"))
                p["down"] = text(mk.get("/AC"))
                p["rollover"] = text(mk.get("/RC"))
            bs = a.get("/BS")
            if isinstance(bs, pikepdf.Dictionary):
                p["width"] = trunc(number(bs.get("/W"))) if "/W" in bs else 1
                p["style"] = text(bs.get("/S")) if "/S" in bs else "S"
            h = text(a.get("/H"))
            if ft == "Link":
                kind, p["kind"] = 10, 0
                p["fill"] = "#00000000"
                p["border"] = color(a.get("/C"))
                border = a.get("/Border")
                if isinstance(border, pikepdf.Array) and len(border) == 3:
                    p["linkWidth"] = trunc(number(border[2]))
                p["highlight"] = "NIOP".find(h) if len(h) == 1 and h in "NIOP" else 0
            elif ft == "Sig":
                kind, p["kind"] = 11, 7
            elif ft == "Btn" and ff & 0x10000:
                kind, p["kind"] = 9, 2
                p["highlight"] = "NPOI".find(h) if len(h) == 1 and h in "NPOI" else 0
            elif ft == "Btn":
                kind, p["kind"] = (5, 4) if ff & 0x8000 else (4, 3)
                on = on_state(a)
                p["checked"] = state(inherited(a, "/V")) == on or state(a.get("/AS")) == on
            elif ft == "Ch":
                kind, p["kind"] = (6, 5) if ff & 0x20000 else (7, 6)
                for o in inherited(a, "/Opt") or []:
                    if isinstance(o, pikepdf.String):
                        p["options"].append(str(o))
                        p["exports"].append(str(o))
                    elif isinstance(o, pikepdf.Array):
                        p["exports"].append(text(o[0]))
                        p["options"].append(text(o[1] if len(o) >= 2 else o[0]))
                p["export"] = text(inherited(a, "/V")) or text(inherited(a, "/DV"))
                i = inherited(a, "/I")
                if isinstance(i, pikepdf.Array):
                    p["selected"] = trunc(number(i[0])) if len(i) else 0
                elif p["export"] in p["exports"]:
                    p["selected"] = p["exports"].index(p["export"])
                n = len(p["options"])
                if n == 0:
                    p["selected"] = 0
                else:
                    if not 0 <= p["selected"] < n:
                        p["selected"] = n - 1
                    if not p["export"]:
                        p["export"] = p["exports"][p["selected"]]
                    p["value"] = p["options"][p["selected"]]
            else:
                kind, p["kind"] = 8, 1
                p["maxLength"] = trunc(number(inherited(a, "/MaxLen")))
                p["quadding"] = trunc(number(inherited(a, "/Q")))
                p["value"] = text(inherited(a, "/V"))
            p["type"] = kind
            p["actions"] = []
            read_actions(a, p["actions"])
            out.append(p)
    return out


print(json.dumps(outline() if sys.argv[1] == "outline" else fields(), ensure_ascii=False))
