#include "ActionsTab.h"

#include "ActionTree.h"
#include "EditActionForm.h"
#include "Prompter.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {

// The entries of the trigger and the type chooser, in their order.
const std::array<const char*, 6> kChooserTriggers = { "A", "D", "E", "X", "Fo", "Bl" };
const std::array<const char*, 7> kChooserTypes = { "GoTo", "Launch", "URI", "ResetForm",
                                                   "Hide", "SubmitForm", "JavaScript" };

// The one trigger of the bookmark dialog: a bookmark acts when it is clicked.
const char* const kMouseUp = "A";

template <std::size_t N>
QString entryOf(const std::array<const char*, N>& entries, int index)
{
    if (index < 0 || index >= int(N))
        return QString();
    return QLatin1String(entries[std::size_t(index)]);
}

bool carriesAction(const QTreeWidgetItem* item)
{
    return item && item->data(0, Qt::UserRole).userType() == qMetaTypeId<pdf_action_t>();
}

pdf_action_t actionOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).value<pdf_action_t>();
}

} // namespace

ActionsTab::ActionsTab(const Widgets& widgets, Triggers triggers)
    : m_widgets(widgets)
    , m_triggers(triggers)
{
    m_widgets.edit->setEnabled(false);
    m_widgets.remove->setEnabled(false);
}

void ActionsTab::bind(pdf_action_list* actions)
{
    m_actions = actions;
    rebuild();
}

void ActionsTab::rebuild()
{
    m_widgets.tree->clear();
    if (m_actions)
        ActionTree::fill(m_widgets.tree, *m_actions);
}

void ActionsTab::add(const QVector<QString>& fieldNames)
{
    const QString type = chosenType();
    const QString trigger = chosenTrigger();
    if (!m_actions || type.isEmpty() || trigger.isEmpty())
        return;
    pdf_action_t action = freshAction(type, trigger);
    if (!runEditor(action, fieldNames))
        return;
    action.index = nextIndex(*m_actions);
    m_actions->push_back(action);
    rebuild();
}

bool ActionsTab::editCurrent(const QVector<QString>& fieldNames)
{
    QTreeWidgetItem* item = m_widgets.tree->currentItem();
    if (!item)
        return false;
    if (!m_actions || !carriesAction(item))
        return true;
    pdf_action_t copy = actionOf(item);
    if (!runEditor(copy, fieldNames))
        return true;
    // The editor never changes the type, so the caption stays.
    item->setData(0, Qt::UserRole, QVariant::fromValue(copy));
    const auto entry = std::find_if(m_actions->begin(), m_actions->end(),
                                    [&](const pdf_action_t& a) { return a.index == copy.index; });
    if (entry != m_actions->end())
        *entry = copy;
    return true;
}

void ActionsTab::deleteCurrent()
{
    if (QTreeWidgetItem* item = m_widgets.tree->currentItem()) {
        QTreeWidgetItem* parent = item->parent();
        removeActionsOf(item);
        delete item;
        if (parent && parent->childCount() == 0)
            delete parent;
    }
    m_widgets.edit->setEnabled(false);
    m_widgets.remove->setEnabled(false);
}

void ActionsTab::itemClicked(const QTreeWidgetItem* item)
{
    const bool onAction = carriesAction(item);
    m_widgets.edit->setEnabled(onAction);
    m_widgets.remove->setEnabled(onAction);
}

// A trigger item can be current without a click (the keyboard moves there while Delete
// stays enabled): it goes with the actions under it, so none stays in the list unseen.
void ActionsTab::removeActionsOf(const QTreeWidgetItem* item)
{
    if (!m_actions)
        return;
    if (carriesAction(item)) {
        removeAction(actionOf(item).index);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (carriesAction(item->child(i)))
            removeAction(actionOf(item->child(i)).index);
    }
}

void ActionsTab::removeAction(int index)
{
    const auto entry = std::find_if(m_actions->begin(), m_actions->end(),
                                    [&](const pdf_action_t& a) { return a.index == index; });
    if (entry != m_actions->end())
        m_actions->erase(entry);
}

int ActionsTab::nextIndex(const pdf_action_list& actions)
{
    int largest = 0;
    for (const pdf_action_t& a : actions)
        largest = std::max(largest, a.index);
    return largest + 1;
}

pdf_action_t ActionsTab::freshAction(const QString& type, const QString& trigger)
{
    pdf_action_t action;
    action.type = type;
    action.trigger = trigger;
    // The writer points a page view at page - 1: a new one starts on the first page.
    if (type == QLatin1String("GoTo"))
        action.page = 1;
    return action;
}

bool ActionsTab::runEditor(pdf_action_t& action, const QVector<QString>& fieldNames)
{
    // Without a parent, made for this one command and gone at its end.
    EditActionForm editor;
    editor.setFieldNames(fieldNames);
    editor.setAction(&action);
    return Prompter::current().exec(editor) == QDialog::Accepted;
}

QString ActionsTab::chosenTrigger() const
{
    if (m_triggers == Triggers::MouseUpOnly)
        return QLatin1String(kMouseUp);
    return entryOf(kChooserTriggers, m_widgets.trigger->currentIndex());
}

QString ActionsTab::chosenType() const
{
    return entryOf(kChooserTypes, m_widgets.type->currentIndex());
}
