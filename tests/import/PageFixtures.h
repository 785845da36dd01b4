#pragma once
// Small documents for the importer's tests, written by PdfFixtureBuilder: a catalog, one
// Pages node with the entries given, and one page per entry string. A page may name its
// own content streams with "{C0}", "{C1}"... (references to the streams given), and
// "{SHARED}" names one stream shared by every page.

#include "PdfFixtureBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

namespace PageFixtures {

inline QByteArray document(const QVector<QByteArray>& pages, const QByteArray& parentEntries = QByteArray(),
                           const QVector<QByteArray>& streams = {}, const QByteArray& shared = QByteArray())
{
    PdfFixtureBuilder b;
    const int firstPage = 3;
    const int firstStream = firstPage + pages.size();
    const int sharedNumber = firstStream + streams.size();
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + i) + " 0 R ";
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " "
                    + parentEntries + " >>");
    for (int i = 0; i < pages.size(); ++i) {
        QByteArray entries = pages[i];
        for (int s = 0; s < streams.size(); ++s)
            entries.replace("{C" + QByteArray::number(s) + "}", QByteArray::number(firstStream + s) + " 0 R");
        entries.replace("{SHARED}", QByteArray::number(sharedNumber) + " 0 R");
        b.object(firstPage + i, "<< /Type /Page /Parent 2 0 R " + entries + " >>");
    }
    for (int s = 0; s < streams.size(); ++s)
        b.stream(firstStream + s, QByteArray(), streams[s]);
    if (!shared.isNull())
        b.stream(sharedNumber, QByteArray(), shared);
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace PageFixtures
