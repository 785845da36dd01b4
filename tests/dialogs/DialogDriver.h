#pragma once
// Drives a dialog as a user would, headless: it shows the dialog, brings the tab of a
// widget to the front before touching it, clicks buttons, rows and tree items, toggles
// check boxes with the mouse, types with the keyboard and moves closed combo boxes with
// the arrow keys (so the entries passed over are chosen on the way, as a user's would be).
// It does not own the dialog.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

// The entries of a combo box, in their order.
inline QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The colour choosers' standard colours, in their order.
inline const QStringList kStandardColors = { "Black", "White", "Red", "Dark red", "Green", "Dark green",
                                             "Blue", "Dark blue", "Cyan", "Dark cyan", "Magenta",
                                             "Dark magenta", "Yellow", "Dark yellow", "Gray", "Dark gray",
                                             "Light gray" };

class DialogDriver
{
public:
    // Shows the dialog, which must outlive the driver.
    explicit DialogDriver(QDialog& dialog)
        : m_dialog(dialog)
    {
        m_dialog.show();
        if (!QTest::qWaitForWindowExposed(&m_dialog))
            qFatal("DialogDriver: the dialog was not shown");
    }

    template <typename W = QWidget>
    W* widget(const char* name)
    {
        W* w = m_dialog.findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("DialogDriver: no %s named %s", W::staticMetaObject.className(), name);
        return w;
    }

    QTabWidget* tabs() { return widget<QTabWidget>("tabWidget"); }

    // Makes the tab that holds the widget current, as a click on its tab would; a dialog
    // without tabs shows every widget of its page already.
    void showTabOf(QWidget* w)
    {
        auto* tabWidget = m_dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        for (int i = 0; tabWidget && i < tabWidget->count(); ++i) {
            if (tabWidget->widget(i)->isAncestorOf(w))
                tabWidget->setCurrentIndex(i);
        }
    }

    void click(const char* name)
    {
        auto* button = widget<QAbstractButton>(name);
        showTabOf(button);
        QPoint at = button->rect().center();
        QStyleOptionButton option;
        option.initFrom(button);
        if (qobject_cast<QCheckBox*>(button))
            at = button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
        else if (qobject_cast<QRadioButton*>(button))
            at = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Clicks the button of the dialog's button box.
    void press(QDialogButtonBox::StandardButton which)
    {
        QPushButton* button = widget<QDialogButtonBox>("buttonBox")->button(which);
        if (!button)
            qFatal("DialogDriver: the button box has no button %d", int(which));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void type(const char* name, const QString& text)
    {
        QWidget* w = widget(name);
        showTabOf(w);
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    // Selects the whole text of the line edit with the keyboard and types over it.
    void retype(const char* name, const QString& text)
    {
        QWidget* w = widget(name);
        showTabOf(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(w, Qt::Key_Delete);
        else
            QTest::keyClicks(w, text);
    }

    // Moves the closed combo box to the entry with the arrow keys.
    void choose(const char* name, int index)
    {
        auto* box = widget<QComboBox>(name);
        showTabOf(box);
        box->setFocus();
        for (int presses = 0; box->currentIndex() != index && presses <= box->count(); ++presses)
            QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        if (box->currentIndex() != index)
            qFatal("DialogDriver: %s does not reach entry %d", name, index);
    }

    void choose(const char* name, const QString& entry)
    {
        auto* box = widget<QComboBox>(name);
        const int index = box->findText(entry);
        if (index < 0)
            qFatal("DialogDriver: %s has no entry %s", name, qPrintable(entry));
        choose(name, index);
    }

    void clickRow(const char* listName, int row)
    {
        auto* list = widget<QListWidget>(listName);
        showTabOf(list);
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Clicks the check box of the list's row.
    void toggleRow(const char* listName, int row)
    {
        auto* list = widget<QListWidget>(listName);
        showTabOf(list);
        QListWidgetItem* item = list->item(row);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text();
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // Clicks the tree item, opening its trigger item first as a user would to reach it.
    void clickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = item->treeWidget();
        showTabOf(tree);
        if (item->parent())
            item->parent()->setExpanded(true);
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

private:
    QDialog& m_dialog;
};
