// The thumbnails and bookmarks panels inside the window: where they sit, how an open and
// the loader's hand-back fill and reset them, the thumbnails' context menu, previews that
// follow edits, and the thumbnails taking the width of their dock.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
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

QImage filled(const QColor& colour, QSize size)
{
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(colour);
    return pixels;
}

pdf_bookmarks titled(const QString& title)
{
    pdf_bookmarks b = defaultBookmark();
    b.title = title;
    return b;
}

QColor previewCentre(QThumbnailsList* list, int index)
{
    return list->grab().toImage().pixelColor(list->pictureRect(index).center());
}

} // namespace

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
    void failedOpenResetsThePanels();
    void thumbnailsMenu();
    void previewFollowsEdits();
    void thumbnailsTakeTheDocksWidth();

private:
    Document* document() const { return m_window->findChild<Document*>(); }
    QThumbnailsList* thumbnails() const { return m_window->findChild<QThumbnailsList*>(); }
    QBookmarksTree* bookmarks() const { return m_window->findChild<QBookmarksTree*>(); }
    QDockWidget* pagesDock() const { return m_window->findChild<QDockWidget*>("pagesDock"); }
    void waitUntilLoaded();

    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowPanels::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowPanels::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowPanels::cleanup()
{
    m_window.reset();
}

void tst_MainWindowPanels::waitUntilLoaded()
{
    QTRY_VERIFY_WITH_TIMEOUT(!document()->isAnyPageImporting(), 20000);
    // The thread's endRead comes after the last page.
    QTRY_VERIFY(thumbnails()->item(thumbnails()->count() - 1)->ready);
}

void tst_MainWindowPanels::panelsInTheirDocks()
{
    auto* grid = m_window->findChild<QGridLayout*>("gridLayout_3");
    QVERIFY(grid);
    const int at = grid->indexOf(bookmarks());
    QVERIFY(at >= 0);
    int row, column, rows, columns;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    QCOMPARE(QVector<int>({ row, column, rows, columns }), QVector<int>({ 1, 0, 1, 1 }));
    QVERIFY(m_window->findChild<QDockWidget*>("dw_tree")->isAncestorOf(bookmarks()));

    auto* area = qobject_cast<ScrollArea*>(pagesDock()->widget());
    QVERIFY(area);
    QCOMPARE(area->widget(), thumbnails());
    QVERIFY(!area->widgetResizable());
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
    bookmarks()->addChildBookmark(1, titled("Old"), nullptr);
    document()->addPage(true, 450, 600);
    thumbnails()->addItem(true);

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

void tst_MainWindowPanels::failedOpenResetsThePanels()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString damaged = folder.filePath("damaged.pdf");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nnothing else\n");
    file.close();
    bookmarks()->addChildBookmark(1, titled("Old"), nullptr);
    document()->addPage(true, 450, 600);
    thumbnails()->addItem(true);

    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([](QDialog&) { return int(QMessageBox::Ok); });
    QVERIFY(!m_window->openFile(damaged));
    QCOMPARE(document()->pageCount(), 1);
    QCOMPARE(thumbnails()->count(), 1);
    QCOMPARE(thumbnails()->currentIndex(), 0);
    QCOMPARE(bookmarks()->topLevelItemCount(), 0);
}

// The thumbnails' own menu: the two size steps and Delete Page, the form's actions.
void tst_MainWindowPanels::thumbnailsMenu()
{
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            entries << a->objectName();
        menu->close();
    });
    emit thumbnails()->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(entries,
             QStringList({ "actionEnlarge_Size", "actionReduce_Size", "actionDelete_Page" }));
}

// An edit of a page renders its preview again at once, painted or not.
void tst_MainWindowPanels::previewFollowsEdits()
{
    document()->addImage(QRect(0, 0, 450, 600), filled(Qt::red, QSize(450, 600)), 0);
    QVERIFY(thumbnails()->item(0)->rendered);
    QCOMPARE(previewCentre(thumbnails(), 0), QColor(Qt::red));

    m_window->findChild<QAction*>("actionDelete")->trigger();
    QVERIFY(document()->currentPage()->shapes().isEmpty());
    QCOMPARE(previewCentre(thumbnails(), 0), QColor(Qt::white));
}

// Resizing the dock lays the cells out for its new width: two columns of 200 in a wide one.
void tst_MainWindowPanels::thumbnailsTakeTheDocksWidth()
{
    for (int i = 1; i < 5; ++i) {
        document()->addPage(true, 450, 600);
        thumbnails()->addItem(true);
    }
    auto* area = qobject_cast<ScrollArea*>(pagesDock()->widget());
    m_window->resizeDocks({ pagesDock() }, { 480 }, Qt::Horizontal);
    QTRY_VERIFY(area->viewport()->width() >= 400);
    QTRY_COMPARE(thumbnails()->width(), area->viewport()->width());
    QCOMPARE(thumbnails()->item(1)->x, 202);
    QCOMPARE(thumbnails()->item(2)->y, 202);
    QVERIFY(thumbnails()->height() > 600);

    m_window->resizeDocks({ pagesDock() }, { 220 }, Qt::Horizontal);
    QTRY_VERIFY(area->viewport()->width() < 400);
    QTRY_COMPARE(thumbnails()->width(), area->viewport()->width());
    QCOMPARE(thumbnails()->item(1)->x, 2);
    QCOMPARE(thumbnails()->item(1)->y, 202);
    QVERIFY(thumbnails()->height() > 1000);
}

QTEST_MAIN(tst_MainWindowPanels)
#include "tst_MainWindowPanels.moc"
