#pragma once
// "Settings": the three preference flags as check boxes. The boxes start from the flags;
// only OK writes them back, so Cancel, Escape and the title bar's close keep the flags as
// they were. Saving them to the settings store is the caller's matter.

#include <QDialog>

#include <memory>

namespace Ui {
class DialogPreferences;
}

class DialogPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit DialogPreferences(QWidget* parent = nullptr);
    ~DialogPreferences() override;

    void accept() override;

private:
    std::unique_ptr<Ui::DialogPreferences> m_ui;
};
