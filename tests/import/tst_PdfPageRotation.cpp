// The one rule by which page objects turn with a rotated page: points, rectangles, paths,
// text matrices and image pixels, and that a turned page's content stays on the page.

#include "PdfPageRotation.h"

#include <QtTest>

// QtTest keeps table cells as QVariant values, so the matrix type has to be registered before
// addColumn and QFETCH can use it. The macro belongs at global scope.
Q_DECLARE_METATYPE(PdfMatrix)

class tst_PdfPageRotation : public QObject
{
    Q_OBJECT

private slots:
    void points_data();
    void points();
    void pageCornersStayOnThePage_data();
    void pageCornersStayOnThePage();
    void rectanglesAndPaths();
    void textMatrices_data();
    void textMatrices();
    void imagePixels_data();
    void imagePixels();
    void rotatedKeepsFormat_data();
    void rotatedKeepsFormat();
};

// The expected points rest on the page size that points() passes in, so the two have to change
// together.
void tst_PdfPageRotation::points_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("turned");
    // A page 612 wide and 792 high.
    QTest::newRow("0 keeps the point") << 0 << QPointF(100, 50) << QPointF(100, 50);
    // y is measured down from the top: 792 - 50 = 742 becomes the new x, and the old x the new y.
    QTest::newRow("90: (H - y, x)") << 90 << QPointF(100, 50) << QPointF(742, 100);
    QTest::newRow("180: (W - x, H - y)") << 180 << QPointF(100, 50) << QPointF(512, 742);
    // The old y becomes the new x, and 612 - 100 = 512 the new y.
    QTest::newRow("270: (y, W - x)") << 270 << QPointF(100, 50) << QPointF(50, 512);
    QTest::newRow("a value that is no turn keeps the point") << 45 << QPointF(100, 50) << QPointF(100, 50);
}

void tst_PdfPageRotation::points()
{
    QFETCH(int, degrees);
    QFETCH(QPointF, point);
    QFETCH(QPointF, turned);
    // Width and height are those of the page before the turn, also for 90 and 270 degrees.
    const PdfPageRotation rotation(degrees, 612, 792);
    QCOMPARE(rotation.MapPoint(point), turned);
    // The transform has to agree with MapPoint(), or objects mapped one way would drift from those
    // mapped the other.
    QCOMPARE(rotation.Transform().map(point), turned);
}

void tst_PdfPageRotation::pageCornersStayOnThePage_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QSizeF>("turnedPage");
    QTest::addColumn<QPointF>("topLeftGoesTo");
    QTest::newRow("0") << 0 << QSizeF(612, 792) << QPointF(0, 0);
    // A quarter turn swaps the page's width and height. The corner (0, 0) goes to (792 - 0, 0),
    // the top right of the turned page.
    QTest::newRow("90, clockwise") << 90 << QSizeF(792, 612) << QPointF(792, 0);
    QTest::newRow("180") << 180 << QSizeF(612, 792) << QPointF(612, 792);
    QTest::newRow("270") << 270 << QSizeF(792, 612) << QPointF(0, 612);
}

void tst_PdfPageRotation::pageCornersStayOnThePage()
{
    QFETCH(int, degrees);
    QFETCH(QSizeF, turnedPage);
    QFETCH(QPointF, topLeftGoesTo);
    const PdfPageRotation rotation(degrees, 612, 792);
    // A turn alone would carry the page to negative coordinates; the shift by width or height
    // brings it back. MapRect() must also return a rectangle with positive sizes, although the
    // turn changes which corner is top left.
    QCOMPARE(rotation.MapPoint(QPointF(0, 0)), topLeftGoesTo);
    // The whole page lands exactly on the page the document creates for it.
    QCOMPARE(rotation.MapRect(QRectF(0, 0, 612, 792)), QRectF(QPointF(0, 0), turnedPage));
}

void tst_PdfPageRotation::rectanglesAndPaths()
{
    const PdfPageRotation rotation(90, 612, 792);
    // The rectangle's corners (10, 20) and (40, 30) go to (772, 10) and (762, 40).
    QCOMPARE(rotation.MapRect(QRectF(10, 20, 30, 10)), QRectF(762, 10, 10, 30));
    // A horizontal line at y = 20 becomes a vertical one at x = 792 - 20 = 772, and its x values
    // 10 and 40 become its y values.
    QPainterPath path;
    path.moveTo(10, 20);
    path.lineTo(40, 20);
    const QPainterPath turned = rotation.MapPath(path);
    QCOMPARE(turned.elementCount(), 2);
    QCOMPARE(QPointF(turned.elementAt(0)), QPointF(772, 10));
    QCOMPARE(QPointF(turned.elementAt(1)), QPointF(772, 40));
}

void tst_PdfPageRotation::textMatrices_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<PdfMatrix>("matrix");
    QTest::addColumn<PdfMatrix>("turned");
    // The scales 2 and 3 differ so that swapped axes show. The last two numbers, 7 and 9, come
    // back unchanged in each row: TurnMatrix() turns the directions and leaves the position alone.
    const PdfMatrix scaled { { 2, 0, 0, 3, 7, 9 } };
    QTest::newRow("0") << 0 << scaled << scaled;
    // The rows (2, 0) and (0, 3) times [0 -1 1 0] give (0, -2) and (3, 0). This is a clockwise
    // quarter turn where y points up, so the signs are opposite to those for points, whose y
    // points down.
    QTest::newRow("90: x [0 -1 1 0]") << 90 << scaled << PdfMatrix { { 0, -2, 3, 0, 7, 9 } };
    QTest::newRow("180: x [-1 0 0 -1]") << 180 << scaled << PdfMatrix { { -2, 0, 0, -3, 7, 9 } };
    QTest::newRow("270: x [0 1 -1 0]") << 270 << scaled << PdfMatrix { { 0, 2, -3, 0, 7, 9 } };
    // The matrix applies first: a sheared matrix shows the order.
    QTest::newRow("90 after a shear") << 90 << PdfMatrix { { 1, 0, 1, 1, 0, 0 } }
                                      << PdfMatrix { { 0, -1, 1, -1, 0, 0 } };
}

void tst_PdfPageRotation::textMatrices()
{
    QFETCH(int, degrees);
    QFETCH(PdfMatrix, matrix);
    QFETCH(PdfMatrix, turned);
    // In the sheared row the second matrix row (1, 1) becomes (1, -1). Multiplying in the other
    // order would give [-1 -1 1 0] instead, which a plain quarter turn of the identity could not
    // reveal.
    QCOMPARE(PdfPageRotation(degrees, 612, 792).TurnMatrix(matrix), turned);
}

void tst_PdfPageRotation::imagePixels_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("redGoesTo");
    // A 3 x 2 image with a red top-left pixel, else white.
    QTest::newRow("0") << 0 << QSize(3, 2) << QPoint(0, 0);
    // Pixels are counted from 0, so the mirrored coordinate is height - 1 - y = 1 and not 2, as it
    // would be by the rule for points.
    QTest::newRow("90: top-left to top-right") << 90 << QSize(2, 3) << QPoint(1, 0);
    QTest::newRow("180: to bottom-right") << 180 << QSize(3, 2) << QPoint(2, 1);
    // x becomes 0 from the old y, and y becomes 3 - 1 - 0 = 2.
    QTest::newRow("270: to bottom-left") << 270 << QSize(2, 3) << QPoint(0, 2);
}

void tst_PdfPageRotation::imagePixels()
{
    QFETCH(int, degrees);
    QFETCH(QSize, size);
    QFETCH(QPoint, redGoesTo);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    const QImage turned = PdfPageRotation(degrees, 612, 792).TurnImage(image);
    // The size comes first, since the loops run over the turned image's own extent and would not
    // notice missing rows or columns.
    QCOMPARE(turned.size(), size);
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            QCOMPARE(turned.pixel(x, y), QPoint(x, y) == redGoesTo ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
}

void tst_PdfPageRotation::rotatedKeepsFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("degrees");
    // 1-bit images are turned by our own code, rows of odd widths padded to a byte.
    for (int degrees : { 90, 180, 270 }) {
        for (QImage::Format format : { QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8,
                                       QImage::Format_ARGB32 }) {
            // The format and the angle go into the name, so that each of the twelve rows can be
            // told apart in a failure.
            QTest::addRow("format %d, %d degrees", int(format), degrees) << format << degrees;
        }
    }
}

void tst_PdfPageRotation::rotatedKeepsFormat()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, degrees);
    // Neither 13 nor 5 is a multiple of 8, so a 1-bit row ends inside a byte both before the turn
    // and after a quarter turn.
    QImage pattern(13, 5, QImage::Format_ARGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, (x * 3 + y * 5) % 7 < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // The pattern is pure black and white, so reducing it to one bit loses nothing and the 32-bit
    // pattern can still serve as the reference.
    const QImage image = pattern.convertToFormat(format, Qt::ThresholdDither);
    const QImage turned = PdfPageRotation::Rotated(image, degrees);
    const bool mono = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    // MonoLSB is the exception to keeping the format: it comes back as Mono, with the bits of a
    // byte in the opposite order. Code that goes on to read the bits has to use the format of the
    // result.
    QCOMPARE(turned.format(), mono ? QImage::Format_Mono : format);
    // Qt turns the 32-bit pattern itself, which gives a reference independent of the 1-bit code.
    const QImage expected = pattern.transformed(QTransform().rotate(degrees));
    // Comparing as 32-bit colours leaves out which index of a colour table stands for black.
    QCOMPARE(turned.convertToFormat(QImage::Format_ARGB32), expected);
}

// QImage and QPainterPath work without an application object, so none is created.
QTEST_APPLESS_MAIN(tst_PdfPageRotation)
#include "tst_PdfPageRotation.moc"
