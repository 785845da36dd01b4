// Writes a synthetic document through QPdfStream and reports how long it took:
//   writebench [--pages N] [--paths N] [--text] [--encrypt USER OWNER] OUT.pdf
// Each page holds filled, stroked, open and even-odd paths in semi-transparent colours,
// an opaque, a masked and a stencil image; the opaque and stencil images repeat on
// every page (written once), the masked one is new on each page. --paths sets the
// number of extra paths per page, for path-heavy files.
//
// --text fills each page with 60 text runs of about 40 glyphs instead: a Latin pangram
// in DejaVu Sans, DejaVu Serif and Nimbus Roman (Type 1), a Cyrillic one in DejaVu Sans,
// and a line of CJK ideographs in Droid Sans Fallback from a slice of the block that
// moves on every page, so that a long document embeds thousands of distinct glyphs; one
// run is turned by 90 degrees and one scaled by 2. Lines are laid out once with
// FreeType and repeated down the page.
//
// Prints "pages=N bytes=N ms=N" (ms: from creating the writer to close(), layout
// included) and exits non-zero when the writer reports a failure.

#include "QPdfStream.h"

#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H

#include <QBrush>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

struct Options
{
    int pages = 10;
    int paths = 40;
    bool text = false;
    bool encrypt = false;
    QString userPassword;
    QString ownerPassword;
    QString output;
};

bool parseOptions(const QStringList& args, Options& options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == "--pages" && i + 1 < args.size()) {
            options.pages = args.at(++i).toInt();
        } else if (arg == "--paths" && i + 1 < args.size()) {
            options.paths = args.at(++i).toInt();
        } else if (arg == "--text") {
            options.text = true;
        } else if (arg == "--encrypt" && i + 2 < args.size()) {
            options.encrypt = true;
            options.userPassword = args.at(++i);
            options.ownerPassword = args.at(++i);
        } else if (!arg.startsWith("--") && options.output.isEmpty()) {
            options.output = arg;
        } else {
            return false;
        }
    }
    return !options.output.isEmpty() && options.pages > 0 && options.paths >= 0;
}

QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 3 + seed * 17) % 256, (y * 2 + x + seed) % 256,
                          int(128 + 127 * std::sin((x + y + seed) / 9.0)));
    }
    return image;
}

QImage maskedImage(int seed)
{
    QImage image = photo(120, 90, seed).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x / 15 + y / 15) % 2)
                image.setPixel(x, y, 0);
    return image;
}

QImage stencil()
{
    QImage image(64, 64, QImage::Format_Mono);
    image.setColorTable({});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, std::hypot(x - 31.5, y - 31.5) < 28 && (x + y) % 8 < 4 ? 1 : 0);
    return image;
}

QPainterPath star(QPointF centre, double radius, Qt::FillRule rule)
{
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF point = centre + radius * QPointF(std::cos(angle), std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    path.setFillRule(rule);
    return path;
}

void drawPaths(QPdfStream& writer, int page, int extra)
{
    QPainterPath rect;
    rect.addRect(40, 40, 200, 120);
    writer.drawPath(QBrush(QColor(30, 90, 200)), QPen(Qt::black, 2), rect);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(300, 40, 220, 140));
    writer.drawPath(Qt::NoBrush, QPen(QColor(200, 30, 30, 160), 6), ellipse);
    QPainterPath open;
    open.moveTo(40, 200);
    open.cubicTo(120, 120, 200, 320, 280, 220);
    open.lineTo(320, 300);
    writer.drawPath(Qt::NoBrush, QPen(QColor(0, 120, 0), 3), open);
    writer.drawPath(QBrush(QColor(250, 180, 0, 128)), QPen(Qt::NoPen),
                    star(QPointF(450, 260), 70, Qt::OddEvenFill));
    for (int i = 0; i < extra; ++i) {
        QPainterPath path;
        const double x = 20 + (i * 37 + page * 11) % 560;
        const double y = 340 + (i * 53) % 420;
        path.moveTo(x, y);
        path.cubicTo(x + 10, y - 15, x + 20, y + 15, x + 30, y);
        path.lineTo(x + 25, y + 12);
        path.closeSubpath();
        writer.drawPath(QBrush(QColor(i % 256, (i * 7) % 256, 200, 64 + i % 2 * 191)),
                        QPen(QColor(0, 0, 0), 0.5 + i % 3), path);
    }
}

// The text-page fonts, opened once for the whole run.
class BenchFonts
{
public:
    enum Face { Sans, Serif, Type1, Ideographs, FaceCount };

    BenchFonts()
    {
        static const char* const files[FaceCount] = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
            "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1",
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        };
        FT_Init_FreeType(&m_library);
        for (int i = 0; i < FaceCount; ++i) {
            if (FT_New_Face(m_library, files[i], 0, &m_faces[i]) != 0) {
                std::fprintf(stderr, "writebench: cannot open %s\n", files[i]);
                m_faces[i] = nullptr;
            }
        }
    }

    ~BenchFonts()
    {
        for (FT_Face face : m_faces)
            if (face)
                FT_Done_Face(face);
        FT_Done_FreeType(m_library);
    }

    bool valid() const
    {
        return std::all_of(std::begin(m_faces), std::end(m_faces), [](FT_Face f) { return f != nullptr; });
    }

    FT_Face face(Face f) const { return m_faces[f]; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_faces[FaceCount] = {};
};

struct Line
{
    FT_Face face = nullptr;
    int fontIndex = 0;
    QString text;
    QVector<int> glyphIds;
    QVector<QPointF> positions;
};

// Glyphs side by side at their advances, unhinted, from the origin.
Line layoutLine(FT_Face face, int fontIndex, const QString& text, int size)
{
    Line line{ face, fontIndex, text, {}, {} };
    double pen = 0;
    for (QChar c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c.unicode());
        line.glyphIds.append(int(glyph));
        line.positions.append(QPointF(pen, 0));
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0)
            pen += double(advance) * size / face->units_per_EM;
    }
    return line;
}

// 40 ideographs from a slice of the CJK block that starts 13 characters further on each
// page, skipping what the face lacks.
QString ideographSlice(FT_Face face, int page)
{
    QString text;
    for (uint code = 0x4E00 + uint(page) * 13; text.size() < 40 && code < 0xA000; ++code)
        if (FT_Get_Char_Index(face, code) != 0)
            text += QChar(char16_t(code));
    return text;
}

class TextPages
{
public:
    static constexpr int fontSize = 9;
    static constexpr int runsPerPage = 60;

    explicit TextPages(const BenchFonts& fonts)
        : m_fonts(fonts)
    {
        const QString latin = QStringLiteral("Sphinx of black quartz, judge my vow.");
        const QString cyrillic = QStringLiteral("Съешь же ещё этих мягких французских булок.");
        m_lines = {
            layoutLine(fonts.face(BenchFonts::Sans), 0, latin, fontSize),
            layoutLine(fonts.face(BenchFonts::Serif), 1, latin, fontSize),
            layoutLine(fonts.face(BenchFonts::Type1), 2, latin, fontSize),
            layoutLine(fonts.face(BenchFonts::Sans), 0, cyrillic, fontSize),
        };
    }

    void draw(QPdfStream& writer, int page) const
    {
        const Line ideographs = layoutLine(m_fonts.face(BenchFonts::Ideographs), 3,
                                           ideographSlice(m_fonts.face(BenchFonts::Ideographs), page),
                                           fontSize);
        writer.setFillColor(QColor(20, 20, 20));
        for (int run = 0; run < runsPerPage; ++run) {
            const Line& line = run % 5 == 4 ? ideographs : m_lines.at(run % 5);
            const QPointF origin(36, 40 + 12 * run);
            if (run == 17) {
                // Turned by 90 degrees in the right margin, reading upwards.
                QVector<QPointF> up;
                for (const QPointF& p : line.positions)
                    up.append(QPointF(0, -p.x()));
                writer.drawTextRun(QPointF(590, 700), line.glyphIds, up, fontSize, line.face,
                                   line.fontIndex, line.text, 0, 1, -1, 0);
            } else if (run == 33) {
                QVector<QPointF> wide;
                for (const QPointF& p : line.positions)
                    wide.append(2 * p);
                writer.drawTextRun(origin, line.glyphIds, wide, fontSize, line.face,
                                   line.fontIndex, line.text, 2, 0, 0, 2);
            } else {
                writer.drawTextRun(origin, line.glyphIds, line.positions, fontSize, line.face,
                                   line.fontIndex, line.text, 1, 0, 0, 1);
            }
        }
    }

private:
    const BenchFonts& m_fonts;
    QVector<Line> m_lines;
};

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(app.arguments(), options)) {
        std::fprintf(stderr, "usage: writebench [--pages N] [--paths N] [--text] [--encrypt USER OWNER] OUT.pdf\n");
        return 2;
    }
    const BenchFonts fonts;
    if (options.text && !fonts.valid())
        return 2;
    const QImage opaque = photo(320, 240, 0);
    const QImage mask = stencil();

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<TextPages> textPages;
    if (options.text)
        textPages = std::make_unique<TextPages>(fonts);
    QPdfStream writer(options.output);
    writer.setTitle(QStringLiteral("writebench"));
    writer.setProducer(QStringLiteral("Orvella writebench"));
    if (options.encrypt) {
        writer.setPermissions(0x3C);   // everything allowed, as a document without limits
        writer.setEncryption(options.userPassword, options.ownerPassword);
    }
    writer.begin();
    const float pageRect[4] = { 0, 0, 612, 792 };
    for (int page = 0; page < options.pages; ++page) {
        writer.newPage(pageRect, pageRect);
        if (textPages) {
            textPages->draw(writer, page);
            continue;
        }
        drawPaths(writer, page, options.paths);
        writer.drawImage(QRectF(40, 560, 240, 180), opaque, QRectF(opaque.rect()));
        const QImage masked = maskedImage(page);
        writer.drawImage(QRectF(320, 560, 240, 180), masked, QRectF(masked.rect()));
        writer.setFillColor(QColor(120, 0, 160));
        writer.drawImage(QRectF(260, 470, 64, 64), mask, QRectF(mask.rect()));
    }
    writer.writeOutlines();
    const bool written = writer.close();
    const qint64 ms = timer.elapsed();
    if (!written) {
        for (const QString& error : writer.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("pages=%d bytes=%lld ms=%lld\n", options.pages,
                static_cast<long long>(QFileInfo(options.output).size()), static_cast<long long>(ms));
    return 0;
}
