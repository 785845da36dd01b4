#pragma once
// The one way the program asks the user something: file names, a colour, or the answer
// of a prepared dialog or message box. Every modal question goes through current(), so
// tests install a scripted prompter that answers at once and no test waits on a modal
// dialog.
//
// The base class is the real prompter: Qt's file and colour dialogs, and exec() of the
// dialog it is handed.

#include <QColor>
#include <QString>

class QDialog;
class QWidget;

class Prompter
{
public:
    virtual ~Prompter() = default;

    // Qt's file dialogs, symbolic links left as chosen; "" when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    // Qt's colour dialog; an invalid colour when cancelled.
    virtual QColor color(const QColor& initial, QWidget* parent);
    // Runs the dialog modally and returns what its exec() returns.
    virtual int exec(QDialog& dialog);

    // The installed prompter, else the real one.
    static Prompter& current();
    // Installs a prompter for the whole process (null: back to the real one) and returns
    // the previous one, null when that was the real one. Borrowed, not owned.
    static Prompter* install(Prompter* prompter);
};
