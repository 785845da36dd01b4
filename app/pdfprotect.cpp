/*
 * Two binding tables tie the form's widgets to program-wide values: the constructor copies the
 * values into the widgets through them, and storeValues copies them back. The index of cb_security
 * decides whether the protection group is enabled, what refuseProtection examines and what
 * pdf_protect becomes. The values are written only from pb_ok, after refuseProtection has let the
 * entries pass, so a refused entry changes nothing outside the dialog.
 */
#include "pdfprotect.h"

#include "PasswordEncoding.h"
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "ui_pdfprotect.h"

#include <QEvent>
#include <QMessageBox>

namespace {

// Indexes into cb_security, so they must follow the order of the entries in the form.
constexpr int kNoEncryption = 0;
constexpr int kPasswordEncryption = 1;

// Each box of the form and the program-wide value it shows and sets.
template <typename Widget, typename Value>
struct Binding
{
    // A pointer to member, so the tables need no dialog to exist; it is applied to the m_ui at
    // hand.
    Widget* Ui::pdfprotect::*widget;
    Value* value;
};

// The keywords have no row because their widget takes plain text through other calls; the
// constructor and storeValues handle them separately.
const Binding<QLineEdit, QString> kLineEdits[] = {
    { &Ui::pdfprotect::le_pdf_user_pw, &pdf_user_pw },
    { &Ui::pdfprotect::le_pdf_owner_pw, &pdf_owner_pw },
    { &Ui::pdfprotect::le_pdf_title, &pdf_title },
    { &Ui::pdfprotect::le_pdf_author, &pdf_author },
    { &Ui::pdfprotect::le_pdf_subject, &pdf_subject },
    { &Ui::pdfprotect::le_pdf_creator, &pdf_creator },
    { &Ui::pdfprotect::le_pdf_producer, &pdf_producer },
};

const Binding<QCheckBox, bool> kPermissionBoxes[] = {
    { &Ui::pdfprotect::ch_pdf_print, &pdf_protect_print },
    { &Ui::pdfprotect::ch_pdf_edit, &pdf_protect_edit },
    { &Ui::pdfprotect::ch_pdf_copy, &pdf_protect_copy },
    { &Ui::pdfprotect::ch_pdf_editnotes, &pdf_protect_editnotes },
    { &Ui::pdfprotect::ch_pdf_fillandsign, &pdf_protect_fillandsign },
    { &Ui::pdfprotect::ch_pdf_accessible, &pdf_protect_accessible },
    { &Ui::pdfprotect::ch_pdf_assemble, &pdf_protect_assemble },
    { &Ui::pdfprotect::ch_pdf_highprint, &pdf_protect_highprint },
};

} // namespace

pdfprotect::pdfprotect(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::pdfprotect>())
{
    m_ui->setupUi(this);
    connect(m_ui->pb_ok, &QPushButton::clicked, this, &pdfprotect::pb_ok);
    connect(m_ui->ch_showchars_pw, &QCheckBox::clicked, this, &pdfprotect::ch_showchars_pw);

    for (const auto& binding : kLineEdits)
        ((*m_ui).*binding.widget)->setText(*binding.value);
    m_ui->le_pdf_keywords->setPlainText(pdf_keywords);
    for (const auto& binding : kPermissionBoxes)
        ((*m_ui).*binding.widget)->setChecked(*binding.value);

    // setCurrentIndex emits this signal only when the index changes, so the slot does not run if
    // the form already stands on the wanted entry; the explicit setEnabled below covers that case.
    connect(m_ui->cb_security, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &pdfprotect::cb_security_currentIndexChanged);
    m_ui->cb_security->setCurrentIndex(pdf_protect ? kPasswordEncryption : kNoEncryption);
    m_ui->gb_pdf_protect->setEnabled(pdf_protect);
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
    // Without encryption the passwords are not looked at, so even one that cannot be encoded is
    // stored.
    if (m_ui->cb_security->currentIndex() != kPasswordEncryption)
        return false;
    QLineEdit* user = m_ui->le_pdf_user_pw;
    QLineEdit* owner = m_ui->le_pdf_owner_pw;
    // One password is enough: an empty user password with a filled owner password goes on to the
    // encoding check.
    if (user->text().isEmpty() && owner->text().isEmpty()) {
        refuse(tr("Password Encryption needs a user password or an owner password.\n"
                  "Enter one, or choose \"No Encryption\"."),
               user);
        return true;
    }
    // The user password is tested first, so when both fail one message appears and the focus goes
    // to the user field.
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
    // The page must come forward before the focus is set, as a field on a hidden page cannot
    // receive typing.
    m_ui->tabWidget->setCurrentWidget(m_ui->tab_2);
    field->setFocus();
    field->selectAll();
}

void pdfprotect::storeValues() const
{
    pdf_protect = m_ui->cb_security->currentIndex() == kPasswordEncryption;
    for (const auto& binding : kLineEdits)
        *binding.value = ((*m_ui).*binding.widget)->text();
    pdf_keywords = m_ui->le_pdf_keywords->toPlainText();
    for (const auto& binding : kPermissionBoxes)
        *binding.value = ((*m_ui).*binding.widget)->isChecked();
}
