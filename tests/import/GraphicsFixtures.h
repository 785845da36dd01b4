#pragma once
// Files for the tests of colours, paths and images, written by PdfFixtureBuilder: a
// catalog, a Pages node, pages 3, 4, ... with the entries given, their content streams
// (objects 20, 21, ...) and the objects a test adds (from 40 on, by number). An import of
// such a file on the GUI thread records what reached the document.

#include "PdfFixtureBuilder.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QVector>

namespace GraphicsFixtures {

struct Object
{
    int number;
    QByteArray body;      // the dictionary's entries for a stream, else the whole object
    QByteArray data;      // a stream's data
    bool isStream;
};

inline Object plain(int number, const QByteArray& body)
{
    return { number, body, QByteArray(), false };
}

inline Object stream(int number, const QByteArray& entries, const QByteArray& data)
{
    return { number, entries, data, true };
}

struct Page
{
    QByteArray content;
    QByteArray entries = "/MediaBox [0 0 600 800]";
    QByteArray resources = "<< >>";
};

inline QByteArray file(const QVector<Page>& pages, const QList<Object>& objects = {})
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    for (int i = 0; i < pages.size(); ++i) {
        b.object(3 + i, "<< /Type /Page /Parent 2 0 R " + pages[i].entries + " /Resources " + pages[i].resources
                            + " /Contents " + QByteArray::number(20 + i) + " 0 R >>");
        b.stream(20 + i, QByteArray(), pages[i].content);
    }
    for (const Object& o : objects) {
        if (o.isStream)
            b.stream(o.number, o.body, o.data);
        else
            b.object(o.number, o.body);
    }
    b.classicXRef("/Root 1 0 R");
    return b.data();
}

inline QByteArray onePage(const QByteArray& content, const QByteArray& resources = "<< >>",
                          const QList<Object>& objects = {}, const QByteArray& entries = "/MediaBox [0 0 600 800]")
{
    return file({ Page { content, entries, resources } }, objects);
}

// Every page of the file imported into the recorder (the first by Open, the rest as the
// loader would, on this thread).
struct Import
{
    RecordingDocumentBuilder builder;
    QPDFParser parser;
    int result = -1;

    explicit Import(const QByteArray& bytes)
    {
        parser.SetDocument(&builder);
        result = parser.OpenData(bytes, QString());
        if (result == 0)
            parser.LoadRemainingPages();
    }
};

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace GraphicsFixtures
