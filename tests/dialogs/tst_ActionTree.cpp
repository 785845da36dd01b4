/*
 * Checks the tree that ActionTree::fill() builds from an action list: one top-level item per known
 * trigger, in order of first use, with the trigger's actions below it in list order. One test
 * compares captions through describe(), which turns a tree into a line of text; the other reads
 * back the action stored in each item.
 */
#include "ActionTree.h"

#include <QTreeWidget>
#include <QtTest>

Q_DECLARE_METATYPE(pdf_action_list)

namespace {

pdf_action_t action(const QString& trigger, const QString& type, int index = 0)
{
    pdf_action_t a;
    a.trigger = trigger;
    a.type = type;
    a.index = index;
    return a;
}

// The tree as text: "trigger[action, action] trigger[action]".
QString describe(const QTreeWidget& tree)
{
    QStringList triggers;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* trigger = tree.topLevelItem(i);
        QStringList actions;
        for (int j = 0; j < trigger->childCount(); ++j)
            actions << trigger->child(j)->text(0);
        triggers << trigger->text(0) + "[" + actions.join(", ") + "]";
    }
    return triggers.join(" ");
}

} // namespace

class tst_ActionTree : public QObject
{
    Q_OBJECT

private slots:
    void fillShowsTriggersInOrderOfFirstUse_data();
    void fillShowsTriggersInOrderOfFirstUse();
    void itemsCarryTheirAction();
};

void tst_ActionTree::fillShowsTriggersInOrderOfFirstUse_data()
{
    QTest::addColumn<pdf_action_list>("actions");
    QTest::addColumn<QString>("tree");

    QTest::newRow("no actions") << pdf_action_list() << QString();
    QTest::newRow("X then A")
        << pdf_action_list { action("X", "URI"), action("A", "GoTo") }
        << "Mouse Exit[Open a web link] Mouse Up[Goto a Page View]";
    // The two E actions are apart in the list but share one item, placed by the first of them, so
    // the A item comes second.
    QTest::newRow("two E actions keep their order")
        << pdf_action_list { action("E", "Hide"), action("A", "ResetForm"), action("E", "Launch") }
        << "Mouse Enter[Show/Hide fields, Open/execute a File] Mouse Up[Reset form]";
    // Triggers are matched by case: "a" is left out although "A" is known, and one of the three
    // actions remains.
    QTest::newRow("unknown trigger not shown")
        << pdf_action_list { action("PO", "GoTo"), action("a", "GoTo"), action("D", "JavaScript") }
        << "Mouse Down[Run a JavaScript]";
    // The empty text before the comma is the Named action's item, which is kept without a caption.
    QTest::newRow("unknown type shown without caption")
        << pdf_action_list { action("Bl", "Named"), action("Bl", "SubmitForm") }
        << "On Lose Focus[, Submit a form]";
    QTest::newRow("every trigger and type")
        << pdf_action_list { action("Fo", "GoTo"), action("Bl", "JavaScript"), action("D", "Launch"),
                             action("X", "URI"), action("E", "Hide"), action("A", "SubmitForm"),
                             action("Fo", "ResetForm") }
        << "On Receive Focus[Goto a Page View, Reset form] On Lose Focus[Run a JavaScript] "
           "Mouse Down[Open/execute a File] Mouse Exit[Open a web link] Mouse Enter[Show/Hide fields] "
           "Mouse Up[Submit a form]";
}

void tst_ActionTree::fillShowsTriggersInOrderOfFirstUse()
{
    QFETCH(pdf_action_list, actions);
    QFETCH(QString, tree);

    QTreeWidget widget;
    ActionTree::fill(&widget, actions);
    QCOMPARE(describe(widget), tree);
}

void tst_ActionTree::itemsCarryTheirAction()
{
    // Both actions have trigger A and must end up under one item. Their differing fields show
    // whether whole records are stored.
    pdf_action_t goTo = action("A", "GoTo", 4);
    goTo.page = 3;
    goTo.zoom = 150;
    pdf_action_t hide = action("A", "Hide", 7);
    hide.fieldNames = { "street", "city" };
    hide.hide = true;

    QTreeWidget widget;
    ActionTree::fill(&widget, pdf_action_list { goTo, hide });
    QCOMPARE(widget.topLevelItemCount(), 1);
    const QTreeWidgetItem* trigger = widget.topLevelItem(0);
    // A trigger item carries no action, which tells it apart from the action items below it.
    QVERIFY(!trigger->data(0, Qt::UserRole).isValid());
    QVERIFY(!trigger->isExpanded());
    QCOMPARE(trigger->childCount(), 2);

    const QVariant first = trigger->child(0)->data(0, Qt::UserRole);
    // The type name is checked first because value() gives a default action for a variant that
    // holds some other type.
    QCOMPARE(QByteArray(first.typeName()), QByteArray("pdf_action_t"));
    QCOMPARE(first.value<pdf_action_t>(), goTo);
    QCOMPARE(trigger->child(1)->data(0, Qt::UserRole).value<pdf_action_t>(), hide);
}

QTEST_MAIN(tst_ActionTree)
#include "tst_ActionTree.moc"
