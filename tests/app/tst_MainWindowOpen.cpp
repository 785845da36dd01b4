// Opening a file in the window and the loader's hand-back: a good file becomes the
// document with its information and title, a bad one leaves a blank page and the old
// title, and a close or a second open while the loader runs waits for the loader (never
// for longer than it takes to stop) and is never undone by the stopped run's late report.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "PdfFixtureBuilder.h"
#include "ProgramGlobals.h"
#include "QtFontComboBox.h"
#include "ScriptedPrompter.h"
#include "WindowSandbox.h"

#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// How soon a window closes whose loader was asked to stop.
constexpr int kStoppedWithinMs = 3000;

// A file of the given page sizes, its information dictionary titled as given.
QByteArray pdfWithPages(const QList<QSize>& sizes, const QByteArray& title)
{
    PdfFixtureBuilder pdf;
    const int firstPage = 4;
    QByteArray kids;
    for (int i = 0; i < sizes.size(); ++i)
        kids += QByteArray::number(firstPage + i) + " 0 R ";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count "
                      + QByteArray::number(sizes.size()) + " >>");
    pdf.object(3, "<< /Title (" + title + ") /Author (Ann Author) /Subject (Tests)"
                  " /Keywords (a b) /Creator (Builder) /Producer (Fixture) >>");
    for (int i = 0; i < sizes.size(); ++i) {
        pdf.object(firstPage + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 "
                                      + QByteArray::number(sizes.at(i).width()) + " "
                                      + QByteArray::number(sizes.at(i).height()) + "] >>");
    }
    pdf.classicXRef("/Root 1 0 R /Info 3 0 R");
    return pdf.data();
}

// Two pages, each with a line of text in a standard font of its own (not embedded: the
// importer takes its substitute).
QByteArray pdfWithFontPerPage(const QByteArray& firstFont, const QByteArray& secondFont)
{
    PdfFixtureBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    const QByteArray fonts[] = { firstFont, secondFont };
    for (int i = 0; i < 2; ++i) {
        pdf.object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents "
                              + QByteArray::number(5 + i) + " 0 R /Resources << /Font << /F1 "
                              + QByteArray::number(7 + i) + " 0 R >> >> >>");
        pdf.stream(5 + i, "", "BT /F1 24 Tf 40 200 Td (Page text) Tj ET");
        pdf.object(7 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /" + fonts[i] + " >>");
    }
    pdf.classicXRef("/Root 1 0 R");
    return pdf.data();
}

QByteArray longPdf(const QByteArray& title)
{
    return pdfWithPages(QVector<QSize>(2000, QSize(200, 300)).toList(), title);
}

QStringList documentInfo()
{
    return { pdf_title, pdf_author, pdf_subject, pdf_keywords, pdf_creator, pdf_producer };
}

// The window's answer to "ERROR Load File!": the box's title and text.
void expectLoadError(ScriptedPrompter& prompter, QStringList* texts)
{
    prompter.dialogs.enqueue([texts](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            *texts << box->windowTitle() << box->text();
        return int(QMessageBox::Ok);
    });
}

// A settings format that writes plain lines and counts its writes.
int g_settingsWrites = 0;

bool readLines(QIODevice& device, QSettings::SettingsMap& map)
{
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        const int equals = line.indexOf('=');
        if (equals > 0)
            map.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return true;
}

bool writeLines(QIODevice& device, const QSettings::SettingsMap& map)
{
    ++g_settingsWrites;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        device.write(it.key().toUtf8() + '=' + it.value().toString().toUtf8() + '\n');
    return true;
}

} // namespace

class tst_MainWindowOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensAMultiPageFile();
    void loaderFontsReachTheChooser();
    void failedOpenLeavesABlankPage_data();
    void failedOpenLeavesABlankPage();
    void closeWhileLoadingWaitsForTheLoader();
    void openWhileLoadingStopsTheOldLoader();
    void settingsSavedOnceAtDestruction();
    void displayFlagsReachTheDocument();
    void fieldPropertiesOpenTheDialog();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    Document* document() const { return m_window->findChild<Document*>(); }
    void waitUntilLoaded();

    std::unique_ptr<WindowSandbox> m_sandbox;
    QTemporaryDir m_files;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowOpen::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(m_files.isValid());
}

void tst_MainWindowOpen::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
}

void tst_MainWindowOpen::cleanup()
{
    m_window.reset();
}

QString tst_MainWindowOpen::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Once the loader is done no page is marked importing.
void tst_MainWindowOpen::waitUntilLoaded()
{
    QTRY_VERIFY_WITH_TIMEOUT(!document()->isAnyPageImporting(), 20000);
    QTest::qWait(50);
}

void tst_MainWindowOpen::opensAMultiPageFile()
{
    const QString path = writeFile("three pages.pdf",
                                   pdfWithPages({ QSize(300, 400), QSize(500, 500), QSize(612, 792) },
                                                "Three Pages"));
    QVERIFY(!path.isEmpty());
    ScriptedPrompter prompter;

    QVERIFY(m_window->openFile(path));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella- ") + path);
    Document* doc = document();
    QCOMPARE(doc->pageCount(), 3);
    QCOMPARE(doc->currentPageIndex(), 0);
    QCOMPARE(doc->pageWidth(), 300);
    QCOMPARE(doc->pageHeight(), 400);
    QCOMPARE(doc->resolution(), 72);
    QCOMPARE(doc->zoom(), double(WindowSandbox::kScreenDpi) / 72.0);
    QCOMPARE(documentInfo(), (QStringList{ "Three Pages", "Ann Author", "Tests", "a b", "Builder",
                                           "Fixture" }));
    QCOMPARE(prompter.dialogNames, QStringList());

    waitUntilLoaded();
    for (int i = 0; i < doc->pageCount(); ++i)
        QCOMPARE(doc->page(i)->zoom(), doc->zoom());
    // The next Open starts at this file.
    m_window.reset();
    QCOMPARE(QSettings().value("openpath").toString(), path);
}

// Page 1's font is listed in the toolbar's chooser once the open returns; the font the
// loader meets on page 2 only once the loader is done, at the end and once.
void tst_MainWindowOpen::loaderFontsReachTheChooser()
{
    auto* chooser = m_window->findChild<QtFontComboBox*>();
    QVERIFY(chooser);
    const QString first = QStringLiteral("Courier-Oblique");
    const QString second = QStringLiteral("Times-BoldItalic");
    QCOMPARE(chooser->findText(first), -1);
    QCOMPARE(chooser->findText(second), -1);
    const int listed = chooser->count();

    const QString path = writeFile("fonts.pdf", pdfWithFontPerPage(first.toLatin1(),
                                                                   second.toLatin1()));
    QVERIFY(m_window->openFile(path));
    QCOMPARE(chooser->findText(first), listed);
    QCOMPARE(chooser->findText(second), -1);

    QTRY_COMPARE_WITH_TIMEOUT(chooser->count(), listed + 2, 20000);
    QCOMPARE(chooser->itemText(listed + 1), second);
    QTest::qWait(50);
    QCOMPARE(chooser->count(), listed + 2);
}

void tst_MainWindowOpen::failedOpenLeavesABlankPage_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("fixture");  // a file of tests/data instead

    QByteArray truncated = pdfWithPages({ QSize(300, 400) }, "Cut");
    truncated.chop(truncated.size() - truncated.lastIndexOf("xref"));
    QTest::newRow("no such file") << QByteArray() << QString();
    QTest::newRow("not a PDF") << QByteArray("GIF89a, not a PDF at all\n") << QString();
    QTest::newRow("cross-reference cut off") << truncated << QString();
    // Nothing to edit: refused like a damaged file.
    QTest::newRow("no pages") << QByteArray() << "app/zero-pages.pdf";
}

void tst_MainWindowOpen::failedOpenLeavesABlankPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fixture);

    const QString good = writeFile("good.pdf", pdfWithPages({ QSize(300, 400), QSize(300, 400) },
                                                            "Good"));
    QVERIFY(m_window->openFile(good));
    waitUntilLoaded();
    const QStringList infoBefore = documentInfo();

    QString bad = m_files.filePath("missing.pdf");
    if (!fixture.isEmpty())
        bad = QStringLiteral(TEST_DATA_DIR "/") + fixture;
    else if (!bytes.isEmpty())
        bad = writeFile("bad.pdf", bytes);
    ScriptedPrompter prompter;
    QStringList texts;
    expectLoadError(prompter, &texts);

    QVERIFY(!m_window->openFile(bad));
    QCOMPARE(prompter.dialogNames, QStringList{ "messageBox" });
    QCOMPARE(texts, (QStringList{ "Orvella", "ERROR Load File!" }));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvella- ") + good);
    QCOMPARE(documentInfo(), infoBefore);
    Document* doc = document();
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(doc->pageWidth(), 450);
    QCOMPARE(doc->pageHeight(), 600);
    QCOMPARE(doc->resolution(), 72);
    QVERIFY(doc->currentPage()->shapes().isEmpty());
    // Nothing is loading: the window closes at once.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->close();
    QVERIFY(!m_window->isVisible());
}

// The close only stops the loader; the window closes by itself once it has stopped.
void tst_MainWindowOpen::closeWhileLoadingWaitsForTheLoader()
{
    const QString path = writeFile("long.pdf", longPdf("Long"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->openFile(path));
    QCOMPARE(document()->pageCount(), 2000);

    m_window->close();
    QVERIFY(m_window->isVisible());
    QVERIFY(document()->isAnyPageImporting());
    // QTRY serves the loader's hand-overs only between its sleeps, so importing all the
    // pages would take many times the bound: only a stopped loader closes within it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kStoppedWithinMs);
    QVERIFY(!document()->isAnyPageImporting());
}

// A second open stops and joins the first loader (which waits on this thread) instead of
// deadlocking, and the first run's late reports do not end the second run.
void tst_MainWindowOpen::openWhileLoadingStopsTheOldLoader()
{
    const QString first = writeFile("first.pdf", longPdf("First"));
    const QString second = writeFile("second.pdf", longPdf("Second"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->openFile(first));
    QTest::qWait(20);
    QVERIFY(document()->isAnyPageImporting());

    QVERIFY(m_window->openFile(second));
    QCOMPARE(pdf_title, QStringLiteral("Second"));
    QCOMPARE(document()->pageCount(), 2000);
    // The first run's end was reported before it was joined; let it arrive.
    QCoreApplication::processEvents();
    QVERIFY(document()->isAnyPageImporting());
    m_window->close();
    QVERIFY2(m_window->isVisible(), "a stopped run's report ended the running one");
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kStoppedWithinMs);
    QCOMPARE(document()->pageCount(), 2000);
}

// Neither the deferred close nor the hand-back writes the settings: the destructor does,
// once.
void tst_MainWindowOpen::settingsSavedOnceAtDestruction()
{
    m_window.reset();
    const QSettings::Format counting = QSettings::registerFormat("lines", readLines, writeLines);
    QVERIFY(counting != QSettings::InvalidFormat);
    QSettings::setPath(counting, QSettings::UserScope, m_files.filePath("counted"));
    QSettings::setDefaultFormat(counting);
    g_settingsWrites = 0;

    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->openFile(writeFile("long.pdf", longPdf("Long"))));
    m_window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kStoppedWithinMs);
    QTest::qWait(50);
    QCOMPARE(g_settingsWrites, 0);
    m_window.reset();
    QCOMPARE(g_settingsWrites, 1);

    const QSettings written;
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    QCOMPARE(written.value("openpath").toString(), m_files.filePath("long.pdf"));
    QCOMPARE(written.value("savepath").toString(), QDir::homePath());
    QCOMPARE(written.value("image_file_name").toString(), QDir::homePath() + "/page");
}

void tst_MainWindowOpen::displayFlagsReachTheDocument()
{
    m_window.reset();
    {
        QSettings settings;
        settings.setValue("selected_item_hover_mouse", true);
        settings.setValue("antialiasing_text_images", false);
    }
    m_window = std::make_unique<MainWindow>();
    QVERIFY(document()->hoverSelect());
    QVERIFY(!document()->antialiasing());

    m_window.reset();
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    QVERIFY(!document()->hoverSelect());
    QVERIFY(document()->antialiasing());
}

// The document is given the real properties dialog: the page's command runs it.
void tst_MainWindowOpen::fieldPropertiesOpenTheDialog()
{
    const QRect rect(10, 10, 20, 20);
    Shape field(Shape::CheckBox, QColor(), QString(), rect);
    FieldProperties properties = defaultFieldProperties();
    properties.fieldKind = FieldProperties::KindCheckBox;
    properties.name = QStringLiteral("agree");
    properties.rect = rect;
    field.setFieldProperties(properties);
    field.setIsField(true);
    document()->addFormShape(field, 0);
    DocPage* page = document()->currentPage();
    QCOMPARE(page->shapes().size(), 1);

    ScriptedPrompter prompter;
    page->showFormProperties();
    QCOMPARE(prompter.dialogNames, QStringList{ "FormDialogProp" });
}

QTEST_MAIN(tst_MainWindowOpen)
#include "tst_MainWindowOpen.moc"
