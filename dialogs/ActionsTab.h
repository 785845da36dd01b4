#pragma once
// The commands of the "Actions" tab, which the field and the bookmark dialog share: add an
// action of the chosen type and trigger, edit or delete the action whose item is current,
// and enable Edit and Delete on a click on an action. The tab changes the bound record's
// list in place; each add and edit runs an EditActionForm of its own through the Prompter.
//
// Edit and delete find the list entry by the index that the item's copy carries. A new
// action takes 1 + the largest index of the list (counting from 0), so the indexes of one
// list stay distinct, also after a list numbered from 0 by the reader.
//
// The tree and the list never disagree on what is saved: an item goes only together with
// its action, and a trigger item goes with the actions under it.

#include "pdf_action_t.h"

#include <QString>
#include <QVector>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ActionsTab
{
public:
    // What the trigger chooser offers: the field dialog all six, the bookmark dialog
    // "Mouse Up" alone.
    enum class Triggers { All, MouseUpOnly };

    // The tab's widgets, children of the dialog (borrowed).
    struct Widgets
    {
        QComboBox* trigger;
        QComboBox* type;
        QTreeWidget* tree;
        QPushButton* edit;
        QPushButton* remove;
    };

    // Disables Edit and Delete until a click on an action.
    ActionsTab(const Widgets& widgets, Triggers triggers);

    // Binds the list (borrowed: it must outlive the tab) and fills the tree from it.
    void bind(pdf_action_list* actions);
    // Empties the tree and fills it from the bound list; afterwards no item is current.
    void rebuild();

    // Runs the editor on a fresh action of the chosen type and trigger and appends it on OK.
    void add(const QVector<QString>& fieldNames);
    // Runs the editor on a copy of the current action and stores it on OK. False when no
    // item is current (nothing was looked at).
    bool editCurrent(const QVector<QString>& fieldNames);
    // Deletes the current item with its actions, and its trigger item when it was the
    // last action there; disables Edit and Delete in every case.
    void deleteCurrent();
    void itemClicked(const QTreeWidgetItem* item);

    // 1 + the largest index of the list, the search starting from 0.
    static int nextIndex(const pdf_action_list& actions);
    // The action an add starts from: nothing set but type and trigger, and a page view
    // on the first page.
    static pdf_action_t freshAction(const QString& type, const QString& trigger);
    // Runs a new EditActionForm on the action with the field names; true after OK.
    static bool runEditor(pdf_action_t& action, const QVector<QString>& fieldNames);

private:
    QString chosenTrigger() const;
    QString chosenType() const;
    void removeActionsOf(const QTreeWidgetItem* item);
    void removeAction(int index);

    Widgets m_widgets;
    Triggers m_triggers;
    pdf_action_list* m_actions = nullptr; // borrowed: the bound record's list
};
