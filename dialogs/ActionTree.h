#pragma once
// The action tree of the property dialogs, shared by the field and the bookmark dialog: one
// top-level item per trigger, in the order the list first uses it (not the order of the
// trigger chooser), and under it one item per action of that trigger in list order. Each
// action item carries a copy of its action under Qt::UserRole, so editing and deleting
// find the list entry again by the copy's index. An action whose trigger is none of the
// six gets no item: it stays in the list, and the writer still gets it.

#include "pdf_action_t.h"

#include <QCoreApplication>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

class ActionTree
{
    Q_DECLARE_TR_FUNCTIONS(ActionTree)

public:
    // Appends the items of the whole list to the tree, which the caller has emptied.
    static void fill(QTreeWidget* tree, const pdf_action_list& actions);
    // An action of an unknown type gets an item without caption that still carries it.
    static QTreeWidgetItem* addActionItem(QTreeWidgetItem* triggerItem, const pdf_action_t& action);

    // "Mouse Up" for "A" and so on; empty for a trigger that is none of the six.
    static QString triggerCaption(const QString& trigger);
    // "Goto a Page View" for "GoTo" and so on; empty for an unknown type.
    static QString typeCaption(const QString& type);
};
