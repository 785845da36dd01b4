#include "DocPage.h"
#include "Document.h"
#include "FixedResolution.h"
#include "PdfErrorRecorder.h"
#include "ScreenResolution.h"

#include <QtTest>

namespace {

// Which pages are shown, as a string of 0 and 1.
QString visibility(const Document& doc)
{
    QString s;
    for (int i = 0; i < doc.pageCount(); ++i)
        s += doc.page(i)->isVisibleTo(const_cast<Document*>(&doc)) ? '1' : '0';
    return s;
}

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void newDocument();
    void addPageNotCurrent();
    void navigation_data();
    void navigation();
    void deletePage_data();
    void deletePage();
    void deletePageRefusedWhileImporting();
    void importState();
    void zoomLimits_data();
    void zoomLimits();
    void zoomFixesWidgetSize();
    void actualSize_data();
    void actualSize();
    void addedPageTakesZoom();
    void noPageOperationsDoNothing();
    void permissions_data();
    void permissions();
    void flagsForwarded();
    void signalsReEmitted();
    void undoStackEmpty();
    void renderPageOutOfRange();
    void clearEmptiesEverything();
};

void tst_Document::newDocument()
{
    Document doc(nullptr, 450, 600);
    QCOMPARE(doc.pageCount(), 0);
    QCOMPARE(doc.currentPageIndex(), -1);
    QCOMPARE(doc.zoom(), 1.0);
    QVERIFY(doc.highlightFields());
    QVERIFY(doc.antialiasing());
    QVERIFY(!doc.hoverSelect());
    QVERIFY(!doc.lockFields());
    QCOMPARE(doc.geometry(), QRect(0, 0, 450, 600));
    QCOMPARE(doc.firstPage(), -1);
    QCOMPARE(doc.lastPage(), -1);
    QCOMPARE(doc.nextPage(), -1);
}

void tst_Document::addPageNotCurrent()
{
    Document doc(nullptr, 450, 600);
    doc.show();
    doc.addPage(true, 450, 600);
    doc.addPage(false, 450, 600);
    QCOMPARE(doc.addPage(false, 300, 200), 2);
    QCOMPARE(doc.currentPageIndex(), 2);
    QCOMPARE(visibility(doc), QStringLiteral("100"));
    QCOMPARE(doc.firstPage(), 0);
    QCOMPARE(visibility(doc), QStringLiteral("100"));
    QCOMPARE(doc.lastPage(), 2);
    QCOMPARE(visibility(doc), QStringLiteral("001"));
    QCOMPARE(doc.size(), QSize(300, 200));
}

void tst_Document::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("expected");

    QTest::newRow("next from 0") << 0 << "next" << 1;
    QTest::newRow("next on last") << 2 << "next" << 2;
    QTest::newRow("previous from 2") << 2 << "previous" << 1;
    QTest::newRow("previous on first") << 0 << "previous" << 0;
    QTest::newRow("goto 1") << 0 << "goto1" << 1;
    QTest::newRow("goto 5 out of range") << 1 << "goto5" << 1;
    QTest::newRow("goto -1 out of range") << 1 << "goto-1" << 1;
    QTest::newRow("first") << 2 << "first" << 0;
    QTest::newRow("last") << 0 << "last" << 2;
}

void tst_Document::navigation()
{
    QFETCH(int, start);
    QFETCH(QString, op);
    QFETCH(int, expected);
    Document doc(nullptr, 100, 100);
    doc.show();
    for (int i = 0; i < 3; ++i)
        doc.addPage(false, 100 + 10 * i, 200);
    doc.gotoPage(start);
    int result = -2;
    if (op == "next")
        result = doc.nextPage();
    else if (op == "previous")
        result = doc.previousPage();
    else if (op == "first")
        result = doc.firstPage();
    else if (op == "last")
        result = doc.lastPage();
    else
        result = doc.gotoPage(op.mid(4).toInt());
    QCOMPARE(result, expected);
    QCOMPARE(doc.currentPageIndex(), expected);
    QString shown(3, '0');
    shown[expected] = '1';
    QCOMPARE(visibility(doc), shown);
    QCOMPARE(doc.size(), QSize(100 + 10 * expected, 200));
}

void tst_Document::deletePage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expectedCurrent");
    QTest::addColumn<int>("expectedWidth"); // of the page current afterwards

    QTest::newRow("first of three") << 3 << 0 << 0 << 101;
    QTest::newRow("last of three") << 3 << 2 << 1 << 101;
    QTest::newRow("middle of three") << 3 << 1 << 0 << 100;
    QTest::newRow("only page") << 1 << 0 << -1 << -1;
}

void tst_Document::deletePage()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(int, expectedCurrent);
    QFETCH(int, expectedWidth);
    Document doc(nullptr, 100, 100);
    doc.show();
    for (int i = 0; i < pages; ++i)
        doc.addPage(false, 100 + i, 100);
    doc.gotoPage(current);
    QCOMPARE(doc.deletePage(-1), expectedCurrent);
    QCOMPARE(doc.pageCount(), pages - 1);
    QCOMPARE(doc.currentPageIndex(), expectedCurrent);
    if (expectedCurrent >= 0) {
        QCOMPARE(doc.currentPage()->pageWidth(), expectedWidth);
        QVERIFY(doc.currentPage()->isVisibleTo(&doc));
    }
    QCOMPARE(doc.deletePage(-1), pages > 1 ? expectedCurrent - (expectedCurrent > 0) : -1);
}

void tst_Document::deletePageRefusedWhileImporting()
{
    PdfErrorRecorder recorder;
    Document doc(nullptr, 100, 100);
    for (int i = 0; i < 3; ++i)
        doc.addPage(false, 100, 100);
    doc.gotoPage(0);
    doc.setPageImporting(2, true);
    QCOMPARE(doc.deletePage(-1), 0);
    QCOMPARE(doc.pageCount(), 3);
    QVERIFY(recorder.contains("Document::deletePage: refused while pages are importing."));
    doc.setPageImporting(2, false);
    doc.deletePage(-1);
    QCOMPARE(doc.pageCount(), 2);
}

void tst_Document::importState()
{
    Document doc(nullptr, 100, 100);
    for (int i = 0; i < 3; ++i)
        doc.addPage(false, 100, 100);
    QVERIFY(!doc.isAnyPageImporting());
    doc.setPageImporting(1, true);
    doc.setPageImporting(7, true); // out of range: ignored
    QVERIFY(doc.isPageImporting(1));
    QVERIFY(!doc.isPageImporting(0));
    QVERIFY(!doc.isPageImporting(7));
    QVERIFY(doc.isAnyPageImporting());
    QVERIFY(!doc.page(1)->isEditable());
    QVERIFY(doc.page(0)->isEditable());
    QVERIFY(!doc.page(1)->createContextMenu());
    doc.setPageImporting(1, false);
    QVERIFY(!doc.isAnyPageImporting());
}

void tst_Document::zoomLimits_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("expected");

    QTest::newRow("out below 0.6 refused") << 0.59 << -0.333 << 0.59;
    QTest::newRow("out at 0.6") << 0.6 << -0.333 << 0.267;
    QTest::newRow("in above 6 refused") << 6.1 << 0.333 << 6.1;
    QTest::newRow("in at 6") << 6.0 << 0.333 << 6.333;
    QTest::newRow("in at 1") << 1.0 << 0.333 << 1.333;
    QTest::newRow("out at 1") << 1.0 << -0.333 << 0.667;
}

void tst_Document::zoomLimits()
{
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(double, expected);
    // dpi / resolution reaches the start zoom exactly.
    FixedResolution dpi(qRound(start * 100));
    ScreenResolution* previous = ScreenResolution::install(&dpi);
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.addPage(false, 100, 100);
    doc.setResolution(100);
    doc.actualSize();
    ScreenResolution::install(previous);
    QCOMPARE(doc.zoom(), start);
    doc.zoomBy(step);
    QVERIFY2(qAbs(doc.zoom() - expected) < 1e-9, qPrintable(QString::number(doc.zoom())));
    for (int i = 0; i < 2; ++i)
        QVERIFY(qAbs(doc.page(i)->zoom() - expected) < 1e-9);
}

void tst_Document::zoomFixesWidgetSize()
{
    Document doc(nullptr, 450, 600);
    doc.addPage(true, 450, 600);
    doc.addPage(false, 300, 400);
    doc.firstPage();
    doc.zoomBy(0.25);
    doc.zoomBy(0.25);
    QCOMPARE(doc.zoom(), 1.5);
    QCOMPARE(doc.size(), QSize(675, 900));
    QCOMPARE(doc.minimumSize(), QSize(675, 900));
    QCOMPARE(doc.maximumSize(), QSize(675, 900));
    QCOMPARE(doc.page(0)->size(), QSize(675, 900));
    QCOMPARE(doc.page(1)->size(), QSize(450, 600));
    QCOMPARE(doc.page(1)->zoom(), 1.5);
}

void tst_Document::actualSize_data()
{
    QTest::addColumn<int>("screenDpi");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<double>("zoom");

    QTest::newRow("96 dpi screen, 72 dpi document") << 96 << 72 << 96.0 / 72.0;
    QTest::newRow("96 dpi screen, printer document") << 96 << 96 << 1.0;
    QTest::newRow("144 dpi screen, 72 dpi document") << 144 << 72 << 2.0;
}

void tst_Document::actualSize()
{
    QFETCH(int, screenDpi);
    QFETCH(int, resolution);
    QFETCH(double, zoom);
    FixedResolution dpi(screenDpi);
    ScreenResolution* previous = ScreenResolution::install(&dpi);
    Document doc(nullptr, 450, 600);
    doc.setResolution(resolution);
    doc.addPage(true, 450, 600);
    doc.actualSize();
    ScreenResolution::install(previous);
    QCOMPARE(doc.zoom(), zoom);
    QCOMPARE(doc.currentPage()->zoom(), zoom);
    QCOMPARE(doc.size(), QSize(qRound(450 * zoom), qRound(600 * zoom)));
}

void tst_Document::addedPageTakesZoom()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.zoomBy(1.0);
    doc.addPage(true, 200, 50);
    DocPage* added = doc.currentPage();
    QCOMPARE(added->zoom(), 2.0);
    QCOMPARE(added->size(), QSize(400, 100));
    QCOMPARE(doc.size(), QSize(400, 100));
}

void tst_Document::noPageOperationsDoNothing()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.deletePage(-1);
    doc.zoomBy(0.333);
    doc.updateSize();
    doc.setCropBox(1, 2, 3, 4);
    doc.setCurrentShapeFont(0);
    doc.rerenderCurrentShape();
    QCOMPARE(doc.currentShape(), Shape());
    QCOMPARE(doc.zoom(), 1.333);
    QCOMPARE(doc.currentPageIndex(), -1);
}

void tst_Document::permissions_data()
{
    QTest::addColumn<QVector<bool>>("allowed");
    QTest::addColumn<int>("bits");

    QTest::newRow("all allowed") << QVector<bool>(8, true) << 0x3C;
    QTest::newRow("none allowed") << QVector<bool>(8, false) << 0xF00;
    QTest::newRow("print only")
        << QVector<bool> { true, false, false, false, false, false, false, false } << 0xF04;
    QTest::newRow("high print only")
        << QVector<bool> { false, false, false, false, false, false, false, true } << 0x700;
    QTest::newRow("copy and assemble")
        << QVector<bool> { false, false, true, false, false, false, true, false } << 0xB10;
}

void tst_Document::permissions()
{
    QFETCH(QVector<bool>, allowed);
    QFETCH(int, bits);
    Document doc(nullptr, 100, 100);
    doc.setPermissions(allowed[0], allowed[1], allowed[2], allowed[3], allowed[4], allowed[5],
                       allowed[6], allowed[7]);
    QCOMPARE(doc.permissions(), bits);
}

void tst_Document::flagsForwarded()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.setHighlightFields(false);
    doc.setLockFields(true);
    doc.setAntialiasing(false);
    doc.setHoverSelect(true);
    doc.addPage(false, 100, 100);
    for (int i = 0; i < 2; ++i) {
        const DocPage* p = doc.page(i);
        QVERIFY(!p->highlightFields());
        QVERIFY(p->lockFields());
        QVERIFY(!p->antialiasing());
        QVERIFY(p->hoverSelect());
    }
    doc.setHighlightFields(true);
    doc.setLockFields(false);
    doc.setAntialiasing(true);
    doc.setHoverSelect(false);
    for (int i = 0; i < 2; ++i) {
        const DocPage* p = doc.page(i);
        QVERIFY(p->highlightFields());
        QVERIFY(!p->lockFields());
        QVERIFY(p->antialiasing());
        QVERIFY(!p->hoverSelect());
    }
}

void tst_Document::signalsReEmitted()
{
    qRegisterMetaType<Shape>();
    qRegisterMetaType<Shape::Type>();
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.addPage(false, 100, 100);
    doc.firstPage();
    doc.addFormShape(Shape(Shape::CheckBox, QColor(), QString(), QRect(0, 0, 10, 10)), 0);
    QSignalSpy changed(&doc, &Document::currentShapeChanged);
    QSignalSpy reload(&doc, &Document::needReloadDoc);
    QSignalSpy control(&doc, &Document::add_new_control);

    DocPage* second = doc.page(1);
    emit second->currentShapeChanged(QString());
    QCOMPARE(changed.count(), 0);
    // The name is looked up on the current page, whichever page sent it.
    emit second->currentShapeChanged(QStringLiteral("1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Shape>().type(), int(Shape::CheckBox));
    QCOMPARE(changed.at(0).at(1).toInt(), 0);

    emit second->reloadDoc();
    QCOMPARE(reload.count(), 1);
    QCOMPARE(reload.at(0).at(0).toInt(), 0);

    emit second->add_new_control(Shape::Image, QPoint(5, 6));
    QCOMPARE(control.count(), 1);
    QCOMPARE(control.at(0).at(0).value<Shape::Type>(), Shape::Image);
    QCOMPARE(control.at(0).at(1).toPoint(), QPoint(5, 6));
}

void tst_Document::undoStackEmpty()
{
    Document doc(nullptr, 100, 100);
    QVERIFY(!doc.undoStackEmpty());
    doc.addPage(true, 100, 100);
    QVERIFY(doc.undoStackEmpty());
    QVERIFY(::undoStackEmpty(doc.currentPage()));
    doc.currentPage()->undoStack().push(UndoRecord(0, Shape()));
    QVERIFY(!doc.undoStackEmpty());
    QVERIFY(!::undoStackEmpty(doc.currentPage()));
}

void tst_Document::renderPageOutOfRange()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 60, 80);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    doc.renderPage(image, false, 1);
    doc.renderPage(image, false, -1);
    QCOMPARE(image.size(), QSize(10, 10));
    doc.renderPage(image, false, 0);
    QCOMPARE(image.size(), QSize(60, 80));
}

void tst_Document::clearEmptiesEverything()
{
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.zoomBy(0.5);
    QVERIFY(doc.loadFontFile("DejaVu Sans", "DejaVu Sans",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") == 0);
    doc.addText(QRect(10, 10, 200, 30), QStringLiteral("kept until clear"), Qt::black, 0, 12);
    doc.clear();
    QCOMPARE(doc.pageCount(), 0);
    QCOMPARE(doc.currentPageIndex(), -1);
    QCOMPARE(doc.zoom(), 1.0);
    QVERIFY(doc.fonts().isEmpty());
    QVERIFY(doc.findChildren<DocPage*>().isEmpty());
}

QTEST_MAIN(tst_Document)
#include "tst_Document.moc"
