/*
 * Turns a list of actions into a two-level tree. The fill method looks up the caption of an
 * action's trigger, makes that trigger's item on first use and passes the action to addActionItem,
 * which hangs an item with a copy under it. Both captions come from fixed tables through
 * captionOf, whose empty answer for a missing code makes fill skip the action.
 */
#include "ActionTree.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include <array>

namespace {

struct Caption
{
    const char* name;
    // Source text only marked for translation; captionOf translates it on each call, under the
    // same "ActionTree" context the tables use.
    const char* caption;
};

const std::array<Caption, 6> kTriggers = { {
    { "A", QT_TRANSLATE_NOOP("ActionTree", "Mouse Up") },
    { "E", QT_TRANSLATE_NOOP("ActionTree", "Mouse Enter") },
    { "X", QT_TRANSLATE_NOOP("ActionTree", "Mouse Exit") },
    { "D", QT_TRANSLATE_NOOP("ActionTree", "Mouse Down") },
    { "Fo", QT_TRANSLATE_NOOP("ActionTree", "On Receive Focus") },
    { "Bl", QT_TRANSLATE_NOOP("ActionTree", "On Lose Focus") },
} };

const std::array<Caption, 7> kTypes = { {
    { "GoTo", QT_TRANSLATE_NOOP("ActionTree", "Goto a Page View") },
    { "JavaScript", QT_TRANSLATE_NOOP("ActionTree", "Run a JavaScript") },
    { "Launch", QT_TRANSLATE_NOOP("ActionTree", "Open/execute a File") },
    { "URI", QT_TRANSLATE_NOOP("ActionTree", "Open a web link") },
    { "Hide", QT_TRANSLATE_NOOP("ActionTree", "Show/Hide fields") },
    { "SubmitForm", QT_TRANSLATE_NOOP("ActionTree", "Submit a form") },
    { "ResetForm", QT_TRANSLATE_NOOP("ActionTree", "Reset form") },
} };

template <std::size_t N>
QString captionOf(const std::array<Caption, N>& table, const QString& name)
{
    // The match is exact and case-sensitive: "Fo" finds "On Receive Focus", "fo" finds nothing.
    for (const Caption& c : table) {
        if (name == QLatin1String(c.name))
            return QCoreApplication::translate("ActionTree", c.caption);
    }
    return QString();
}

} // namespace

void ActionTree::fill(QTreeWidget* tree, const pdf_action_list& actions)
{
    // Only the trigger items of this fill are reused, never one already in the tree.
    QHash<QString, QTreeWidgetItem*> triggerItems;
    for (const pdf_action_t& action : actions) {
        const QString caption = triggerCaption(action.trigger);
        if (caption.isEmpty())
            continue;
        // A reference into the hash: a new key starts as null, and the assignment below stores its
        // item. Triggers A, E, A thus give two items, the first with two actions.
        QTreeWidgetItem*& triggerItem = triggerItems[action.trigger];
        if (!triggerItem)
            triggerItem = new QTreeWidgetItem(tree, QStringList(caption));
        addActionItem(triggerItem, action);
    }
}

QTreeWidgetItem* ActionTree::addActionItem(QTreeWidgetItem* triggerItem, const pdf_action_t& action)
{
    auto* item = new QTreeWidgetItem(triggerItem);
    item->setData(0, Qt::UserRole, QVariant::fromValue(action));
    item->setText(0, typeCaption(action.type));
    return item;
}

QString ActionTree::triggerCaption(const QString& trigger)
{
    return captionOf(kTriggers, trigger);
}

QString ActionTree::typeCaption(const QString& type)
{
    return captionOf(kTypes, type);
}
