// The thumbnails and bookmarks panels inside the window: where they sit, how an open and
// the loader's hand-back fill and reset them, the thumbnails' context menu, previews that
// follow edits, and the thumbnails taking the width of their dock.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "PdfFixtureBuilder.h"
#include "PrintJobBuilder.h"
#include "ProgramGlobals.h"
#include "QBookmarksTree.h"
#include "QThumbnailsList.h"
#include "ScriptedPrompter.h"
#include "ScrollArea.h"
#include "TestData.h"
#include "ThumbnailItem.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QDockWidget>
#include <QGridLayout>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Pages of realistic/pikepdf-many-pages.pdf.
constexpr int kManyPagesCount = 50;

// The fill covers the whole buffer, which QImage leaves uninitialised when built from a size;
// RGB32 carries no alpha, so the colour reads back opaque.
QImage filled(const QColor& colour, QSize size)
{
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(colour);
    return pixels;
}

// Starts from the default bookmark, so that the title alone differs from what the program would
// make itself.
pdf_bookmarks titled(const QString& title)
{
    pdf_bookmarks b = defaultBookmark();
    b.title = title;
    return b;
}

// Three pages with the outline A (A1, A2), B; each bookmark's destination a page.
QByteArray pdfWithOutline()
{
    // Objects 4 to 6 are the pages in order and 11 to 14 the outline entries. B, object 14, points
    // at object 6, the third page, which outlineFillsTheTree relies on.
    PdfFixtureBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>");
    for (int page = 4; page <= 6; ++page)
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    // The count takes in the open entries of all levels: A, A1, A2 and B make 4.
    pdf.object(10, "<< /Type /Outlines /First 11 0 R /Last 14 0 R /Count 4 >>");
    pdf.object(11, "<< /Title (A) /Parent 10 0 R /First 12 0 R /Last 13 0 R /Next 14 0 R"
                   " /Count 2 /Dest [4 0 R /Fit] >>");
    pdf.object(12, "<< /Title (A1) /Parent 11 0 R /Next 13 0 R /Dest [5 0 R /Fit] >>");
    pdf.object(13, "<< /Title (A2) /Parent 11 0 R /Prev 12 0 R /Dest [6 0 R /Fit] >>");
    pdf.object(14, "<< /Title (B) /Parent 10 0 R /Prev 11 0 R /Dest [6 0 R /Fit] >>");
    pdf.classicXRef("/Root 1 0 R");
    return pdf.data();
}

// Recurses depth first and writes a leaf as its bare text, so A over A1 and A2 gives "A(A1,A2)".
// Order and nesting are thus compared in one string.
QString shapeOf(const QTreeWidgetItem* item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << shapeOf(item->child(i));
    return children.isEmpty() ? item->text(0) : item->text(0) + '(' + children.join(',') + ')';
}

// Grabbing renders the widget to a picture, so the test needs no paint event of its own first. The
// rectangle's coordinates serve as pixel positions, which holds at a device pixel ratio of 1.
QColor previewCentre(QThumbnailsList* list, int index)
{
    return list->grab().toImage().pixelColor(list->pictureRect(index).center());
}

} // namespace

// Drives a real MainWindow and checks its two panels against the document. The sandbox and the
// file folder last for the whole run, while init builds a new window for each test and cleanup
// destroys it. The accessors look their objects up in the current window on each call, so they
// stay right when printedJobFillsThePreviews replaces it; a pointer kept across that replacement
// would dangle.
class tst_MainWindowPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelsInTheirDocks();
    void startsWithOnePreview();
    void openFillsThePanels();
    void outlineFillsTheTree();
    void failedOpenResetsThePanels();
    void printedJobFillsThePreviews();
    void thumbnailsMenu();
    void previewFollowsEdits();
    void thumbnailsTakeTheDocksWidth();

private:
    Document* document() const { return m_window->findChild<Document*>(); }
    QThumbnailsList* thumbnails() const { return m_window->findChild<QThumbnailsList*>(); }
    QBookmarksTree* bookmarks() const { return m_window->findChild<QBookmarksTree*>(); }
    QDockWidget* pagesDock() const { return m_window->findChild<QDockWidget*>("pagesDock"); }
    void waitUntilLoaded();
    // The path of a new file of these bytes in the test's folder; empty on failure.
    QString writeFile(const QString& name, const QByteArray& bytes);

    // Members are destroyed in reverse order: the window goes first, then the files, then the
    // sandbox it ran in.
    std::unique_ptr<WindowSandbox> m_sandbox;
    QTemporaryDir m_files;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowPanels::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(m_files.isValid());
}

// Settings are cleared before the window is built, so what an earlier test's window stored cannot
// shape this one. The wait for exposure lets later tests rely on real geometry, clicks and docks.
void tst_MainWindowPanels::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowPanels::cleanup()
{
    // Runs after a failed test too; resetting an already empty pointer does nothing.
    m_window.reset();
}

QString tst_MainWindowPanels::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    // A short write counts as a failure as well. The file is closed when it goes out of scope, so
    // the bytes are flushed before the caller opens the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_MainWindowPanels::waitUntilLoaded()
{
    // The retrying check keeps the event loop running, without which the loader's hand-back to
    // this thread would not be delivered.
    QTRY_VERIFY_WITH_TIMEOUT(!document()->isAnyPageImporting(), 20000);
    // The thread's endRead comes after the last page.
    QTRY_VERIFY(thumbnails()->item(thumbnails()->count() - 1)->ready);
}

void tst_MainWindowPanels::panelsInTheirDocks()
{
    auto* grid = m_window->findChild<QGridLayout*>("gridLayout_3");
    QVERIFY(grid);
    // indexOf gives -1 for a widget that the layout does not hold directly, and getItemPosition
    // needs a valid index.
    const int at = grid->indexOf(bookmarks());
    QVERIFY(at >= 0);
    int row, column, rows, columns;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // Second row, first column, spanning a single cell.
    QCOMPARE(QVector<int>({ row, column, rows, columns }), QVector<int>({ 1, 0, 1, 1 }));
    QVERIFY(m_window->findChild<QDockWidget*>("dw_tree")->isAncestorOf(bookmarks()));

    auto* area = qobject_cast<ScrollArea*>(pagesDock()->widget());
    QVERIFY(area);
    QCOMPARE(area->widget(), thumbnails());
    // The scroll area must not size the list by itself; its width is checked against the viewport
    // in thumbnailsTakeTheDocksWidth.
    QVERIFY(!area->widgetResizable());
    // Under this policy a right click emits customContextMenuRequested, the signal that
    // thumbnailsMenu emits by hand.
    QCOMPARE(thumbnails()->contextMenuPolicy(), Qt::CustomContextMenu);
}

void tst_MainWindowPanels::startsWithOnePreview()
{
    QCOMPARE(thumbnails()->count(), 1);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QVERIFY(thumbnails()->item(0)->ready);
    QCOMPARE(bookmarks()->topLevelItemCount(), 0);
}

// Whatever the panels held goes; the importer adds a preview per page, the first ready at
// once, and the loader's end makes every one ready with the current page selected.
void tst_MainWindowPanels::openFillsThePanels()
{
    // Stale content in both panels: a bookmark and a second preview. Were the two old previews
    // kept, the count below would be 52 instead of 50.
    bookmarks()->addChildBookmark(1, titled("Old"), nullptr);
    document()->addPage(true, 450, 600);
    thumbnails()->addItem(true);

    // The pages may still be importing when this returns, so until waitUntilLoaded the checks ask
    // readiness of the first preview alone.
    QVERIFY(m_window->openFile(TestData::path("realistic/pikepdf-many-pages.pdf")));
    QCOMPARE(bookmarks()->topLevelItemCount(), 0);
    QCOMPARE(thumbnails()->count(), kManyPagesCount);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QVERIFY(thumbnails()->item(0)->ready);

    waitUntilLoaded();
    for (int i = 0; i < kManyPagesCount; ++i)
        QVERIFY(thumbnails()->item(i)->ready);
    QCOMPARE(thumbnails()->currentIndex(), document()->currentPageIndex());
    QCOMPARE(thumbnails()->count(), document()->pageCount());
}

// The importer's outline lands in the tree in the file's order; a bookmark then shows its
// page and selects its preview.
void tst_MainWindowPanels::outlineFillsTheTree()
{
    const QString path = writeFile("outline.pdf", pdfWithOutline());
    QVERIFY(m_window->openFile(path));
    waitUntilLoaded();
    QBookmarksTree* tree = bookmarks();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(shapeOf(tree->topLevelItem(0)) + ',' + shapeOf(tree->topLevelItem(1)),
             QString("A(A1,A2),B"));
    QTreeWidgetItem* b = tree->topLevelItem(1);
    // Bookmark pages count from 1 and document pages from 0: B's page 3 is index 2 in the checks
    // after the click.
    QCOMPARE(QBookmarksTree::itemBookmark(b).page, 3);

    // A dock tabbed behind another hides its tree, and the click needs the item laid out and
    // visible.
    m_window->findChild<QDockWidget*>("dw_tree")->raise();
    QTRY_VERIFY(tree->isVisible());
    // The click goes to the viewport because visualItemRect is in viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(b).center());
    QCOMPARE(document()->currentPageIndex(), 2);
    QCOMPARE(thumbnails()->currentIndex(), 2);
}

void tst_MainWindowPanels::failedOpenResetsThePanels()
{
    // The header alone looks like a PDF; there are no objects, pages or cross-reference table to
    // read.
    const QString damaged = writeFile("damaged.pdf", "%PDF-1.4\nnothing else\n");
    bookmarks()->addChildBookmark(1, titled("Old"), nullptr);
    document()->addPage(true, 450, 600);
    thumbnails()->addItem(true);

    ScriptedPrompter prompter;
    // Queued before the open, since the dialog is answered while openFile is still running.
    prompter.dialogs.enqueue([](QDialog&) { return int(QMessageBox::Ok); });
    QVERIFY(!m_window->openFile(damaged));
    QCOMPARE(document()->pageCount(), 1);
    QCOMPARE(thumbnails()->count(), 1);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QCOMPARE(bookmarks()->topLevelItemCount(), 0);
}

// Each printed page has its preview, ready at once, the first selected; a preview shows its
// page's band along the top.
void tst_MainWindowPanels::printedJobFillsThePreviews()
{
    // The job is read in the window's constructor, so init's window goes and a new one is built
    // once the globals are set.
    m_window.reset();
    PrintJobBuilder job;
    job.startDocument().startPage(300, 2480, 3508);
    // The band covers the top 1000 of 3508 rows, about 28%. Near its top a preview therefore shows
    // the band's colour, and at its centre, 50% down, the white page.
    job.band(0, 2480, 1000, QColor(255, 255, 0));
    job.startPage(300, 2480, 3508);
    job.band(0, 2480, 1000, QColor(0, 255, 255));
    const QString jobFile = m_files.filePath("job.inf");
    const QString prefix = m_files.filePath("printed");
    QVERIFY(job.write(jobFile, prefix));
    printerMode = true;
    // Encoding to the system's 8-bit form and reading that as Latin-1 keeps one character per
    // byte.
    printerImagePrefix = QString::fromLatin1(QFile::encodeName(prefix));
    printerJobFile = QString::fromLatin1(QFile::encodeName(jobFile));
    // A limit above the two pages printed, so it does not cut the job short.
    printerPageCount = 9;

    m_window = std::make_unique<MainWindow>();
    // Switched off before the first check, so a failing one cannot leave printer mode on for the
    // next test.
    printerMode = false;
    QCOMPARE(document()->pageCount(), 2);
    QCOMPARE(thumbnails()->count(), 2);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QVERIFY(thumbnails()->item(0)->ready && thumbnails()->item(1)->ready);
    const QImage shot = thumbnails()->grab().toImage();
    const QVector<QColor> bands{ QColor(255, 255, 0), QColor(0, 255, 255) };
    for (int i = 0; i < 2; ++i) {
        const QRect picture = thumbnails()->pictureRect(i);
        QCOMPARE(shot.pixelColor(picture.center().x(), picture.top() + 5), bands.at(i));
        QCOMPARE(shot.pixelColor(picture.center()), QColor(Qt::white));
    }
}

// The thumbnails' own menu: the two size steps and Delete Page, the form's actions.
void tst_MainWindowPanels::thumbnailsMenu()
{
    QStringList entries;
    // Scheduled before the signal is emitted, because the open menu runs its own event loop, in
    // which this fires. With no popup open the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            entries << a->objectName();
        // Ends the menu's loop, letting the emit below return.
        menu->close();
    });
    emit thumbnails()->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(entries,
             QStringList({ "actionEnlarge_Size", "actionReduce_Size", "actionDelete_Page" }));
}

// An edit of a page renders its preview again at once, painted or not.
void tst_MainWindowPanels::previewFollowsEdits()
{
    // The image covers the whole 450 x 600 page, so the preview's centre must turn red.
    document()->addImage(QRect(0, 0, 450, 600), filled(Qt::red, QSize(450, 600)), 0);
    // Checked before previewCentre grabs the widget, as the grab paints it and could hide a render
    // put off until painting.
    QVERIFY(thumbnails()->item(0)->rendered);
    QCOMPARE(previewCentre(thumbnails(), 0), QColor(Qt::red));

    m_window->findChild<QAction*>("actionDelete")->trigger();
    QVERIFY(document()->currentPage()->shapes().isEmpty());
    QCOMPARE(previewCentre(thumbnails(), 0), QColor(Qt::white));
}

// Resizing the dock lays the cells out for its new width: two columns of 200 in a wide one.
void tst_MainWindowPanels::thumbnailsTakeTheDocksWidth()
{
    // Four more pages join the one the window starts with, making five cells.
    for (int i = 1; i < 5; ++i) {
        document()->addPage(true, 450, 600);
        thumbnails()->addItem(true);
    }
    auto* area = qobject_cast<ScrollArea*>(pagesDock()->widget());
    m_window->resizeDocks({ pagesDock() }, { 480 }, Qt::Horizontal);
    QTRY_VERIFY(area->viewport()->width() >= 400);
    QTRY_COMPARE(thumbnails()->width(), area->viewport()->width());
    // Item 1 starts the second column at 200 + 2, and item 2 opens the second row at the same
    // offset down. Five cells in two columns need three rows, hence a height above 600.
    QCOMPARE(thumbnails()->item(1)->x, 202);
    QCOMPARE(thumbnails()->item(2)->y, 202);
    QVERIFY(thumbnails()->height() > 600);

    m_window->resizeDocks({ pagesDock() }, { 220 }, Qt::Horizontal);
    // Below 400 a second column of 200 no longer fits: item 1 drops under item 0, and five rows
    // make the height pass 1000.
    QTRY_VERIFY(area->viewport()->width() < 400);
    QTRY_COMPARE(thumbnails()->width(), area->viewport()->width());
    QCOMPARE(thumbnails()->item(1)->x, 2);
    QCOMPARE(thumbnails()->item(1)->y, 202);
    QVERIFY(thumbnails()->height() > 1000);
}

// Creates the QApplication the widgets need and runs the private slots in the order they are
// declared, with init and cleanup around each test.
QTEST_MAIN(tst_MainWindowPanels)
#include "tst_MainWindowPanels.moc"
