// The actions of links, form fields and bookmarks. A list is written just before the
// object that fires it: every action takes its number first (so the numbers of one list
// follow each other), the actions of each trigger are chained in list order with /Next,
// and the object refers to the first of each chain, mouse-up under /A and the other five
// triggers in one additional-actions dictionary under /AA. An action whose trigger is
// none of the six is written but nothing refers to it.
// Only actions of the types written whole below go into the file. Any other type (a
// GoToR, a Named action, one without a type), or a GoTo to a page the document does not
// have, would come out without the file, destination or name it needs, which readers
// refuse or warn about; such an action is left out as if it were not in the list, and
// stays in the document.

#include "QPdfStream.h"

#include "PdfNumberForms.h"
#include "PdfStringForms.h"
#include "Rounding.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// In the order the lists are kept; the last five are the additional-actions keys.
constexpr std::array<const char*, 6> triggerNames = { "A", "D", "E", "X", "Fo", "Bl" };

constexpr std::array<const char*, 7> writtenTypes = { "GoTo", "JavaScript", "Launch", "URI",
                                                      "Hide", "SubmitForm", "ResetForm" };

bool isWrittenType(const QString& type)
{
    return std::any_of(writtenTypes.begin(), writtenTypes.end(),
                       [&type](const char* name) { return type == QLatin1String(name); });
}

int triggerIndex(const QString& trigger)
{
    for (size_t i = 0; i < triggerNames.size(); ++i) {
        if (trigger == QLatin1String(triggerNames[i]))
            return int(i);
    }
    return -1;
}

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

}

void QPdfStream::setPageHeights(const QVector<float>& heights)
{
    m_pageHeights = heights;
}

QByteArray QPdfStream::writeActions(pdf_action_list& actions)
{
    std::vector<size_t> written;
    for (size_t i = 0; i < actions.size(); ++i) {
        actions[i].nextObjectNumber = -1;
        actions[i].objectNumber = -1;
        if (canWriteWhole(actions[i]))
            written.push_back(i);
    }
    if (written.empty())
        return QByteArray();
    std::array<std::vector<size_t>, triggerNames.size()> chains;
    for (size_t i : written) {
        actions[i].objectNumber = takeObjectNumber();
        const int trigger = triggerIndex(actions[i].trigger);
        if (trigger >= 0)
            chains[size_t(trigger)].push_back(i);
    }
    QByteArray additional;
    for (size_t t = 0; t < chains.size(); ++t) {
        const std::vector<size_t>& chain = chains[t];
        for (size_t k = 1; k < chain.size(); ++k)
            actions[chain[k - 1]].nextObjectNumber = actions[chain[k]].objectNumber;
        if (t > 0 && !chain.empty())
            additional += '/' + QByteArray(triggerNames[t]) + ' '
                + reference(actions[chain.front()].objectNumber);
    }
    for (size_t i : written)
        writeAction(actions[i]);

    QByteArray entries;
    if (!chains[0].empty())
        entries += "/A " + reference(actions[chains[0].front()].objectNumber);
    if (!additional.isEmpty()) {
        const int object = addXrefEntry(-1);
        writeRaw("<<" + additional + ">>\nendobj\n");
        entries += "/AA " + reference(object);
    }
    return entries + '\n';
}

// A GoTo must name a page of the document; one whose page is gone (deleted, or never
// there) would come out without its destination.
bool QPdfStream::canWriteWhole(const pdf_action_t& action) const
{
    if (!isWrittenType(action.type))
        return false;
    return action.type != QLatin1String("GoTo")
        || (action.page >= 1 && action.page <= m_pageHeights.size());
}

void QPdfStream::writeAction(const pdf_action_t& action)
{
    const int object = addXrefEntry(action.objectNumber);
    writeRaw("<</Type /Action/S "
             + PdfStringForms::escapedName(PdfStringForms::byteStringBytes(action.type)));
    const QString& type = action.type;
    if (type == QLatin1String("JavaScript")) {
        writeRaw("/JS");
        printString(action.script, object);
    } else if (type == QLatin1String("URI")) {
        writeRaw("/URI");
        writeObjectString(PdfStringForms::asciiAddress(action.address), object);
    } else if (type == QLatin1String("Hide")) {
        writeRaw(action.hide ? "/H true /T" : "/H false /T");
        writeFieldNameArray(action.fieldNames, object);
    } else if (type == QLatin1String("GoTo")) {
        writeGoToTarget(action);
    } else if (type == QLatin1String("Launch")) {
        writeRaw("/F <</Type /Filespec/F ");
        printString(action.file, object);
        writeRaw("/UF ");
        printString(action.file, object);
        writeRaw(">>/NewWindow true");
    } else if (type == QLatin1String("SubmitForm")) {
        const QByteArray address = PdfStringForms::asciiAddress(action.file);
        xprintf("/Flags %d /F <</Type /Filespec/FS /URL/F ", action.submitFlags);
        writeObjectString(address, object);
        writeRaw("/UF ");
        writeObjectString(address, object);
        writeRaw(">>");
        // No /Fields submits every field, as an empty list in the record means.
        if (!action.fieldNames.empty()) {
            writeRaw("/Fields ");
            writeFieldNameArray(action.fieldNames, object);
        }
    } else if (type == QLatin1String("ResetForm")) {
        // /Fields [] would reset no field at all; the record's empty list means all.
        writeRaw("/Flags 0");
        if (!action.fieldNames.empty()) {
            writeRaw("/Fields ");
            writeFieldNameArray(action.fieldNames, object);
        }
    }
    if (action.nextObjectNumber >= 0)
        xprintf("/Next %d 0 R", action.nextObjectNumber);
    writeRaw(">>\nendobj\n");
}

// "/D [ index /XYZ left top zoom ]" for a page of the document; none for any other page,
// as a destination must name a page that exists. Left and top are page pixels with the
// top measured down from the target page's top, written in points measured up from its
// bottom.
void QPdfStream::writeGoToTarget(const pdf_action_t& action)
{
    if (action.page < 1 || action.page > m_pageHeights.size())
        return;
    const double s = pageScale();
    // The height the page's MediaBox has (newPage scales it the same way).
    const double pixels = m_pageHeights.at(action.page - 1);
    const double height = m_resolution == 72 ? pixels : roundHalfUp(pixels * s);
    const int left = roundHalfUp(action.left * s);
    const int top = truncateToInt(height - roundHalfUp(action.top * s));
    xprintf("/D [ %d /XYZ %d %d ", action.page - 1, left, top);
    writeRaw(pdfFixed(action.zoom / 100.0) + " ]");
}

void QPdfStream::writeFieldNameArray(const CheckedVector<QString>& names, int object)
{
    writeRaw("[");
    for (const QString& name : names)
        printString(name, object);
    writeRaw("]");
}
