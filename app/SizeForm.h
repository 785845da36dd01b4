#pragma once
// "New PDF": the page size of a new one-page document, 450 x 600 every time it is made.
// Yes accepts; Cancel and Escape reject. Sides below the file format's smallest page
// cannot be entered.

#include <QDialog>

#include <memory>

namespace Ui {
class SizeForm;
}

class SizeForm : public QDialog
{
    Q_OBJECT

public:
    explicit SizeForm(QWidget* parent = nullptr);
    ~SizeForm() override;

    void pageSize(int& width, int& height) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::SizeForm> m_ui;
};
