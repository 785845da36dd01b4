#pragma once
// Asks for the Document Open Password of an encrypted file. It only collects the text:
// "Ok" takes it (never an empty one, and untrimmed: a space is a password), "Cancel"
// empties it. The file name is shown as plain text, whatever characters it holds.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class PasswordOpenDialog;
}

class PasswordOpenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordOpenDialog(QWidget* parent = nullptr);
    ~PasswordOpenDialog() override;

    void setFileName(const QString& fileName);
    // The typed text after "Ok"; empty after "Cancel" and when the dialog was closed.
    QString password() const { return m_password; }

private slots:
    void pushButton_OK();
    void pushButton_Cancel();

private:
    QString m_password;
    std::unique_ptr<Ui::PasswordOpenDialog> m_ui;
};
