// The window's commands that run one of its dialogs, through their actions, with every
// dialog answered by a script: what each dialog is handed and what the window does with
// its answer.

#include "DialogDriver.h"
#include "MainWindow.h"
#include "ProgramGlobals.h"
#include "QBookmarksTree.h"
#include "ScriptedPrompter.h"
#include "WindowSandbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// The titles of the tree's items in pre-order, each indented by its depth.
QStringList outline(const QTreeWidget* tree)
{
    QStringList lines;
    // The lambda calls itself, so it needs a named std::function that it captures by reference;
    // that holds because it runs only within this function. Two spaces per level give "A", then "
    // A1" at depth 1 and "    New" at depth 2, the form the expected lists use.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        lines << QString(2 * depth, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

// Types the title into the bookmark dialog as a user would; OK or Cancel.
std::function<int(QDialog&)> editTitle(const QString& title, bool ok)
{
    // Title and answer are captured by value because the returned function runs later, when the
    // window opens its dialog, and the caller's string may be gone by then. The answer goes
    // through the real button, so the dialog's own handling of it sets the result that is
    // returned.
    return [title, ok](QDialog& dialog) {
        DialogDriver driver(dialog);
        driver.retype("lineEdit", title);
        driver.widget<QDialogButtonBox>("buttonBox")->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return dialog.result();
    };
}

} // namespace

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
    void newBookmark_data();
    void newBookmark();
    void bookmarkProperties_data();
    void bookmarkProperties();

private:
    void trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }
    QBookmarksTree* bookmarks() const { return m_window->findChild<QBookmarksTree*>(); }
    // A, with the children A1 and A2, then B, all at the top level but A1 and A2.
    void fillBookmarks();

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
    // The settings, the passwords and the global title outlive a window. They are cleared before
    // the new one is built, so that it starts from empty stores and does not see what an earlier
    // test left, such as the "New title" of an accepted properties dialog.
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
    // init() has already built a window over an empty password store. It is replaced by one built
    // after the entries are in place, so that this window finds them.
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
        // Calls the dialog's slot by name, since the script knows the dialog only as a QDialog.
        // The dialog lives in the calling thread, so the slot has finished when result() is read.
        QMetaObject::invokeMethod(&dialog, "pb_ok");
        return dialog.result();
    });
    trigger("actionProperties");
    QCOMPARE(pdf_title, title);
    // No dialog may stay behind as a child of the window, or repeated use of the command would
    // pile them up.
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
    // The flag is a global, and the Ok row leaves it false. The Cancel row after it gets past this
    // line only if building a window over cleared settings brings the flag back to true.
    QVERIFY(open_pdf_after_saving);
    // Written after the window was built, so the window does not start from this value. With OK
    // the store goes from true to false, with Cancel from false to true: either way the last check
    // passes only if the command wrote to the store.
    QSettings().setValue("open_pdf_after_saving", !openAfterSaving);
    ScriptedPrompter prompter;
    // Starts as the window, so that the later comparison with null shows both that the script ran
    // and that the dialog has no parent.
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

void tst_MainWindowDialogs::fillBookmarks()
{
    auto named = [](const char* title) {
        pdf_bookmarks bookmark = defaultBookmark();
        bookmark.title = QString::fromLatin1(title);
        bookmark.page = 1;
        return bookmark;
    };
    // With 1 the bookmark goes below the given item, or to the top level where that is null; with
    // 0 it becomes an item beside the given one, which is how B follows A.
    QTreeWidgetItem* a = bookmarks()->addChildBookmark(1, named("A"), nullptr);
    bookmarks()->addChildBookmark(1, named("A1"), a);
    bookmarks()->addChildBookmark(1, named("A2"), a);
    bookmarks()->addChildBookmark(0, named("B"), a);
}

// The new bookmark goes under the first selected item, or to the end of the top level;
// from the panel's button and from its context menu alike. Cancel adds nothing.
void tst_MainWindowDialogs::newBookmark_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");
    const QStringList before = { "A", "  A1", "  A2", "B" };
    QTest::newRow("nothing selected") << QStringList() << false << true
                                      << QStringList { "A", "  A1", "  A2", "B", "New" };
    QTest::newRow("under the selected item") << QStringList { "A" } << false << true
                                             << QStringList { "A", "  A1", "  A2", "  New", "B" };
    QTest::newRow("under a child, from the menu") << QStringList { "A1" } << true << true
                                                  << QStringList { "A", "  A1", "    New", "  A2", "B" };
    // B is selected before A2, though A2 stands higher in the tree. The new item is expected below
    // B, so the order of selecting decides, not the position.
    QTest::newRow("two selected: the first") << QStringList { "B", "A2" } << false << true
                                             << QStringList { "A", "  A1", "  A2", "B", "  New" };
    QTest::newRow("cancelled") << QStringList { "A" } << false << false << before;
}

void tst_MainWindowDialogs::newBookmark()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, fromMenu);
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    fillBookmarks();
    bookmarks()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Items are selected in the order of the list, which the row with two of them relies on. The
    // titles are unique in the tree, so the first match is the one meant.
    for (const QString& title : selected)
        bookmarks()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive).first()->setSelected(true);
    ScriptedPrompter prompter;
    prompter.dialogs.enqueue(editTitle(QStringLiteral("New"), ok));
    if (fromMenu)
        bookmarks()->add_bookmark(false);
    else
        m_window->findChild<QPushButton*>("pb_add_bookmark")->click();

    QCOMPARE(prompter.dialogNames, QStringList { "BookmarksDialogProp" });
    QCOMPARE(outline(bookmarks()), after);
    QCOMPARE(m_window->isModified(), ok);
    if (!ok)
        return;
    // Beyond the label seen in the outline, the record stored with the item is checked: the typed
    // title, and the page and single GoTo action that the script did not touch.
    const pdf_bookmarks added = QBookmarksTree::itemBookmark(
        bookmarks()->findItems("New", Qt::MatchExactly | Qt::MatchRecursive).first());
    QCOMPARE(added.title, QStringLiteral("New"));
    QCOMPARE(added.page, 1);
    QCOMPARE(added.actions.size(), size_t(1));
    QCOMPARE(added.actions.at(0).type, QStringLiteral("GoTo"));
}

void tst_MainWindowDialogs::bookmarkProperties_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Ok") << true << QStringList { "A", "  Renamed", "  A2", "B" };
    QTest::newRow("Cancel after a change") << false << QStringList { "A", "  A1", "  A2", "B" };
}

void tst_MainWindowDialogs::bookmarkProperties()
{
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    fillBookmarks();
    // The pointer is kept across the command and read again at the end, so an accepted change must
    // reach this same item and not a replacement for it.
    QTreeWidgetItem* item = bookmarks()->findItems("A1", Qt::MatchExactly | Qt::MatchRecursive).first();
    item->setSelected(true);
    ScriptedPrompter prompter;
    QString shownTitle;
    prompter.dialogs.enqueue([&shownTitle, ok](QDialog& dialog) {
        // Read before editTitle() overwrites the field.
        shownTitle = dialog.findChild<QLineEdit*>("lineEdit")->text();
        return editTitle(QStringLiteral("Renamed"), ok)(dialog);
    });
    bookmarks()->properties_bookmark(false);

    QCOMPARE(shownTitle, QStringLiteral("A1"));
    QCOMPARE(outline(bookmarks()), after);
    // outline() compares the label, this line the stored record; after Cancel both must still say
    // A1.
    QCOMPARE(QBookmarksTree::itemBookmark(item).title, ok ? QStringLiteral("Renamed") : QStringLiteral("A1"));
    QCOMPARE(m_window->isModified(), ok);
}

QTEST_MAIN(tst_MainWindowDialogs)
#include "tst_MainWindowDialogs.moc"
