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

// Samples that compress poorly, so that LZW writes about a code a byte and its codes
// pass 9 bits; 16-bit samples stay below 65,000 (pdfimages turns 65,535 into 0).
inline QByteArray noiseSamples(int w, int h, int components, int bits, quint32 seed)
{
    const int rowBytes = (w * components * bits + 7) / 8;
    QByteArray out;
    for (int i = 0; i < rowBytes * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int byte = int(seed >> 24);
        out.append(char(bits == 16 && i % 2 == 0 ? byte % 0xfd : byte));
    }
    return out;
}

// Rows of a few long runs of one level and a stretch of noise, for RunLength.
inline QByteArray runSamples(int w, int h)
{
    QByteArray out;
    const QByteArray noise = noiseSamples(w, h, 1, 8, 7);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            out += x < w / 2 ? char(y * 16 + x / 4 * 40) : noise[y * w + x];
    }
    return out;
}

// One picture for each filter and for each chain of them that files are written with
// (pikepdf's and qpdf's among them): what reaches the document must be what pdfimages
// finds, within the levels it may round by.
struct FilteredImage
{
    const char* name;
    QByteArray entries;   // the image dictionary's, without /Type and /Subtype
    QByteArray data;
    int tolerance;
};

inline QVector<FilteredImage> filteredImages()
{
    using B = PdfFixtureBuilder;
    const QByteArray gray = "/ColorSpace /DeviceGray /BitsPerComponent 8 ";
    const QByteArray rgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    auto size = [](int w, int h) { return "/Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h) + ' '; };
    QByteArray withZeros = noiseSamples(16, 16, 1, 8, 1);
    withZeros.replace(32, 64, QByteArray(64, '\0'));   // whole groups of zeros
    const QByteArray gray40x30 = noiseSamples(40, 30, 1, 8, 2);
    const QByteArray gray96x64 = noiseSamples(96, 64, 1, 8, 3);
    const QByteArray rgb30x20 = noiseSamples(30, 20, 3, 8, 4);
    const QByteArray gray30x10 = noiseSamples(30, 10, 1, 8, 5);
    const QByteArray rgb12x12 = noiseSamples(12, 12, 3, 8, 6);
    return {
        { "ASCII85", size(16, 16) + gray + "/Filter /ASCII85Decode", B::ascii85(withZeros), 0 },
        { "ASCII85, Flate", size(30, 20) + rgb + "/Filter [/ASCII85Decode /FlateDecode]",
          B::ascii85(B::deflate(rgb30x20)), 0 },
        { "ASCIIHex, Flate with PNG Up",
          size(30, 10) + gray + "/Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null << /Predictor 12 /Columns 30 >>]",
          B::deflate(B::pngPredict(gray30x10, 30, 2)).toHex() + ">", 0 },
        { "LZW, early change 0", size(40, 30) + gray + "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>",
          B::lzw(gray40x30, false), 0 },
        { "LZW, early change 1 and clear codes",
          size(96, 64) + gray + "/Filter /LZWDecode /DecodeParms << /EarlyChange 1 >>", B::lzw(gray96x64, true), 0 },
        { "LZW without parameters", size(40, 30) + gray + "/Filter /LZWDecode", B::lzw(gray40x30, true), 0 },
        { "LZW with PNG Up", size(30, 20) + rgb + "/Filter /LZWDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 30 >>",
          B::lzw(B::pngPredict(rgb30x20, 90, 2)), 0 },
        { "LZW, early change 0, with PNG Up",
          size(40, 30) + gray + "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 /Predictor 12 /Columns 40 >>",
          B::lzw(B::pngPredict(gray40x30, 40, 2), false), 0 },
        { "RunLength", size(20, 15) + gray + "/Filter /RunLengthDecode", B::runLength(runSamples(20, 15)), 0 },
        { "Flate with PNG Up, 16 bits",
          "/Width 12 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 16 /Filter /FlateDecode "
          "/DecodeParms << /Predictor 13 /BitsPerComponent 16 /Colors 1 /Columns 12 >>",
          B::deflate(B::pngPredict(noiseSamples(12, 10, 1, 16, 8), 24, 2)), 1 },
        { "Flate with PNG Up, 1 bit",
          "/Width 37 /Height 9 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode "
          "/DecodeParms << /Predictor 11 /BitsPerComponent 1 /Colors 1 /Columns 37 >>",
          B::deflate(B::pngPredict(noiseSamples(37, 9, 1, 1, 9), 5, 2)), 0 },
        { "Flate with PNG Up, CMYK",
          size(10, 8) + "/ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /FlateDecode "
                        "/DecodeParms << /Predictor 14 /Colors 4 /Columns 10 >>",
          B::deflate(B::pngPredict(noiseSamples(10, 8, 4, 8, 10), 40, 2)), 1 },
        { "Flate with the TIFF predictor",
          size(12, 12) + rgb + "/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 12 >>",
          B::deflate(B::tiffPredict(rgb12x12, 12, 3, 8)), 0 },
    };
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace GraphicsFixtures
