#pragma once
// The installed fonts the program can use, as (name, file) pairs. The writer embeds every
// font as a TrueType subset, so only faces with TrueType outlines are listed, and only
// face index 0 of each file, which is the face the document opens. A name is the English
// full name ("DejaVu Sans Bold") with a trailing " Regular" dropped, so a family name
// alone names its regular face.
//
// The system catalog comes from fontconfig, is built once on first use and then shared;
// a catalog of one folder, read with FreeType, serves tests and can be installed in its
// place.

#include <QString>
#include <QStringList>
#include <QVector>

class SystemFontCatalog
{
public:
    struct Entry
    {
        QString name;
        QString file;
    };

    SystemFontCatalog() = default;

    static SystemFontCatalog fromFontconfig();
    // Every font file below the folder (recursively) whose face 0 has TrueType outlines.
    static SystemFontCatalog fromFolder(const QString& folder);

    // Sorted by name, case-insensitively.
    const QVector<Entry>& entries() const { return m_entries; }
    QStringList names() const;

    // The file of the first entry whose name equals the name case-insensitively and whose
    // file still exists; "" when none does.
    QString lookupFile(const QString& name) const;

    // The fontconfig catalog, built on first call.
    static const SystemFontCatalog& system();
    // The catalog findFontFile reads: the installed one, else the system catalog.
    static const SystemFontCatalog& installed();
    // Replaces the catalog findFontFile reads (null: back to the system catalog) and
    // returns the previous one. Borrowed, not owned.
    static const SystemFontCatalog* install(const SystemFontCatalog* catalog);

    // "X Regular" -> "X"; other names unchanged.
    static QString displayName(const QString& fullName);

private:
    explicit SystemFontCatalog(QVector<Entry> entries);

    QVector<Entry> m_entries;
};

// The font file for the family name, + " Bold" when bold, + " Italic" when italic, looked
// up in the installed catalog case-insensitively; "" when no listed font of that name has
// a file. Never a substitute, a directory or a path made up from the name.
QString findFontFile(const QString& family, bool bold, bool italic);
