#pragma once
// The bookmarks panel: a one-column tree of the document's outline, each item carrying a
// copy of its pdf_bookmarks record (title, colour, style, target page, actions) in its
// user-role data, shown with the record's title, style and colour.
//
// The importer fills it through BookmarkSink while a file opens, the main window's
// bookmark commands edit it, and a save flattens it in pre-order into OutlineEntry records
// through OutlineSource. The panel itself only offers its context menu and reports what
// was chosen or clicked; the main window acts on it.

#include "BookmarkSink.h"
#include "OutlineEntry.h"
#include "OutlineSource.h"
#include "pdf_bookmarks.h"

#include <QIcon>
#include <QTreeWidget>
#include <QVector>

class QAction;

class QBookmarksTree : public QTreeWidget, public BookmarkSink, public OutlineSource
{
    Q_OBJECT

public:
    explicit QBookmarksTree(QWidget* parent = nullptr);
    ~QBookmarksTree() override;

    // The last child of the first selected item, or a new last top-level item.
    void addBookmark(const pdf_bookmarks& bookmark);
    // A null item in sibling mode is taken as a top-level one.
    QTreeWidgetItem* addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                      QTreeWidgetItem* item) override;
    // The first selected item takes the record's title, style and colour; its icon stays.
    void updateSelected(const pdf_bookmarks& bookmark);
    // Deletes what the user picked: every selected item with its descendants. The current
    // item alone may be one the user never chose (a Ctrl-click deselects it and keeps it
    // current), while the menu offers the command for the selection.
    void removeCurrent();
    // Levels still unknown (-1) filled from the tree, stored back into the items, then the
    // list rebuilt; a copy of it.
    QVector<OutlineEntry> outlineEntries() override;
    void buildOutlineEntries();

    static void applyStyle(QFont& font, const pdf_bookmarks& bookmark);
    static QColor bookmarkColor(const pdf_bookmarks& bookmark);
    static QFont itemFont(const QTreeWidgetItem* item);
    // The item's record; an all-zero one when it holds none.
    static pdf_bookmarks itemBookmark(const QTreeWidgetItem* item);

public slots:
    void itemClicked(QTreeWidgetItem* item, int column);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void properties_bookmark(bool checked);
    void delete_bookmark(bool checked);
    void add_bookmark(bool checked);

signals:
    void act_add_bookmark();
    void act_delete_bookmark();
    void act_properties_bookmark(pdf_bookmarks pr);
    void act_item_cliked(int pageNo);

private:
    void setUpItem(QTreeWidgetItem* item, const pdf_bookmarks& bookmark, bool isNew);
    QTreeWidgetItem* createItem(QTreeWidgetItem* parent, const pdf_bookmarks& bookmark);
    void fillMissingLevels();
    QTreeWidgetItem* firstSelected() const;
    void enableHeardActions();

    QIcon m_bookmarkIcon;
    QAction* m_addAction;        // child of the tree
    QAction* m_deleteAction;     // child of the tree
    QAction* m_propertiesAction; // child of the tree
    QVector<OutlineEntry> m_outline;
};
