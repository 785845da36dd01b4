#pragma once
// A destination as the importer keeps it: the target page counted from 1 (-1 none), and
// the view's left and top in PDF units as the file gives them (top in PDF's upward y;
// both truncated toward zero) and its zoom as a rounded percent (1.5 gives 150, 0 keeps
// the viewer's zoom). The top is turned into the editor's downward top only when an
// action is made from it, with the height of the target page.

class PdfDestination
{
public:
    int page = -1;
    int left = 0;
    int top = 0;
    int zoom = 0;
};

inline bool operator==(const PdfDestination& a, const PdfDestination& b)
{
    return a.page == b.page && a.left == b.left && a.top == b.top && a.zoom == b.zoom;
}

inline bool operator!=(const PdfDestination& a, const PdfDestination& b)
{
    return !(a == b);
}
