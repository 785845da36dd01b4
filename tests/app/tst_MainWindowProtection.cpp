// The document information and protection from the properties dialog to the saved file:
// the dialog filled and accepted through the Properties action, then Save As; qpdf reads
// the encryption of the file with the user password, pdfinfo its information. What the
// dialog refuses never reaches a file.

#include "MainWindow.h"
#include "PdfValidator.h"
#include "ScriptedPrompter.h"
#include "UrlRecorder.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The permission boxes of the dialog and the line qpdf writes for each.
const QList<QPair<QString, QString>> kPermissionLines = {
    { "ch_pdf_print", "print low resolution" },
    { "ch_pdf_highprint", "print high resolution" },
    { "ch_pdf_copy", "extract for any purpose" },
    { "ch_pdf_accessible", "extract for accessibility" },
    { "ch_pdf_edit", "modify other" },
    { "ch_pdf_editnotes", "modify annotations" },
    { "ch_pdf_fillandsign", "modify forms" },
    { "ch_pdf_assemble", "modify document assembly" },
};

struct Protection
{
    QString security = QStringLiteral("Password Encryption");
    QString user;
    QString owner;
    QStringList allowed; // permission boxes ticked
};

// Types any text, each character as a key event carrying it.
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Fills the properties dialog and presses "Ok"; the dialog's answer.
std::function<int(QDialog&)> fillProperties(const Protection& protection)
{
    return [protection](QDialog& dialog) {
        dialog.show();
        const QStringList info = { "title", "author", "subject", "creator", "producer" };
        for (const QString& field : info)
            typeInto(dialog.findChild<QLineEdit*>("le_pdf_" + field), field.at(0).toUpper() + field.mid(1) + " text");
        dialog.findChild<QPlainTextEdit*>("le_pdf_keywords")->setPlainText(QStringLiteral("one\ntwo"));
        dialog.findChild<QComboBox*>("cb_security")->setCurrentText(protection.security);
        typeInto(dialog.findChild<QLineEdit*>("le_pdf_user_pw"), protection.user);
        typeInto(dialog.findChild<QLineEdit*>("le_pdf_owner_pw"), protection.owner);
        for (const QString& box : protection.allowed)
            dialog.findChild<QCheckBox*>(box)->setChecked(true);
        dialog.findChild<QPushButton*>("pb_ok")->click();
        return dialog.result();
    };
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// qpdf's "name: allowed" lines, as name -> allowed.
QMap<QString, bool> permissionsOf(const QString& encryption)
{
    QMap<QString, bool> permissions;
    for (const QString& line : encryption.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            permissions.insert(line.left(colon), line.mid(colon + 2) == QLatin1String("allowed"));
    }
    return permissions;
}

} // namespace

class tst_MainWindowProtection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void protectedSave_data();
    void protectedSave();
    void refusedProtectionSavesNone_data();
    void refusedProtectionSavesNone();

private:
    // Properties filled as given, then Save As to the file; the messages shown on the way.
    QStringList propertiesThenSaveAs(const Protection& protection, const QString& path);
    void trigger(const char* name) { m_window->findChild<QAction*>(name)->trigger(); }

    std::unique_ptr<WindowSandbox> m_sandbox;
    UrlRecorder m_viewer;
    QTemporaryDir m_files;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowProtection::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(m_files.isValid());
    QCOMPARE(PdfValidator::missingTools(), QStringList());
    // Were a saved file handed to the system's viewer, it would reach only the recorder.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_viewer, "open");
}

void tst_MainWindowProtection::init()
{
    QVERIFY(m_sandbox->clearSettings());
    QSettings().setValue("open_pdf_after_saving", false);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowProtection::cleanup()
{
    m_window.reset();
}

QStringList tst_MainWindowProtection::propertiesThenSaveAs(const Protection& protection, const QString& path)
{
    ScriptedPrompter prompter;
    QStringList messages;
    auto answerMessage = [&messages](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            messages << box->text();
        return int(QMessageBox::Ok);
    };
    prompter.dialogs.enqueue(fillProperties(protection));
    prompter.dialogs.enqueue(answerMessage); // a refusal, when there is one
    trigger("actionProperties");
    prompter.dialogs.clear();
    prompter.dialogs.enqueue(answerMessage);
    prompter.fileNames.enqueue(path);
    trigger("actionSave_As");
    return messages;
}

void tst_MainWindowProtection::protectedSave_data()
{
    QTest::addColumn<QStringList>("allowed");
    // Each row allows a few, so no two permissions read into each other's place pass.
    QTest::newRow("printing only") << QStringList { "ch_pdf_print" };
    QTest::newRow("copy and edit") << QStringList { "ch_pdf_copy", "ch_pdf_edit" };
    QTest::newRow("notes and high-quality print") << QStringList { "ch_pdf_editnotes", "ch_pdf_highprint" };
    QTest::newRow("both kinds of printing") << QStringList { "ch_pdf_print", "ch_pdf_highprint" };
    QTest::newRow("forms and assembly") << QStringList { "ch_pdf_fillandsign", "ch_pdf_assemble" };
    QTest::newRow("nothing") << QStringList();
    QStringList all;
    for (const auto& permission : kPermissionLines)
        all << permission.first;
    QTest::newRow("everything") << all;
}

void tst_MainWindowProtection::protectedSave()
{
    QFETCH(QStringList, allowed);
    const QString path = m_files.filePath(QStringLiteral("protected %1.pdf").arg(QTest::currentDataTag()));
    Protection protection;
    protection.user = QStringLiteral("U");
    protection.owner = QStringLiteral("O");
    protection.allowed = allowed;
    QCOMPARE(propertiesThenSaveAs(protection, path), QStringList());

    QVERIFY(QFile::exists(path));
    QCOMPARE(PdfValidator::check(path, QStringLiteral("U")), QString());
    const QString encryption = run("qpdf", { "--show-encryption", "--password=U", path });
    QVERIFY2(encryption.contains(QLatin1String("R = 3\n")), qPrintable(encryption));
    QVERIFY2(encryption.contains(QLatin1String("Supplied password is user password")), qPrintable(encryption));
    const QMap<QString, bool> permissions = permissionsOf(encryption);
    for (const auto& permission : kPermissionLines) {
        // A high-resolution print is a kind of printing: without printing it is refused.
        bool expected = allowed.contains(permission.first);
        if (permission.first == QLatin1String("ch_pdf_highprint"))
            expected = expected && allowed.contains(QStringLiteral("ch_pdf_print"));
        QVERIFY2(permissions.contains(permission.second), qPrintable(permission.second));
        QVERIFY2(permissions.value(permission.second) == expected, qPrintable(permission.second));
    }
    QVERIFY(run("qpdf", { "--show-encryption", "--password=O", path })
                .contains(QLatin1String("Supplied password is owner password")));

    const QString info = run("pdfinfo", { "-upw", "U", path });
    QVERIFY2(info.contains(QRegularExpression("Title: +Title text\n")), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression("Author: +Author text\n")));
    QVERIFY(info.contains(QRegularExpression("Subject: +Subject text\n")));
    QVERIFY(info.contains(QRegularExpression("Creator: +Creator text\n")));
    QVERIFY(info.contains(QRegularExpression("Producer: +Producer text\n")));
    QVERIFY(info.contains(QRegularExpression("Keywords: +one\ntwo\n")));
    QVERIFY(run("pdfinfo", { path }).isEmpty()); // no password, no information
}

// What the dialog refuses is not stored: the next save writes the file unprotected, as
// before the dialog.
void tst_MainWindowProtection::refusedProtectionSavesNone_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    QTest::newRow("no password") << "" << "";
    QTest::newRow("a password past Latin-1") << QStringLiteral("10\u20ac") << "O";
}

void tst_MainWindowProtection::refusedProtectionSavesNone()
{
    QFETCH(QString, user);
    QFETCH(QString, owner);
    const QString path = m_files.filePath(QStringLiteral("refused %1.pdf").arg(QTest::currentDataTag()));
    Protection protection;
    protection.user = user;
    protection.owner = owner;
    const QStringList messages = propertiesThenSaveAs(protection, path);
    QCOMPARE(messages.size(), 1); // the dialog's refusal; the save says nothing
    QCOMPARE(PdfValidator::check(path), QString());
    QVERIFY(run("qpdf", { "--show-encryption", path }).contains(QLatin1String("File is not encrypted")));
    const QString info = run("pdfinfo", { path });
    QVERIFY(!info.contains(QLatin1String("Title text")));
}

QTEST_MAIN(tst_MainWindowProtection)
#include "tst_MainWindowProtection.moc"
