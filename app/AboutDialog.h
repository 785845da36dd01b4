#pragma once
// The program's About box: its picture, name and version, the publisher's notice and its
// home page. The home page is only shown: the label opens nothing and reports no click.

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The texts the form cannot know: the name and version, the home page's address.
    void showProgramTexts();

    std::unique_ptr<Ui::AboutDialog> m_ui;
};
