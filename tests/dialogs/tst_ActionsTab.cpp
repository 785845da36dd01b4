// The Actions tab of the field and the bookmark dialog, through their real widgets: the
// tree per list, add, edit and delete with the index rule, the enabling of Edit and
// Delete, and (bookmarks) the target page. The action editor is answered by a script.

#include "ActionTree.h"
#include "BookmarksDialogProp.h"
#include "DialogDriver.h"
#include "FieldProperties.h"
#include "FormDialogProp.h"
#include "ScriptedPrompter.h"
#include "pdf_bookmarks.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(pdf_action_list)

namespace {

// Bookmark binds the record with setBookmark(), NewBookmark with setNewBookmark(), after which the
// rows expect a default page view with index -1 in the list.
enum class Dialog { Field, Bookmark, NewBookmark };

// The target page a bookmark has before the dialog opens; no list here points there.
constexpr int kPageBefore = 99;

// The detail is the page of a GoTo and the address of other types. Left out, it gives a GoTo page
// 0, as toInt() of an empty string is 0.
pdf_action_t action(int index, const QString& trigger, const QString& type, const QString& detail = QString())
{
    pdf_action_t a;
    a.index = index;
    a.trigger = trigger;
    a.type = type;
    if (type == "GoTo")
        a.page = detail.toInt();
    else
        a.address = detail;
    return a;
}

pdf_action_t goTo(int index, int page)
{
    return action(index, "A", "GoTo", QString::number(page));
}

// One dialog bound to a record that carries the list, shown.
class ActionsDialog
{
public:
    // Fills the record before binding the dialog to it, and binds before the driver exists,
    // because constructing the driver shows the dialog. The dialog gets the address of a member
    // and actions() reads the result from that same member, so this object must stay in place
    // while the dialog lives.
    ActionsDialog(Dialog which, const pdf_action_list& actions, const QVector<QString>& fieldNames = {})
        : m_which(which)
    {
        if (which == Dialog::Field) {
            m_field = defaultFieldProperties();
            m_field.fieldKind = FieldProperties::KindPushButton;
            m_field.actions = actions;
            auto dialog = std::make_unique<FormDialogProp>();
            dialog->setFieldProperties(&m_field);
            dialog->setFieldNames(fieldNames);
            m_dialog = std::move(dialog);
        } else {
            m_bookmark = defaultBookmark();
            m_bookmark.page = kPageBefore;
            m_bookmark.actions = actions;
            auto dialog = std::make_unique<BookmarksDialogProp>();
            if (which == Dialog::NewBookmark)
                dialog->setNewBookmark(&m_bookmark);
            else
                dialog->setBookmark(&m_bookmark);
            dialog->setFieldNames(fieldNames);
            m_dialog = std::move(dialog);
        }
        m_driver.emplace(*m_dialog);
    }

    DialogDriver& driver() { return *m_driver; }
    QTreeWidget* tree() { return m_driver->widget<QTreeWidget>("treeWidget_action"); }
    const pdf_action_list& actions() const { return m_which == Dialog::Field ? m_field.actions : m_bookmark.actions; }
    // A field dialog leaves the bookmark out of use, so this value means something only for the
    // two bookmark kinds.
    int targetPage() const { return m_bookmark.page; }

private:
    Dialog m_which;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // driver goes before its dialog and the dialog before the records.
    FieldProperties m_field;
    pdf_bookmarks m_bookmark;
    std::unique_ptr<QDialog> m_dialog;
    std::optional<DialogDriver> m_driver;
};

// Answers of the editor, words of: "page=N" (the page number typed), "text=S" (the
// address typed over), then "cancel" or else OK.
std::function<int(QDialog&)> editorAnswer(const QStringList& answer)
{
    // The answer is captured by copy, since the script runs later, when the editor is handed to
    // exec(), and the caller's list of words may be gone by then.
    return [answer](QDialog& editor) {
        DialogDriver driver(editor);
        for (const QString& word : answer) {
            if (word.startsWith("page="))
                driver.retype("spinBox_pageNo", word.mid(5));
            else if (word.startsWith("text="))
                driver.retype("lineEdit", word.mid(5));
        }
        // The button comes last because it closes the editor. With "page=6 cancel" the 6 is still
        // typed, so there is a change for Cancel to drop.
        driver.press(answer.contains("cancel") ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
        return editor.result();
    };
}

QTreeWidgetItem* triggerItem(QTreeWidget* tree, const QString& trigger)
{
    // Items show captions, not trigger codes: "A" is looked up as "Mouse Up".
    const QString caption = ActionTree::triggerCaption(trigger);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    }
    qFatal("no trigger item %s", qPrintable(trigger));
}

// Steps of a user on the tab: "add TRIGGER TYPE [ANSWER]" (both chosen, then Add),
// "click TRIGGER" (its item), "click TRIGGER/N" (its N-th action), "key Up", "key Down"
// (in the tree), "edit [ANSWER]", "delete". The editor a step opens takes the answer.
void perform(ActionsDialog& d, ScriptedPrompter& prompter, const QString& step)
{
    const QStringList words = step.split(' ');
    const QString verb = words.at(0);
    DialogDriver& driver = d.driver();
    if (verb == "add") {
        // Queued before the click, because the editor opens and is answered inside it. For "add A
        // GoTo page=4" mid(3) leaves "page=4"; for "add A GoTo" it leaves nothing, and the editor
        // is accepted as it opened.
        prompter.dialogs.enqueue(editorAnswer(words.mid(3)));
        driver.choose("comboBox_trigger", ActionTree::triggerCaption(words.at(1)));
        driver.choose("comboBox_action", ActionTree::typeCaption(words.at(2)));
        driver.click("pushButton_addAction");
    } else if (verb == "edit") {
        // This step may open no editor, when Edit is disabled or a trigger item is current. The
        // answer then stays queued until the end of the step.
        prompter.dialogs.enqueue(editorAnswer(words.mid(1)));
        driver.click("pushButton_action_edit");
    } else if (verb == "delete") {
        driver.click("pushButton_action_delete");
    } else if (verb == "click") {
        // "A/1" means trigger A and its child at position 1, counted from 0 in the tree and not by
        // the action's index. A plain "A" stays on the trigger item.
        QTreeWidgetItem* item = triggerItem(d.tree(), words.at(1).section('/', 0, 0));
        if (words.at(1).contains('/'))
            item = item->child(words.at(1).section('/', 1).toInt());
        driver.clickItem(item);
    } else if (verb == "key") {
        // Keys move the current item without a click, which is how some rows reach a trigger item
        // while Edit and Delete are still enabled.
        d.tree()->setFocus();
        QTest::keyClick(d.tree(), words.at(1) == "Up" ? Qt::Key_Up : Qt::Key_Down);
    } else {
        qFatal("unknown step %s", qPrintable(step));
    }
    // An answer no editor took must not reach a later one.
    prompter.dialogs.clear();
}

// "index trigger type", with the page of a page view and the address of the others.
QStringList describe(const pdf_action_list& actions)
{
    QStringList lines;
    for (const pdf_action_t& a : actions) {
        // The arg() with two strings fills %2 and %3 in one pass, so a percent sign in the trigger
        // is not taken for a place marker.
        QString line = QString("%1 %2 %3").arg(a.index).arg(a.trigger, a.type);
        const QString detail = a.type == "GoTo" ? "p" + QString::number(a.page) : a.address;
        lines << (detail.isEmpty() ? line : line + " " + detail);
    }
    return lines;
}

// "trigger[action, action] trigger[action]"; the current item carries a "*".
QString describe(const QTreeWidget* tree)
{
    auto caption = [tree](const QTreeWidgetItem* item) {
        // Items are compared by pointer, so of two actions with the same caption only the current
        // one gets the star.
        return item->text(0) + (item == tree->currentItem() ? "*" : "");
    };
    QStringList triggers;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* trigger = tree->topLevelItem(i);
        QStringList actions;
        for (int j = 0; j < trigger->childCount(); ++j)
            actions << caption(trigger->child(j));
        triggers << caption(trigger) + "[" + actions.join(", ") + "]";
    }
    return triggers.join(' ');
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

class tst_ActionsTab : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void editorGetsTheDialogsFieldNames_data();
    void editorGetsTheDialogsFieldNames();
};

// A row gives a dialog, its first list and the steps, then the state expected after the last step.
// Rows inside the loop run for the field and the bookmark dialog, those after it for one kind.
void tst_ActionsTab::commands_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<pdf_action_list>("actions");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("editAndDelete");
    // Editors opened over the whole row, cancelled ones included.
    QTest::addColumn<int>("editors");
    // Compared for bookmarks only. It stays at kPageBefore until a command is carried out; then it
    // is the page of the page view in the list, whatever its trigger, or -1 if the list has none.
    QTest::addColumn<int>("targetPage");

    const pdf_action_list readList = { action(0, "A", "URI", "https://a.example"), goTo(1, 3),
                                       action(2, "A", "JavaScript") };
    for (Dialog dialog : { Dialog::Field, Dialog::Bookmark }) {
        const QByteArray in = dialog == Dialog::Field ? ", field" : ", bookmark";
        // The first action of an empty list gets index 1, as if the largest so far were 0.
        QTest::newRow("first add to an empty list" + in)
            << dialog << pdf_action_list() << QStringList { "add A GoTo page=4" } << QStringList { "1 A GoTo p4" }
            << "Mouse Up[Goto a Page View]" << false << 1 << 4;
        QTest::newRow("a fresh page view opens the first page" + in)
            << dialog << pdf_action_list() << QStringList { "add A GoTo" } << QStringList { "1 A GoTo p1" }
            << "Mouse Up[Goto a Page View]" << false << 1 << 1;
        // The new action is no page view, yet the target page goes from 99 to 3, taken from the
        // action that was already there.
        QTest::newRow("add after a list read with 0, 1, 2" + in)
            << dialog << readList << QStringList { "add A Launch" }
            << QStringList { "0 A URI https://a.example", "1 A GoTo p3", "2 A JavaScript", "3 A Launch" }
            << "Mouse Up[Open a web link, Goto a Page View, Run a JavaScript, Open/execute a File]" << false << 1 << 3;
        // The largest index counts, not the last one or the length: 7 and 2 are followed by 8 and
        // then 9.
        QTest::newRow("indexes go on from the largest" + in)
            << dialog << pdf_action_list { action(7, "A", "URI"), action(2, "A", "URI") }
            << QStringList { "add A Hide", "add A SubmitForm" }
            << QStringList { "7 A URI", "2 A URI", "8 A Hide", "9 A SubmitForm" }
            << "Mouse Up[Open a web link, Open a web link, Show/Hide fields, Submit a form]" << false << 2 << -1;
        // Even a cancelled add moves the target page, here from 99 to 2, while the list stays as
        // it was.
        QTest::newRow("add cancelled" + in)
            << dialog << pdf_action_list { goTo(0, 2) } << QStringList { "add A URI cancel" }
            << QStringList { "0 A GoTo p2" } << "Mouse Up[Goto a Page View]" << false << 1 << 2;
        // An edit leaves the item current, so both buttons stay enabled.
        QTest::newRow("edit" + in) << dialog << pdf_action_list { goTo(0, 2), action(1, "A", "URI", "u") }
                                   << QStringList { "click A/0", "edit page=6" }
                                   << QStringList { "0 A GoTo p6", "1 A URI u" }
                                   << "Mouse Up[Goto a Page View*, Open a web link]" << true << 1 << 6;
        QTest::newRow("edit cancelled" + in)
            << dialog << pdf_action_list { goTo(0, 2) } << QStringList { "click A/0", "edit page=6 cancel" }
            << QStringList { "0 A GoTo p2" } << "Mouse Up[Goto a Page View*]" << true << 1 << 2;
        // Positions and indexes differ here: the second item has index 2 and must turn b into c,
        // the first has index 5 and must turn a into d.
        QTest::newRow("edit finds the entry by index" + in)
            << dialog << pdf_action_list { action(5, "A", "URI", "a"), action(2, "A", "URI", "b") }
            << QStringList { "click A/1", "edit text=c", "click A/0", "edit text=d" }
            << QStringList { "5 A URI d", "2 A URI c" } << "Mouse Up[Open a web link*, Open a web link]" << true
            << 2 << -1;
        // Up makes the trigger item current with Edit still enabled. Edit then opens no editor,
        // but the target page still becomes 2.
        QTest::newRow("edit of a trigger item" + in)
            << dialog << pdf_action_list { goTo(0, 2) } << QStringList { "click A/0", "key Up", "edit" }
            << QStringList { "0 A GoTo p2" } << "Mouse Up*[Goto a Page View]" << true << 0 << 2;
        // Selecting an item is no command, so the target page is still the one from before.
        QTest::newRow("click on an action enables" + in)
            << dialog << pdf_action_list { goTo(0, 2) } << QStringList { "click A/0" } << QStringList { "0 A GoTo p2" }
            << "Mouse Up[Goto a Page View*]" << true << 0 << kPageBefore;
        QTest::newRow("click on a trigger disables" + in)
            << dialog << pdf_action_list { goTo(0, 2) } << QStringList { "click A/0", "click A" }
            << QStringList { "0 A GoTo p2" } << "Mouse Up*[Goto a Page View]" << false << 0 << kPageBefore;
        // The remaining action becomes current, as the star shows, yet both buttons are disabled
        // until the next click.
        QTest::newRow("delete one of two keeps the trigger item" + in)
            << dialog << pdf_action_list { goTo(0, 3), goTo(1, 7) } << QStringList { "click A/1", "delete" }
            << QStringList { "0 A GoTo p3" } << "Mouse Up[Goto a Page View*]" << false << 0 << 3;
        // The second click is needed because the first delete leaves the button disabled.
        QTest::newRow("delete both" + in)
            << dialog << pdf_action_list { goTo(0, 3), goTo(1, 7) }
            << QStringList { "click A/1", "delete", "click A/0", "delete" } << QStringList() << "" << false << 0 << -1;
        // The add rebuilds the tree and no item is current any more. Edit and delete then meet
        // disabled buttons, so the only editor is the one of the add and both actions remain.
        QTest::newRow("rebuilt tree has no current item" + in)
            << dialog << pdf_action_list { goTo(0, 3) } << QStringList { "click A/0", "add A URI", "edit", "delete" }
            << QStringList { "0 A GoTo p3", "1 A URI" } << "Mouse Up[Goto a Page View, Open a web link]" << false
            << 1 << 3;
        // Actions the tree does not show still count: the new index follows the hidden 1, and the
        // target page comes from the hidden PO action.
        QTest::newRow("unknown trigger kept, not shown" + in)
            << dialog << pdf_action_list { action(0, "PO", "GoTo", "5"), action(1, "a", "URI") }
            << QStringList { "add A URI" } << QStringList { "0 PO GoTo p5", "1 a URI", "2 A URI" }
            << "Mouse Up[Open a web link]" << false << 1 << 5;
        // An unknown type opens an editor too, and accepting it keeps the item current for the
        // delete that follows.
        QTest::newRow("unknown type shown without caption, deleted" + in)
            << dialog << pdf_action_list { action(0, "A", "Named"), goTo(1, 2) }
            << QStringList { "click A/0", "edit", "delete" } << QStringList { "1 A GoTo p2" }
            << "Mouse Up[Goto a Page View*]" << false << 1 << 2;
        // Delete stays enabled while the keyboard moves to the trigger item.
        QTest::newRow("trigger item deleted with its actions" + in)
            << dialog << pdf_action_list { goTo(0, 3), action(1, "Q", "GoTo", "8"), action(2, "A", "URI") }
            << QStringList { "click A/1", "key Up", "key Up", "delete" } << QStringList { "1 Q GoTo p8" } << ""
            << false << 0 << 8;
    }

    // The new E action joins the E item already there. The closing 0 is a filler, as the target
    // page is not compared for a field.
    QTest::newRow("triggers in order of first use, field")
        << Dialog::Field
        << pdf_action_list { action(0, "X", "URI"), goTo(1, 1), action(2, "E", "Hide"), action(3, "E", "Launch") }
        << QStringList { "add E JavaScript" }
        << QStringList { "0 X URI", "1 A GoTo p1", "2 E Hide", "3 E Launch", "4 E JavaScript" }
        << "Mouse Exit[Open a web link] Mouse Up[Goto a Page View] "
           "Mouse Enter[Show/Hide fields, Open/execute a File, Run a JavaScript]"
        << false << 1 << 0;
    QTest::newRow("every trigger of the chooser, field")
        << Dialog::Field << pdf_action_list()
        << QStringList { "add D SubmitForm", "add Fo Hide", "add Bl ResetForm", "add X Launch", "add E URI",
                         "add A JavaScript" }
        << QStringList { "1 D SubmitForm", "2 Fo Hide", "3 Bl ResetForm", "4 X Launch", "5 E URI", "6 A JavaScript" }
        << "Mouse Down[Submit a form] On Receive Focus[Show/Hide fields] On Lose Focus[Reset form] "
           "Mouse Exit[Open/execute a File] Mouse Enter[Open a web link] Mouse Up[Run a JavaScript]"
        << false << 6 << 0;
    // The D item goes with its only action, and the star passes to the trigger item that is left,
    // with both buttons disabled.
    QTest::newRow("the only action of a trigger goes with it, field")
        << Dialog::Field << pdf_action_list { action(0, "D", "JavaScript"), action(1, "X", "URI") }
        << QStringList { "click D/0", "delete" } << QStringList { "1 X URI" } << "Mouse Exit*[Open a web link]"
        << false << 0 << 0;

    // The default's index of -1 does not lower the count: the added action gets 1, as in an empty
    // list, and not 0.
    QTest::newRow("a new bookmark's default action keeps -1")
        << Dialog::NewBookmark << pdf_action_list() << QStringList { "add A URI" }
        << QStringList { "-1 A GoTo p1", "1 A URI" } << "Mouse Up[Goto a Page View, Open a web link]" << false << 1
        << 1;
    // The default action is child 0 of the Mouse Up item. Once it is deleted, the target page
    // comes from the new action alone.
    QTest::newRow("a new bookmark's default deleted, then a page view to page 4")
        << Dialog::NewBookmark << pdf_action_list() << QStringList { "click A/0", "delete", "add A GoTo page=4" }
        << QStringList { "1 A GoTo p4" } << "Mouse Up[Goto a Page View]" << false << 1 << 4;
}

void tst_ActionsTab::commands()
{
    QFETCH(Dialog, dialog);
    QFETCH(pdf_action_list, actions);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, list);
    QFETCH(QString, tree);
    QFETCH(bool, editAndDelete);
    QFETCH(int, editors);
    QFETCH(int, targetPage);

    // Declared before the dialog so that it is installed first and removed last, as locals are
    // destroyed in reverse order.
    ScriptedPrompter prompter;
    ActionsDialog d(dialog, actions);
    for (const QString& step : steps)
        perform(d, prompter, step);

    QCOMPARE(describe(d.actions()), list);
    QCOMPARE(describe(d.tree()), tree);
    QCOMPARE(d.driver().widget("pushButton_action_edit")->isEnabled(), editAndDelete);
    QCOMPARE(d.driver().widget("pushButton_action_delete")->isEnabled(), editAndDelete);
    // Comparing names checks the number of editors and their kind at once, as the prompter records
    // the object name of each dialog handed to exec().
    QStringList opened;
    for (int i = 0; i < editors; ++i)
        opened << "EditActionForm";
    QCOMPARE(prompter.dialogNames, opened);
    if (dialog != Dialog::Field)
        QCOMPARE(d.targetPage(), targetPage);
}

void tst_ActionsTab::editorGetsTheDialogsFieldNames_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("type");
    // Object name of the editor's list widget that shows the fields; it differs by action type.
    QTest::addColumn<QString>("list");

    QTest::newRow("hide, field") << Dialog::Field << "Hide" << "listWidget_forms";
    QTest::newRow("submit, field") << Dialog::Field << "SubmitForm" << "listWidget_forms_2";
    QTest::newRow("reset, bookmark") << Dialog::Bookmark << "ResetForm" << "listWidget_forms";
}

// The editor lists the names the dialog was given, repeats and all; an add accepted as
// it opened leaves the new action without names, which means all fields.
void tst_ActionsTab::editorGetsTheDialogsFieldNames()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, type);
    QFETCH(QString, list);

    const QVector<QString> names = { "Text1", "Check", "Text1" };
    ScriptedPrompter prompter;
    ActionsDialog d(dialog, pdf_action_list(), names);
    QStringList listed;
    // Capturing by reference works because the click below runs this script before the function
    // ends. It reads the names first, since editorAnswer({}) presses OK and closes the editor.
    prompter.dialogs.enqueue([&](QDialog& editor) {
        auto* fields = editor.findChild<QListWidget*>(list);
        // A list widget that is not found leaves the result empty, and the comparison below then
        // fails.
        for (int i = 0; fields && i < fields->count(); ++i)
            listed << fields->item(i)->text();
        return editorAnswer({})(editor);
    });
    d.driver().choose("comboBox_action", ActionTree::typeCaption(type));
    d.driver().click("pushButton_addAction");
    QCOMPARE(listed, QStringList(names.begin(), names.end()));
    QCOMPARE(d.actions().size(), std::size_t(1));
    QVERIFY(d.actions().at(0).fieldNames.empty());
}

QTEST_MAIN(tst_ActionsTab)
#include "tst_ActionsTab.moc"
