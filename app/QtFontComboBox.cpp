/*
 * Lists the installed fonts by name and reports the user's choice. The constructor fills the list
 * before connecting textActivated, which Qt emits only for a user's choice, so selectFont and
 * addFont never lead to activatedFont.
 */
#include "QtFontComboBox.h"

#include "SystemFontCatalog.h"

#include <QSet>

namespace {

// Spelled as the program has always listed them.
const char* const kStandardFonts[] = {
    "Standart Font: Courier",
    "Standart Font: Courier-Bold",
    "Standart Font: Courier-Oblique",
    "Standart Font: Courier-BoldOblique",
    "Standart Font: Helvetica",
    "Standart Font: Helvetica-Bold",
    "Standart Font: Helvetica-Oblique",
    "Standart Font: Helvetica-BoldOblique",
    "Standart Font: Times-Roman",
    "Standart Font: Times-Bold",
    "Standart Font: Times-Italic",
    "Standart Font: Times-BoldItalic",
    "Standart Font: Symbol",
    "Standart Font: ZapfDingbats",
};

} // namespace

QtFontComboBox::QtFontComboBox(QWidget* parent)
    : QComboBox(parent)
{
    fillFonts();
    connect(this, &QComboBox::textActivated, this, &QtFontComboBox::emitActivatedFont);
}

// The catalog may list one name for several files (the same face installed twice); the
// chooser shows it once, and findFontFile picks the file.
void QtFontComboBox::fillFonts()
{
    QStringList names;
    // The set only detects repeats; the list keeps the catalog's order.
    QSet<QString> seen;
    for (const SystemFontCatalog::Entry& entry : SystemFontCatalog::installed().entries()) {
        if (!seen.contains(entry.name)) {
            seen.insert(entry.name);
            names.append(entry.name);
        }
    }
    addItems(names);
}

int QtFontComboBox::addFont(const QString& name)
{
    // MatchFixedString alone ignores case, so the second flag is needed to keep names that differ
    // only in case apart.
    const int index = findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        return index;
    addItem(name);
    return count() - 1;
}

void QtFontComboBox::selectFont(const QString& name)
{
    const int index = findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // An unlisted name gives -1, which setCurrentIndex would take as a request to clear the
    // choice.
    if (index >= 0)
        setCurrentIndex(index);
}

void QtFontComboBox::addStandardFonts()
{
    // Added without a search for repeats, so a second call would list the names again.
    for (const char* name : kStandardFonts)
        addItem(QString::fromLatin1(name));
}

void QtFontComboBox::emitActivatedFont(const QString& fontName)
{
    emit activatedFont(fontName);
}
