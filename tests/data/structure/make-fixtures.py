#!/usr/bin/python3
"""Writes the structure fixtures of the importer's tests with pikepdf (run it here:
/usr/bin/python3 make-fixtures.py):

outline.pdf: four pages of three sizes (one turned by 90), a name tree three levels deep
    and an outline of nested items with colours, styles, named and explicit destinations
    of every fit type and actions with Next chains.
fields.pdf: the seven field kinds with flags, options, values, appearance
    characteristics, border styles, parents and a radio group, links, and annotations
    that are no field or link, on a plain page and on one turned by 90.

expected.py reads them back with pikepdf for the tests."""

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def new_pdf(sizes):
    pdf = pikepdf.new()
    for width, height, rotate in sizes:
        page = pdf.add_blank_page(page_size=(width, height))
        if rotate:
            page.obj.Rotate = rotate
    return pdf


def utf16(text):
    """A text string written as UTF-16BE with its byte-order mark, whatever it holds."""
    return String(b"\xfe\xff" + text.encode("utf-16-be"))


def ref(pdf, obj):
    return pdf.make_indirect(obj)


def outline_items(pdf, parent, items):
    """items: list of (entries dict, children list); links them as a First/Next chain."""
    made = []
    for entries, children in items:
        item = ref(pdf, Dictionary(**entries))
        item.Parent = parent
        made.append(item)
        if children:
            outline_items(pdf, item, children)
    for a, b in zip(made, made[1:]):
        a.Next = b
        b.Prev = a
    if made:
        parent.First = made[0]
        parent.Last = made[-1]
        parent.Count = len(made)


def write_outline():
    pdf = new_pdf([(612, 792, 0), (400, 500, 0), (612, 792, 90), (300, 300, 0)])
    p = [page.obj for page in pdf.pages]

    # A name tree three levels deep: root -> two intermediate nodes -> leaves.
    chap2 = ref(pdf, Dictionary(D=Array([p[1], Name.XYZ, 20, 480, 0])))
    figure = ref(pdf, Array([p[3], Name.FitR, 0, 0, 100, 100]))
    leaf1 = ref(pdf, Dictionary(Limits=Array(["chap1", "chap2"]),
                                Names=Array(["chap1", Dictionary(D=Array([p[0], Name.XYZ, 72, 700, 1.5])),
                                             "chap2", chap2])))
    leaf2 = ref(pdf, Dictionary(Limits=Array(["fig", "fig"]), Names=Array(["fig", figure])))
    leaf3 = ref(pdf, Dictionary(Limits=Array(["sec1.1", "sec1.2"]),
                                Names=Array(["sec1.1", Array([p[2], Name.XYZ, 36, 500, None]),
                                             "sec1.2", p[3]])))
    middle1 = ref(pdf, Dictionary(Limits=Array(["chap1", "fig"]), Kids=Array([leaf1, leaf2])))
    middle2 = ref(pdf, Dictionary(Limits=Array(["sec1.1", "sec1.2"]), Kids=Array([leaf3])))
    pdf.Root.Names = Dictionary(Dests=ref(pdf, Dictionary(Kids=Array([middle1, middle2]))))

    def fit(kind, page, *numbers):
        return dict(Title=String(kind), Dest=Array([page, Name("/" + kind)] + list(numbers)))

    root = ref(pdf, Dictionary(Type=Name.Outlines))
    outline_items(pdf, root, [
        (dict(Title=String("Chapter 1"), Dest=String("chap1"), C=Array([1, 0, 0]), F=2), [
            (dict(Title=String("Section 1.1"), Dest=Name("/sec1.1"), C=Array([0, 0.5, 1]), F=1), []),
            (dict(Title=String("Section 1.2"), Dest=String("sec1.2"), F=3), [
                (dict(Title=String("Web and back"),
                      A=Dictionary(S=Name.URI, URI=String("https://example.org/r"),
                                   Next=Dictionary(S=Name.GoTo, D=Array([p[0], Name.FitH, 500])))), []),
            ]),
            (dict(Title=String("By action"), A=Dictionary(S=Name.GoTo, D=Array([p[1], Name.XYZ, 10, 0, 2]))), []),
        ]),
        (dict(Title=String("Chapter 2"), Dest=String("chap2"), C=Array([0.2, 0.4, 0.6])), [
            (fit("Fit", p[1]), []),
            (fit("FitH", p[1], 300), []),
            (fit("FitV", p[2], 20), []),
            (fit("FitR", p[3], 1, 2, 3, 4), []),
            (fit("FitB", p[0]), []),
            (fit("FitBH", p[0], 100), []),
            (fit("FitBV", p[3], 50), []),
            (dict(Title=String("XYZ null top"), Dest=Array([p[2], Name.XYZ, 5, None, 0.5])), []),
        ]),
        (dict(Title=String("Figure"), Dest=Name("/fig")), []),
        (dict(Title=utf16("Anhang \u00c4 \u2013 \u00fcbrig"),
              A=Dictionary(S=Name.JavaScript, JS=String("app.alert(1)"))), []),
        (dict(Title=String("Nowhere"), Dest=String("missing")), []),
    ])
    pdf.Root.Outlines = root
    pdf.save("outline.pdf", static_id=True)


def write_fields():
    pdf = new_pdf([(612, 792, 0), (612, 792, 90)])
    p = [page.obj for page in pdf.pages]
    on = ref(pdf, pikepdf.Stream(pdf, b"0 g"))
    off = ref(pdf, pikepdf.Stream(pdf, b""))

    def widget(**entries):
        return ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Widget, **entries))

    text = widget(FT=Name.Tx, T=String("name"), TU=String("Your name"), Ff=4096 | 1, V=String("Alice"),
                  DV=String("Bob"), MaxLen=20, Q=1, Rect=Array([72, 700, 272, 720]), F=4,
                  MK=Dictionary(BC=Array([0, 0, 1]), BG=Array([1, 1, 0.5]), R=450),
                  BS=Dictionary(W=2, S=Name.D))
    check = widget(FT=Name.Btn, T=String("agree"), V=Name("/On"), AS=Name("/On"), Ff=2,
                   AP=Dictionary(N=Dictionary(On=on, Off=off)), Rect=Array([72, 650, 86, 664]), F=4,
                   MK=Dictionary(CA=String("4"), BC=Array([0.5])))
    unchecked = widget(FT=Name.Btn, T=String("newsletter"), V=Name.Off, AS=Name.Off, Ff=3,
                       AP=Dictionary(N=Dictionary(Yes=on, Off=off)), Rect=Array([100, 650, 114, 664]))
    radio = ref(pdf, Dictionary(FT=Name.Btn, Ff=49152, T=String("choice"), TU=String("Pick one"), V=Name("/B")))
    radio_a = widget(Parent=radio, AS=Name.Off, AP=Dictionary(N=Dictionary(A=on, Off=off)),
                     Rect=Array([72, 600, 86, 614]), MK=Dictionary(BG=Array([0, 0, 0, 0.2])))
    radio_b = widget(Parent=radio, AS=Name("/B"), AP=Dictionary(N=Dictionary(B=on, Off=off)),
                     Rect=Array([100, 600, 114, 614]), F=2 | 32)
    radio.Kids = Array([radio_a, radio_b])
    push = widget(FT=Name.Btn, Ff=65536, T=String("go"), H=Name.P, Rect=Array([300, 700, 380, 730]), F=4 | 128,
                  MK=Dictionary(CA=String("Go"), RC=String("Go!"), AC=String("Going"), BG=Array([0.5]), R=-90),
                  A=Dictionary(S=Name.SubmitForm, F=Dictionary(FS=Name.URL, F=String("https://example.org/f")),
                               Flags=4, Fields=Array([String("name"), text])),
                  AA=Dictionary(E=Dictionary(S=Name.Hide, T=String("agree")),
                                X=Dictionary(S=Name.Hide, T=String("agree"), H=False)))
    combo = widget(FT=Name.Ch, Ff=131072, T=String("country"), Rect=Array([300, 650, 400, 670]),
                   Opt=Array([Array([String("de"), String("Germany")]), Array([String("fr"), String("France")]),
                              String("Other")]), V=String("fr"))
    listbox = widget(FT=Name.Ch, Ff=2097152, T=String("colors"), Rect=Array([300, 500, 400, 600]),
                     Opt=Array([String("Red"), String("Green"), String("Blue")]), I=Array([2]), V=String("Blue"),
                     AA=Dictionary(Fo=Dictionary(S=Name.ResetForm, Fields=Array([String("name")])),
                                   Bl=Dictionary(S=Name.JavaScript, JS=String("check()"))))
    signature = widget(FT=Name.Sig, T=String("sig"), Rect=Array([72, 72, 272, 122]), F=132)
    street = ref(pdf, Dictionary(FT=Name.Tx, T=String("street"), Ff=4096, V=String("Main St")))
    street_widget = widget(Parent=street, Rect=Array([72, 400, 272, 420]), BS=Dictionary(S=Name.U),
                           MK=Dictionary(BG=Array([1, 1, 1])), F=4)
    street.Kids = Array([street_widget])
    link = ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array([72, 300, 200, 312]),
                               C=Array([1, 0, 0]), Border=Array([0, 0, 2]), H=Name.O,
                               A=Dictionary(S=Name.URI, URI=String("https://example.org/"))))
    goto_link = ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array([72, 280, 200, 292]),
                                    Dest=Array([p[1], Name.XYZ, 0, 700, 0]), H=Name.P))
    note = ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Text, Rect=Array([500, 700, 520, 720]),
                               Contents=String("a note")))
    popup = ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Popup, Rect=Array([500, 600, 600, 700]), Parent=note))
    no_type = widget(T=String("orphan"), Rect=Array([0, 0, 10, 10]))
    p[0].Annots = Array([text, check, unchecked, radio_a, radio_b, push, combo, listbox, signature, street_widget,
                         link, goto_link, note, popup, no_type])

    turned_field = widget(FT=Name.Tx, T=String("turned"), Rect=Array([100, 700, 200, 650]))
    turned_link = ref(pdf, Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array([10, 20, 30, 40]),
                                      Dest=Array([p[0], Name.Fit])))
    p[1].Annots = Array([turned_field, turned_link])

    pdf.Root.AcroForm = Dictionary(Fields=Array([text, check, unchecked, radio, push, combo, listbox, signature,
                                                 street, no_type, turned_field]))
    pdf.save("fields.pdf", static_id=True)


write_outline()
write_fields()
