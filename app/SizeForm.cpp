#include "SizeForm.h"

#include "AppLimits.h"
#include "ui_SizeForm.h"

#include <QEvent>

SizeForm::SizeForm(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SizeForm>())
{
    m_ui->setupUi(this);
    m_ui->spinBox->setMinimum(AppLimits::kMinPageSize);
    m_ui->spinBox_2->setMinimum(AppLimits::kMinPageSize);
}

SizeForm::~SizeForm() = default;

void SizeForm::pageSize(int& width, int& height) const
{
    width = m_ui->spinBox->value();
    height = m_ui->spinBox_2->value();
}

void SizeForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
