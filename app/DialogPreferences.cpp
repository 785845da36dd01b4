#include "DialogPreferences.h"

#include "ProgramGlobals.h"
#include "ui_DialogPreferences.h"

DialogPreferences::DialogPreferences(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DialogPreferences>())
{
    m_ui->setupUi(this);
    m_ui->checkBox->setChecked(open_pdf_after_saving);
    m_ui->checkBox_2->setChecked(selected_item_hover_mouse);
    m_ui->checkBox_3->setChecked(antialiasing_text_images);
}

DialogPreferences::~DialogPreferences() = default;

void DialogPreferences::accept()
{
    open_pdf_after_saving = m_ui->checkBox->isChecked();
    selected_item_hover_mouse = m_ui->checkBox_2->isChecked();
    antialiasing_text_images = m_ui->checkBox_3->isChecked();
    QDialog::accept();
}
