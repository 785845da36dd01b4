// The password prompt: the texts it shows, and what each way of leaving it answers. It
// only collects the text: an empty field is no answer, anything else (a space too) is.

#include "DialogDriver.h"
#include "PasswordOpenDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

enum class Ending { OkButton, CancelButton, EnterKey, EscapeKey, CloseWindow };

} // namespace

Q_DECLARE_METATYPE(Ending)

class tst_PasswordOpenDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void fileNameIsShownAsGiven_data();
    void fileNameIsShownAsGiven();
    void answers_data();
    void answers();
};

void tst_PasswordOpenDialog::form()
{
    PasswordOpenDialog dialog;
    DialogDriver driver(dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("PasswordOpenDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
    QCOMPARE(dialog.size(), QSize(459, 191));
    QCOMPARE(driver.widget<QLabel>("label")->text(), QStringLiteral("Enter Password:"));
    QCOMPARE(driver.widget<QLabel>("label_2")->text(),
             QStringLiteral("is protected. Please enter a Document Open Password"));
    QCOMPARE(driver.widget<QLabel>("label_3")->text(),
             QStringLiteral("Please enter a Document Open Password"));
    QVERIFY(!driver.widget<QLabel>("label_4")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(driver.widget<QPushButton>("pushButton_OK")->text(), QStringLiteral("Ok"));
    QCOMPARE(driver.widget<QPushButton>("pushButton_Cancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.password().isEmpty());

    // Typed characters are masked.
    auto* field = driver.widget<QLineEdit>("lineEdit");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    driver.type("lineEdit", "abc");
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QVERIFY(!field->displayText().contains(QLatin1Char('a')));

    // Tab goes from the field to Ok to Cancel.
    QCOMPARE(dialog.focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), driver.widget("pushButton_OK"));
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), driver.widget("pushButton_Cancel"));
}

void tst_PasswordOpenDialog::fileNameIsShownAsGiven_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("full path") << QStringLiteral("/home/ann/Documents/report 2026.pdf");
    QTest::newRow("markup in the name") << QStringLiteral("/tmp/<b>bold</b> &amp; <img src=x>.pdf");
    QTest::newRow("quote in the name") << QStringLiteral("/tmp/ann's file.pdf");
    QTest::newRow("empty") << QString();
}

// The name between single quotes, character for character, and never read as markup.
void tst_PasswordOpenDialog::fileNameIsShownAsGiven()
{
    QFETCH(QString, fileName);
    PasswordOpenDialog dialog;
    dialog.setFileName(fileName);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label_2"));
    QVERIFY(label);
    QCOMPARE(label->text(), "The file '" + fileName + "' is protected. Please enter a Document Open Password.");
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_PasswordOpenDialog::answers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("password");

    QTest::newRow("Ok with an empty field") << QString() << Ending::OkButton << true
                                             << int(QDialog::Rejected) << QString();
    QTest::newRow("Enter with an empty field") << QString() << Ending::EnterKey << true
                                                << int(QDialog::Rejected) << QString();
    QTest::newRow("Ok") << QStringLiteral("s3cret") << Ending::OkButton << false
                        << int(QDialog::Accepted) << QStringLiteral("s3cret");
    QTest::newRow("Enter") << QStringLiteral("s3cret") << Ending::EnterKey << false
                           << int(QDialog::Accepted) << QStringLiteral("s3cret");
    QTest::newRow("a single space") << QStringLiteral(" ") << Ending::OkButton << false
                                    << int(QDialog::Accepted) << QStringLiteral(" ");
    QTest::newRow("spaces around are kept") << QStringLiteral("  pw ") << Ending::OkButton << false
                                            << int(QDialog::Accepted) << QStringLiteral("  pw ");
    QTest::newRow("Cancel after typing") << QStringLiteral("s3cret") << Ending::CancelButton << false
                                         << int(QDialog::Rejected) << QString();
    QTest::newRow("Escape after typing") << QStringLiteral("s3cret") << Ending::EscapeKey << false
                                         << int(QDialog::Rejected) << QString();
    QTest::newRow("window closed after typing") << QStringLiteral("s3cret") << Ending::CloseWindow
                                                << false << int(QDialog::Rejected) << QString();
}

void tst_PasswordOpenDialog::answers()
{
    QFETCH(QString, typed);
    QFETCH(Ending, ending);
    QFETCH(bool, stillOpen);
    QFETCH(int, result);
    QFETCH(QString, password);

    PasswordOpenDialog dialog;
    DialogDriver driver(dialog);
    driver.type("lineEdit", typed);
    switch (ending) {
    case Ending::OkButton:
        driver.click("pushButton_OK");
        break;
    case Ending::CancelButton:
        driver.click("pushButton_Cancel");
        break;
    case Ending::EnterKey:
        QTest::keyClick(driver.widget("lineEdit"), Qt::Key_Return);
        break;
    case Ending::EscapeKey:
        QTest::keyClick(driver.widget("lineEdit"), Qt::Key_Escape);
        break;
    case Ending::CloseWindow:
        dialog.close();
        break;
    }
    QCOMPARE(dialog.isVisible(), stillOpen);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.password(), password);
}

QTEST_MAIN(tst_PasswordOpenDialog)
#include "tst_PasswordOpenDialog.moc"
