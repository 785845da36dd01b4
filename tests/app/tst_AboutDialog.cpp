// The About box and the frameless line edit the program defines beside it.

#include "AboutDialog.h"
#include "DialogDriver.h"
#include "QiTextEdit.h"
#include "WindowSandbox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

namespace {

// What a reader sees of a rich-text label.
QString shownText(const QLabel* label)
{
    // Going through QTextDocument compares the displayed characters, so an escaped ampersand comes
    // out as a plain one and link tags disappear.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

// One sandbox serves the whole run, and its settings are emptied before each test and data row. A
// dialog built by a test therefore starts from the defaults, unless the row has just written a
// setting.
class tst_AboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showsNameVersionAndPicture();
    void homePageIsShownAsWritten_data();
    void homePageIsShownAsWritten();
    void homePageOpensNothing();
    void everyWayOutEndsIt_data();
    void everyWayOutEndsIt();
    void languageChangeKeepsTheVersion();
    void lineEditKeepsWhatItWasGiven();

private:
    std::unique_ptr<WindowSandbox> m_sandbox;
};

void tst_AboutDialog::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    // Qt Test runs no test function after a failure here, so nothing goes on without a valid
    // sandbox.
    QVERIFY(m_sandbox->isValid());
}

void tst_AboutDialog::init()
{
    // Qt Test calls this before every data row too. Without it, a home_page written by one row
    // would still be there in languageChangeKeepsTheVersion, which expects the default address.
    QVERIFY(m_sandbox->clearSettings());
}

void tst_AboutDialog::showsNameVersionAndPicture()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    auto* name = dialog.findChild<QLabel*>("label");
    QCOMPARE(name->text(), QStringLiteral("Orvella v 2.6.01"));
    QCOMPARE(name->font().pointSize(), 11);
    QVERIFY(name->font().bold());
    const QImage picture = dialog.findChild<QLabel*>("label_3")->pixmap(Qt::ReturnByValue).toImage();
    const QImage icon(QStringLiteral(":/newPrefix/ico.png"));
    // Two null images would compare equal, so a missing resource has to fail here first.
    QVERIFY(!icon.isNull());
    // The comparison takes the pixel format into account, and passing through a pixmap may change
    // it, hence the conversion to the picture's format.
    QCOMPARE(picture, icon.convertToFormat(picture.format()));
    QVERIFY(!dialog.findChild<QLabel*>("label_4")->text().isEmpty());
}

void tst_AboutDialog::homePageIsShownAsWritten_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");
    // The empty setting is never written, so this row shows the address used when home_page has no
    // value.
    QTest::newRow("default") << QString() << QStringLiteral("Home page https://updates.example/");
    QTest::newRow("an ampersand") << QStringLiteral("https://orvella.example/?a=1&b=2")
                                  << QStringLiteral("Home page https://orvella.example/?a=1&b=2");
    // Markup is no part of an address: such a setting names none.
    QTest::newRow("markup") << QStringLiteral("https://orvella.example/<b>x</b>")
                            << QStringLiteral("Home page ");
}

void tst_AboutDialog::homePageIsShownAsWritten()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    if (!setting.isEmpty())
        QSettings().setValue(QStringLiteral("home_page"), setting);
    // Built after the setting is stored: the label is read straight after construction, with no
    // later call that could update it.
    AboutDialog dialog;
    QCOMPARE(shownText(dialog.findChild<QLabel*>("label_2")), shown);
}

void tst_AboutDialog::homePageOpensNothing()
{
    AboutDialog dialog;
    DialogDriver driver(dialog);
    auto* link = dialog.findChild<QLabel*>("label_2");
    QSignalSpy activated(link, &QLabel::linkActivated);
    QSignalSpy hovered(link, &QLabel::linkHovered);
    // The click lands 5 pixels inside the right edge at half height: on a label of 200 x 20 that
    // is (195, 10).
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(link->width() - 5, link->height() / 2));
    QCOMPARE(activated.count(), 0);
    QVERIFY(!link->openExternalLinks());
    // One click without a signal proves little about the rest of the label; these flags rule out
    // links by mouse and keyboard alike.
    QCOMPARE(link->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(dialog.isVisible());
}

void tst_AboutDialog::everyWayOutEndsIt_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << QStringLiteral("OK");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("close button") << QStringLiteral("close");
}

void tst_AboutDialog::everyWayOutEndsIt()
{
    QFETCH(QString, way);
    AboutDialog dialog;
    DialogDriver driver(dialog);
    // Accepting, rejecting and closing a visible dialog each emit finished. The count of 1 below
    // also fails if one way out ends the dialog twice.
    QSignalSpy finished(&dialog, &QDialog::finished);
    if (way == QLatin1String("OK"))
        driver.click("pushButton");
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!dialog.isVisible());
}

void tst_AboutDialog::languageChangeKeepsTheVersion()
{
    AboutDialog dialog;
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns, so the labels can be checked at once without an event
    // loop.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("Orvella v 2.6.01"));
    QCOMPARE(shownText(dialog.findChild<QLabel*>("label_2")), QStringLiteral("Home page https://updates.example/"));
}

void tst_AboutDialog::lineEditKeepsWhatItWasGiven()
{
    QiTextEdit edit;
    QVERIFY(!edit.hasFrame());
    QVERIFY(edit.keptText().isEmpty());
    // An invalid colour means that none has been kept yet.
    QVERIFY(!edit.keptColor().isValid());

    QFont font(QStringLiteral("DejaVu Sans"), 17);
    edit.keepText(QStringLiteral("field"));
    edit.keepFont(font);
    edit.keepColor(Qt::red);
    // Text and font are both stored and applied, so the edit's own value and the kept one are
    // checked.
    QCOMPARE(edit.text(), QStringLiteral("field"));
    QCOMPARE(edit.keptText(), QStringLiteral("field"));
    QCOMPARE(edit.font().pointSize(), 17);
    QCOMPARE(edit.keptFont(), font);
    QCOMPARE(edit.keptColor(), QColor(Qt::red));
    // The colour is kept, not shown.
    QVERIFY(edit.palette().color(QPalette::Text) != QColor(Qt::red));
}

QTEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
