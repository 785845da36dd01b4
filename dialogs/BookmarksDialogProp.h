#pragma once
// The properties dialog of one bookmark: title, style, colour and actions. Every change
// in a widget goes into the bound record at once, and the bookmark's target page follows
// its "GoTo" actions; OK and Cancel write nothing themselves. Whether the edits count is
// the caller's matter: it hands the record to the bookmarks panel after OK and drops it
// after Cancel, which editBookmark and editNewBookmark do on the caller's behalf.
//
// Filling the widgets from the record writes nothing back (`m_loading` turns the style
// chooser's signal away), and the record takes a colour only when the user chooses one,
// so the chooser always shows the colour the record holds.

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class ActionsTab;
class QColor;
class QTreeWidgetItem;
class pdf_bookmarks;
namespace Ui {
class BookmarksDialogProp;
}

class BookmarksDialogProp : public QDialog
{
    Q_OBJECT

public:
    explicit BookmarksDialogProp(QWidget* parent = nullptr);
    ~BookmarksDialogProp() override;

    // Binds the dialog to an existing bookmark (borrowed: it must outlive the dialog) and
    // shows it; called once per dialog, as is setNewBookmark.
    void setBookmark(pdf_bookmarks* bookmark);
    // Binds the dialog to a new bookmark, gives it a page view on the first page as its
    // action and that page as its target; the widgets keep their built state.
    void setNewBookmark(pdf_bookmarks* bookmark);
    // The names the action editor offers; nothing in the program passes any yet.
    void setFieldNames(const QVector<QString>& names);

    // The bookmark commands' road: the dialog runs through the Prompter on a copy of the
    // bookmark (a new one for editNewBookmark), and the bookmark takes the copy only when
    // the user pressed OK, which is what they answer.
    static bool editBookmark(pdf_bookmarks& bookmark);
    static bool editNewBookmark(pdf_bookmarks& bookmark);

private slots:
    void tabCurrentChanged(int index);
    void pushButton_addAction(bool checked);
    void pushButton_action_edit(bool checked);
    void pushButton_action_delete(bool checked);
    void itemClicked(QTreeWidgetItem* item, int column);
    void lineEdit_Text(const QString& text);
    void comboBox_style(int index);
    void comboColor_highlighted(const QColor& color);

private:
    // The record the slots write into: none before binding and while the widgets are
    // being filled.
    pdf_bookmarks* record() const { return m_loading ? nullptr : m_bookmark; }

    void fillActionTree();
    // The target page is the page of the list's last "GoTo" action, -1 without one.
    void updateTargetPage();

    std::unique_ptr<Ui::BookmarksDialogProp> m_ui;
    std::unique_ptr<ActionsTab> m_actionsTab;
    bool m_loading = false;
    QVector<QString> m_fieldNames;
    pdf_bookmarks* m_bookmark = nullptr; // borrowed: the caller keeps it alive
};
