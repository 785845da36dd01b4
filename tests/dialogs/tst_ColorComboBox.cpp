/*
 * Checks a combo box whose rows are named colours, optionally followed by a last row "More..."
 * that asks for a colour of the user's own. Most tests fill the box in the same way, attach spies
 * to its two colour signals, and then drive it through code, the list view, the keyboard or the
 * wheel. The colour question is answered by a ScriptedPrompter, which has to exist before the key
 * press that leads to it and gives out its queued colours in order. Throughout, the colours stay
 * ahead of "More...", and only a user's choice may emit a signal.
 */
#include "ColorComboBox.h"
#include "ScriptedPrompter.h"

#include <QAbstractItemView>
#include <QDir>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Black with alpha 0: it differs from the "Black" entry in nothing but the alpha, so comparisons
// must take alpha into account.
const QColor kTransparent(0, 0, 0, 0);
// Also serves as the row number of the first entry after the standard colours, since rows count
// from 0.
const int kStandardCount = 17;

// The chooser of the property dialogs: standard colours, "Transparent", "More...".
void fillLikeFillChooser(ColorComboBox& combo)
{
    // Gives 19 rows: the standard colours at 0 to 16, "Transparent" at 17 and "More..." at 18. The
    // last call finds "More..." already at row 17 and must push it down.
    combo.setStandardColors();
    combo.setColorDialogEnabled(true);
    combo.insertColor(kStandardCount, kTransparent, "Transparent");
}

// Returns the texts of all rows from top to bottom, with "More..." included.
QStringList texts(const QComboBox& combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

void sendWheel(QWidget& widget, int angleDelta)
{
    const QPoint at = widget.rect().center();
    // One notch of a common mouse wheel is 120. A negative value turns the wheel towards the user,
    // which moves a closed combo box to the next row.
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the test can look at the box straight
    // away.
    QApplication::sendEvent(&widget, &event);
}

// Both colour signals of one chooser, so a test can say that neither fired.
struct ColorSpies
{
    // Recording starts here, so create the spies after the set-up of the box. Declared after the
    // box, they are also destroyed before it.
    explicit ColorSpies(ColorComboBox& combo)
        : highlighted(&combo, &ColorComboBox::highlighted)
        , activated(&combo, &ColorComboBox::activated)
    {
    }
    QSignalSpy highlighted;
    QSignalSpy activated;
};

// The first argument of the i-th recorded signal. Compare the spy's count first, as the index must
// be in range.
QColor colorAt(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<QColor>();
}

} // namespace

class tst_ColorComboBox : public QObject
{
    Q_OBJECT

private slots:
    void standardColors_data();
    void standardColors();
    void standardColorsReplaceColorsKeepMore();
    void insertColor_data();
    void insertColor();
    void setCurrentColor_data();
    void setCurrentColor();
    void highlightedFromTheList();
    void activatedOnTheClosedBox_data();
    void activatedOnTheClosedBox();
    void moreAddsUserColors();
    void moreCancelledReturnsToPrevious();
    void moreAloneSelectsNothing();
    void swatchesShowTheColor();
};

void tst_ColorComboBox::standardColors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");
    const QList<QPair<QString, Qt::GlobalColor>> expected = {
        { "Black", Qt::black },         { "White", Qt::white },
        { "Red", Qt::red },             { "Dark red", Qt::darkRed },
        { "Green", Qt::green },         { "Dark green", Qt::darkGreen },
        { "Blue", Qt::blue },           { "Dark blue", Qt::darkBlue },
        { "Cyan", Qt::cyan },           { "Dark cyan", Qt::darkCyan },
        { "Magenta", Qt::magenta },     { "Dark magenta", Qt::darkMagenta },
        { "Yellow", Qt::yellow },       { "Dark yellow", Qt::darkYellow },
        { "Gray", Qt::gray },           { "Dark gray", Qt::darkGray },
        { "Light gray", Qt::lightGray },
    };
    // The position in the list above is also the expected row, so the order of that list is part
    // of the test.
    for (int i = 0; i < expected.size(); ++i)
        QTest::newRow(qPrintable(expected[i].first)) << i << expected[i].first << QColor(expected[i].second);
}

void tst_ColorComboBox::standardColors()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QColor, color);
    ColorComboBox combo;
    combo.setStandardColors();
    QCOMPARE(combo.count(), kStandardCount);
    QCOMPARE(combo.itemText(index), name);
    // The colour itself is kept in the item's data, apart from the name that is shown.
    QCOMPARE(combo.itemData(index).value<QColor>(), color);
    QCOMPARE(combo.currentIndex(), 0); // black first, and current
}

void tst_ColorComboBox::standardColorsReplaceColorsKeepMore()
{
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    // Filling again drops the added "Transparent" but keeps "More...", so 19 rows become 18.
    combo.setStandardColors();
    QCOMPARE(combo.count(), kStandardCount + 1);
    QCOMPARE(combo.itemText(kStandardCount), QStringLiteral("More..."));
    // "More..." carries no colour, and its missing data is what tells it from the colour rows.
    QVERIFY(!combo.itemData(kStandardCount).isValid());
    QCOMPARE(combo.currentColor(), QColor(Qt::black));

    combo.setColorDialogEnabled(false);
    QCOMPARE(combo.count(), kStandardCount);
    QCOMPARE(combo.itemText(kStandardCount - 1), QStringLiteral("Light gray"));
}

// The index asked for is clamped to the colour rows: with 17 colours, 1000 lands at 17, just
// before "More...", and -5 lands at 0.
void tst_ColorComboBox::insertColor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("landsAt");
    QTest::newRow("after the standard colours") << kStandardCount << kStandardCount;
    QTest::newRow("past the colours, before More...") << 1000 << kStandardCount;
    QTest::newRow("at the top") << 0 << 0;
    QTest::newRow("in between") << 3 << 3;
    QTest::newRow("negative is the top") << -5 << 0;
}

void tst_ColorComboBox::insertColor()
{
    QFETCH(int, index);
    QFETCH(int, landsAt);
    ColorComboBox combo;
    combo.setStandardColors();
    combo.setColorDialogEnabled(true);
    const QColor current = combo.currentColor();

    combo.insertColor(index, kTransparent, "Transparent");
    // 17 colours, "More..." and the new entry make 19.
    QCOMPARE(combo.count(), kStandardCount + 2);
    QCOMPARE(combo.itemText(landsAt), QStringLiteral("Transparent"));
    QCOMPARE(combo.color(landsAt), kTransparent);
    QCOMPARE(combo.color(landsAt).alpha(), 0);
    QCOMPARE(combo.itemText(combo.count() - 1), QStringLiteral("More..."));
    // Inserting at the top moves "Black" from row 0 to row 1, and the selection has to move with
    // it.
    QCOMPARE(combo.currentColor(), current); // inserting selects nothing new

    // An invalid colour adds no row, even with a name and a usable index.
    combo.insertColor(0, QColor(), "Invalid");
    QCOMPARE(combo.count(), kStandardCount + 2);
}

void tst_ColorComboBox::setCurrentColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("added");
    QTest::newRow("red") << QColor(Qt::red) << 2 << "Red" << 0;
    // QColor's own == also compares the colour model, so an HSV red differs from an RGB red. It
    // must still find the "Red" row and add nothing.
    QTest::newRow("red made as HSV") << QColor::fromHsv(0, 255, 255) << 2 << "Red" << 0;
    QTest::newRow("unlisted") << QColor(1, 2, 3) << 0 << "#010203" << 1;
    // The same red, green and blue as "Red" but half transparent, so it counts as unlisted. The
    // name of the added row shows no alpha.
    QTest::newRow("alpha differs") << QColor(255, 0, 0, 128) << 0 << "#ff0000" << 1;
    QTest::newRow("transparent entry") << kTransparent << kStandardCount << "Transparent" << 0;
    QTest::newRow("first of equal entries") << QColor(Qt::blue) << 6 << "Blue" << 0;
}

void tst_ColorComboBox::setCurrentColor()
{
    QFETCH(QColor, color);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, added);
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    // A second blue after "Transparent", at row 18, for the case where two rows match and the
    // upper one must win.
    combo.insertColor(1000, Qt::blue, "Also blue");
    // Row 5 is not the expected row of any case, so a call that did nothing would be noticed.
    combo.setCurrentIndex(5);
    const int before = combo.count();
    ColorSpies spies(combo);

    combo.setCurrentColor(color);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.currentText(), name);
    // Compared as rgba() because the HSV case would fail with a plain comparison of the colours.
    QCOMPARE(combo.currentColor().rgba(), color.rgba());
    QCOMPARE(combo.count(), before + added);
    QCOMPARE(combo.itemText(combo.count() - 1), QStringLiteral("More..."));
    // A selection made by code must not look like a choice made by the user, or a listener would
    // write back the colour it has just set.
    QCOMPARE(spies.highlighted.count(), 0);
    QCOMPARE(spies.activated.count(), 0);

    combo.setCurrentColor(QColor()); // ignored
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.count(), before + added);
}

// The property dialogs take a colour as soon as it is highlighted in the list, even if the
// list is then dismissed; "More..." highlights nothing.
void tst_ColorComboBox::highlightedFromTheList()
{
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    ColorSpies spies(combo);
    QAbstractItemView* view = combo.view();

    // Three moves through the list: green at row 4, "Transparent" at 17 and "More..." at 18. The
    // last has no colour to report, which leaves two signals.
    view->setCurrentIndex(combo.model()->index(4, 0));
    view->setCurrentIndex(combo.model()->index(kStandardCount, 0));
    view->setCurrentIndex(combo.model()->index(kStandardCount + 1, 0)); // "More..."
    QCOMPARE(spies.highlighted.count(), 2);
    QCOMPARE(colorAt(spies.highlighted, 0), QColor(Qt::green));
    QCOMPARE(colorAt(spies.highlighted, 1), kTransparent);
    QCOMPARE(spies.activated.count(), 0);
    QCOMPARE(combo.currentIndex(), 0); // highlighting does not choose
}

void tst_ColorComboBox::activatedOnTheClosedBox_data()
{
    QTest::addColumn<int>("start");
    // A row uses either a key or the wheel: with key 0 the test sends wheelDelta instead.
    QTest::addColumn<int>("key"); // 0: the wheel
    QTest::addColumn<int>("wheelDelta");
    QTest::addColumn<int>("index");
    QTest::newRow("key down") << 0 << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("key up") << 3 << int(Qt::Key_Up) << 0 << 2;
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("wheel down") << 0 << 0 << -120 << 1;
    QTest::newRow("wheel up") << 2 << 0 << 120 << 1;
}

void tst_ColorComboBox::activatedOnTheClosedBox()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, wheelDelta);
    QFETCH(int, index);
    // No colours are queued. The prompter is here to record a question, and the last line checks
    // that there was none.
    ScriptedPrompter prompter;
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    combo.setCurrentIndex(start);
    ColorSpies spies(combo);

    if (key)
        QTest::keyClick(&combo, Qt::Key(key));
    else
        sendWheel(combo, wheelDelta);
    QCOMPARE(combo.currentIndex(), index);
    // On the closed box a key or wheel step chooses at once, so it reports activated, once, and
    // not highlighted.
    QCOMPARE(spies.activated.count(), 1);
    QCOMPARE(colorAt(spies.activated, 0), combo.color(index));
    QCOMPARE(spies.highlighted.count(), 0);
    QVERIFY(prompter.colorQuestions.isEmpty());
}

void tst_ColorComboBox::moreAddsUserColors()
{
    ScriptedPrompter prompter;
    // The first two answers go to the first chooser and the third to the other one.
    prompter.colors << QColor(10, 20, 30) << QColor(40, 50, 60) << QColor(70, 80, 90);
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    ColorSpies spies(combo);

    // End goes to the last row, 18. The accepted colour is put there as "User color 1" and becomes
    // current, and "More..." moves to 19, where the next End finds it.
    QTest::keyClick(&combo, Qt::Key_End); // onto "More..."
    QTest::keyClick(&combo, Qt::Key_End);
    // Skips the 17 standard colours and "Transparent", leaving the added colours and "More...".
    const QStringList tail = texts(combo).mid(kStandardCount + 1);
    QCOMPARE(tail, (QStringList { "User color 1", "User color 2", "More..." }));
    QCOMPARE(combo.currentText(), QStringLiteral("User color 2"));
    QCOMPARE(combo.currentColor(), QColor(40, 50, 60));
    QCOMPARE(spies.activated.count(), 2);
    QCOMPARE(colorAt(spies.activated, 0), QColor(10, 20, 30));
    QCOMPARE(colorAt(spies.activated, 1), QColor(40, 50, 60));
    QCOMPARE(spies.highlighted.count(), 0);
    QCOMPARE(prompter.colorQuestions.size(), 2);
    // The first question offers white, although black was the current colour.
    QCOMPARE(prompter.colorQuestions[0].initial, QColor(Qt::white));
    QCOMPARE(prompter.colorQuestions[0].parent.data(), &combo);

    // Each chooser counts its own user colours.
    ColorComboBox other;
    other.setStandardColors();
    other.setColorDialogEnabled(true);
    QTest::keyClick(&other, Qt::Key_End);
    QCOMPARE(other.currentText(), QStringLiteral("User color 1"));
    QCOMPARE(other.currentColor(), QColor(70, 80, 90));
    // Still two: the choice made in the other box is not reported by the first.
    QCOMPARE(spies.activated.count(), 2);
}

void tst_ColorComboBox::moreCancelledReturnsToPrevious()
{
    ScriptedPrompter prompter;
    // An invalid colour stands for a cancelled question.
    prompter.colors << QColor() << QColor(10, 20, 30) << QColor(); // cancel, accept, cancel
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    combo.setCurrentIndex(5);
    ColorSpies spies(combo);

    QTest::keyClick(&combo, Qt::Key_End); // "More...", cancelled
    QCOMPARE(combo.currentText(), QStringLiteral("Dark green"));
    QCOMPARE(combo.count(), kStandardCount + 2);
    // Passing over "More..." and back to the earlier colour counts as no choice, so nothing is
    // reported.
    QCOMPARE(spies.activated.count(), 0);

    QTest::keyClick(&combo, Qt::Key_End); // accepted
    QCOMPARE(combo.currentText(), QStringLiteral("User color 1"));
    combo.setCurrentIndex(2);
    // "Red" moves from row 2 to row 3, and row 2 becomes "White". A remembered row number would
    // therefore return to the wrong colour.
    combo.insertColor(0, QColor(1, 1, 1), "Pushes the rows down");
    QTest::keyClick(&combo, Qt::Key_End); // cancelled: back to "Red", wherever it is now
    QCOMPARE(combo.currentIndex(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("Red"));
    // Of the three visits to "More..." only the accepted one is reported.
    QCOMPARE(spies.activated.count(), 1);
    QCOMPARE(colorAt(spies.activated, 0), QColor(10, 20, 30));
    QCOMPARE(spies.highlighted.count(), 0);
    QCOMPARE(prompter.colorQuestions.size(), 3);
}

// A chooser that holds nothing but "More..." has nothing to return to when it is cancelled.
void tst_ColorComboBox::moreAloneSelectsNothing()
{
    ScriptedPrompter prompter; // no answers: cancelled
    ColorComboBox combo;
    combo.setColorDialogEnabled(true);
    // The box has one row but no selection, since "More..." may not become current by itself.
    QCOMPARE(combo.currentIndex(), -1);
    // From no selection, Key_Down goes to row 0, which is "More...", and so asks for a colour.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(prompter.colorQuestions.size(), 1);
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(!combo.currentColor().isValid());

    // The index 5 is clamped to row 0. As nothing was selected, the first colour to arrive becomes
    // current, unlike an insertion into a box that has a selection.
    combo.insertColor(5, Qt::red, "Red");
    QCOMPARE(combo.currentText(), QStringLiteral("Red"));
    QCOMPARE(combo.itemText(1), QStringLiteral("More..."));
}

void tst_ColorComboBox::swatchesShowTheColor()
{
    ColorComboBox combo;
    fillLikeFillChooser(combo);
    const QSize size = combo.iconSize();
    // colorCount() leaves out "More...", which has no swatch to look at.
    for (int i = 0; i < combo.colorCount(); ++i) {
        const QImage swatch = combo.itemIcon(i).pixmap(size).toImage();
        const QColor center = swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
        // Only opaque colours can be compared directly. In a transparent swatch the background
        // shows through.
        if (combo.color(i).alpha() == 255)
            QCOMPARE(center, combo.color(i));
    }
    // A transparent entry shows the checkerboard through it: two different greys.
    const QImage clear = combo.itemIcon(kStandardCount).pixmap(size).toImage();
    QSet<QRgb> inside;
    // Leaves out two pixels on each side, so that a frame around the swatch cannot be taken for
    // one of the two greys.
    for (int y = 2; y < clear.height() - 2; ++y)
        for (int x = 2; x < clear.width() - 2; ++x)
            inside.insert(clear.pixel(x, y));
    QVERIFY(inside.size() >= 2);
    QVERIFY(combo.itemIcon(kStandardCount + 1).isNull()); // "More..." has none

    combo.resize(220, 24);
    combo.show();
    combo.showPopup();
    // The list is shown in a window of its own, so the view's window is what has to be waited for
    // and captured, not the combo box.
    QWidget* popup = combo.view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QDir().mkpath(TEST_BUILD_DIR "/screenshots");
    QVERIFY(popup->grab().save(TEST_BUILD_DIR "/screenshots/ColorComboBox-list.png"));
    combo.hidePopup();
}

QTEST_MAIN(tst_ColorComboBox)
#include "tst_ColorComboBox.moc"
