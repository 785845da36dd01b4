/*
 * Edits a FieldProperties record in place: there is no OK step, and a change in a connected widget
 * is written to the record at once by its slot. setFieldProperties() stores the record and then
 * fills the page for its kind, the widgets common to all kinds and the action tree, with m_loading
 * raised throughout. The slots get their target from record() and do nothing when it returns null.
 * Work on actions is passed to ActionsTab, which is bound to the record's own list. Each change of
 * tab gives the window the fixed size that belongs to the tab and, for the options, to the field
 * kind.
 */
#include "FormDialogProp.h"

#include "ActionsTab.h"
#include "ColorComboBox.h"
#include "FieldProperties.h"
#include "ui_FormDialogProp.h"

#include <QSize>

#include <array>

namespace {

// The dialog's fixed size per tab; "Options" depends on the field kind.
constexpr QSize kGeneralSize(455, 380);
constexpr QSize kAppearanceSize(455, 300);
constexpr QSize kActionsSize(455, 495);
constexpr QSize kTextFieldOptionsSize(570, 460);
constexpr QSize kCheckOptionsSize(450, 250);
constexpr QSize kChoiceOptionsSize(500, 460);
constexpr QSize kLinkOptionsSize(355, 375);
constexpr QSize kOtherOptionsSize(455, 450);

// Entries of the orientation, line-style and hidden style choosers, in their order.
const std::array<int, 4> kRotations = { 0, 90, 180, 270 };
// The position in the table is the only link between a chooser entry and the stored code: index 2
// is written as "U", and "U" selects index 2. Reordering the entries of the form or of this table
// alone would change what is stored.
const std::array<const char*, 5> kBorderStyles = { "S", "D", "U", "B", "I" };
// A check box's or radio button's caption is the symbol character of its style.
const std::array<const char*, 6> kStyleSymbols = { "4", "l", "8", "u", "n", "H" };

// Returns the position of the first equal entry, or -1 if there is none: "B" gives 3 in
// kBorderStyles, while "X" gives -1.
template <std::size_t N>
int indexOf(const std::array<const char*, N>& entries, const QString& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value == QLatin1String(entries[i]))
            return int(i);
    }
    return -1;
}

// Only the four listed angles match: 270 gives 3, while 360 and -90 give -1, as nothing is reduced
// to the range first.
int rotationIndex(int rotation)
{
    for (std::size_t i = 0; i < kRotations.size(); ++i) {
        if (kRotations[i] == rotation)
            return int(i);
    }
    return -1;
}

bool isChecked(int state)
{
    // A partially checked box counts as checked too.
    return state != Qt::Unchecked;
}

// Sets the entry when the value has one; a value without one leaves the box as it is.
void selectIfKnown(QComboBox* box, int index)
{
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

FormDialogProp::FormDialogProp(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::FormDialogProp>())
{
    // Must come first, as every later step uses the widgets it creates.
    m_ui->setupUi(this);
    m_ui->checkBox_Radio_Def->hide();
    connectGeneralAndAppearance();
    connectOptionPages();
    setUpColorChoosers();
    hideUnusedWidgets();
    // The first size can still be changed by the user, until the first change of tab.
    m_ui->tabWidget->setCurrentWidget(m_ui->tab);
    resize(kGeneralSize);
    setUpActionsTab();
}

// Defined where ActionsTab and Ui::FormDialogProp are complete types, which deleting them through
// unique_ptr requires.
FormDialogProp::~FormDialogProp() = default;

void FormDialogProp::connectGeneralAndAppearance()
{
    // QOverload picks the signal that carries the index, which the slots use as a position in
    // their tables.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_ui->pushButton_close, &QPushButton::clicked, this, &FormDialogProp::CloseForm);
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, &FormDialogProp::tabCurrentChanged);
    // Line edits write on the user's typing only, never on a text the dialog sets.
    connect(m_ui->lineEdit_name, &QLineEdit::textEdited, this, &FormDialogProp::textChanged_lineEdit_name);
    connect(m_ui->lineEdit_tooltip, &QLineEdit::textEdited, this,
            &FormDialogProp::textChanged_lineEdit_tooltip);
    connect(m_ui->comboBox_orientation, indexChanged, this, &FormDialogProp::comboBox_orientation);
    // Unlike textEdited, the stateChanged, currentIndexChanged and valueChanged signals also fire
    // when the program changes a widget. Filling the dialog therefore runs these slots as well,
    // and that is the period m_loading marks.
    connect(m_ui->checkBox_locked, &QCheckBox::stateChanged, this, &FormDialogProp::checkBox_locked);
    connect(m_ui->ch_print, &QCheckBox::stateChanged, this, &FormDialogProp::ch_print);
    connect(m_ui->ch_visible, &QCheckBox::stateChanged, this, &FormDialogProp::ch_visible);
    connect(m_ui->ch_required, &QCheckBox::stateChanged, this, &FormDialogProp::ch_required);
    connect(m_ui->ch_readonly, &QCheckBox::stateChanged, this, &FormDialogProp::ch_readonly);
    connect(m_ui->comboBox_linestyle, indexChanged, this, &FormDialogProp::comboBox_linestyle);
    connect(m_ui->comboBox_thickness, indexChanged, this, &FormDialogProp::comboBox_thickness);
    connect(m_ui->comboBox_font, indexChanged, this, &FormDialogProp::comboBox_font);
    connect(m_ui->spinBox_fontsize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FormDialogProp::spinBox_fontsize);
}

void FormDialogProp::setUpColorChoosers()
{
    const QColor transparent(Qt::transparent);
    // The font chooser is left out, so set-up gives it no "Transparent" entry.
    const QList<ColorComboBox*> withTransparent = { m_ui->comboColorFill, m_ui->comboColorBorder,
                                                    m_ui->comboColorLink };
    for (ColorComboBox* chooser : { m_ui->comboColorFill, m_ui->comboColorBorder, m_ui->comboColorFont,
                                    m_ui->comboColorLink }) {
        chooser->setStandardColors();
        if (withTransparent.contains(chooser))
            chooser->insertColor(chooser->count(), transparent, tr("Transparent"));
        // Added after the colours, which puts "Transparent" in row 17 behind the 17 standard
        // colours and "More..." in row 18.
        chooser->setColorDialogEnabled(true);
    }
    // The record takes a colour when the user chooses one, not when an entry is passed
    // over in the open list: the chooser then always shows the colour the record holds.
    const auto chosen = QOverload<const QColor&>::of(&ColorComboBox::activated);
    // Despite their names, these slots run on activated. Since setCurrentColor() does not emit
    // that signal, filling the choosers never reaches them, while a colour accepted through
    // "More..." does.
    connect(m_ui->comboColorLink, chosen, this, &FormDialogProp::comboColorLink_highlighted);
    connect(m_ui->comboColorFill, chosen, this, &FormDialogProp::comboColorFill_highlighted);
    connect(m_ui->comboColorBorder, chosen, this, &FormDialogProp::comboColorBorder_highlighted);
    connect(m_ui->comboColorFont, chosen, this, &FormDialogProp::comboColorFont_highlighted);
}

void FormDialogProp::hideUnusedWidgets()
{
    // The link chooser shows for links only; the style choosers and the "Text" group are
    // never shown.
    m_ui->comboColorLink->hide();
    m_ui->comboBox_Radio_style->hide();
    m_ui->comboBox_Check_style->hide();
    m_ui->groupBox_2->hide();
}

void FormDialogProp::setUpActionsTab()
{
    // ActionsTab works on the form's own widgets. The dialog keeps the button and tree connections
    // and forwards them, because adding and editing also need the field names held here.
    m_actionsTab = std::make_unique<ActionsTab>(
        ActionsTab::Widgets { m_ui->comboBox_trigger, m_ui->comboBox_action, m_ui->treeWidget_action,
                              m_ui->pushButton_action_edit, m_ui->pushButton_action_delete },
        ActionsTab::Triggers::All);
    connect(m_ui->pushButton_addAction, &QPushButton::clicked, this, &FormDialogProp::pushButton_addAction);
    connect(m_ui->pushButton_action_edit, &QPushButton::clicked, this, &FormDialogProp::pushButton_action_edit);
    connect(m_ui->pushButton_action_delete, &QPushButton::clicked, this,
            &FormDialogProp::pushButton_action_delete);
    connect(m_ui->treeWidget_action, &QTreeWidget::itemClicked, this, &FormDialogProp::itemClicked);
    m_ui->pushButton_action_up->hide();
    m_ui->pushButton_action_down->hide();
    connect(m_ui->pushButton_action_up, &QPushButton::clicked, this, &FormDialogProp::pushButton_action_up);
    connect(m_ui->pushButton_action_down, &QPushButton::clicked, this, &FormDialogProp::pushButton_action_down);
}

void FormDialogProp::setFieldProperties(FieldProperties* props)
{
    // A null record is ignored, and the dialog keeps whatever it was bound to before.
    if (!props)
        return;
    // Set before the fill steps, since they and fixedSizeOf() read the record through m_props.
    m_props = props;
    // Raised before the first widget is touched and lowered after the last, so that it covers
    // every signal the filling sets off.
    m_loading = true;
    setUpKind();
    fillCommonWidgets();
    fillActionTree();
    m_loading = false;
}

void FormDialogProp::setFieldNames(const QVector<QString>& names)
{
    // The names are read when an action is added or edited, so they may be set before or after the
    // record.
    m_fieldNames = names;
}

// Chooses the options page and hides or disables what the kind does not use. Apart from the link
// chooser nothing is shown or enabled again, so a dialog should serve one kind of field only.
void FormDialogProp::setUpKind()
{
    switch (m_props->fieldKind) {
    case FieldProperties::KindLink:
        setWindowTitle(tr("Link Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_7);
        m_ui->comboColorLink->show();
        fillLinkPage();
        // Selected before the other tabs are disabled, so the dialog does not rely on QTabWidget
        // to pick a replacement for a disabled current tab. The change also runs
        // tabCurrentChanged(), which finds the kind in m_props and fixes the size at 355 by 375.
        m_ui->tabWidget->setCurrentWidget(m_ui->tab_2);
        // The position is looked up from the page widget, so this still works if the tabs are
        // rearranged in the form.
        m_ui->tabWidget->setTabEnabled(m_ui->tabWidget->indexOf(m_ui->tab), false);
        m_ui->tabWidget->setTabEnabled(m_ui->tabWidget->indexOf(m_ui->tab_4), false);
        break;
    case FieldProperties::KindTextField:
        setWindowTitle(tr("TextField Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_4);
        fillTextFieldPage();
        break;
    case FieldProperties::KindPushButton:
        setWindowTitle(tr("PushButton Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page);
        fillPushButtonPage();
        break;
    case FieldProperties::KindCheckBox:
        setWindowTitle(tr("CheckBox Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_5);
        // Only the user's access is removed; fillCommonWidgets() still shows the record's value in
        // the disabled box.
        m_ui->ch_required->setEnabled(false);
        fillCheckPages();
        break;
    case FieldProperties::KindRadioButton:
        setWindowTitle(tr("RadioButton Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_6);
        fillCheckPages();
        break;
    case FieldProperties::KindComboBox:
        setWindowTitle(tr("ComboBox Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_2);
        // Combo and list boxes share page_2, and each hides the check box that concerns only the
        // other.
        m_ui->checkBox_listbox_mselect->hide();
        fillChoicePage();
        break;
    case FieldProperties::KindListBox:
        setWindowTitle(tr("ListBox Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_2);
        m_ui->checkBox_ComBox_text->hide();
        fillChoicePage();
        break;
    case FieldProperties::KindSignature:
        setWindowTitle(tr("Signature Properties"));
        m_ui->stackedWidget->setCurrentWidget(m_ui->page_8);
        break;
    default:
        // Title, signature page and common widgets as built.
        break;
    }
}

void FormDialogProp::fillCommonWidgets()
{
    // Runs for every kind, also where some of these widgets are hidden or on a disabled tab. The
    // setText() calls do not emit textEdited, so they cause no write to the record.
    const FieldProperties& p = *m_props;
    m_ui->lineEdit_name->setText(p.name);
    m_ui->lineEdit_tooltip->setText(p.tooltip);
    m_ui->lineEdit_label->setText(p.caption);
    m_ui->lineEdit_label_down->setText(p.downCaption);
    m_ui->lineEdit_label_roll->setText(p.rolloverCaption);
    // A valid colour that has no entry yet is inserted at the top and selected, so a record's own
    // colour can be shown even if it is not a standard one.
    m_ui->comboColorBorder->setCurrentColor(p.borderColor);
    m_ui->comboColorFill->setCurrentColor(p.fillColor);
    // A width the box has no entry for shows no entry.
    m_ui->comboBox_thickness->setCurrentIndex(p.borderWidth >= 1 && p.borderWidth <= 3 ? p.borderWidth - 1 : -1);
    // For a style missing from the table the box does not change, so no signal follows and the
    // record keeps its style until the user picks another.
    selectIfKnown(m_ui->comboBox_linestyle, indexOf(kBorderStyles, p.borderStyle));
    m_ui->checkBox_locked->setChecked(p.locked);
    m_ui->ch_print->setChecked(p.print);
    m_ui->ch_visible->setChecked(p.visible);
    m_ui->ch_required->setChecked(p.required);
    m_ui->ch_readonly->setChecked(p.readOnly);
    selectIfKnown(m_ui->comboBox_orientation, rotationIndex(p.rotation));
    // Only for these two kinds is the caption a style symbol: "u" selects index 3. For other kinds
    // the same text would be an ordinary label and must not select a style.
    if (p.fieldKind == FieldProperties::KindCheckBox || p.fieldKind == FieldProperties::KindRadioButton) {
        const int style = indexOf(kStyleSymbols, p.caption);
        selectIfKnown(m_ui->comboBox_Check_style, style);
        selectIfKnown(m_ui->comboBox_Radio_style, style);
    }
}

void FormDialogProp::fillActionTree()
{
    // ActionsTab receives the address of the record's own list, not a copy, so the record has to
    // stay alive as long as the dialog is in use.
    m_actionsTab->bind(&m_props->actions);
}

// Three tabs are recognised by their widget; any other one is treated as the options tab and sized
// by field kind.
QSize FormDialogProp::fixedSizeOf(const QWidget* tab) const
{
    if (tab == m_ui->tab)
        return kGeneralSize;
    if (tab == m_ui->tab_4)
        return kAppearanceSize;
    if (tab == m_ui->tab_3)
        return kActionsSize;
    // The -1 stands for a missing record, so that a change of tab before setFieldProperties() does
    // not follow a null pointer. Push buttons and signatures have no case of their own and get the
    // default size, 455 by 450.
    switch (m_props ? m_props->fieldKind : -1) {
    case FieldProperties::KindTextField:
        return kTextFieldOptionsSize;
    case FieldProperties::KindCheckBox:
    case FieldProperties::KindRadioButton:
        return kCheckOptionsSize;
    case FieldProperties::KindComboBox:
    case FieldProperties::KindListBox:
        return kChoiceOptionsSize;
    case FieldProperties::KindLink:
        return kLinkOptionsSize;
    default:
        return kOtherOptionsSize;
    }
}

void FormDialogProp::tabCurrentChanged(int index)
{
    // setFixedSize() sets both the minimum and the maximum size, so from the first change of tab
    // on the user can no longer resize the window.
    setFixedSize(fixedSizeOf(m_ui->tabWidget->widget(index)));
}

void FormDialogProp::CloseForm(bool)
{
    // Nothing is saved here, because the slots have already written each change to the record.
    close();
}

void FormDialogProp::pushButton_addAction(bool)
{
    m_actionsTab->add(m_fieldNames);
}

void FormDialogProp::pushButton_action_edit(bool)
{
    m_actionsTab->editCurrent(m_fieldNames);
}

void FormDialogProp::pushButton_action_delete(bool)
{
    m_actionsTab->deleteCurrent();
}

// The column is ignored: a click anywhere in the row counts for its item.
void FormDialogProp::itemClicked(QTreeWidgetItem* item, int)
{
    m_actionsTab->itemClicked(item);
}

void FormDialogProp::pushButton_action_up(bool) { }

void FormDialogProp::pushButton_action_down(bool) { }

void FormDialogProp::textChanged_lineEdit_name(const QString& text)
{
    // Runs on every keystroke and stores the whole text, so the record passes through each
    // intermediate name while the user types.
    if (FieldProperties* p = record())
        p->name = text;
}

void FormDialogProp::textChanged_lineEdit_tooltip(const QString& text)
{
    if (FieldProperties* p = record())
        p->tooltip = text;
}

void FormDialogProp::comboBox_orientation(int index)
{
    FieldProperties* p = record();
    // The range test rejects -1, which the box reports when no entry is selected, and any entry
    // beyond the table. Index 1 stores 90.
    if (p && index >= 0 && index < int(kRotations.size()))
        p->rotation = kRotations[std::size_t(index)];
}

void FormDialogProp::checkBox_locked(int state)
{
    if (FieldProperties* p = record())
        p->locked = isChecked(state);
}

void FormDialogProp::ch_print(int state)
{
    if (FieldProperties* p = record())
        p->print = isChecked(state);
}

void FormDialogProp::ch_visible(int state)
{
    if (FieldProperties* p = record())
        p->visible = isChecked(state);
}

void FormDialogProp::ch_required(int state)
{
    if (FieldProperties* p = record())
        p->required = isChecked(state);
}

void FormDialogProp::ch_readonly(int state)
{
    if (FieldProperties* p = record())
        p->readOnly = isChecked(state);
}

void FormDialogProp::comboBox_linestyle(int index)
{
    FieldProperties* p = record();
    // The reverse of the lookup in fillCommonWidgets(): index 1 stores "D". An index outside the
    // table leaves the style as it was.
    if (p && index >= 0 && index < int(kBorderStyles.size()))
        p->borderStyle = QLatin1String(kBorderStyles[std::size_t(index)]);
}

void FormDialogProp::comboBox_thickness(int index)
{
    FieldProperties* p = record();
    // Index 0 stores a width of 1, the reverse of the step in fillCommonWidgets(). Skipping -1
    // matters for a width such as 5, which selects no entry: without the test it would be
    // overwritten with 0.
    if (p && index >= 0)
        p->borderWidth = index + 1;
}

void FormDialogProp::comboColorLink_highlighted(const QColor& color)
{
    // A link's colour is kept as its border colour, in the same member that the border chooser
    // writes.
    if (FieldProperties* p = record())
        p->borderColor = color;
}

void FormDialogProp::comboColorFill_highlighted(const QColor& color)
{
    if (FieldProperties* p = record())
        p->fillColor = color;
}

void FormDialogProp::comboColorBorder_highlighted(const QColor& color)
{
    if (FieldProperties* p = record())
        p->borderColor = color;
}

void FormDialogProp::comboColorFont_highlighted(const QColor& color)
{
    if (FieldProperties* p = record())
        p->textColor = color;
}

void FormDialogProp::comboBox_font(int)
{
    // The font is stored by the entry's text, not by its index, so the order of the entries has no
    // effect on the record.
    if (FieldProperties* p = record())
        p->fontName = m_ui->comboBox_font->currentText();
}

void FormDialogProp::spinBox_fontsize(int value)
{
    if (FieldProperties* p = record())
        p->fontSize = value;
}
