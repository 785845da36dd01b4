#pragma once
// Drives a FormDialogProp as a user would, headless: it shows the dialog, brings the tab
// of a widget to the front before touching it, clicks buttons and rows, toggles check
// boxes with the mouse, types with the keyboard and moves closed combo boxes with the
// arrow keys (so the entries passed over are chosen on the way, as a user's would be).

#include "FieldProperties.h"
#include "FormDialogProp.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

class FormDialogDriver
{
public:
    // Binds a new dialog to the record (which must outlive the driver) and shows it.
    explicit FormDialogDriver(FieldProperties* record)
        : m_dialog(std::make_unique<FormDialogProp>())
    {
        m_dialog->setFieldProperties(record);
        m_dialog->show();
        if (!QTest::qWaitForWindowExposed(m_dialog.get()))
            qFatal("FormDialogDriver: the dialog was not shown");
    }

    FormDialogProp& dialog() { return *m_dialog; }

    template <typename W = QWidget>
    W* widget(const char* name)
    {
        W* w = m_dialog->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("FormDialogDriver: no %s named %s", W::staticMetaObject.className(), name);
        return w;
    }

    QTabWidget* tabs() { return widget<QTabWidget>("tabWidget"); }

    // Makes the tab that holds the widget current, as a click on its tab would.
    void showTabOf(QWidget* w)
    {
        QTabWidget* tabWidget = tabs();
        for (int i = 0; i < tabWidget->count(); ++i) {
            if (tabWidget->widget(i)->isAncestorOf(w))
                tabWidget->setCurrentIndex(i);
        }
    }

    void click(const char* name)
    {
        auto* button = widget<QAbstractButton>(name);
        showTabOf(button);
        QPoint at = button->rect().center();
        if (auto* box = qobject_cast<QCheckBox*>(button)) {
            QStyleOptionButton option;
            option.initFrom(box);
            at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        }
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }

    void type(const char* name, const QString& text)
    {
        QWidget* w = widget(name);
        showTabOf(w);
        w->setFocus();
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
            qFatal("FormDialogDriver: %s does not reach entry %d", name, index);
    }

    void choose(const char* name, const QString& entry)
    {
        auto* box = widget<QComboBox>(name);
        const int index = box->findText(entry);
        if (index < 0)
            qFatal("FormDialogDriver: %s has no entry %s", name, qPrintable(entry));
        choose(name, index);
    }

    void clickRow(int row)
    {
        auto* list = widget<QListWidget>("listWidget_listbox");
        showTabOf(list);
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    void close() { click("pushButton_close"); }

private:
    std::unique_ptr<FormDialogProp> m_dialog;
};

Q_DECLARE_METATYPE(FieldProperties)

// A step of a user on the dialog, and the change it must make in the record: rows of tables.
using DriverStep = std::function<void(FormDialogDriver&)>;
using RecordChange = std::function<void(FieldProperties&)>;
Q_DECLARE_METATYPE(DriverStep)
Q_DECLARE_METATYPE(RecordChange)

// Opens the record, takes the step and expects the record changed by exactly the change.
inline void verifyStep(FieldProperties record, const DriverStep& step, const RecordChange& change)
{
    FieldProperties expected = record;
    change(expected);
    FormDialogDriver driver(&record);
    step(driver);
    QCOMPARE(record, expected);
}
