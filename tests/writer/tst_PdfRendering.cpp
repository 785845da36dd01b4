// What the writer draws must look like what QPainter draws for the same calls: each
// row replays one list of drawing calls into QPdfStream and into a QPainter, renders
// the file with poppler and compares the two images within a small tolerance (edges
// are antialiased differently and JPEG is lossy).

#include "QPdfStream.h"

#include "PdfValidator.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

constexpr int pageWidth = 160;
constexpr int pageHeight = 120;
// Antialiased edges and JPEG's losses stay below these; a wrong colour, fill rule,
// mask or a closed-off open path does not.
constexpr double maxMeanDifference = 3.0;
constexpr double plainMismatch = 0.02;
constexpr int mismatchLevel = 48;   // of the largest channel difference
// poppler places an explicit /Mask one pixel off its image (MuPDF does not), showing a
// line of hidden pixels along every mask edge; an ignored mask shows half the image.
constexpr double maskedMismatch = 0.12;

struct DrawCall
{
    enum Kind { Image, FillColor, Path } kind;
    QRectF target;
    QImage image;
    QRectF source;
    QColor color;
    QBrush brush;
    QPen pen;
    QPainterPath path;
};
using Drawing = std::vector<DrawCall>;

DrawCall imageCall(const QRectF& target, const QImage& image)
{
    return { DrawCall::Image, target, image, QRectF(image.rect()), {}, {}, {}, {} };
}

DrawCall fillColorCall(const QColor& color)
{
    return { DrawCall::FillColor, {}, {}, {}, color, {}, {}, {} };
}

DrawCall pathCall(const QBrush& brush, const QPen& pen, const QPainterPath& path)
{
    return { DrawCall::Path, {}, {}, {}, {}, brush, pen, path };
}

// PDF's line defaults (butt caps, miter joins), so that only the writer can differ.
QPen pen(const QColor& color, double width)
{
    QPen p(color, width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

bool isStencil(const QImage& image)
{
    return image.depth() == 1 && image.colorCount() == 0;
}

// A stencil paints its set bits in the current fill colour.
QImage stencilInColor(const QImage& stencil, const QColor& color)
{
    QImage colored(stencil.size(), QImage::Format_ARGB32);
    for (int y = 0; y < stencil.height(); ++y)
        for (int x = 0; x < stencil.width(); ++x)
            colored.setPixel(x, y, stencil.pixelIndex(x, y) ? color.rgba() : 0);
    return colored;
}

QImage paintReference(const Drawing& drawing)
{
    QImage image(pageWidth, pageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::black;
    for (const DrawCall& call : drawing) {
        switch (call.kind) {
        case DrawCall::Image:
            painter.drawImage(call.target, isStencil(call.image) ? stencilInColor(call.image, fill) : call.image,
                              call.source);
            break;
        case DrawCall::FillColor:
            fill = call.color;
            break;
        case DrawCall::Path:
            painter.setBrush(call.brush);
            painter.setPen(call.pen);
            painter.drawPath(call.path);
            break;
        }
    }
    return image;
}

bool writePdf(const QString& file, const Drawing& drawing, bool jpeg)
{
    QPdfStream writer(file);
    writer.setJpegEnabled(jpeg);
    writer.begin();
    const float rect[4] = { 0, 0, pageWidth, pageHeight };
    writer.newPage(rect, rect + 0);
    for (const DrawCall& call : drawing) {
        switch (call.kind) {
        case DrawCall::Image:
            writer.drawImage(call.target, call.image, call.source);
            break;
        case DrawCall::FillColor:
            writer.setFillColor(call.color);
            break;
        case DrawCall::Path:
            writer.drawPath(call.brush, call.pen, call.path);
            break;
        }
    }
    writer.writeOutlines();
    return writer.close();
}

struct Difference
{
    double mean = 0;       // of the pixel differences, over all pixels
    double mismatch = 0;   // share of clearly different pixels among the drawn ones
};

int channelDifference(QRgb p, QRgb q)
{
    return qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
}

// How far the pixel is from the closest one around the same place in the other image:
// renderers may place an edge one pixel apart (poppler does so for masked images).
int nearestDifference(const QImage& a, const QImage& b, int x, int y)
{
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (b.rect().contains(x + dx, y + dy))
                best = qMin(best, channelDifference(a.pixel(x, y), b.pixel(x + dx, y + dy)));
        }
    }
    return best;
}

bool isDrawn(QRgb p)
{
    return qMin(qRed(p), qMin(qGreen(p), qBlue(p))) < 250;
}

Difference compare(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    long long total = 0;
    int drawn = 0;
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int d = qMax(nearestDifference(a, b, x, y), nearestDifference(b, a, x, y));
            total += d;
            drawn += isDrawn(a.pixel(x, y)) || isDrawn(b.pixel(x, y));
            different += d > mismatchLevel;
        }
    }
    return { double(total) / (a.width() * a.height()), drawn ? double(different) / drawn : 0.0 };
}

// 80 x 60 pixels of 20 x 20 blocks in twelve colours, with the given alpha pattern.
QImage blocks(QImage::Format format, const std::function<int(int bx, int by)>& alpha)
{
    QImage image(80, 60, QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const int bx = x / 20;
            const int by = y / 20;
            image.setPixel(x, y, qRgba(60 * bx + 20, 110 * by + 10, 255 - 50 * bx - 40 * by, alpha(bx, by)));
        }
    }
    return image.convertToFormat(format);
}

// Smooth everywhere, so that a renderer's interpolation of a scaled image hardly
// matters, yet any flip or shift shows.
QImage gradient()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(6 * x, 8 * y, 255 - 3 * x - 3 * y));
    return image;
}

QImage ringStencil()
{
    QImage stencil(40, 40, QImage::Format_Mono);
    stencil.setColorTable({});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const double r = std::hypot(x - 19.5, y - 19.5);
            stencil.setPixel(x, y, r > 10 && r < 18 ? 1 : 0);
        }
    }
    return stencil;
}

QPainterPath star(Qt::FillRule rule)
{
    QPainterPath path;
    const QPointF centre(80, 60);
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF point = centre + 50 * QPointF(std::cos(angle), std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    path.setFillRule(rule);
    return path;
}

}

Q_DECLARE_METATYPE(Drawing)

class tst_PdfRendering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesQPainter_data();
    void matchesQPainter();

private:
    QTemporaryDir m_dir;
};

void tst_PdfRendering::initTestCase()
{
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
}

void tst_PdfRendering::matchesQPainter_data()
{
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<double>("maxMismatch");

    const QImage opaque = blocks(QImage::Format_RGB32, [](int, int) { return 255; });
    const QImage semi = blocks(QImage::Format_ARGB32_Premultiplied,
                               [](int bx, int by) { return 60 + 40 * bx + 20 * by; });
    const QImage masked = blocks(QImage::Format_ARGB32, [](int bx, int by) { return (bx + by) % 2 ? 0 : 255; });
    const QRectF target(20, 15, 80, 60);

    QTest::newRow("opaque image, JPEG") << Drawing{ imageCall(target, opaque) } << true << plainMismatch;
    QTest::newRow("scaled image, Flate") << Drawing{ imageCall(QRectF(30, 20, 80, 60), gradient()) } << false << plainMismatch;
    QTest::newRow("scaled image, JPEG") << Drawing{ imageCall(QRectF(30, 20, 120, 90), gradient()) } << true << plainMismatch;
    QTest::newRow("opaque image, Flate") << Drawing{ imageCall(target, opaque) } << false << plainMismatch;
    QTest::newRow("premultiplied semi-transparent, Flate") << Drawing{ imageCall(target, semi) } << false << plainMismatch;
    QTest::newRow("premultiplied semi-transparent, JPEG") << Drawing{ imageCall(target, semi) } << true << plainMismatch;
    QTest::newRow("masked image") << Drawing{ imageCall(target, masked) } << true << maskedMismatch;
    QTest::newRow("stencil in the fill colour")
        << Drawing{ fillColorCall(QColor(0, 140, 60)), imageCall(QRectF(30, 10, 80, 80), ringStencil()) } << false << plainMismatch;
    QTest::newRow("image over a path")
        << Drawing{ pathCall(QBrush(QColor(255, 0, 0, 100)), QPen(Qt::NoPen), star(Qt::WindingFill)),
                    imageCall(target, masked) } << false << maskedMismatch;

    QPainterPath rect;
    rect.addRect(20, 20, 100, 70);
    QPainterPath open;
    open.moveTo(30, 20);
    open.lineTo(30, 100);
    open.lineTo(130, 100);
    open.lineTo(130, 20);
    QPainterPath hairline;
    hairline.moveTo(10, 60.5);
    hairline.lineTo(150, 60.5);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(30, 20, 100, 80));

    QTest::newRow("filled nonzero star") << Drawing{ pathCall(QBrush(Qt::blue), QPen(Qt::NoPen), star(Qt::WindingFill)) } << false << plainMismatch;
    QTest::newRow("filled even-odd star") << Drawing{ pathCall(QBrush(Qt::blue), QPen(Qt::NoPen), star(Qt::OddEvenFill)) } << false << plainMismatch;
    QTest::newRow("stroked rectangle") << Drawing{ pathCall(Qt::NoBrush, pen(QColor(200, 0, 100), 4), rect) } << false << plainMismatch;
    QTest::newRow("open subpath stroked") << Drawing{ pathCall(Qt::NoBrush, pen(Qt::black, 6), open) } << false << plainMismatch;
    QTest::newRow("open subpath filled and stroked")
        << Drawing{ pathCall(QBrush(Qt::yellow), pen(Qt::black, 4), open) } << false << plainMismatch;
    QTest::newRow("zero-width pen") << Drawing{ pathCall(Qt::NoBrush, pen(Qt::black, 0), hairline) } << false << plainMismatch;
    // Pens as Qt strokes them: caps, joins, miter limits and dashes must come out alike.
    // The zigzag's sharpest corners (46 degrees) keep their miters under Qt's miter join
    // with its default limit of 2 and are bevelled by the SVG miter join with it, which
    // PDF's default limit of 10 would not do.
    QPainterPath zigzag;
    zigzag.moveTo(20, 100);
    zigzag.lineTo(50, 30);
    zigzag.lineTo(80, 100);
    zigzag.lineTo(140, 40);
    zigzag.lineTo(140, 100);
    QPainterPath square;
    square.moveTo(30, 30);
    square.lineTo(130, 30);
    square.lineTo(130, 90);
    square.lineTo(30, 90);
    auto styled = [](double width, Qt::PenStyle style, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
        return QPen(QBrush(QColor(20, 40, 160)), width, style, cap, join);
    };
    QPen customDash = styled(4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    customDash.setDashPattern({ 3, 1.5, 0.5, 1.5 });
    customDash.setDashOffset(2);
    QPen highMiter = styled(8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    highMiter.setMiterLimit(6);
    QTest::newRow("miter joins within Qt's limit") << Drawing{ pathCall(Qt::NoBrush, styled(8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), zigzag) } << false << plainMismatch;
    QTest::newRow("SVG miter joins bevel beyond the limit") << Drawing{ pathCall(Qt::NoBrush, styled(8, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin), zigzag) } << false << plainMismatch;
    QTest::newRow("miter joins with a raised limit") << Drawing{ pathCall(Qt::NoBrush, highMiter, zigzag) } << false << plainMismatch;
    QTest::newRow("bevel joins and square caps") << Drawing{ pathCall(Qt::NoBrush, styled(8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin), zigzag) } << false << plainMismatch;
    QTest::newRow("round joins and caps") << Drawing{ pathCall(Qt::NoBrush, styled(8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), zigzag) } << false << plainMismatch;
    QTest::newRow("dashed, round caps") << Drawing{ pathCall(Qt::NoBrush, styled(4, Qt::DashLine, Qt::RoundCap, Qt::MiterJoin), square) } << false << plainMismatch;
    QTest::newRow("dash pattern with offset") << Drawing{ pathCall(Qt::NoBrush, customDash, square) } << false << plainMismatch;
    QTest::newRow("solid and butt-capped after dashed and round-capped")
        << Drawing{ pathCall(Qt::NoBrush, styled(4, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin), square),
                    pathCall(Qt::NoBrush, styled(6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), zigzag) } << false << plainMismatch;

    QTest::newRow("semi-transparent fill and stroke")
        << Drawing{ pathCall(QBrush(Qt::red), pen(Qt::black, 4), rect),
                    pathCall(QBrush(QColor(0, 0, 255, 96)), pen(QColor(0, 160, 0, 160), 8), ellipse) } << false << plainMismatch;
}

void tst_PdfRendering::matchesQPainter()
{
    QFETCH(Drawing, drawing);
    QFETCH(bool, jpeg);
    QFETCH(double, maxMismatch);
    const QString file = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writePdf(file, drawing, jpeg));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    QString error;
    const QImage rendered = PdfValidator::render(file, 1, 72, &error);
    QVERIFY2(!rendered.isNull(), qPrintable(error));
    QCOMPARE(rendered.size(), QSize(pageWidth, pageHeight));
    const QImage reference = paintReference(drawing);
    const Difference difference = compare(rendered, reference);
    QString figures = QStringLiteral("mean %1, mismatch %2").arg(difference.mean).arg(difference.mismatch);
    if (difference.mean >= maxMeanDifference || difference.mismatch >= maxMismatch) {
        // Kept for a look: the two renderings side by side.
        m_dir.setAutoRemove(false);
        rendered.save(file + ".rendered.png");
        reference.save(file + ".reference.png");
        figures += " (see " + file + ".*.png)";
    }
    QVERIFY2(difference.mean < maxMeanDifference, qPrintable(figures));
    QVERIFY2(difference.mismatch < maxMismatch, qPrintable(figures));
}

QTEST_MAIN(tst_PdfRendering)
#include "tst_PdfRendering.moc"
