// The window's commands that run one of its dialogs, through their actions, with every
// dialog answered by a script: what each dialog is handed and what the window does with
// its answer.

#include "MainWindow.h"
#include "ProgramGlobals.h"
#include "ScriptedPrompter.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

#include <memory>

class tst_MainWindowDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void propertiesShowTheStoredPasswords();
    void propertiesStoreOnlyWhenAccepted_data();
    void propertiesStoreOnlyWhenAccepted();
    void preferencesAreStoredAtOnce_data();
    void preferencesAreStoredAtOnce();

private:
    void trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }

    std::unique_ptr<WindowSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowDialogs::initTestCase()
{
    m_sandbox = std::make_unique<WindowSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void tst_MainWindowDialogs::init()
{
    QVERIFY(m_sandbox->clearSettings());
    m_sandbox->passwords.entries.clear();
    pdf_title.clear();
    m_window = std::make_unique<MainWindow>();
}

void tst_MainWindowDialogs::cleanup()
{
    m_window.reset();
}

// The passwords arrive from their store in the background; the dialog waits for them.
void tst_MainWindowDialogs::propertiesShowTheStoredPasswords()
{
    m_window.reset();
    m_sandbox->passwords.entries.insert("pdf_user_pw", "stored user");
    m_sandbox->passwords.entries.insert("pdf_owner_pw", "stored owner");
    m_window = std::make_unique<MainWindow>();
    ScriptedPrompter prompter;
    QStringList shown;
    QWidget* parent = nullptr;
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        shown << dialog.findChild<QLineEdit*>("le_pdf_user_pw")->text()
              << dialog.findChild<QLineEdit*>("le_pdf_owner_pw")->text();
        parent = dialog.parentWidget();
        return int(QDialog::Rejected);
    });
    trigger("actionProperties");
    QCOMPARE(prompter.dialogNames, QStringList { "pdfprotect" });
    QCOMPARE(shown, (QStringList { "stored user", "stored owner" }));
    QCOMPARE(parent, m_window.get());
}

void tst_MainWindowDialogs::propertiesStoreOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ok") << true << "New title";
    QTest::newRow("Cancel") << false << "";
}

void tst_MainWindowDialogs::propertiesStoreOnlyWhenAccepted()
{
    QFETCH(bool, ok);
    QFETCH(QString, title);
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue([ok](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("le_pdf_title")->setText(QStringLiteral("New title"));
        if (!ok)
            return int(QDialog::Rejected);
        QMetaObject::invokeMethod(&dialog, "pb_ok");
        return dialog.result();
    });
    trigger("actionProperties");
    QCOMPARE(pdf_title, title);
    QVERIFY(m_window->findChildren<QDialog*>("pdfprotect").isEmpty());
}

void tst_MainWindowDialogs::preferencesAreStoredAtOnce_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("openAfterSaving");
    QTest::newRow("Ok") << true << false;
    QTest::newRow("Cancel") << false << true;
}

// The flags as the dialog leaves them are in the store when the command ends, whatever
// the answer; the store held the other value before.
void tst_MainWindowDialogs::preferencesAreStoredAtOnce()
{
    QFETCH(bool, ok);
    QFETCH(bool, openAfterSaving);
    QVERIFY(open_pdf_after_saving);
    QSettings().setValue("open_pdf_after_saving", !openAfterSaving);
    ScriptedPrompter prompter;
    QWidget* parent = m_window.get();
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        parent = dialog.parentWidget();
        dialog.findChild<QCheckBox*>("checkBox")->setChecked(false);
        if (!ok)
            return int(QDialog::Rejected);
        dialog.accept();
        return dialog.result();
    });
    trigger("actionPreferences");
    QCOMPARE(prompter.dialogNames, QStringList { "DialogPreferences" });
    QCOMPARE(parent, nullptr);
    QCOMPARE(open_pdf_after_saving, openAfterSaving);
    QCOMPARE(QSettings().value("open_pdf_after_saving").toBool(), openAfterSaving);
}

QTEST_MAIN(tst_MainWindowDialogs)
#include "tst_MainWindowDialogs.moc"
