#pragma once
// The editor of one action: a page per kind of action (script, page view, file or web
// address, fields to show, hide or reset, form submission) at a fixed size per kind. The
// action is written only by OK, in one step; Cancel leaves it untouched.
//
// OK writes back only what the user changed. The widgets cannot show every value an
// action may hold (the spin boxes stop at 0 and 10000, the script editor turns CR into
// LF, a field list shows only this page's fields), so writing back an untouched widget
// would change the action without anyone asking. In particular the field names of other
// pages stay, an empty list (all fields) stays empty until a check changes, and a
// submission keeps the flags the format buttons do not own.

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QListWidget;
class pdf_action_t;
namespace Ui {
class EditActionForm;
}

class EditActionForm : public QDialog
{
    Q_OBJECT

public:
    explicit EditActionForm(QWidget* parent = nullptr);
    ~EditActionForm() override;

    // The names the field lists offer; set before setAction, which reads them.
    void setFieldNames(const QVector<QString>& names);
    // Binds the editor to the action (borrowed: it must outlive the editor) and sets up
    // the page, values and size for its type; called once per editor.
    void setAction(pdf_action_t* action);

private slots:
    void buttonBox_accepted();
    void pushButton_select();
    void pushButton_deselect();
    void pushButton_select_2();
    void pushButton_deselect_2();

private:
    // What the widgets showed right after set-up; OK compares with it.
    struct Shown
    {
        QString script;
        int page = 0;
        int left = 0;
        int top = 0;
        int zoom = 0;
        QString text;
        QString method;
        bool hide = false;
        int format = 0;
        QVector<bool> checks;
    };

    void setUpGoTo();
    void setUpAddress(const QString& title, const QString& label, bool browse, const QString& text);
    void setUpFieldList(const QString& title, bool showHideChoice);
    void setUpSubmit();
    void fillFieldList(QListWidget* list) const;
    void rememberShown();

    void writeGoTo();
    void writeFieldNames(const QListWidget* list);
    void writeSubmitFormat();
    int checkedFormat() const;

    QListWidget* currentFieldList() const;

    std::unique_ptr<Ui::EditActionForm> m_ui;
    QVector<QString> m_fieldNames;
    pdf_action_t* m_action = nullptr; // borrowed: the calling command owns it
    Shown m_shown;
};
