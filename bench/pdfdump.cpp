// pdfdump [--password PW] FILE...
// Writes, for each file, everything the reading core makes of it as plain text: the load
// outcome, version, trailer and catalog, every cross-reference entry, every object the
// entries list (a stream as its dictionary, the digest and length of its decoded bytes,
// its decode state and image information), every page's attributes and contents, the
// outlines, destinations and document information, and each message the core sent, in
// the order it was sent. Two builds that dump the same files identically read them
// identically: run it before and after a change that should not alter behaviour and diff
// the outputs. Exit 0 whatever the files hold, 2 for a usage error.

#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfInfo.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObject.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "ToolArguments.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <optional>

namespace {

// Deeper values are cut: the parser already bounds nesting, this only bounds the text.
constexpr int kMaxDumpDepth = 600;

// The bytes go out as UTF-8 whatever the locale, and with an explicit length, so a null character
// inside a text does not cut the line short.
void writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// Every message goes to the output where it was sent, so its place in the dump shows
// which read caused it.
class DumpSink : public PdfErrorSink
{
public:
    void Report(int code, const QString& message) override
    {
        // The caller fetches a value before its line is written, so a message raised by that fetch
        // stands above the line it belongs to.
        writeLine(QStringLiteral("  ! %1 %2").arg(code).arg(message));
    }
};

// Declared ahead because text and dictionaryText call each other; the default depth of 0 marks a
// top-level value.
QString text(const PdfObject* object, int depth = 0);

// The dictionary must not be null; both callers test it first. Entries are written in the
// container's own iteration order, and their values count as one level deeper.
QString dictionaryText(const PdfDictionary* dict, int depth)
{
    QStringList parts;
    const auto& entries = dict->Entries();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        parts.append(QLatin1Char('/') + it.key() + QLatin1Char(' ') + text(it.value(), depth + 1));
    return QStringLiteral("<<") + parts.join(QLatin1Char(' ')) + QStringLiteral(">>");
}

QString text(const PdfObject* object, int depth)
{
    // A missing object and a PDF null are kept apart: "(none)" against "null".
    if (!object)
        return QStringLiteral("(none)");
    // Depth 600 is still written and 601 is cut.
    if (depth > kMaxDumpDepth)
        return QStringLiteral("(deeper)");
    switch (object->Kind()) {
    case PdfObject::KindNull:
        return QStringLiteral("null");
    case PdfObject::KindBoolean:
        return static_cast<const PdfBoolean*>(object)->Value() ? QStringLiteral("true") : QStringLiteral("false");
    case PdfObject::KindNumber: {
        const auto* number = static_cast<const PdfNumber*>(object);
        // The number as spelled in the file, then its value with 17 significant digits, enough to
        // tell any two doubles apart: 0.1 gives "0.1=0.10000000000000001".
        return number->Text() + QLatin1Char('=') + QString::number(number->Value(), 'g', 17);
    }
    case PdfObject::KindString: {
        const auto* string = static_cast<const PdfString*>(object);
        // Hex digits keep arbitrary bytes readable on one line. The bytes of AB give (4142), or
        // (hex:4142) when the string is marked as hex, so a change in either the bytes or the form
        // shows.
        return QStringLiteral("(%1%2)").arg(string->IsHex() ? QStringLiteral("hex:") : QString(),
                                            QString::fromLatin1(string->Bytes().toHex()));
    }
    case PdfObject::KindName:
        return QLatin1Char('/') + static_cast<const PdfName*>(object)->Text();
    case PdfObject::KindArray: {
        QStringList parts;
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            parts.append(text(item, depth + 1));
        return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    case PdfObject::KindDictionary:
        return dictionaryText(static_cast<const PdfDictionary*>(object), depth);
    case PdfObject::KindStream: {
        const auto* stream = static_cast<const PdfStream*>(object);
        const PdfDataSource* data = stream->Data();
        // The digest stands in for the content, so long streams still compare in one line.
        // fromRawData borrows the bytes without copying them, which holds because the hash is
        // finished within this expression. A stream without data gives "none" and a length of -1,
        // distinct from an empty one with length 0.
        const QByteArray digest = data
            ? QCryptographicHash::hash(QByteArray::fromRawData(data->Bytes(), int(data->Length())),
                                       QCryptographicHash::Sha1).toHex()
            : QByteArray("none");
        const PdfDecodedImageInfo& image = stream->DecodedImageInfo();
        // Indexed by the decode state, so the names must keep the order of its values, and a
        // further state needs a further name.
        const char* const states[] = { "complete", "partial", "stopped" };
        QString line = QStringLiteral("stream %1 data=%2 bytes=%3 decoded=%4")
            .arg(stream->Dictionary() ? dictionaryText(stream->Dictionary(), depth) : QStringLiteral("(none)"),
                 QString::fromLatin1(digest))
            .arg(data ? data->Length() : -1)
            .arg(QLatin1String(states[int(stream->GetDecodeState())]));
        // Written only for valid image information, so other streams carry no image fields.
        if (image.valid) {
            line += QStringLiteral(" image=%1x%2x%3 bpc=%4 precision=%5 adobe=%6")
                .arg(image.width).arg(image.height).arg(image.components)
                .arg(image.bitsPerComponent).arg(image.sourcePrecision).arg(image.adobeMarker ? 1 : 0);
        }
        return line;
    }
    case PdfObject::KindReference:
        // References are printed and not followed. This keeps objects that refer to each other,
        // such as a page and its parent, from recursing endlessly; the target's content appears
        // under its own object line.
        return QStringLiteral("%1 %2 R").arg(object->ObjectNumber()).arg(object->Generation());
    // Every kind without a case above is cast to PdfLiteral unchecked, so a new kind with another
    // class needs its own case.
    default:
        return QStringLiteral("literal(%1 %2)").arg(object->Kind())
            .arg(static_cast<const PdfLiteral*>(object)->Text());
    }
}

QString identity(const PdfObject* object)
{
    return object ? QStringLiteral("#%1.%2").arg(object->ObjectNumber()).arg(object->Generation())
                  : QStringLiteral("#-");
}

QString boxText(const std::optional<QVector<double>>& box)
{
    // A box that is absent differs from one with no numbers, which would print as [].
    if (!box)
        return QStringLiteral("(none)");
    QStringList parts;
    for (double value : *box)
        parts.append(QString::number(value, 'g', 17));
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Lends or hands over like the parser's getters: a held object is deleted when temporary.
void emitHeld(const QString& label, PdfObject* object)
{
    // The holder must live until the line is written, because both identity and text read the
    // object. A null pointer is accepted and gives "#- (none)".
    PdfObjectHolder held(object);
    writeLine(label + QLatin1Char(' ') + identity(held.get()) + QLatin1Char(' ') + text(held.get()));
}

void dumpPages(PdfParser& parser)
{
    for (int i = 0; i < parser.GetPageCount(); ++i) {
        // The page's object number is taken back through GetPageIndex, so a lookup that does not
        // lead back to i shows up in the dump. The page itself is used without a holder, unlike
        // the resources and annotations below.
        writeLine(QStringLiteral("page %1 %2 index=%3").arg(i).arg(identity(parser.GetPage(i)))
                 .arg(parser.GetPageIndex(parser.GetPage(i)->ObjectNumber())));
        writeLine(QStringLiteral(" rotate %1").arg(parser.GetPageRotate(i)));
        writeLine(QStringLiteral(" media %1").arg(boxText(parser.GetPageMediaBox(i))));
        writeLine(QStringLiteral(" crop %1").arg(boxText(parser.GetPageCropBox(i))));
        writeLine(QStringLiteral(" art %1").arg(boxText(parser.GetPageArtBox(i))));
        writeLine(QStringLiteral(" trim %1").arg(boxText(parser.GetPageTrimBox(i))));
        writeLine(QStringLiteral(" bleed %1").arg(boxText(parser.GetPageBleedBox(i))));
        emitHeld(QStringLiteral(" resources"), parser.GetPageResources(i));
        emitHeld(QStringLiteral(" annots"), parser.GetPageAnnots(i));
        QVector<PdfObject*> contents;
        QVector<int> numbers;
        parser.GetPageContents(i, contents, numbers);
        // The numbers run parallel to the contents; where one is lacking, -1 is printed. Passing
        // each content through emitHeld also releases the temporary ones.
        for (int k = 0; k < contents.size(); ++k)
            emitHeld(QStringLiteral(" contents %1").arg(numbers.value(k, -1)), contents[k]);
    }
}

void dumpInfo(PdfParser& parser)
{
    PdfInfo info;
    const bool read = parser.ReadInfo(info);
    writeLine(QStringLiteral("info read=%1").arg(read ? 1 : 0));
    // These must stand in the order of PdfInfoKeys, as the loop pairs them by position and ends at
    // the empty key. They are printed even when ReadInfo fails, so the dump shows what it left
    // behind.
    const QString values[] = { info.Title(), info.Author(), info.Subject(), info.Keywords(),
                               info.Creator(), info.Producer(), info.CreationDate(), info.ModDate() };
    for (int i = 0; PdfInfoKeys[i][0] != '\0'; ++i)
        writeLine(QStringLiteral(" %1 %2").arg(QLatin1String(PdfInfoKeys[i]), values[i]));
}

void dump(const QString& path, const QString& password)
{
    writeLine(QStringLiteral("file %1").arg(path));
    // The file line is already out, so messages from opening the file appear beneath its name.
    PdfParser parser(path, password);
    writeLine(QStringLiteral("loaded=%1 encrypted=%2 unsupported=%3 version=%4 size=%5")
             .arg(parser.IsLoaded() ? 1 : 0).arg(parser.IsEncrypted() ? 1 : 0)
             .arg(parser.IsUnsupported() ? 1 : 0).arg(parser.GetVersion()).arg(parser.GetFileSize()));
    writeLine(QStringLiteral("trailer ") + text(parser.GetTrailer()));
    writeLine(QStringLiteral("catalog ") + identity(parser.GetCatalog()) + QLatin1Char(' ') + text(parser.GetCatalog()));
    // The table comes before the loaded check, so a file that failed to load still shows its
    // trailer, catalog and whatever entries were found.
    for (int n = 0; n < parser.GetXRefSize(); ++n) {
        const PdfXRefEntry entry = parser.GetXRefEntry(n);
        writeLine(QStringLiteral("xref %1 %2 %3 %4").arg(n).arg(entry.type).arg(entry.offset).arg(entry.generation));
    }
    if (!parser.IsLoaded())
        return;
    // The order of these reads is part of the output: messages appear where a read raises them, so
    // moving a section changes the dump even with the same reader.
    dumpPages(parser);
    emitHeld(QStringLiteral("outlines"), parser.GetOutlines());
    emitHeld(QStringLiteral("dests"), parser.GetDests());
    dumpInfo(parser);
    for (int n = 0; n < parser.GetXRefSize(); ++n) {
        if (parser.GetXRefEntry(n).HoldsObject())
            emitHeld(QStringLiteral("object %1").arg(n), parser.GetObject(n));
    }
}

int usage()
{
    std::fprintf(stderr, "usage: pdfdump [--password PW] FILE...\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    ToolArguments arguments;
    // With streams not accepted, --stream falls under the unknown options and ends in the usage
    // error.
    if (!arguments.Parse(argc, argv, false))
        return usage();
    DumpSink sink;
    // Installed before the first parser exists, and taken out again before the local sink is
    // destroyed, so the core is not left with a dangling pointer.
    PdfSetErrorSink(&sink);
    for (const QString& file : arguments.files)
        dump(file, arguments.password);
    PdfSetErrorSink(nullptr);
    return 0;
}
