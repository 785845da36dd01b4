// The document information and protection dialog, driven as a user would: what it shows
// of the program-wide values, what "Ok" stores back, what it refuses, and that every other
// way out stores nothing.

#include "DialogDriver.h"
#include "ProgramGlobals.h"
#include "ScriptedPrompter.h"
#include "pdfprotect.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// The eight permission boxes, their texts and their values, in the writer's order.
struct Permission
{
    // The object name by which findChild finds the check box.
    const char* box;
    const char* text;
    // Points at the program-wide variable itself, so a test reads and sets the live value through
    // the table.
    bool* value;
};

// The tests that walk this table cover a permission only if it has a row here, and so do
// resetGlobals and allValues.
const Permission kPermissions[] = {
    { "ch_pdf_print", "Printing the document", &pdf_protect_print },
    { "ch_pdf_edit", "Modifying document", &pdf_protect_edit },
    { "ch_pdf_copy", "Extract text and graphics", &pdf_protect_copy },
    { "ch_pdf_editnotes", "Modify annoations or form fields", &pdf_protect_editnotes },
    { "ch_pdf_fillandsign", "Fill in existing form or signature fields", &pdf_protect_fillandsign },
    { "ch_pdf_accessible", "Advanced extract text and graphics", &pdf_protect_accessible },
    { "ch_pdf_assemble", "Assemble the document", &pdf_protect_assemble },
    { "ch_pdf_highprint", "Print a high resolution version of the document", &pdf_protect_highprint },
};

struct TextField
{
    const char* edit;
    QString* value;
};

// The keywords are missing here on purpose: they are edited in a QPlainTextEdit, which lineText
// cannot find, so each test handles them by themselves.
const TextField kInfoFields[] = {
    { "le_pdf_title", &pdf_title },       { "le_pdf_subject", &pdf_subject },
    { "le_pdf_author", &pdf_author },     { "le_pdf_creator", &pdf_creator },
    { "le_pdf_producer", &pdf_producer },
};

// The dialog works on program-wide variables, which outlive each test. Without this reset, a value
// stored by one "Ok" would show up in the next test's dialog.
void resetGlobals()
{
    pdf_user_pw.clear();
    pdf_owner_pw.clear();
    for (const TextField& field : kInfoFields)
        field.value->clear();
    pdf_keywords.clear();
    pdf_protect = false;
    for (const Permission& permission : kPermissions)
        *permission.value = false;
}

// Every value the dialog edits, in one list, to compare before and after.
QStringList allValues()
{
    // Booleans become words, so that one QCOMPARE of two lists covers every value and a failure
    // names the index that differs.
    QStringList values = { pdf_user_pw, pdf_owner_pw, pdf_keywords, pdf_protect ? "on" : "off" };
    for (const TextField& field : kInfoFields)
        values << *field.value;
    for (const Permission& permission : kPermissions)
        values << (*permission.value ? "allowed" : "refused");
    return values;
}

// Types any text, not only ASCII: each character as a key event carrying it.
void typeAny(DialogDriver& driver, const char* name, const QString& text)
{
    QWidget* field = driver.widget(name);
    // A widget on a hidden tab cannot take the keyboard focus, so its tab is brought to the front
    // first.
    driver.showTabOf(field);
    field->setFocus();
    for (const QChar c : text) {
        // The line edit inserts the text that the event carries, whatever the key, so Key_unknown
        // serves for all characters. The loop goes by UTF-16 units, so a character outside the
        // basic plane would arrive as two events.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString lineText(pdfprotect& dialog, const char* name)
{
    // The name has to belong to a QLineEdit: for any other widget findChild returns null, which is
    // dereferenced here.
    return dialog.findChild<QLineEdit*>(name)->text();
}

} // namespace

class tst_pdfprotect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void form();
    void showsTheValues();
    void protectionOffGreysTheGroup();
    void okStoresEverything();
    void otherWaysOutStoreNothing_data();
    void otherWaysOutStoreNothing();
    void showCharsShowsBothPasswords();
    void protectionThatCannotBeSaved_data();
    void protectionThatCannotBeSaved();
    void languageChangeSetsTheTextsAgain();
};

// QtTest calls init() before every test function and again before every data row, so each row
// starts with empty texts, protection off and all permissions refused.
void tst_pdfprotect::init()
{
    resetGlobals();
}

void tst_pdfprotect::form()
{
    pdfprotect dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("pdfprotect"));
    // The blanks at both ends belong to the title and are compared too; the label at the end of
    // this test has a trailing one.
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Advanced PDF Settings "));
    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Document Info"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Security"));
    QVERIFY(tabs->usesScrollButtons());
    // The order matters as much as the texts: other tests take index 0 for no encryption and index
    // 1 for password encryption.
    QCOMPARE(itemTexts(dialog.findChild<QComboBox*>("cb_security")),
             (QStringList { "No Encryption", "Password Encryption" }));
    QCOMPARE(dialog.findChild<QGroupBox*>("gb_pdf_protect")->title(), QStringLiteral("Protection"));
    for (const Permission& permission : kPermissions)
        QCOMPARE(dialog.findChild<QCheckBox*>(permission.box)->text(), QLatin1String(permission.text));
    QCOMPARE(dialog.findChild<QLineEdit*>("le_pdf_user_pw")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.findChild<QLineEdit*>("le_pdf_owner_pw")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.findChild<QPushButton*>("pb_ok")->text(), QStringLiteral("Ok"));
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("High Encryption Level (128 bits) "));
}

void tst_pdfprotect::showsTheValues()
{
    pdf_title = QStringLiteral("Title");
    pdf_subject = QStringLiteral("Subject");
    pdf_author = QStringLiteral("Author");
    pdf_creator = QStringLiteral("Creator");
    pdf_producer = QStringLiteral("Producer");
    pdf_keywords = QStringLiteral("one\ntwo");
    pdf_user_pw = QStringLiteral("U");
    pdf_owner_pw = QStringLiteral("O");
    pdf_protect = true;
    // Only two of the eight permissions are on, so a box tied to the wrong variable shows the
    // wrong state in most mix-ups, which it would not if all were equal.
    pdf_protect_copy = true;
    pdf_protect_assemble = true;
    // Built after the values are set and checked without showing it or sending it an event, so the
    // constructor alone must have filled the fields.
    pdfprotect dialog;
    for (const TextField& field : kInfoFields)
        QCOMPARE(lineText(dialog, field.edit), *field.value);
    // The line break between the keywords has to come through as it is, neither dropped nor turned
    // into a blank.
    QCOMPARE(dialog.findChild<QPlainTextEdit*>("le_pdf_keywords")->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(lineText(dialog, "le_pdf_user_pw"), QStringLiteral("U"));
    QCOMPARE(lineText(dialog, "le_pdf_owner_pw"), QStringLiteral("O"));
    QCOMPARE(dialog.findChild<QComboBox*>("cb_security")->currentIndex(), 1);
    QVERIFY(dialog.findChild<QGroupBox*>("gb_pdf_protect")->isEnabled());
    for (const Permission& permission : kPermissions)
        QCOMPARE(dialog.findChild<QCheckBox*>(permission.box)->isChecked(), *permission.value);
}

// "Password Encryption" then "Cancel" leaves protection off for the next save.
void tst_pdfprotect::protectionOffGreysTheGroup()
{
    pdfprotect dialog;
    DialogDriver driver(dialog);
    auto* group = dialog.findChild<QGroupBox*>("gb_pdf_protect");
    QCOMPARE(dialog.findChild<QComboBox*>("cb_security")->currentIndex(), 0);
    QVERIFY(!group->isEnabled());
    driver.choose("cb_security", QStringLiteral("Password Encryption"));
    QVERIFY(group->isEnabled());
    // Going back has to grey the group again; a dialog that only ever enabled it would pass the
    // check before this one.
    driver.choose("cb_security", QStringLiteral("No Encryption"));
    QVERIFY(!group->isEnabled());
    driver.choose("cb_security", QStringLiteral("Password Encryption"));
    driver.click("pb_cancel");
    // The list stood at "Password Encryption" when the dialog was cancelled, so this fails if the
    // choice were stored as soon as it is made rather than on "Ok".
    QVERIFY(!pdf_protect);
}

void tst_pdfprotect::okStoresEverything()
{
    // Printing starts out allowed, so the click further down takes it away, while the clicks on
    // the other two boxes grant theirs. Both directions of a change are stored this way.
    pdf_protect_print = true;
    pdfprotect dialog;
    DialogDriver driver(dialog);
    // Each field gets a text of its own, made from its name: mid(7) cuts off "le_pdf_", so
    // "le_pdf_title" receives "title" and an accented e. Two fields stored into each other's
    // variables would therefore be noticed.
    for (const TextField& field : kInfoFields)
        typeAny(driver, field.edit, QString::fromLatin1(field.edit).mid(7) + QStringLiteral(" \u00e9"));
    driver.type("le_pdf_keywords", QStringLiteral("first"));
    // Return has to start a new line in the keywords, not press the dialog's default button; the
    // stored value is expected to be "first\nsecond".
    QTest::keyClick(driver.widget("le_pdf_keywords"), Qt::Key_Return);
    driver.type("le_pdf_keywords", QStringLiteral("second"));
    // The protection group is disabled while "No Encryption" is chosen, so this has to come before
    // the passwords and the boxes.
    driver.choose("cb_security", QStringLiteral("Password Encryption"));
    driver.type("le_pdf_user_pw", QStringLiteral("user pw"));
    driver.type("le_pdf_owner_pw", QStringLiteral("owner pw"));
    driver.click("ch_pdf_print");
    driver.click("ch_pdf_highprint");
    driver.click("ch_pdf_fillandsign");
    driver.click("pb_ok");

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdf_title, QStringLiteral("title \u00e9"));
    QCOMPARE(pdf_subject, QStringLiteral("subject \u00e9"));
    QCOMPARE(pdf_author, QStringLiteral("author \u00e9"));
    QCOMPARE(pdf_creator, QStringLiteral("creator \u00e9"));
    QCOMPARE(pdf_producer, QStringLiteral("producer \u00e9"));
    QCOMPARE(pdf_keywords, QStringLiteral("first\nsecond"));
    QVERIFY(pdf_protect);
    QCOMPARE(pdf_user_pw, QStringLiteral("user pw"));
    QCOMPARE(pdf_owner_pw, QStringLiteral("owner pw"));
    for (const Permission& permission : kPermissions) {
        // As a QByteArray the name is compared by its characters; comparing two const char
        // pointers would compare addresses.
        const QByteArray box = permission.box;
        const bool allowed = box == "ch_pdf_highprint" || box == "ch_pdf_fillandsign";
        // The third group of boxes, never clicked, must stay refused. The box name is the failure
        // message, as the loop would otherwise not tell which one was wrong.
        QVERIFY2(*permission.value == allowed, permission.box);
    }
}

void tst_pdfprotect::otherWaysOutStoreNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << QStringLiteral("Cancel");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("close button") << QStringLiteral("close");
}

void tst_pdfprotect::otherWaysOutStoreNothing()
{
    QFETCH(QString, way);
    pdf_title = QStringLiteral("kept");
    // Taken after the title is set and before the dialog exists, so it also catches a dialog that
    // alters a value merely by opening.
    const QStringList before = allValues();
    pdfprotect dialog;
    DialogDriver driver(dialog);
    // One change of each kind follows: a text, the encryption, a password and a permission. A way
    // out that stored just one of them would make the lists differ.
    driver.retype("le_pdf_title", QStringLiteral("changed"));
    driver.choose("cb_security", QStringLiteral("Password Encryption"));
    driver.type("le_pdf_user_pw", QStringLiteral("secret"));
    driver.click("ch_pdf_copy");
    if (way == QLatin1String("Cancel"))
        driver.click("pb_cancel");
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(allValues(), before);
}

void tst_pdfprotect::showCharsShowsBothPasswords()
{
    // With protection on from the start the group is enabled, so the box can be clicked without
    // choosing the encryption first.
    pdf_protect = true;
    pdfprotect dialog;
    DialogDriver driver(dialog);
    auto* user = dialog.findChild<QLineEdit*>("le_pdf_user_pw");
    auto* owner = dialog.findChild<QLineEdit*>("le_pdf_owner_pw");
    driver.click("ch_showchars_pw");
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(owner->echoMode(), QLineEdit::Normal);
    // A second click has to hide both passwords again, so the box works as a switch and not just
    // once.
    driver.click("ch_showchars_pw");
    QCOMPARE(user->echoMode(), QLineEdit::Password);
    QCOMPARE(owner->echoMode(), QLineEdit::Password);
}

// What the save could not write as asked is refused with a message, the dialog left open
// on the password to mend and nothing stored; the rest is taken as typed.
void tst_pdfprotect::protectionThatCannotBeSaved_data()
{
    QTest::addColumn<QString>("security");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    // Names the field that should have the focus after a refusal. An empty name means that "Ok" is
    // expected to go through.
    QTest::addColumn<QString>("refusedField");

    const QString on = QStringLiteral("Password Encryption");
    const QString off = QStringLiteral("No Encryption");
    QTest::newRow("no password at all") << on << "" << "" << "le_pdf_user_pw";
    // One password is enough, whichever of the two it is; this row and the next leave the other
    // empty.
    QTest::newRow("user password only") << on << "U" << "" << "";
    QTest::newRow("owner password only") << on << "" << "O" << "";
    // A blank counts as a password, so the check must not trim the text before testing whether it
    // is empty.
    QTest::newRow("a single blank") << on << " " << "" << "";
    QTest::newRow("Latin-1 letters") << on << QStringLiteral("\u00e9t\u00e9") << "O" << "";
    // The euro sign is U+20AC, beyond the last Latin-1 code U+00FF, whereas the accented letters
    // of the row above are U+00E9 and fit.
    QTest::newRow("euro sign in the user password") << on << QStringLiteral("10\u20ac") << "O"
                                                    << "le_pdf_user_pw";
    // The user password is fine here, so the focus has to go to the owner field and not simply to
    // the first one.
    QTest::newRow("Cyrillic owner password") << on << "U" << QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c")
                                             << "le_pdf_owner_pw";
    QTest::newRow("no encryption, no password") << off << "" << "" << "";
    // Without encryption the passwords are not checked, yet they are still stored: the same text
    // is refused when protection is on.
    QTest::newRow("no encryption keeps any password") << off << QStringLiteral("10\u20ac") << "" << "";
}

void tst_pdfprotect::protectionThatCannotBeSaved()
{
    QFETCH(QString, security);
    QFETCH(QString, user);
    QFETCH(QString, owner);
    QFETCH(QString, refusedField);
    ScriptedPrompter prompter;
    QStringList shown;
    // The scripted answer for a single message box: it notes title and text, then presses Ok. The
    // lambda holds shown by reference, so the list is declared before the dialog and lives through
    // the click. In rows that are accepted, the answer stays unused.
    prompter.dialogs.enqueue([&shown](QDialog& box) {
        if (auto* message = qobject_cast<QMessageBox*>(&box))
            shown << message->windowTitle() << message->text();
        return int(QMessageBox::Ok);
    });
    pdfprotect dialog;
    DialogDriver driver(dialog);
    // Encryption is switched on for the typing in every row, because the group is disabled
    // otherwise. The row's own choice is made only afterwards, which is how a password can be
    // present together with "No Encryption".
    driver.choose("cb_security", QStringLiteral("Password Encryption"));
    typeAny(driver, "le_pdf_user_pw", user);
    typeAny(driver, "le_pdf_owner_pw", owner);
    driver.choose("cb_security", security);
    driver.click("pb_ok");

    const bool refused = !refusedField.isEmpty();
    QCOMPARE(dialog.isVisible(), refused);
    // Comparing the whole list checks both sides: one message and no more on a refusal, none at
    // all otherwise.
    QCOMPARE(prompter.dialogNames, refused ? QStringList { "protectionRefused" } : QStringList());
    if (refused) {
        // Title and text of one box make two entries. A dialog that is no QMessageBox would leave
        // the list empty, and the at() calls below need both.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), QStringLiteral("Orvella"));
        QVERIFY(!shown.at(1).isEmpty());
        // Tab 1 is "Security". Typing already brought it to the front, so this makes sure that the
        // refusal does not lead away from it.
        QCOMPARE(dialog.findChild<QTabWidget*>("tabWidget")->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>(refusedField));
        // All three still have the values from init(), so a refusal must come before the first
        // value is stored, not halfway through.
        QVERIFY(!pdf_protect);
        QVERIFY(pdf_user_pw.isEmpty());
        QVERIFY(pdf_owner_pw.isEmpty());
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdf_protect, security == QLatin1String("Password Encryption"));
    // Holds for "No Encryption" as well, where the typed password is kept although protection is
    // off.
    QCOMPARE(pdf_user_pw, user);
    QCOMPARE(pdf_owner_pw, owner);
}

void tst_pdfprotect::languageChangeSetsTheTextsAgain()
{
    pdfprotect dialog;
    auto* security = dialog.findChild<QComboBox*>("cb_security");
    // The texts are spoilt first, since otherwise the check would pass even if the event were
    // ignored.
    security->setItemText(1, QStringLiteral("other"));
    dialog.setWindowTitle(QStringLiteral("other"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the texts can be checked at once. No
    // translator is installed here, so the English source texts are expected back.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Advanced PDF Settings "));
    // The full list is compared, so setting the texts again must replace the two entries, not
    // append them a second time.
    QCOMPARE(itemTexts(security), (QStringList { "No Encryption", "Password Encryption" }));
}

QTEST_MAIN(tst_pdfprotect)
#include "tst_pdfprotect.moc"
