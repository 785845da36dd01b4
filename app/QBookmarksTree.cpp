/*
 * Builds the bookmark tree from records and flattens it again into a list linked by index.
 * setUpItem derives an item's title, font and colour from its record, for new items through
 * createItem and for changed ones through updateSelected, so the stored record and the look agree.
 * For a save, outlineEntries fills unknown levels before it builds the list, because sibling links
 * are found by comparing levels. The menu's actions end in slots that only emit signals; adding,
 * changing and deleting items is left to separate public methods.
 */
#include "QBookmarksTree.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMetaMethod>
#include <QTreeWidgetItemIterator>

namespace {

const char* const kBookmarkIcon = ":/newPrefix/bookmark-icon.png";
constexpr int kBoldWeight = 75;

// BoldItalic is the sum of the two single styles, 1 + 2 = 3. applyStyle leaves the font as it is
// for other values.
enum BookmarkStyle { Plain = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

// Every item, a parent before its children, collapsed ones included.
QVector<QTreeWidgetItem*> preOrder(QTreeWidget* tree)
{
    QVector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items.append(*it);
    return items;
}

bool hasSelectedAncestor(const QTreeWidgetItem* item)
{
    // The item's own selection does not count, only that of its parents up to the top level.
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
        if (p->isSelected())
            return true;
    }
    return false;
}

} // namespace

QBookmarksTree::QBookmarksTree(QWidget* parent)
    : QTreeWidget(parent)
{
    // The record travels inside QVariant and as an argument of act_properties_bookmark, so its
    // type is registered before either is used.
    pdf_bookmarks::registerMetaType();
    setCursor(Qt::PointingHandCursor);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->hide();
    m_addAction = new QAction(tr("Add Bookmark"), this);
    m_deleteAction = new QAction(tr("Delete Bookmark"), this);
    m_propertiesAction = new QAction(tr("Properties"), this);
    m_bookmarkIcon.addFile(QString::fromLatin1(kBookmarkIcon), QSize(), QIcon::Normal,
                           QIcon::Off);
    // The slot hides the base class's signal of the same name, so the signal must be named through
    // QTreeWidget.
    connect(this, &QTreeWidget::itemClicked, this, &QBookmarksTree::itemClicked);
    connect(m_addAction, &QAction::triggered, this, &QBookmarksTree::add_bookmark);
    connect(m_deleteAction, &QAction::triggered, this, &QBookmarksTree::delete_bookmark);
    connect(m_propertiesAction, &QAction::triggered, this,
            &QBookmarksTree::properties_bookmark);
}

QBookmarksTree::~QBookmarksTree()
{
    clear();
}

// --- items

pdf_bookmarks QBookmarksTree::itemBookmark(const QTreeWidgetItem* item)
{
    const QVariant data = item ? item->data(0, Qt::UserRole) : QVariant();
    return data.canConvert<pdf_bookmarks>() ? data.value<pdf_bookmarks>() : pdf_bookmarks();
}

// Only switches attributes on, never off: a font that is already bold stays bold for a plain
// record. Callers that restyle must start from a fresh font, as setUpItem does.
void QBookmarksTree::applyStyle(QFont& font, const pdf_bookmarks& bookmark)
{
    switch (bookmark.style) {
    case Italic:
        font.setItalic(true);
        break;
    case Bold:
        font.setWeight(kBoldWeight);
        break;
    case BoldItalic:
        font.setWeight(kBoldWeight);
        font.setItalic(true);
        break;
    default:
        break;
    }
}

// Only the low 8 bits of each component count.
QColor QBookmarksTree::bookmarkColor(const pdf_bookmarks& bookmark)
{
    // The mask keeps each value in the 0 to 255 that QColor accepts: 256 becomes 0 and 511 becomes
    // 255.
    return QColor(bookmark.red & 0xFF, bookmark.green & 0xFF, bookmark.blue & 0xFF, 255);
}

QFont QBookmarksTree::itemFont(const QTreeWidgetItem* item)
{
    const QVariant data = item ? item->data(0, Qt::FontRole) : QVariant();
    return data.canConvert<QFont>() ? data.value<QFont>() : QFont();
}

void QBookmarksTree::setUpItem(QTreeWidgetItem* item, const pdf_bookmarks& bookmark,
                               bool isNew)
{
    item->setData(0, Qt::DisplayRole, bookmark.title);
    // The whole record is replaced, its level included, so an update carrying level -1 gets its
    // level from the tree at the next outlineEntries.
    item->setData(0, Qt::UserRole, QVariant::fromValue(bookmark));
    QFont font;
    applyStyle(font, bookmark);
    item->setData(0, Qt::FontRole, font);
    item->setData(0, Qt::ForegroundRole, bookmarkColor(bookmark));
    if (isNew)
        item->setData(0, Qt::DecorationRole, m_bookmarkIcon);
}

QTreeWidgetItem* QBookmarksTree::createItem(QTreeWidgetItem* parent,
                                            const pdf_bookmarks& bookmark)
{
    auto* item = new QTreeWidgetItem;
    // Filled before it joins the tree, so the view is not notified once for each role. From then
    // on the parent item or the tree owns it.
    setUpItem(item, bookmark, true);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* QBookmarksTree::firstSelected() const
{
    const QList<QTreeWidgetItem*> selection = selectedItems();
    return selection.isEmpty() ? nullptr : selection.first();
}

void QBookmarksTree::addBookmark(const pdf_bookmarks& bookmark)
{
    createItem(firstSelected(), bookmark);
}

QTreeWidgetItem* QBookmarksTree::addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                                  QTreeWidgetItem* item)
{
    // Mode 0 makes a sibling by taking the item's own parent, which is null for a top-level item;
    // other modes make a child. A null parent leads createItem to add at the top level.
    QTreeWidgetItem* parent = mode != 0 ? item : (item ? item->parent() : nullptr);
    return createItem(parent, bookmark);
}

void QBookmarksTree::updateSelected(const pdf_bookmarks& bookmark)
{
    if (QTreeWidgetItem* item = firstSelected())
        setUpItem(item, bookmark, false);
}

void QBookmarksTree::removeCurrent()
{
    // A selected item inside a selected subtree goes with its ancestor.
    QList<QTreeWidgetItem*> roots;
    // Deleting an item deletes its children too, so a selected child of a selected parent must
    // stay off the list or it would be deleted twice. With A and its child B both selected, only A
    // is listed. Deletion waits until the list is complete, since it changes the selection.
    for (QTreeWidgetItem* item : selectedItems()) {
        if (!hasSelectedAncestor(item))
            roots.append(item);
    }
    qDeleteAll(roots);
}

// --- the flattened outline

void QBookmarksTree::fillMissingLevels()
{
    for (QTreeWidgetItem* item : preOrder(this)) {
        pdf_bookmarks bookmark = itemBookmark(item);
        if (bookmark.level != -1)
            continue;
        // Pre-order guarantees that the parent's level is already filled and stored here. Three
        // nested items at -1 become 0, 1 and 2; under a parent of known level 4 a child becomes 5.
        bookmark.level = item->parent() ? itemBookmark(item->parent()).level + 1 : 0;
        item->setData(0, Qt::UserRole, QVariant::fromValue(bookmark));
    }
}

QVector<OutlineEntry> QBookmarksTree::outlineEntries()
{
    m_outline.clear();
    fillMissingLevels();
    buildOutlineEntries();
    return m_outline;
}

// Expects the levels to be filled already: child links come from the tree, but sibling links from
// the stored levels. For A with children B and D, and C under B, the order is A 0, B 1, C 2, D 3.
// A gets first child 1 and last child 3; B skips the deeper C and gets next 3.
void QBookmarksTree::buildOutlineEntries()
{
    const QVector<QTreeWidgetItem*> items = preOrder(this);
    QHash<const QTreeWidgetItem*, int> indexOf;
    for (int i = 0; i < items.size(); ++i)
        indexOf.insert(items.at(i), i);

    m_outline.clear();
    m_outline.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QTreeWidgetItem* item = items.at(i);
        OutlineEntry entry;
        entry.title = item->text(0);
        entry.childCount = item->childCount();
        if (entry.childCount > 0) {
            entry.firstChild = i + 1;
            // The last child's place needs the lookup, because the subtrees of earlier children
            // lie in between.
            entry.lastChild = indexOf.value(item->child(entry.childCount - 1));
        }
        entry.bookmark = itemBookmark(item);
        m_outline.append(entry);
    }
    // The next sibling is the first later entry of the same level, before any entry of a
    // smaller one (the end of the parent's subtree).
    for (int i = 0; i < m_outline.size(); ++i) {
        const int level = m_outline.at(i).bookmark.level;
        for (int j = i + 1; j < m_outline.size(); ++j) {
            const int other = m_outline.at(j).bookmark.level;
            if (other == level)
                m_outline[i].next = j;
            if (other <= level)
                break;
        }
    }
}

// --- context menu and slots

// An entry nobody listens to would do nothing when chosen: it is shown disabled.
void QBookmarksTree::enableHeardActions()
{
    m_addAction->setEnabled(
        isSignalConnected(QMetaMethod::fromSignal(&QBookmarksTree::act_add_bookmark)));
    m_deleteAction->setEnabled(
        isSignalConnected(QMetaMethod::fromSignal(&QBookmarksTree::act_delete_bookmark)));
    m_propertiesAction->setEnabled(
        isSignalConnected(QMetaMethod::fromSignal(&QBookmarksTree::act_properties_bookmark)));
}

void QBookmarksTree::contextMenuEvent(QContextMenuEvent*)
{
    // Done at each opening, as connections may have changed since the last one.
    enableHeardActions();
    QMenu menu;
    menu.addAction(m_addAction);
    if (!selectedItems().isEmpty()) {
        menu.addAction(m_deleteAction);
        menu.addSeparator();
        menu.addAction(m_propertiesAction);
    }
    // The menu only borrows the three actions, which belong to the tree and outlive it. A chosen
    // action's slot has run by the time exec returns.
    menu.exec(QCursor::pos());
}

void QBookmarksTree::itemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // An item without a target page, or without a record, has page 0 and reports nothing.
    const int page = itemBookmark(item).page;
    if (page > 0)
        emit act_item_cliked(page);
}

void QBookmarksTree::properties_bookmark(bool)
{
    // The listener gets a copy; changes to it reach the item only through updateSelected.
    if (QTreeWidgetItem* item = firstSelected())
        emit act_properties_bookmark(itemBookmark(item));
}

void QBookmarksTree::delete_bookmark(bool)
{
    emit act_delete_bookmark();
}

void QBookmarksTree::add_bookmark(bool)
{
    emit act_add_bookmark();
}
