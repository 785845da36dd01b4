#pragma once
// The properties dialog of one form field or link. It has no OK or Cancel: every change
// the user makes in a widget is written into the bound record at once, and the caller
// takes the record as it stands when the dialog closes, whichever way it closed.
//
// Filling the widgets from the record writes nothing back. Combo and spin boxes clamp or
// blank a value they cannot show (a border width of 4, a maximum length of 150) and signal
// the value they show; while the dialog fills them, `m_loading` turns those signals away.
// The one effect of filling on the record: a comb field without a maximum length takes
// the length of its default value, as the comb count shows it.
//
// The class spreads over three sources: this one's .cpp (set-up, binding, sizing, the
// General and Appearance tabs), FormDialogPropOptions.cpp (the push-button, check-box,
// link and text-field pages) and FormDialogPropChoice.cpp (the option list of combo and
// list boxes).

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class ActionsTab;
class ColorComboBox;
class FieldProperties;
class QColor;
class QListWidgetItem;
class QSize;
class QSpinBox;
class QTreeWidgetItem;
namespace Ui {
class FormDialogProp;
}

class FormDialogProp : public QDialog
{
    Q_OBJECT

public:
    explicit FormDialogProp(QWidget* parent = nullptr);
    ~FormDialogProp() override;

    // Binds the dialog to the record (borrowed: it must outlive the dialog) and fills the
    // widgets from it; called once per dialog.
    void setFieldProperties(FieldProperties* props);
    // The page's field names, which the action editor offers.
    void setFieldNames(const QVector<QString>& names);
    const QVector<QString>& fieldNames() const { return m_fieldNames; }

private slots:
    void tabCurrentChanged(int index);
    void CloseForm(bool checked);

    // Actions tab
    void pushButton_addAction(bool checked);
    void pushButton_action_edit(bool checked);
    void pushButton_action_delete(bool checked);
    void itemClicked(QTreeWidgetItem* item, int column);
    // Actions keep their list order: these buttons stay hidden and do nothing.
    void pushButton_action_up(bool checked);
    void pushButton_action_down(bool checked);

    // General tab and the bar below the tabs
    void textChanged_lineEdit_name(const QString& text);
    void textChanged_lineEdit_tooltip(const QString& text);
    void comboBox_orientation(int index);
    void checkBox_locked(int state);
    void ch_print(int state);
    void ch_visible(int state);
    void ch_required(int state);
    void ch_readonly(int state);

    // Appearance tab, with the hidden "Text" group
    void comboBox_linestyle(int index);
    void comboBox_thickness(int index);
    void comboColorLink_highlighted(const QColor& color);
    void comboColorFill_highlighted(const QColor& color);
    void comboColorBorder_highlighted(const QColor& color);
    void comboColorFont_highlighted(const QColor& color);
    void comboBox_font(int index);
    void spinBox_fontsize(int value);

    // Push-button, check-box and link pages
    void comboBox_button_behavior(int index);
    void textChanged_lineEdit_label(const QString& text);
    void textChanged_lineEdit_label_down(const QString& text);
    void textChanged_lineEdit_label_roll(const QString& text);
    void checkBox_Check_Def(int state);
    void spinBox_link(int value);
    void comboBox_link_linestyle(int index);
    void comboBox_link_highlight(int index);

    // Text-field page
    void comboBox_textfiled_aligment(int index);
    void plainTextEdit_textfield_textChanged();
    void calculateTextField(int state);
    void calculateTextFieldCheckBoxes();
    void spinBox_maxchar_comb(int value);

    // Choice page
    void checkBox_listbox(int state);
    void listItemActivated(QListWidgetItem* item);
    void lineEdit_listbox(const QString& text);
    void lineEdit_listbox_export(const QString& text);
    void pushButton_ListBox_AddItem(bool checked);
    void pushButton_ListBox_DeleteItem(bool checked);
    void pushButton_ListBox_UpItem(bool checked);
    void pushButton_ListBox_DownItem(bool checked);

private:
    // The record the slots write into: none before binding and while the widgets are
    // being filled.
    FieldProperties* record() const { return m_loading ? nullptr : m_props; }

    void setUpColorChoosers();
    void connectGeneralAndAppearance();
    void connectOptionPages();
    void hideUnusedWidgets();
    void setUpActionsTab();

    void setUpKind();
    void fillCommonWidgets();
    void fillActionTree();
    QSize fixedSizeOf(const QWidget* tab) const;

    void fillPushButtonPage();
    void showPushButtonCaptions(bool shown);
    void fillCheckPages();
    void fillLinkPage();
    void fillTextFieldPage();
    void takeCountAsMaxLength(const QSpinBox* count);
    int defaultValueLength() const;
    void fillChoicePage();
    void moveCurrentOption(int from, int to);

    std::unique_ptr<Ui::FormDialogProp> m_ui;
    std::unique_ptr<ActionsTab> m_actionsTab;
    bool m_loading = false;
    QVector<QString> m_fieldNames;
    FieldProperties* m_props = nullptr; // borrowed: the caller keeps it alive
};
