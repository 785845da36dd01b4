/*
 * Drives a glyph-level text editor with simulated keys and checks that its text, glyph ids, glyph
 * positions and cursor stay in step. openEditor() builds an editor from a text and a list of x
 * positions, press() turns key tokens into events, and the tests then read the editor's state or
 * its painted image. All tests share one font face, whose glyph slot is overwritten by each load,
 * so values must be read from it before the next one. Expected positions are worked out from font
 * units at a size where the conversion is a plain division by 64.
 */
#include "FT_TextEdit.h"
#include "TestFace.h"

#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>

namespace {

// At 32 pixels per em DejaVu Sans (2048 units per em) has one 26.6 unit per font unit, so
// an unhinted advance in pixels is the hmtx advance / 64. 'A' advances 1401 units.
constexpr int kSize = 32;
// Integer division: 1401 / 64 is 21.89, and the fraction is dropped to give 21. That is the
// whole-pixel shift keyTable() expects when a typed 'A' pushes later glyphs along.
constexpr int kAdvanceOfA = 1401 / 64;

TestFace& face()
{
    // Created at the first call, so the font is loaded once the tests are running and not during
    // static initialisation.
    static TestFace f(TestFace::dejaVuSans());
    return f;
}

// Gives one id per UTF-16 unit, so the list is as long as the text, as the editor requires before
// it allows editing.
QVector<int> idsFor(const QString& text)
{
    QVector<int> ids;
    for (QChar c : text)
        ids.append(face().glyphFor(c.unicode()));
    return ids;
}

QVector<QPointF> onBaseline(const QVector<double>& xs)
{
    QVector<QPointF> positions;
    for (double x : xs)
        positions.append(QPointF(x, 30));
    return positions;
}

long unscaledAdvance(QChar c)
{
    // With FT_LOAD_NO_SCALE the advance is in font units, independent of the current pixel size.
    // The call replaces whatever the shared glyph slot held.
    FT_Load_Glyph(face().face(), FT_UInt(face().glyphFor(c.unicode())), FT_LOAD_NO_SCALE);
    return face().face()->glyph->advance.x;
}

std::unique_ptr<FT_TextEdit> openEditor(QWidget* page, const QString& text,
                                        const QVector<double>& xs, double zoom = 1.0)
{
    // The editor has both a Qt parent and a unique_ptr. Callers declare the page first, so the
    // editor is destroyed first and removes itself from its parent; in the opposite order it would
    // be deleted twice.
    auto editor = std::make_unique<FT_TextEdit>(page);
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setColor(Qt::black);
    editor->setGeometry(0, 0, 200, 40);
    editor->setText(text);
    editor->setGlyphPositions(onBaseline(xs));
    editor->setGlyphIds(idsFor(text));
    editor->setFace(face().face());
    editor->setFontSize(kSize);
    editor->setZoom(zoom);
    editor->setMatrix(1, 0, 0, 1, 0, 0);
    return editor;
}

void press(QWidget* w, const QString& token)
{
    static const QHash<QString, Qt::Key> keys {
        { "<Left>", Qt::Key_Left }, { "<Right>", Qt::Key_Right }, { "<BS>", Qt::Key_Backspace },
        { "<Del>", Qt::Key_Delete }, { "<Home>", Qt::Key_Home }, { "<End>", Qt::Key_End },
        { "<Up>", Qt::Key_Up }, { "<Down>", Qt::Key_Down }, { "<F5>", Qt::Key_F5 },
        { "<Tab>", Qt::Key_Tab },
    };
    // A token found in the table is sent as one key. Anything else is typed character by
    // character, so a misspelled token such as "<Lft>" would be typed as text.
    if (keys.contains(token))
        QTest::keyClick(w, keys.value(token));
    else
        QTest::keyClicks(w, token);
}

} // namespace

class tst_FT_TextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyTable_data();
    void keyTable();
    void typingIntoEmptyEditor_data();
    void typingIntoEmptyEditor();
    void exitEvents_data();
    void exitEvents();
    void mismatchedListsDoNotEdit();
    void emptiedEditorKeepsItsHeight();
    void paintsGlyphsAndCaret();
    void oversizedEditorMakesNoTextImage();
};

void tst_FT_TextEdit::initTestCase()
{
    QVERIFY(face().face());
    // The expected numbers in the tables assume these metrics, so a different font is caught here
    // and not as puzzling position errors later.
    QCOMPARE(int(face().face()->units_per_EM), 2048);
    QCOMPARE(unscaledAdvance('A'), 1401L);
}

void tst_FT_TextEdit::keyTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QVector<double>>("newXs");
    QTest::addColumn<int>("cursor");

    // The gaps of 10 and 12 differ from each other and from the font's advances, so a shift by the
    // wrong amount shows up in the result.
    const QVector<double> abc { 0, 10, 22 };
    QTest::newRow("backspace after the last") << "ABC" << abc << QStringList { "<BS>" }
                                              << "AB" << QVector<double> { 0, 10 } << 2;
    QTest::newRow("backspace after the first") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<BS>" }
                                               << "BC" << QVector<double> { 0, 12 } << 0;
    QTest::newRow("backspace at 0") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<Left>", "<BS>" }
                                    << "ABC" << abc << 0;
    QTest::newRow("delete at the end") << "ABC" << abc << QStringList { "<Del>" } << "ABC" << abc << 3;
    // Removing a glyph closes the gap up to its successor, not its font advance: without 'A' the
    // others move left by 10, so 10 and 22 become 0 and 12.
    QTest::newRow("delete the first") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<Left>", "<Del>" }
                                      << "BC" << QVector<double> { 0, 12 } << 0;
    // Removing 'B' moves 'C' left by 22 - 10 = 12, to the place where 'B' stood.
    QTest::newRow("delete the middle") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<Del>" }
                                       << "AC" << QVector<double> { 0, 10 } << 1;
    QTest::newRow("right at the end") << "ABC" << abc << QStringList { "<Right>" } << "ABC" << abc << 3;
    QTest::newRow("left stops at 0") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<Left>", "<Left>" }
                                     << "ABC" << abc << 0;
    QTest::newRow("left then right") << "ABC" << abc << QStringList { "<Left>", "<Left>", "<Right>" }
                                     << "ABC" << abc << 2;
    QTest::newRow("home end up down do nothing") << "ABC" << abc
                                                 << QStringList { "<Left>", "<Home>", "<End>", "<Up>", "<Down>" }
                                                 << "ABC" << abc << 2;
    QTest::newRow("function key inserts nothing") << "ABC" << abc << QStringList { "<F5>" } << "ABC" << abc << 3;
    QTest::newRow("tab is not printable") << "ABC" << abc << QStringList { "<Tab>" } << "ABC" << abc << 3;
    // The new glyph takes the position at the cursor, 30, and the 'C' that stood there moves to 30
    // + 21 = 51.
    QTest::newRow("typing before the glyph at 30")
        << "ABC" << QVector<double> { 0, 10, 30 } << QStringList { "<Left>", "A" } << "ABAC"
        << QVector<double> { 0, 10, 30, 30.0 + kAdvanceOfA } << 3;
    // After the last glyph there is no successor to take a position from, so the new one follows
    // the advance of 'B', here rounded to the nearest pixel.
    const double afterB = 10 + qRound((unscaledAdvance('B') + 0.5) / 64.0);
    QTest::newRow("typing after the last") << "AB" << QVector<double> { 0, 10 } << QStringList { "A" }
                                           << "ABA" << QVector<double> { 0, 10, afterB } << 3;
    // Inserting at 10 pushes 'B' to 31; the backspace closes that gap of 21 and brings it back to
    // 10, so the pair leaves no drift.
    QTest::newRow("typing then backspace") << "AB" << QVector<double> { 0, 10 } << QStringList { "<Left>", "A", "<BS>" }
                                           << "AB" << QVector<double> { 0, 10 } << 1;
}

void tst_FT_TextEdit::keyTable()
{
    QFETCH(QString, text);
    QFETCH(QVector<double>, xs);
    QFETCH(QStringList, keys);
    QFETCH(QString, newText);
    QFETCH(QVector<double>, newXs);
    QFETCH(int, cursor);

    QWidget page;
    auto editor = openEditor(&page, text, xs);
    // A newly opened editor has its cursor behind the last glyph, the starting point for the key
    // sequences in the table.
    QCOMPARE(editor->cursorPosition(), text.size());
    QSignalSpy exits(editor.get(), &FT_TextEdit::exit_event);
    for (const QString& key : keys)
        press(editor.get(), key);
    QCOMPARE(editor->text(), newText);
    QCOMPARE(editor->glyphIds(), idsFor(newText));
    QCOMPARE(editor->glyphPositions(), onBaseline(newXs));
    QCOMPARE(editor->cursorPosition(), cursor);
    // Editing and navigation keys, even those without effect, must not close the editor.
    QCOMPARE(exits.count(), 0);
}

void tst_FT_TextEdit::typingIntoEmptyEditor_data()
{
    QTest::addColumn<float>("d");
    QTest::addColumn<double>("baseline");
    // The ascender: 1901 of 2048 units, 29.7 pixels at 32.
    QTest::newRow("upright: below the ascender") << 1.0f << 29.7;
    // Upside down the glyph hangs below its baseline and the descender (483 units, 7.5
    // pixels) rises above it.
    QTest::newRow("upside down: below the descender") << -1.0f << 7.5;
}

// The first glyph's top comes to the editor's top, however the matrix turns the glyphs.
void tst_FT_TextEdit::typingIntoEmptyEditor()
{
    QFETCH(float, d);
    QFETCH(double, baseline);
    QWidget page;
    auto editor = openEditor(&page, QString(), {});
    // The fourth matrix value scales vertically, so -1 turns the glyph upside down.
    editor->setMatrix(1, 0, 0, d, 0, 0);
    editor->setColor(QColor(0, 0, 255));
    QTest::keyClicks(editor.get(), "A");
    QCOMPARE(editor->text(), QString("A"));
    // Renders the same glyph at the same size to learn its left bearing, which is the x the editor
    // is expected to use. The slot is read at once, before another load replaces it.
    QVERIFY(face().render(face().glyphFor(u'A'), kSize, false));
    const int bitmapLeft = face().face()->glyph->bitmap_left;
    QCOMPARE(editor->glyphPositions().size(), 1);
    QCOMPARE(editor->glyphPositions().at(0).x(), double(bitmapLeft));
    QVERIFY2(std::fabs(editor->baseline() - baseline) <= 1,
             qPrintable(QString::number(editor->baseline())));
    QCOMPARE(editor->glyphPositions().at(0).y(), editor->baseline());
    QCOMPARE(editor->cursorPosition(), 1);

    // Grabbing makes the widget paint even though it is not shown, so the glyph image is up to
    // date when it is read.
    editor->grab();
    const QImage& glyphs = editor->image();
    // The first and last rows with clearly blue pixels. Upright, the glyph spans about 29.7 - 23.3
    // = 6.4 to 29.7; upside down it spans about 7.5 to 30.8, so the same bounds serve both rows.
    int top = -1, bottom = -1;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x)
            if (qBlue(glyphs.pixel(x, y)) > 128 && qRed(glyphs.pixel(x, y)) < 60) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    // The glyph 'A' stands 1493 units (23.3 pixels) tall.
    QVERIFY2(top >= 0 && top <= 10 && bottom - top >= 20 && bottom < glyphs.height(),
             qPrintable(QStringLiteral("%1 to %2").arg(top).arg(bottom)));
}

void tst_FT_TextEdit::exitEvents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("escape cancels") << int(Qt::Key_Escape) << -1;
    QTest::newRow("return commits") << int(Qt::Key_Return) << 1;
    QTest::newRow("enter commits") << int(Qt::Key_Enter) << 1;
    // The key 0 stands for no key at all; exitEvents() sends a focus event instead.
    QTest::newRow("losing the focus commits") << 0 << 1;
}

void tst_FT_TextEdit::exitEvents()
{
    QFETCH(int, key);
    QFETCH(int, code);
    QWidget page;
    auto editor = openEditor(&page, "AB", { 0, 10 });
    // The signal is given as text here and looked up at run time, so a changed signature would
    // still compile. The validity check catches it.
    QSignalSpy exits(editor.get(), SIGNAL(exit_event(const int &)));
    QVERIFY(exits.isValid());
    if (key != 0) {
        QTest::keyClick(editor.get(), Qt::Key(key));
    } else {
        // Sent directly to the editor, so the test does not depend on a window really having the
        // focus.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(editor.get(), &out);
        QVERIFY(!editor->isCaretTimerRunning());
    }
    QCOMPARE(exits.count(), 1);
    QCOMPARE(exits.at(0).at(0).toInt(), code);
    QCOMPARE(editor->text(), QString("AB"));
}

void tst_FT_TextEdit::mismatchedListsDoNotEdit()
{
    // Text, ids and positions must have equal lengths; one entry short in either list is enough to
    // refuse.
    QVERIFY(!FT_TextEdit::canOpen("AB", { 1 }, onBaseline({ 0, 10 })));
    QVERIFY(!FT_TextEdit::canOpen("AB", { 1, 2 }, onBaseline({ 0 })));
    QVERIFY(FT_TextEdit::canOpen("AB", { 1, 2 }, onBaseline({ 0, 10 })));

    QWidget page;
    auto editor = openEditor(&page, "AB", { 0, 10 });
    // One id for two letters puts the open editor out of step. Keys must then leave all three
    // lists alone, but Escape still has to close it.
    editor->setGlyphIds({ face().glyphFor(u'A') });
    QVERIFY(!editor->isEditable());
    for (const char* key : { "<BS>", "<Del>", "<Left>", "x" })
        press(editor.get(), key);
    QCOMPARE(editor->text(), QString("AB"));
    QCOMPARE(editor->glyphIds().size(), 1);
    QCOMPARE(editor->glyphPositions().size(), 2);
    QSignalSpy exits(editor.get(), &FT_TextEdit::exit_event);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    QCOMPARE(exits.count(), 1);
}

void tst_FT_TextEdit::emptiedEditorKeepsItsHeight()
{
    QWidget page;
    auto editor = openEditor(&page, "A", { 1 }, 2.0);
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    QVERIFY(editor->text().isEmpty());
    // With no glyph left to measure, the width falls to 30 while the height of 40 set by
    // openEditor() stays. The minimum and maximum sizes must agree, which means the size is fixed.
    QCOMPARE(editor->width(), 30);
    QCOMPARE(editor->height(), 40);
    QCOMPARE(editor->minimumSize(), editor->maximumSize());

    // Typing again grows the width to cover the glyph, the height stays at least 40.
    QTest::keyClicks(editor.get(), "A");
    QVERIFY(editor->width() > 30);
    QVERIFY(editor->height() >= 40);
}

void tst_FT_TextEdit::paintsGlyphsAndCaret()
{
    QWidget page;
    page.resize(300, 100);
    auto editor = openEditor(&page, "AB", { 0, 25 });
    editor->setColor(QColor(0, 0, 255));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isCaretTimerRunning());
    // Showing the editor starts the blink timer with the caret still hidden; a key press shows it
    // at once, without waiting for the next blink.
    QVERIFY(!editor->isCaretVisible());
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QVERIFY(editor->isCaretVisible());

    const QImage shot = editor->grab().toImage();
    // grab() returns device pixels, so this equality needs a device pixel ratio of 1.
    QCOMPARE(shot.size(), editor->size());
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The condition adds 1 for each strongly blue pixel; softened glyph edges are left
            // out.
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    QVERIFY(blue > 30);
    QCOMPARE(editor->image().size(), editor->size());
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black)); // the frame
}

// Over a text box from a file the editor can be huge; its glyph image is then not made, as
// for the text shape itself, instead of a few hundred megabytes at every caret blink.
void tst_FT_TextEdit::oversizedEditorMakesNoTextImage()
{
    QWidget page;
    auto editor = openEditor(&page, "AB", { 0, 25 });
    editor->setFixedSize(9000, 8000); // 72 million pixels
    // A small target is enough, since the call is there to trigger painting and not to look at the
    // result. An image for the full editor would take 72 million * 4 = 288 million bytes.
    QImage target(20, 20, QImage::Format_ARGB32);
    editor->render(&target);
    QVERIFY(editor->image().isNull());
    editor->setFixedSize(200, 40);
    // Back at a normal size the image has to return, so the refusal must not stick.
    editor->render(&target);
    QCOMPARE(editor->image().size(), QSize(200, 40));
}

QTEST_MAIN(tst_FT_TextEdit)
#include "tst_FT_TextEdit.moc"
