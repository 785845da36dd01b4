// The document outline, written once after the last page. Every item of the outline takes
// its number before the root is written, so that each item can name its parent, its
// neighbours and its first and last child at once; then the items follow in list order,
// each after its own actions. Every item is open: /Count is the number of all its
// descendants, and the root's the number of all items.

#include "QPdfStream.h"

#include "PdfNumberForms.h"
#include "PdfOutlineTree.h"

namespace {

// The bookmark's style as /F: bit 1 italic, bit 2 bold.
constexpr int outlineStyleBits = 3;

// The colour the bookmarks panel shows: the low 8 bits of each component.
QByteArray outlineColor(const pdf_bookmarks& bookmark)
{
    return pdfColorComponents(bookmark.red & 0xFF, bookmark.green & 0xFF, bookmark.blue & 0xFF);
}

}

void QPdfStream::writeOutlines()
{
    QVector<OutlineEntry> none;
    writeOutlines(none);
}

void QPdfStream::writeOutlines(QVector<OutlineEntry>& entries)
{
    if (m_outlinesWritten)
        return;
    m_outlinesWritten = true;
    const PdfOutlineTree tree(entries);
    for (int index : tree.items())
        entries[index].objectNumber = takeObjectNumber();
    writeOutlineRoot(tree, entries);
    for (int index : tree.items())
        writeOutlineItem(entries, tree, index);
}

void QPdfStream::writeOutlineRoot(const PdfOutlineTree& tree, const QVector<OutlineEntry>& entries)
{
    addXrefEntry(m_outlineRootObject);
    if (tree.items().empty()) {
        writeRaw("<</Type/Outlines /Count 0>> \nendobj\n");
        return;
    }
    xprintf("<</Type/Outlines /First %d 0 R /Last %d 0 R /Count %d >> \nendobj\n",
            entries.at(tree.first()).objectNumber, entries.at(tree.last()).objectNumber,
            int(tree.items().size()));
}

void QPdfStream::writeOutlineItem(QVector<OutlineEntry>& entries, const PdfOutlineTree& tree,
                                  int index)
{
    pdf_action_list actions = entries.at(index).bookmark.actions;
    const QByteArray actionEntries = writeActions(actions);
    OutlineEntry& entry = entries[index];
    const PdfOutlineTree::Node& node = tree.node(index);
    auto number = [&entries](int i) { return entries.at(i).objectNumber; };

    addXrefEntry(entry.objectNumber);
    writeRaw("<</Title ");
    printString(entry.title, entry.objectNumber);
    writeRaw(actionEntries);
    xprintf(" /Parent %d 0 R", node.parent >= 0 ? number(node.parent) : m_outlineRootObject);
    if (node.prev >= 0)
        xprintf(" /Prev %d 0 R", number(node.prev));
    if (node.next >= 0)
        xprintf(" /Next %d 0 R", number(node.next));
    if (node.first >= 0)
        xprintf(" /First %d 0 R /Last %d 0 R /Count %d", number(node.first), number(node.last),
                node.descendants);
    entry.written = true;
    xprintf("/F %d /C[ ", entry.bookmark.style & outlineStyleBits);
    writeRaw(outlineColor(entry.bookmark) + " ] >>\nendobj\n");
}
