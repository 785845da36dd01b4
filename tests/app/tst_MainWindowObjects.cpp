// New text and image objects: a click with the text or image tool on the window's page,
// the dialog or file the window asks for (answered by a script), and the object that
// lands on the page, or the message when the font or the image cannot be had.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "NewObjectGeometry.h"
#include "QtFontComboBox.h"
#include "ScriptedPrompter.h"
#include "SystemFontCatalog.h"
#include "TestFace.h"
#include "TextDialog.h"
#include "WindowSandbox.h"
#include "WindowScripts.h"

#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Both values go to WindowScripts::clickWithTool as plain ints, so they must match the tool
// numbers the document understands.
constexpr int kTextTool = 1;
constexpr int kImageTool = 2;

// What a message box said, and in which format.
struct Message
{
    // The box's object name, which tells one message from another: "messageBox" for the font,
    // "saveChangesBox" for the image.
    QString box;
    QString text;
    Qt::TextFormat format;
};

// The returned handler keeps the pointer, so the list must outlive the click that opens the box. A
// dialog that is no message box is still answered with Ok but leaves no entry, so the size check
// in the test fails before any entry is read.
std::function<int(QDialog&)> answerMessage(QList<Message>* messages)
{
    return [messages](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            messages->append({ box->objectName(), box->text(), box->textFormat() });
        return int(QMessageBox::Ok);
    };
}

} // namespace

// initTestCase prepares the sandbox and the fonts once; init and cleanup then run around each test
// and each data row, so no page, font list or dialog is carried from one to the next. A test
// queues its answers in a ScriptedPrompter first and clicks second, because the dialogs have run
// by the time the click returns.
class tst_MainWindowObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void textRect_data();
    void textRect();
    void imageRect_data();
    void imageRect();

    void textLandsAtTheClick();
    void secondTextReusesTheResetDialog();
    void cancelledTextAddsNothing();
    void fontWithoutFileShowsTheFamily();
    void imageLandsAroundTheClick();
    void unreadableImageAddsNothing_data();
    void unreadableImageAddsNothing();
    void cancelledImageAddsNothing();

private:
    // Looked up anew on each call, since init replaces the window and a kept pointer would dangle.
    Document* document() const { return m_window->findChild<Document*>(); }
    DocPage* page() const { return document()->currentPage(); }
    // Arms the tool and clicks the page where the page shows the point.
    void clickWithTool(int tool, const QPoint& at) { WindowScripts::clickWithTool(document(), tool, at); }
    QString writeImage(const QString& name, const QSize& size);

    std::unique_ptr<WindowSandbox> m_sandbox;
    QTemporaryDir m_files;
    // Installed by address, so it has to stay in place until cleanupTestCase installs nullptr. It
    // is declared before m_window and therefore destroyed after it.
    SystemFontCatalog m_catalog;
    std::unique_ptr<MainWindow> m_window;
};

// Two faces of their own, so a test can take one's file away.
void tst_MainWindowObjects::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(m_files.isValid());
    QVERIFY(QDir(m_files.path()).mkpath("fonts"));
    QVERIFY(QFile::copy(TestFace::dejaVuSans(), m_files.filePath("fonts/regular.ttf")));
    QVERIFY(QFile::copy(TestFace::dejaVuSansBold(), m_files.filePath("fonts/bold.ttf")));
    // The folder is read here, so both copies must already be in it.
    m_catalog = SystemFontCatalog::fromFolder(m_files.filePath("fonts"));
    // The order matters as well as the names: the tests that choose no font expect the first one,
    // "DejaVu Sans".
    QCOMPARE(m_catalog.names(), (QStringList { "DejaVu Sans", "DejaVu Sans Bold" }));
    SystemFontCatalog::install(&m_catalog);
}

void tst_MainWindowObjects::cleanupTestCase()
{
    SystemFontCatalog::install(nullptr);
}

// The settings are cleared before the window is built, because a window writes its paths on
// destruction and the next one would start from them.
void tst_MainWindowObjects::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowObjects::cleanup()
{
    m_window.reset();
}

// Returns an empty string when the image cannot be saved, which the caller has to check.
// QImage::save takes the format from the suffix, so the name needs one.
QString tst_MainWindowObjects::writeImage(const QString& name, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_files.filePath(name);
    return image.save(path) ? path : QString();
}

void tst_MainWindowObjects::textRect_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<double>("lineHeight");
    QTest::addColumn<double>("width");
    QTest::addColumn<QRect>("rect");
    // Each measure loses its fraction and then gains 11: 38.2 becomes 38 + 11 = 49 and 14.6
    // becomes 14 + 11 = 25.
    QTest::newRow("fractions are cut") << QPoint(100, 50) << 14.6 << 38.2 << QRect(100, 50, 49, 25);
    // Rounding would give 32 by 25 here; cutting gives 20 + 11 = 31 and 13 + 11 = 24.
    QTest::newRow("just below a whole pixel") << QPoint(0, 0) << 13.999 << 20.999 << QRect(0, 0, 31, 24);
    QTest::newRow("whole pixels") << QPoint(7, 9) << 14.0 << 21.0 << QRect(7, 9, 32, 25);
}

void tst_MainWindowObjects::textRect()
{
    QFETCH(QPoint, click);
    QFETCH(double, lineHeight);
    QFETCH(double, width);
    QFETCH(QRect, rect);
    QCOMPARE(textObjectRect(click, lineHeight, width), rect);
}

void tst_MainWindowObjects::imageRect_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("rect");
    // QRect built from two points includes both corners, so x from 95 to 306 is 212 pixels, the
    // image's 200 and 12 more. The corners are the click less 5 and the click plus the size plus
    // 6.
    QTest::newRow("200 x 100 at (100, 50)") << QPoint(100, 50) << QSize(200, 100)
                                           << QRect(QPoint(95, 45), QPoint(306, 156));
    // The rectangle is not clamped to the page: a click at the origin gives negative coordinates.
    QTest::newRow("one pixel at the corner") << QPoint(0, 0) << QSize(1, 1) << QRect(QPoint(-5, -5), QPoint(7, 7));
}

void tst_MainWindowObjects::imageRect()
{
    QFETCH(QPoint, click);
    QFETCH(QSize, image);
    QFETCH(QRect, rect);
    const QRect placed = imageObjectRect(click, image);
    QCOMPARE(placed, rect);
    QCOMPARE(placed.size(), image + QSize(12, 12));
}

void tst_MainWindowObjects::textLandsAtTheClick()
{
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("Hello"));
        dialog.findChild<QSpinBox*>("sb_size")->setValue(20);
        // Called by name through the meta-object, so the test needs no access to the slot. The
        // handler then returns the result the slot left in the dialog.
        QMetaObject::invokeMethod(&dialog, "onOk");
        return dialog.result();
    });
    const QPoint click(100, 50);
    clickWithTool(kTextTool, click);

    QCOMPARE(prompter.dialogNames, QStringList { "TextDialog" });
    QCOMPARE(page()->shapes().size(), 1);
    const Shape& text = page()->shapes().first();
    QCOMPARE(text.type(), int(Shape::Text));
    QCOMPARE(text.text(), QStringLiteral("Hello"));
    QCOMPARE(text.color(), QColor(Qt::black));
    // The page lays the line out from the top-left corner at the size chosen.
    QCOMPARE(text.rect().topLeft(), click);
    QCOMPARE(text.fontSize(), 20.0);
    const int font = text.fontIndex();
    QCOMPARE(document()->fontName(font), QStringLiteral("DejaVu Sans"));
    // Looking up the same name and file must give the index the shape holds, which ties the text
    // to the copy in the test's own folder.
    QCOMPARE(document()->findFont("DejaVu Sans", m_files.filePath("fonts/regular.ttf")), font);
    QCOMPARE(m_window->findChild<QtFontComboBox*>()->currentText(), QStringLiteral("DejaVu Sans"));
}

// The second new text opens the same dialog, reset to size 12, no text, the first font
// and black; the font loaded for the first is found again, not loaded twice.
void tst_MainWindowObjects::secondTextReusesTheResetDialog()
{
    ScriptedPrompter prompter;
    QDialog* first = nullptr;
    prompter.dialogs.enqueue([&first](QDialog& dialog) {
        first = &dialog;
        dialog.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("one"));
        // Differs from the 12 expected later, so a size left over from this run would show.
        dialog.findChild<QSpinBox*>("sb_size")->setValue(30);
        QMetaObject::invokeMethod(&dialog, "onOk");
        return dialog.result();
    });
    QStringList seen;
    // Records what it sees instead of comparing on the spot: QCOMPARE leaves with a bare return,
    // which a lambda returning int cannot have.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        seen << (&dialog == first ? "same dialog" : "another dialog")
             << dialog.findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText()
             << QString::number(dialog.findChild<QSpinBox*>("sb_size")->value())
             << dialog.findChild<QComboBox*>("fontCombo")->currentText()
             << TextDialog::selectedColor().name();
        dialog.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("two"));
        QMetaObject::invokeMethod(&dialog, "onOk");
        return dialog.result();
    });
    clickWithTool(kTextTool, QPoint(40, 40));
    // Far enough below the first text for the click to land on empty page.
    clickWithTool(kTextTool, QPoint(40, 200));
    QCOMPARE(seen, (QStringList { "same dialog", "", "12", "DejaVu Sans", "#000000" }));
    QCOMPARE(page()->shapes().size(), 2);
    QCOMPARE(page()->shapes().at(0).fontIndex(), page()->shapes().at(1).fontIndex());
    QCOMPARE(document()->fonts().size(), 1);
}

void tst_MainWindowObjects::cancelledTextAddsNothing()
{
    ScriptedPrompter prompter; // no answer: the dialog is rejected
    clickWithTool(kTextTool, QPoint(100, 50));
    QCOMPARE(prompter.dialogNames, QStringList { "TextDialog" });
    QVERIFY(page()->shapes().isEmpty());
    // The font is loaded only for an accepted text, so a cancelled one leaves none behind.
    QVERIFY(document()->fonts().isEmpty());
}

// A family whose file is gone cannot be loaded: the message names it, as written.
void tst_MainWindowObjects::fontWithoutFileShowsTheFamily()
{
    // The catalog was read in initTestCase, so the family is still offered although its file has
    // moved.
    QVERIFY(QFile::rename(m_files.filePath("fonts/bold.ttf"), m_files.filePath("gone.ttf")));
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([](QDialog& dialog) {
        auto* fonts = dialog.findChild<QComboBox*>("fontCombo");
        fonts->setCurrentText(QStringLiteral("DejaVu Sans Bold"));
        // setCurrentText does not emit textActivated, which Qt sends only for a user's choice, so
        // the script emits it itself.
        emit fonts->textActivated(fonts->currentText());
        dialog.findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(QStringLiteral("bold"));
        QMetaObject::invokeMethod(&dialog, "onOk");
        return dialog.result();
    });
    QList<Message> messages;
    // Answers are taken in order: the text dialog first, then this box.
    prompter.dialogs.enqueue(answerMessage(&messages));
    clickWithTool(kTextTool, QPoint(100, 50));
    // Put back before the first comparison, since a failing QCOMPARE returns at once and would
    // leave the folder without the file.
    QVERIFY(QFile::rename(m_files.filePath("gone.ttf"), m_files.filePath("fonts/bold.ttf")));

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).box, QStringLiteral("messageBox"));
    QCOMPARE(messages.at(0).text, QStringLiteral("Error loading font : \nDejaVu Sans Bold"));
    // As plain text, a family name holding markup characters is shown literally.
    QCOMPARE(messages.at(0).format, Qt::PlainText);
    QVERIFY(page()->shapes().isEmpty());
    QVERIFY(document()->fonts().isEmpty());
}

void tst_MainWindowObjects::imageLandsAroundTheClick()
{
    const QString file = writeImage("picture.png", QSize(200, 100));
    QVERIFY(!file.isEmpty());
    ScriptedPrompter prompter;
    // Only one name is queued, so the second click below finds none and counts as cancelled, yet
    // its starting folder is still recorded.
    prompter.fileNames.enqueue(file);
    clickWithTool(kImageTool, QPoint(100, 50));

    QCOMPARE(prompter.fileCaptions, QStringList { "Open Image" });
    QCOMPARE(prompter.fileFilters, QStringList { "Image Files (*.png *.jpg *.bmp)" });
    QCOMPARE(page()->shapes().size(), 1);
    const Shape& image = page()->shapes().first();
    QCOMPARE(image.type(), int(Shape::Image));
    // Placed at the click on the screen, its size in page units.
    QCOMPARE(image.rect().topLeft(), QPoint(95, 45));
    // 200 + 12 by 100 + 12, the same margins as in imageRect.
    QCOMPARE(image.baseRect().size(), QSize(212, 112));

    // The next question starts at the file chosen.
    clickWithTool(kImageTool, QPoint(10, 10));
    QCOMPARE(prompter.fileDirs.size(), 2);
    QVERIFY(prompter.fileDirs.at(0) != file);
    QCOMPARE(prompter.fileDirs.at(1), file);
}

void tst_MainWindowObjects::unreadableImageAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not an image") << QByteArray("just some text, no picture");
    // The length is given because the bytes contain zeros; without it the array would end after
    // the 8-byte signature. The 20 bytes stop inside the IHDR chunk, so the signature is right but
    // no picture can be read.
    QTest::newRow("a PNG cut short") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
}

void tst_MainWindowObjects::unreadableImageAddsNothing()
{
    QFETCH(QByteArray, bytes);
    const QString file = m_files.filePath("broken.png");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    // Closed before the click so that the bytes are on disk when the window reads the file.
    out.close();
    ScriptedPrompter prompter;
    prompter.fileNames.enqueue(file);
    QList<Message> messages;
    prompter.dialogs.enqueue(answerMessage(&messages));
    clickWithTool(kImageTool, QPoint(100, 50));

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).box, QStringLiteral("saveChangesBox"));
    QCOMPARE(messages.at(0).text, QStringLiteral("ERORR Load Image !"));
    QVERIFY(page()->shapes().isEmpty());
}

void tst_MainWindowObjects::cancelledImageAddsNothing()
{
    ScriptedPrompter prompter; // the file question is cancelled
    clickWithTool(kImageTool, QPoint(100, 50));
    QCOMPARE(prompter.fileCaptions, QStringList { "Open Image" });
    // Cancelling is no error, so no message box may follow.
    QVERIFY(prompter.dialogNames.isEmpty());
    QVERIFY(page()->shapes().isEmpty());
    clickWithTool(kImageTool, QPoint(100, 50));
    // A cancelled question leaves the starting folder as it was.
    QCOMPARE(prompter.fileDirs.at(1), prompter.fileDirs.at(0));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_MainWindowObjects)
#include "tst_MainWindowObjects.moc"
