#pragma once
// The " Advanced PDF Settings " dialog behind Properties: the six document-information
// strings and the password protection with its eight permissions that the next save
// writes. It shows the program-wide values when it opens and stores them back only when
// "Ok" is pressed; the caller settles the stored passwords first.
//
// "Ok" refuses what would save a file other than the one asked for: password protection
// without any password (the file would be written unprotected), and a password with a
// character the file format cannot carry (passwordEncodable). Both are said in a message
// and leave the dialog open on the password. With "No Encryption" the passwords and
// permissions are kept as typed, for the save to ignore.

#include <QDialog>

#include <memory>

class QLineEdit;
namespace Ui {
class pdfprotect;
}

class pdfprotect : public QDialog
{
    Q_OBJECT

public:
    explicit pdfprotect(QWidget* parent = nullptr);
    ~pdfprotect() override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void pb_ok();
    void ch_showchars_pw(bool checked);
    void cb_security_currentIndexChanged(int i);

private:
    // The protection asked for cannot be saved: the message is shown and the field to
    // mend is focused. False when it can.
    bool refuseProtection();
    void refuse(const QString& message, QLineEdit* field);
    void storeValues() const;

    std::unique_ptr<Ui::pdfprotect> m_ui;
};
