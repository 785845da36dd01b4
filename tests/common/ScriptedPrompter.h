#pragma once
// A prompter that answers from a script instead of asking anyone, installed for the
// lifetime of the object. Each question takes the next scripted answer of its kind and is
// recorded; with no answer left it answers as a cancelled dialog would. exec() hands the
// dialog to the next script, which fills it and returns the result (accept() then
// QDialog::Accepted, say); the dialog is never shown.
//
// Header-only, so only tests that use it need the dialogs library.

#include "Prompter.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QWidget>

#include <functional>

class ScriptedPrompter : public Prompter
{
public:
    struct ColorQuestion
    {
        QColor initial;
        QPointer<QWidget> parent;
    };

    ScriptedPrompter() : m_previous(Prompter::install(this)) { }
    ~ScriptedPrompter() override { Prompter::install(m_previous); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    QQueue<QString> fileNames;
    QQueue<QColor> colors;
    QQueue<std::function<int(QDialog&)>> dialogs;

    QStringList fileCaptions;
    QStringList fileDirs;    // the folders the file dialogs start in
    QStringList fileFilters;
    // Called as each file dialog is asked for, before it answers: the state a test wants
    // to see at that moment.
    std::function<void()> onFileDialog;
    QList<ColorQuestion> colorQuestions;
    QStringList dialogNames; // object names of the dialogs handed to exec()

    QString openFileName(QWidget*, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return nextFileName(caption, dir, filter);
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return nextFileName(caption, dir, filter);
    }
    QColor color(const QColor& initial, QWidget* parent) override
    {
        colorQuestions.append({ initial, parent });
        return colors.isEmpty() ? QColor() : colors.dequeue();
    }
    int exec(QDialog& dialog) override
    {
        dialogNames.append(dialog.objectName());
        return dialogs.isEmpty() ? int(QDialog::Rejected) : dialogs.dequeue()(dialog);
    }

private:
    QString nextFileName(const QString& caption, const QString& dir, const QString& filter)
    {
        fileCaptions.append(caption);
        fileDirs.append(dir);
        fileFilters.append(filter);
        if (onFileDialog)
            onFileDialog();
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }

    Prompter* m_previous;
};
