// Writes a synthetic document through QPdfStream and reports how long it took:
//   writebench [--pages N] [--paths N] [--encrypt USER OWNER] OUT.pdf
// Each page holds filled, stroked, open and even-odd paths in semi-transparent colours,
// an opaque, a masked and a stencil image; the opaque and stencil images repeat on
// every page (written once), the masked one is new on each page. --paths sets the
// number of extra paths per page, for path-heavy files. Prints
// "pages=N bytes=N ms=N" and exits non-zero when the writer reports a failure.

#include "QPdfStream.h"

#include <QBrush>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdio>

namespace {

struct Options
{
    int pages = 10;
    int paths = 40;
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

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(app.arguments(), options)) {
        std::fprintf(stderr, "usage: writebench [--pages N] [--paths N] [--encrypt USER OWNER] OUT.pdf\n");
        return 2;
    }
    const QImage opaque = photo(320, 240, 0);
    const QImage mask = stencil();

    QElapsedTimer timer;
    timer.start();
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
