/*
 * Connects the two buttons to slots that set or clear the password before they end the dialog, so
 * password() is settled when accept() or reject() reports the result.
 */
#include "PasswordOpenDialog.h"

#include "ui_PasswordOpenDialog.h"

PasswordOpenDialog::PasswordOpenDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::PasswordOpenDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->pushButton_Cancel, &QPushButton::clicked, this, &PasswordOpenDialog::pushButton_Cancel);
    connect(m_ui->pushButton_OK, &QPushButton::clicked, this, &PasswordOpenDialog::pushButton_OK);
    m_ui->label_2->setText(tr("is protected. Please enter a Document Open Password"));
    m_ui->lineEdit->setEchoMode(QLineEdit::Password);
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it.
PasswordOpenDialog::~PasswordOpenDialog() = default;

void PasswordOpenDialog::setFileName(const QString& fileName)
{
    m_ui->label_2->setText(tr("The file '") + fileName
                           + tr("' is protected. Please enter a Document Open Password."));
}

void PasswordOpenDialog::pushButton_OK()
{
    const QString text = m_ui->lineEdit->text();
    // Returning without accept() keeps the dialog open for another try.
    if (text.isEmpty())
        return;
    m_password = text;
    accept();
}

void PasswordOpenDialog::pushButton_Cancel()
{
    m_password.clear();
    reject();
}
