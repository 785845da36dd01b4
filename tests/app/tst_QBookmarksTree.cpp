/*
 * Tests the bookmarks tree through its public calls, its signals and the records its items store.
 * Trees are written as short strings such as "A(A1,A2),B": Outline parses one into a live tree and
 * shapeOf turns the tree back into text, so a change of structure shows as a string comparison.
 * The functions ending in _data supply rows to the test of the same name, which QtTest runs once
 * per row. The menu tests go through runContextMenu, which has to schedule its work before the
 * menu opens.
 */
#include "QBookmarksTree.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Starts from defaultBookmark, so a test sets just the fields it checks. A level of -1 means not
// yet known, which outlineEntries fills in, and a page of -1 means no target page.
pdf_bookmarks bookmark(const QString& title, int level = -1, int page = -1)
{
    pdf_bookmarks b = defaultBookmark();
    b.title = title;
    b.level = level;
    b.page = page;
    return b;
}

// The outline as the importer adds it: child mode throughout, null for the top level.
// "A(A1,A2),B" names the tree; a title followed by '=' and a digit sets its level.
struct Outline {
    QBookmarksTree tree;
    // Finds an item by its title, so titles within one outline must differ: a second insert would
    // replace the first pointer. The tree owns the items, and a pointer kept here dangles once its
    // item is removed.
    QHash<QString, QTreeWidgetItem*> items;

    explicit Outline(const QString& shape) { add(shape, nullptr); }

    // Splits the shape at its outer commas, adds one item per part under parent, then calls itself
    // for the text between the part's parentheses. "A(A1,A2),B" gives the parts "A(A1,A2)" and
    // "B"; the first adds A and recurses with "A1,A2".
    void add(const QString& shape, QTreeWidgetItem* parent)
    {
        int depth = 0;
        QString part;
        QStringList parts;
        for (QChar c : shape) {
            // Counted before the comma test, so a comma inside parentheses is at depth 1 or more
            // and stays in the part.
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c == ',' && depth == 0) {
                parts << part;
                part.clear();
            } else {
                part += c;
            }
        }
        // The last part has no comma after it. An empty shape adds no part and so no item.
        if (!part.isEmpty())
            parts << part;
        for (const QString& p : qAsConst(parts)) {
            const int open = p.indexOf('(');
            QString head = open < 0 ? p : p.left(open);
            int level = -1;
            // "A1=4" becomes the title A1 with level 4. Without '=' the level stays -1, so the
            // tree has to work it out.
            if (head.contains('=')) {
                level = head.section('=', 1).toInt();
                head = head.section('=', 0, 0);
            }
            QTreeWidgetItem* item = tree.addChildBookmark(1, bookmark(head, level), parent);
            items.insert(head, item);
            // Drops the opening parenthesis and the closing one at the end: for "A(A1,A2)", open
            // is 1 and the size 8, so mid(2, 5) yields "A1,A2".
            if (open >= 0)
                add(p.mid(open + 1, p.size() - open - 2), item);
        }
    }
};

// The tree's shape as the same notation, read back from the items.
QString shapeOf(const QTreeWidgetItem* item)
{
    // Levels are not written back, so the text equals Outline's input for shapes without '='.
    QString s = item->text(0);
    if (item->childCount() == 0)
        return s;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << shapeOf(item->child(i));
    return s + '(' + children.join(',') + ')';
}

// Joins the top-level items, which have no common parent item to start the other overload from.
QString shapeOf(const QTreeWidget& tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << shapeOf(tree.topLevelItem(i));
    return top.join(',');
}

// Runs the tree's context menu, records its entries ("" for a separator) and chooses the
// entry named choice (none when empty). Entries shown disabled are marked with a '-'.
QStringList runContextMenu(QBookmarksTree& tree, const QString& choice)
{
    QStringList entries;
    // Queued before the event is sent, because sendEvent has to stay in the menu's event loop
    // until the menu closes. The timer fires inside that loop, while the locals captured by
    // reference still exist.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            entries << (a->isSeparator() ? QString() : a->isEnabled() ? a->text() : '-' + a->text());
            // Compared with the plain text, without the '-' mark. Making the entry active is what
            // lets the Return key below trigger it.
            if (!choice.isEmpty() && a->text() == choice)
                menu->setActiveAction(a);
        }
        // With no choice the menu must still be closed, or sendEvent would not return.
        if (choice.isEmpty())
            menu->close();
        else
            QTest::keyClick(menu, Qt::Key_Return);
    });
    // A context event without a mouse press, so the selection a test has set up is not changed by
    // a click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(tree.viewport(), &event);
    return entries;
}

} // namespace

class tst_QBookmarksTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setUp();
    void importerCalls_data();
    void importerCalls();
    void siblingMode_data();
    void siblingMode();
    void roles_data();
    void roles();
    void recordRoundTrip();
    void updateSelected();
    void addBookmarkUnderSelection();
    void outlineEntries_data();
    void outlineEntries();
    void outlineStoresLevels();
    void contextMenu_data();
    void contextMenu();
    void unheardEntriesDisabled();
    void removeSelected();
    void clickedPage_data();
    void clickedPage();
};

void tst_QBookmarksTree::initTestCase()
{
    // Registers the compiled-in resources by hand, as is needed when they are linked from a static
    // library; setUp loads the icon from them. The macro cannot be used inside a namespace.
    Q_INIT_RESOURCE(resources);
}

// An ordinary test despite its name: the function QtTest calls before each test is init.
void tst_QBookmarksTree::setUp()
{
    QBookmarksTree tree;
    QTreeWidgetItem* item = tree.addChildBookmark(1, bookmark("A"), nullptr);
    // Pixmaps keep their pixels premultiplied: compared in that form.
    const QImage icon = QImage(":/newPrefix/bookmark-icon.png")
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!icon.isNull());
    // Asking for the icon at the file's own size avoids scaling, and both images are brought to
    // one format because QImage's comparison takes the format into account.
    QCOMPARE(item->icon(0).pixmap(icon.size()).toImage().convertToFormat(icon.format()), icon);
    tree.clear();

    QCOMPARE(tree.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(tree.selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(tree.isHeaderHidden());
    QCOMPARE(tree.columnCount(), 1);
    QVERIFY(tree.outlineEntries().isEmpty());
}

void tst_QBookmarksTree::importerCalls_data()
{
    QTest::addColumn<QString>("outline");

    QTest::newRow("two levels") << "A(A1,A2),B";
    QTest::newRow("three levels") << "A(A1(A1a)),B";
    QTest::newRow("flat") << "A,B,C";
    QTest::newRow("one chain") << "A(B(C(D)))";
}

void tst_QBookmarksTree::importerCalls()
{
    QFETCH(QString, outline);
    Outline o(outline);
    QCOMPARE(shapeOf(o.tree), outline);
}

// Sibling mode goes beside the reference item.
void tst_QBookmarksTree::siblingMode_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("result");

    // The new item goes to the end of the reference's siblings, not directly behind it: beside A1
    // it lands after A2.
    QTest::newRow("beside a child") << "A1" << "A(A1,A2,N),B";
    QTest::newRow("beside a top-level item") << "A" << "A(A1,A2),B,N";
    // The lookup finds no item and yields null, which sibling mode takes as the top level.
    QTest::newRow("no reference") << "" << "A(A1,A2),B,N";
}

void tst_QBookmarksTree::siblingMode()
{
    QFETCH(QString, reference);
    QFETCH(QString, result);

    Outline o("A(A1,A2),B");
    QTreeWidgetItem* added = o.tree.addChildBookmark(0, bookmark("N"), o.items.value(reference));
    QCOMPARE(added->text(0), QString("N"));
    QCOMPARE(shapeOf(o.tree), result);
}

// The style is matched as a whole number: 1 is italic, 2 bold, 3 both. Another value, such as 7,
// is shown plain although its lowest two bits are set. The weight 75 is bold on QFont's scale of 0
// to 99.
void tst_QBookmarksTree::roles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("red");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("plain") << 0 << 10 << false << int(QFont::Normal) << QColor(10, 20, 30);
    QTest::newRow("italic") << 1 << 10 << true << int(QFont::Normal) << QColor(10, 20, 30);
    QTest::newRow("bold") << 2 << 10 << false << 75 << QColor(10, 20, 30);
    QTest::newRow("bold italic") << 3 << 10 << true << 75 << QColor(10, 20, 30);
    QTest::newRow("unknown style") << 7 << 10 << false << int(QFont::Normal)
                                   << QColor(10, 20, 30);
    // Components wrap to their low eight bits instead of being clamped: 300 - 256 = 44, and -1
    // becomes 255.
    QTest::newRow("component 300") << 0 << 300 << false << int(QFont::Normal)
                                   << QColor(44, 20, 30);
    QTest::newRow("component -1") << 0 << -1 << false << int(QFont::Normal)
                                  << QColor(255, 20, 30);
}

void tst_QBookmarksTree::roles()
{
    QFETCH(int, style);
    QFETCH(int, red);
    QFETCH(bool, italic);
    QFETCH(int, weight);
    QFETCH(QColor, colour);

    QBookmarksTree tree;
    pdf_bookmarks b = bookmark("Chapter");
    b.style = style;
    b.red = red;
    b.green = 20;
    b.blue = 30;
    QTreeWidgetItem* item = tree.addChildBookmark(1, b, nullptr);

    QCOMPARE(item->data(0, Qt::DisplayRole).toString(), QString("Chapter"));
    const QFont font = QBookmarksTree::itemFont(item);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.family(), QFont().family());
    const QColor shown = item->data(0, Qt::ForegroundRole).value<QColor>();
    QCOMPARE(shown, colour);
    QCOMPARE(shown.alpha(), 255);
    QCOMPARE(QBookmarksTree::bookmarkColor(b), colour);
}

// The record travels whole, actions included, under its registered type name.
void tst_QBookmarksTree::recordRoundTrip()
{
    QBookmarksTree tree;
    pdf_bookmarks b = bookmark("Appendix", 2, 7);
    b.flag = true;
    b.style = 3;
    b.red = 1;
    pdf_action_t go;
    go.type = "GoTo";
    go.trigger = "A";
    go.page = 7;
    pdf_action_t uri;
    uri.type = "URI";
    uri.address = "http://orvella.example/";
    b.actions.push_back(go);
    b.actions.push_back(uri);
    QTreeWidgetItem* item = tree.addChildBookmark(1, b, nullptr);

    const QVariant data = item->data(0, Qt::UserRole);
    // Looks the type up by name at run time, so this fails unless the record's type is registered
    // under exactly this name.
    QCOMPARE(data.userType(), QMetaType::type("pdf_bookmarks"));
    QCOMPARE(data.value<pdf_bookmarks>(), b);
    QCOMPARE(QBookmarksTree::itemBookmark(item), b);

    // An item that holds no record gives a default-constructed one and the default font.
    QTreeWidgetItem bare;
    QCOMPARE(QBookmarksTree::itemBookmark(&bare), pdf_bookmarks());
    QCOMPARE(QBookmarksTree::itemFont(&bare), QFont());
}

// Applies three records in turn to the same item, so each must undo what the one before left
// behind, such as the bold weight.
void tst_QBookmarksTree::updateSelected()
{
    Outline o("A,B");
    QTreeWidgetItem* a = o.items.value("A");
    const QIcon icon = a->icon(0);
    pdf_bookmarks bold = bookmark("Bold");
    bold.style = 2;

    o.tree.updateSelected(bold); // nothing selected: nothing changes
    QCOMPARE(a->text(0), QString("A"));

    a->setSelected(true);
    o.tree.updateSelected(bold);
    QCOMPARE(a->text(0), QString("Bold"));
    QCOMPARE(QBookmarksTree::itemFont(a).weight(), 75);

    pdf_bookmarks plain = bookmark("Plain");
    plain.blue = 200;
    o.tree.updateSelected(plain);
    QCOMPARE(QBookmarksTree::itemFont(a), QFont());
    QCOMPARE(QBookmarksTree::itemBookmark(a), plain);
    QCOMPARE(a->data(0, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 200));
    // An equal cache key means that the update left the icon alone.
    QCOMPARE(a->icon(0).cacheKey(), icon.cacheKey());

    pdf_bookmarks both = bookmark("Both");
    both.style = 3;
    o.tree.updateSelected(both);
    QVERIFY(QBookmarksTree::itemFont(a).italic());
    QCOMPARE(QBookmarksTree::itemFont(a).weight(), 75);
    QCOMPARE(o.items.value("B")->text(0), QString("B"));
}

// Covers both places a new bookmark can go: the end of the top level without a selection,
// otherwise below the first selected item.
void tst_QBookmarksTree::addBookmarkUnderSelection()
{
    Outline o("A(A1),B");
    o.tree.addBookmark(bookmark("T"));
    QCOMPARE(shapeOf(o.tree), QString("A(A1),B,T"));

    o.items.value("B")->setSelected(true);
    o.items.value("A1")->setSelected(true);
    // Asked of the tree before adding, since selectedItems need not follow the order in which the
    // items were selected.
    QTreeWidgetItem* first = o.tree.selectedItems().first();
    o.tree.addBookmark(bookmark("N"));
    QCOMPARE(first->childCount(), 1);
    QCOMPARE(first->child(0)->text(0), QString("N"));
    QCOMPARE(o.tree.topLevelItemCount(), 3);
}

// Per entry: title, first child, last child, next, child count, level.
void tst_QBookmarksTree::outlineEntries_data()
{
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QStringList>("entries");

    // Links are positions in the list, which runs parent before children: A is 0, A1 is 1, A2 is 2
    // and B is 3. So A has first child 1, last child 2 and next sibling 3; -1 stands for none.
    QTest::newRow("A(A1,A2),B") << "A(A1,A2),B"
                                << QStringList{"A 1 2 3 2 0", "A1 -1 -1 2 0 1",
                                               "A2 -1 -1 -1 0 1", "B -1 -1 -1 0 0"};
    QTest::newRow("A(A1(A1a)),B") << "A(A1(A1a)),B"
                                  << QStringList{"A 1 1 3 1 0", "A1 2 2 -1 1 1",
                                                 "A1a -1 -1 -1 0 2", "B -1 -1 -1 0 0"};
    // A1's own children take positions 2 and 3, which puts A2 at 4. A's last child is therefore 4,
    // while its count stays 2 because grandchildren are not counted.
    QTest::newRow("last child after a subtree")
        << "A(A1(A1a,A1b),A2),B"
        << QStringList{"A 1 4 5 2 0", "A1 2 3 4 2 1", "A1a -1 -1 3 0 2",
                       "A1b -1 -1 -1 0 2", "A2 -1 -1 -1 0 1", "B -1 -1 -1 0 0"};
    QTest::newRow("flat") << "A,B,C"
                          << QStringList{"A -1 -1 1 0 0", "B -1 -1 2 0 0", "C -1 -1 -1 0 0"};
    // A level already known is kept; only unknown ones are filled, from the parent's.
    QTest::newRow("level already set") << "A(A1=4(A1a)),B"
                                       << QStringList{"A 1 1 3 1 0", "A1 2 2 -1 1 4",
                                                      "A1a -1 -1 -1 0 5", "B -1 -1 -1 0 0"};
    QTest::newRow("empty") << "" << QStringList();
}

void tst_QBookmarksTree::outlineEntries()
{
    QFETCH(QString, outline);
    QFETCH(QStringList, entries);

    Outline o(outline);
    const QVector<OutlineEntry> list = o.tree.outlineEntries();
    QStringList got;
    for (const OutlineEntry& e : list) {
        got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(e.title)
                   .arg(e.firstChild)
                   .arg(e.lastChild)
                   .arg(e.next)
                   .arg(e.childCount)
                   .arg(e.bookmark.level);
        QCOMPARE(e.bookmark.title, e.title);
        // A fresh list starts with nothing written and no object number, which -1 marks.
        QVERIFY(!e.written);
        QCOMPARE(e.objectNumber, -1);
    }
    QCOMPARE(got, entries);
}

// The levels found are kept in the items, the rest of each record untouched; a second call
// gives the same list, unchanged by what a caller did to its copy.
void tst_QBookmarksTree::outlineStoresLevels()
{
    Outline o("A(A1(A1a)),B");
    // This record has level -1, so outlineEntries has to fill in the level while keeping the page
    // and action stored beside it.
    pdf_bookmarks withAction = bookmark("A1a");
    withAction.page = 4;
    withAction.actions.push_back(pdf_action_t());
    o.items.value("A1a")->setSelected(true);
    o.tree.updateSelected(withAction);

    QVector<OutlineEntry> first = o.tree.outlineEntries();
    QCOMPARE(QBookmarksTree::itemBookmark(o.items.value("A")).level, 0);
    QCOMPARE(QBookmarksTree::itemBookmark(o.items.value("A1")).level, 1);
    const pdf_bookmarks stored = QBookmarksTree::itemBookmark(o.items.value("A1a"));
    QCOMPARE(stored.level, 2);
    QCOMPARE(stored.page, 4);
    QCOMPARE(stored.actions.size(), size_t(1));
    QCOMPARE(first.at(2).bookmark, stored);

    first[0].objectNumber = 12;
    first[0].written = true;
    const QVector<OutlineEntry> second = o.tree.outlineEntries();
    QCOMPARE(second.at(0).objectNumber, -1);
    QVERIFY(!second.at(0).written);
    QCOMPARE(second.size(), 4);
}

void tst_QBookmarksTree::contextMenu_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("signal");

    const QStringList all{"Add Bookmark", "Delete Bookmark", "", "Properties"};
    // Without a selection the menu shrinks to its first entry; the separator goes too.
    QTest::newRow("nothing selected") << false << "" << QStringList{"Add Bookmark"} << "";
    QTest::newRow("add, nothing selected")
        << false << "Add Bookmark" << QStringList{"Add Bookmark"} << "add";
    QTest::newRow("a selection") << true << "" << all << "";
    QTest::newRow("add") << true << "Add Bookmark" << all << "add";
    QTest::newRow("delete") << true << "Delete Bookmark" << all << "delete";
    QTest::newRow("properties") << true << "Properties" << all << "properties";
}

void tst_QBookmarksTree::contextMenu()
{
    QFETCH(bool, selection);
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    QFETCH(QString, signal);

    Outline o("A,B");
    pdf_bookmarks b = bookmark("B", 0, 5);
    b.style = 1;
    // updateSelected changes selected items, so B is selected to receive the record and then set
    // to what the row asks for.
    o.items.value("B")->setSelected(true);
    o.tree.updateSelected(b);
    o.items.value("B")->setSelected(selection);
    o.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o.tree));

    // The spies must exist before the menu opens: they connect to the signals, and an entry whose
    // signal has no listener is shown disabled, which would add a '-' to the recorded texts.
    QSignalSpy add(&o.tree, &QBookmarksTree::act_add_bookmark);
    QSignalSpy del(&o.tree, &QBookmarksTree::act_delete_bookmark);
    QSignalSpy properties(&o.tree, &QBookmarksTree::act_properties_bookmark);
    QCOMPARE(runContextMenu(o.tree, choice), entries);
    QCOMPARE(add.count(), signal == "add" ? 1 : 0);
    QCOMPARE(del.count(), signal == "delete" ? 1 : 0);
    QCOMPARE(properties.count(), signal == "properties" ? 1 : 0);
    if (signal == "properties")
        QCOMPARE(properties.at(0).at(0).value<pdf_bookmarks>(), b);
    // The menu only reports: the tree is as it was.
    QCOMPARE(shapeOf(o.tree), QString("A,B"));
}

// An entry is enabled when its signal has a receiver, which is looked up as the menu opens.
// Connecting delete between the two menus enables that entry and leaves the other two disabled.
void tst_QBookmarksTree::unheardEntriesDisabled()
{
    Outline o("A");
    o.items.value("A")->setSelected(true);
    o.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o.tree));
    QCOMPARE(runContextMenu(o.tree, QString()),
             QStringList({"-Add Bookmark", "-Delete Bookmark", "", "-Properties"}));
    int deletes = 0;
    connect(&o.tree, &QBookmarksTree::act_delete_bookmark, [&] { ++deletes; });
    QCOMPARE(runContextMenu(o.tree, "Delete Bookmark"),
             QStringList({"-Add Bookmark", "Delete Bookmark", "", "-Properties"}));
    QCOMPARE(deletes, 1);
}

void tst_QBookmarksTree::removeSelected()
{
    Outline o("A(A1(A1a),A2),B,C");
    o.tree.removeCurrent(); // nothing selected
    QCOMPARE(shapeOf(o.tree), QString("A(A1(A1a),A2),B,C"));

    // A subtree and a selected item inside it go together.
    o.items.value("A1")->setSelected(true);
    // A1a is deleted along with its parent, so the removal must not delete it a second time. The
    // pointers to A1, A1a and C in o.items are invalid after removeCurrent.
    o.items.value("A1a")->setSelected(true);
    o.items.value("C")->setSelected(true);
    // Current but not picked: stays.
    o.tree.setCurrentItem(o.items.value("B"), 0, QItemSelectionModel::NoUpdate);
    o.tree.removeCurrent();
    QCOMPARE(shapeOf(o.tree), QString("A(A2),B"));

    o.items.value("A")->setSelected(true);
    o.tree.removeCurrent();
    QCOMPARE(shapeOf(o.tree), QString("B"));
    QCOMPARE(o.tree.outlineEntries().size(), 1);
}

void tst_QBookmarksTree::clickedPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("emitted");

    QTest::newRow("no page") << -1 << 0;
    // Page numbers from 1 up are reported, so 0 stays silent just as -1 does.
    QTest::newRow("page 0") << 0 << 0;
    QTest::newRow("page 3") << 3 << 1;
    QTest::newRow("page 1") << 1 << 1;
}

void tst_QBookmarksTree::clickedPage()
{
    QFETCH(int, page);
    QFETCH(int, emitted);

    QBookmarksTree tree;
    // An item with a different page above the target: a handler that took the wrong row would
    // report 9, even where silence is expected.
    tree.addChildBookmark(1, bookmark("Before", -1, 9), nullptr);
    QTreeWidgetItem* item = tree.addChildBookmark(1, bookmark("Target", -1, page), nullptr);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy clicked(&tree, &QBookmarksTree::act_item_cliked);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree.visualItemRect(item).center());
    QCOMPARE(clicked.count(), emitted);
    if (emitted)
        QCOMPARE(clicked.at(0).at(0).toInt(), page);
}

QTEST_MAIN(tst_QBookmarksTree)
#include "tst_QBookmarksTree.moc"
