#include "pdfprotect.h"

#include "PasswordEncoding.h"
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "ui_pdfprotect.h"

#include <QEvent>
#include <QMessageBox>

namespace {

constexpr int kNoEncryption = 0;
constexpr int kPasswordEncryption = 1;

} // namespace

pdfprotect::pdfprotect(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::pdfprotect>())
{
    m_ui->setupUi(this);
    connect(m_ui->pb_ok, &QPushButton::clicked, this, &pdfprotect::pb_ok);
    connect(m_ui->ch_showchars_pw, &QCheckBox::clicked, this, &pdfprotect::ch_showchars_pw);

    m_ui->le_pdf_user_pw->setText(pdf_user_pw);
    m_ui->le_pdf_owner_pw->setText(pdf_owner_pw);
    m_ui->ch_pdf_print->setChecked(pdf_protect_print);
    m_ui->ch_pdf_edit->setChecked(pdf_protect_edit);
    m_ui->ch_pdf_copy->setChecked(pdf_protect_copy);
    m_ui->ch_pdf_editnotes->setChecked(pdf_protect_editnotes);
    m_ui->ch_pdf_fillandsign->setChecked(pdf_protect_fillandsign);
    m_ui->ch_pdf_accessible->setChecked(pdf_protect_accessible);
    m_ui->ch_pdf_assemble->setChecked(pdf_protect_assemble);
    m_ui->ch_pdf_highprint->setChecked(pdf_protect_highprint);

    connect(m_ui->cb_security, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &pdfprotect::cb_security_currentIndexChanged);
    m_ui->cb_security->setCurrentIndex(pdf_protect ? kPasswordEncryption : kNoEncryption);
    m_ui->gb_pdf_protect->setEnabled(pdf_protect);

    m_ui->le_pdf_title->setText(pdf_title);
    m_ui->le_pdf_author->setText(pdf_author);
    m_ui->le_pdf_subject->setText(pdf_subject);
    m_ui->le_pdf_keywords->setPlainText(pdf_keywords);
    m_ui->le_pdf_creator->setText(pdf_creator);
    m_ui->le_pdf_producer->setText(pdf_producer);
}

pdfprotect::~pdfprotect() = default;

void pdfprotect::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void pdfprotect::pb_ok()
{
    if (refuseProtection())
        return;
    storeValues();
    accept();
}

void pdfprotect::ch_showchars_pw(bool checked)
{
    const QLineEdit::EchoMode mode = checked ? QLineEdit::Normal : QLineEdit::Password;
    m_ui->le_pdf_user_pw->setEchoMode(mode);
    m_ui->le_pdf_owner_pw->setEchoMode(mode);
}

void pdfprotect::cb_security_currentIndexChanged(int)
{
    m_ui->gb_pdf_protect->setEnabled(m_ui->cb_security->currentIndex() == kPasswordEncryption);
}

bool pdfprotect::refuseProtection()
{
    if (m_ui->cb_security->currentIndex() != kPasswordEncryption)
        return false;
    QLineEdit* user = m_ui->le_pdf_user_pw;
    QLineEdit* owner = m_ui->le_pdf_owner_pw;
    if (user->text().isEmpty() && owner->text().isEmpty()) {
        refuse(tr("Password Encryption needs a user password or an owner password.\n"
                  "Enter one, or choose \"No Encryption\"."),
               user);
        return true;
    }
    for (QLineEdit* field : { user, owner }) {
        if (!passwordEncodable(field->text())) {
            refuse(tr("A password can hold only Latin-1 characters: the letters, digits and "
                      "signs of Western European languages.\nChoose another password."),
                   field);
            return true;
        }
    }
    return false;
}

void pdfprotect::refuse(const QString& message, QLineEdit* field)
{
    QMessageBox box(QMessageBox::Warning, productName, message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("protectionRefused"));
    box.setTextFormat(Qt::PlainText);
    Prompter::current().exec(box);
    m_ui->tabWidget->setCurrentWidget(m_ui->tab_2);
    field->setFocus();
    field->selectAll();
}

void pdfprotect::storeValues() const
{
    pdf_protect = m_ui->cb_security->currentIndex() == kPasswordEncryption;
    pdf_user_pw = m_ui->le_pdf_user_pw->text();
    pdf_owner_pw = m_ui->le_pdf_owner_pw->text();
    pdf_protect_print = m_ui->ch_pdf_print->isChecked();
    pdf_protect_edit = m_ui->ch_pdf_edit->isChecked();
    pdf_protect_copy = m_ui->ch_pdf_copy->isChecked();
    pdf_protect_editnotes = m_ui->ch_pdf_editnotes->isChecked();
    pdf_protect_fillandsign = m_ui->ch_pdf_fillandsign->isChecked();
    pdf_protect_accessible = m_ui->ch_pdf_accessible->isChecked();
    pdf_protect_assemble = m_ui->ch_pdf_assemble->isChecked();
    pdf_protect_highprint = m_ui->ch_pdf_highprint->isChecked();
    pdf_title = m_ui->le_pdf_title->text();
    pdf_author = m_ui->le_pdf_author->text();
    pdf_subject = m_ui->le_pdf_subject->text();
    pdf_keywords = m_ui->le_pdf_keywords->toPlainText();
    pdf_creator = m_ui->le_pdf_creator->text();
    pdf_producer = m_ui->le_pdf_producer->text();
}
