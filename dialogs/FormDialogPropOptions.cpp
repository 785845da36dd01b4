// FormDialogProp: the push-button, check-box, radio-button, link and text-field pages of
// the "Options" tab.

#include "FormDialogProp.h"

#include "ColorComboBox.h"
#include "FieldFlags.h"
#include "FieldProperties.h"
#include "ui_FormDialogProp.h"

#include <array>

namespace {

// The bits the text-field page owns; any other bit (FileSelect, NoExport, ...) is kept.
constexpr int kTextFieldFlags = FieldFlags::Multiline | FieldFlags::Password | FieldFlags::DoNotSpellCheck
    | FieldFlags::DoNotScroll | FieldFlags::Comb | FieldFlags::RichText;

// The push-button behaviour that has down and rollover captions.
constexpr int kPushBehavior = 1;

const std::array<const char*, 3> kLinkBorderStyles = { "S", "D", "U" };

bool isChecked(int state)
{
    return state != Qt::Unchecked;
}

} // namespace

void FormDialogProp::connectOptionPages()
{
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto valueChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(m_ui->comboBox_button_behavior, indexChanged, this, &FormDialogProp::comboBox_button_behavior);
    connect(m_ui->lineEdit_label, &QLineEdit::textEdited, this, &FormDialogProp::textChanged_lineEdit_label);
    connect(m_ui->lineEdit_label_down, &QLineEdit::textEdited, this,
            &FormDialogProp::textChanged_lineEdit_label_down);
    connect(m_ui->lineEdit_label_roll, &QLineEdit::textEdited, this,
            &FormDialogProp::textChanged_lineEdit_label_roll);
    connect(m_ui->checkBox_Check_Def, &QCheckBox::stateChanged, this, &FormDialogProp::checkBox_Check_Def);
    connect(m_ui->checkBox_Radio_Def, &QCheckBox::stateChanged, this, &FormDialogProp::checkBox_Check_Def);
    connect(m_ui->spinBox_link, valueChanged, this, &FormDialogProp::spinBox_link);
    connect(m_ui->comboBox_link_linestyle, indexChanged, this, &FormDialogProp::comboBox_link_linestyle);
    connect(m_ui->comboBox_link_highlight, indexChanged, this, &FormDialogProp::comboBox_link_highlight);

    connect(m_ui->comboBox_textfiled_aligment, indexChanged, this,
            &FormDialogProp::comboBox_textfiled_aligment);
    connect(m_ui->plainTextEdit_textfield, &QPlainTextEdit::textChanged, this,
            &FormDialogProp::plainTextEdit_textfield_textChanged);
    for (QCheckBox* box : { m_ui->checkBox_comb_char, m_ui->checkBox_maxchar, m_ui->checkBox_Password,
                            m_ui->checkBox_MultipleLineText, m_ui->checkBox_ScrollLongText,
                            m_ui->checkBox_spelling, m_ui->checkBox_AllowRichText })
        connect(box, &QCheckBox::stateChanged, this, &FormDialogProp::calculateTextField);
    connect(m_ui->spinBox_maxchar_comb, valueChanged, this, &FormDialogProp::spinBox_maxchar_comb);
    connect(m_ui->spinBox_maxchar, valueChanged, this, &FormDialogProp::spinBox_maxchar_comb);

    for (QCheckBox* box : { m_ui->checkBox_ComBox_text, m_ui->checkBox_listbox_sort,
                            m_ui->checkBox_listbox_mselect, m_ui->checkBox_listbox_commit })
        connect(box, &QCheckBox::stateChanged, this, &FormDialogProp::checkBox_listbox);
    connect(m_ui->listWidget_listbox, &QListWidget::itemClicked, this, &FormDialogProp::listItemActivated);
    connect(m_ui->listWidget_listbox, &QListWidget::itemPressed, this, &FormDialogProp::listItemActivated);
    connect(m_ui->lineEdit_listbox, &QLineEdit::textEdited, this, &FormDialogProp::lineEdit_listbox);
    connect(m_ui->lineEdit_listbox_export, &QLineEdit::textEdited, this,
            &FormDialogProp::lineEdit_listbox_export);
    connect(m_ui->pushButton_ListBox_AddItem, &QPushButton::clicked, this,
            &FormDialogProp::pushButton_ListBox_AddItem);
    connect(m_ui->pushButton_ListBox_DeleteItem, &QPushButton::clicked, this,
            &FormDialogProp::pushButton_ListBox_DeleteItem);
    connect(m_ui->pushButton_ListBox_UpItem, &QPushButton::clicked, this,
            &FormDialogProp::pushButton_ListBox_UpItem);
    connect(m_ui->pushButton_ListBox_DownItem, &QPushButton::clicked, this,
            &FormDialogProp::pushButton_ListBox_DownItem);
}

// --- push button

void FormDialogProp::fillPushButtonPage()
{
    m_ui->comboBox_button_behavior->setCurrentIndex(m_props->highlightMode);
    showPushButtonCaptions(m_props->highlightMode == kPushBehavior);
}

void FormDialogProp::showPushButtonCaptions(bool shown)
{
    m_ui->label_13->setVisible(shown);
    m_ui->lineEdit_label_down->setVisible(shown);
    m_ui->label_16->setVisible(shown);
    m_ui->lineEdit_label_roll->setVisible(shown);
}

void FormDialogProp::comboBox_button_behavior(int index)
{
    if (FieldProperties* p = record())
        p->highlightMode = index;
    showPushButtonCaptions(index == kPushBehavior);
}

void FormDialogProp::textChanged_lineEdit_label(const QString& text)
{
    if (FieldProperties* p = record())
        p->caption = text;
}

void FormDialogProp::textChanged_lineEdit_label_down(const QString& text)
{
    if (FieldProperties* p = record())
        p->downCaption = text;
}

void FormDialogProp::textChanged_lineEdit_label_roll(const QString& text)
{
    if (FieldProperties* p = record())
        p->rolloverCaption = text;
}

// --- check box and radio button

void FormDialogProp::fillCheckPages()
{
    QCheckBox* box = m_props->fieldKind == FieldProperties::KindCheckBox ? m_ui->checkBox_Check_Def
                                                                          : m_ui->checkBox_Radio_Def;
    box->setChecked(m_props->checked);
}

void FormDialogProp::checkBox_Check_Def(int state)
{
    if (FieldProperties* p = record())
        p->checked = isChecked(state);
}

// --- link

void FormDialogProp::fillLinkPage()
{
    const FieldProperties& p = *m_props;
    m_ui->spinBox_link->setValue(p.linkBorderWidth);
    m_ui->comboBox_link_highlight->setCurrentIndex(p.highlightMode);
    for (std::size_t i = 0; i < kLinkBorderStyles.size(); ++i) {
        if (p.borderStyle == QLatin1String(kLinkBorderStyles[i]))
            m_ui->comboBox_link_linestyle->setCurrentIndex(int(i));
    }
    m_ui->comboColorLink->setCurrentColor(p.borderColor);
}

void FormDialogProp::spinBox_link(int value)
{
    if (FieldProperties* p = record())
        p->linkBorderWidth = value;
}

void FormDialogProp::comboBox_link_linestyle(int index)
{
    FieldProperties* p = record();
    if (p && index >= 0 && index < int(kLinkBorderStyles.size()))
        p->borderStyle = QLatin1String(kLinkBorderStyles[std::size_t(index)]);
}

void FormDialogProp::comboBox_link_highlight(int index)
{
    if (FieldProperties* p = record())
        p->highlightMode = index;
}

// --- text field

void FormDialogProp::fillTextFieldPage()
{
    const FieldProperties& p = *m_props;
    m_ui->comboBox_textfiled_aligment->setCurrentIndex(p.quadding);
    m_ui->plainTextEdit_textfield->setPlainText(p.value);
    // Comb goes by its bit alone, so a comb field that carries other bits stays one.
    if (p.fieldFlags & FieldFlags::Comb) {
        m_ui->spinBox_maxchar_comb->setValue(p.maxLength);
        m_ui->checkBox_comb_char->setChecked(true);
    } else if (p.maxLength > 0) {
        m_ui->spinBox_maxchar->setValue(p.maxLength);
        m_ui->checkBox_maxchar->setChecked(true);
    }
    m_ui->checkBox_Password->setChecked(p.fieldFlags & FieldFlags::Password);
    m_ui->checkBox_MultipleLineText->setChecked(p.fieldFlags & FieldFlags::Multiline);
    m_ui->checkBox_ScrollLongText->setChecked(!(p.fieldFlags & FieldFlags::DoNotScroll));
    m_ui->checkBox_spelling->setChecked(!(p.fieldFlags & FieldFlags::DoNotSpellCheck));
    m_ui->checkBox_AllowRichText->setChecked(p.fieldFlags & FieldFlags::RichText);
    calculateTextFieldCheckBoxes();
    // A comb needs a cell count: one without a length takes the default value's.
    if (m_ui->checkBox_comb_char->isChecked() && p.maxLength == 0)
        m_props->maxLength = m_ui->spinBox_maxchar_comb->value();
}

int FormDialogProp::defaultValueLength() const
{
    const QString text = m_props ? m_props->value : m_ui->plainTextEdit_textfield->toPlainText();
    return text.toUcs4().size();
}

void FormDialogProp::calculateTextFieldCheckBoxes()
{
    Ui::FormDialogProp& ui = *m_ui;
    ui.spinBox_maxchar->setEnabled(false);
    ui.spinBox_maxchar_comb->setEnabled(false);
    for (QCheckBox* box : { ui.checkBox_comb_char, ui.checkBox_maxchar, ui.checkBox_spelling,
                            ui.checkBox_ScrollLongText, ui.checkBox_Password, ui.checkBox_MultipleLineText,
                            ui.checkBox_AllowRichText })
        box->setEnabled(true);

    if (ui.checkBox_comb_char->isChecked()) {
        ui.spinBox_maxchar_comb->setEnabled(true);
        for (QCheckBox* box : { ui.checkBox_maxchar, ui.checkBox_spelling, ui.checkBox_ScrollLongText,
                                ui.checkBox_Password, ui.checkBox_MultipleLineText, ui.checkBox_AllowRichText })
            box->setEnabled(false);
        if (ui.spinBox_maxchar_comb->value() == 0)
            ui.spinBox_maxchar_comb->setValue(defaultValueLength());
        return;
    }

    ui.spinBox_maxchar_comb->setValue(0);
    if (ui.checkBox_MultipleLineText->isChecked() || ui.checkBox_AllowRichText->isChecked()) {
        ui.checkBox_Password->setEnabled(false);
        ui.checkBox_comb_char->setEnabled(false);
    }
    if (ui.checkBox_ScrollLongText->isChecked())
        ui.checkBox_comb_char->setEnabled(false);
    if (ui.checkBox_maxchar->isChecked()) {
        ui.checkBox_comb_char->setEnabled(false);
        ui.spinBox_maxchar->setEnabled(true);
        if (ui.spinBox_maxchar->value() == 0)
            ui.spinBox_maxchar->setValue(defaultValueLength());
    } else {
        ui.spinBox_maxchar->setValue(0);
    }
    if (ui.checkBox_Password->isChecked()) {
        for (QCheckBox* box : { ui.checkBox_comb_char, ui.checkBox_spelling, ui.checkBox_MultipleLineText,
                                ui.checkBox_AllowRichText })
            box->setEnabled(false);
    }
    if (ui.checkBox_spelling->isChecked()) {
        ui.checkBox_Password->setEnabled(false);
        ui.checkBox_comb_char->setEnabled(false);
    }
}

void FormDialogProp::calculateTextField(int)
{
    FieldProperties* p = record();
    if (!p)
        return;
    calculateTextFieldCheckBoxes();
    const Ui::FormDialogProp& ui = *m_ui;
    int flags = FieldFlags::DoNotSpellCheck | FieldFlags::DoNotScroll;
    if (ui.checkBox_comb_char->isChecked()) {
        takeCountAsMaxLength(ui.spinBox_maxchar_comb);
        flags |= FieldFlags::Comb;
    } else {
        if (ui.checkBox_spelling->isChecked())
            flags &= ~FieldFlags::DoNotSpellCheck;
        if (ui.checkBox_ScrollLongText->isChecked())
            flags &= ~FieldFlags::DoNotScroll;
        if (ui.checkBox_Password->isChecked())
            flags |= FieldFlags::Password;
        if (ui.checkBox_MultipleLineText->isChecked())
            flags |= FieldFlags::Multiline;
        if (ui.checkBox_maxchar->isChecked())
            takeCountAsMaxLength(ui.spinBox_maxchar);
        if (ui.checkBox_AllowRichText->isChecked())
            flags |= FieldFlags::RichText;
    }
    p->fieldFlags = (p->fieldFlags & ~kTextFieldFlags) | flags;
}

void FormDialogProp::takeCountAsMaxLength(const QSpinBox* count)
{
    // A count at its top may only show a longer length it cannot hold: keep that one.
    if (count->value() < count->maximum() || m_props->maxLength < count->maximum())
        m_props->maxLength = count->value();
}

void FormDialogProp::spinBox_maxchar_comb(int value)
{
    if (FieldProperties* p = record())
        p->maxLength = value;
}

void FormDialogProp::comboBox_textfiled_aligment(int index)
{
    FieldProperties* p = record();
    if (p && index >= 0)
        p->quadding = index;
}

void FormDialogProp::plainTextEdit_textfield_textChanged()
{
    if (FieldProperties* p = record())
        p->value = m_ui->plainTextEdit_textfield->toPlainText();
}
