#pragma once
// The substitute font files for PDF fonts whose program is not embedded: PDF font name
// to a file below "fonts/" of the program directory (no extension). Searched in order
// with an exact, case-sensitive comparison of the whole name.

#include <QString>

namespace FontSubstitutionTable {

// The file name, empty when the table lacks the name.
QString lookup(const QString& fontName);
int size();
// The pair at index (0 to size() - 1), for tests and tools.
QString fontNameAt(int index);
QString fileNameAt(int index);

} // namespace FontSubstitutionTable
