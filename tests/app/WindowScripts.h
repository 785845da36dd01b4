#pragma once
// What the tests of the window's Open, Save, Save As and New roads script and build: the
// answers to the password prompt, the message boxes and the page-size form, the window's
// actions triggered by name, and files whose loading takes long enough to act during it.

#include "DocPage.h"
#include "Document.h"
#include "MainWindow.h"
#include "PasswordOpenDialog.h"
#include "PdfFixtureBuilder.h"
#include "ScriptedPrompter.h"
#include "SizeForm.h"
#include "TestData.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace WindowScripts {

// A folder of the test's own files, removed with the object.
class TestFolder
{
public:
    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // A writable copy of a fixture of tests/data under the relative name, its folders
    // made; "" when that failed.
    QString copyOf(const QString& fixture, const QString& name) const
    {
        const QString target = filePath(name);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(TestData::path(fixture), target))
            return QString();
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        return target;
    }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString target = filePath(name);
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return target;
    }

private:
    QTemporaryDir m_folder;
};

inline QList<QSize> pageSizes(const Document* document)
{
    QList<QSize> sizes;
    for (int i = 0; i < document->pageCount(); ++i)
        sizes << QSize(document->page(i)->pageWidth(), document->page(i)->pageHeight());
    return sizes;
}

// Once the loader is done no page is marked importing; its end reaches the window next.
inline void waitUntilLoaded(const Document* document)
{
    QTRY_VERIFY_WITH_TIMEOUT(!document->isAnyPageImporting(), 20000);
    QTest::qWait(50);
}

// The prompt's answer: the text typed and "Ok" clicked, or "Cancel" for kCancel. The
// prompt's message is added to prompts.
inline const QString kCancel = QStringLiteral("<cancel>");

inline void answerPassword(ScriptedPrompter& prompter, const QString& answer, QStringList* prompts)
{
    prompter.dialogs.enqueue([answer, prompts](QDialog& dialog) {
        auto* prompt = qobject_cast<PasswordOpenDialog*>(&dialog);
        if (!prompt)
            return int(QDialog::Rejected);
        if (prompts)
            *prompts << prompt->findChild<QLabel*>(QStringLiteral("label_2"))->text();
        if (answer == kCancel) {
            prompt->findChild<QPushButton*>(QStringLiteral("pushButton_Cancel"))->click();
        } else {
            prompt->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(answer);
            prompt->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
        }
        return prompt->result();
    });
}

// A message box answered with the button; its text is added to texts.
inline void answerBox(ScriptedPrompter& prompter, QMessageBox::StandardButton button, QStringList* texts)
{
    prompter.dialogs.enqueue([button, texts](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            if (texts)
                *texts << box->text();
            return int(button);
        }
        return int(QDialog::Rejected);
    });
}

// The page-size form filled with the size and accepted.
inline void acceptSize(ScriptedPrompter& prompter, QSize size)
{
    prompter.dialogs.enqueue([size](QDialog& dialog) {
        auto* form = qobject_cast<SizeForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        form->findChild<QSpinBox*>(QStringLiteral("spinBox"))->setValue(size.width());
        form->findChild<QSpinBox*>(QStringLiteral("spinBox_2"))->setValue(size.height());
        form->accept();
        return form->result();
    });
}

inline void rejectDialog(ScriptedPrompter& prompter)
{
    prompter.dialogs.enqueue([](QDialog& dialog) {
        dialog.reject();
        return int(QDialog::Rejected);
    });
}

// Arms the page tool and clicks the current page where the page shows the point.
inline void clickWithTool(Document* document, int tool, const QPoint& at)
{
    document->setTool(tool);
    QTest::mouseClick(document->currentPage(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void trigger(MainWindow& window, const char* actionName)
{
    auto* action = window.findChild<QAction*>(QLatin1String(actionName));
    if (!action)
        qFatal("WindowScripts: no action %s", actionName);
    action->trigger();
}

// Pages of the given size, each with one link: a page the loader imported has a shape.
inline QByteArray pagesWithLinks(int count, QSize size, const QByteArray& title)
{
    PdfFixtureBuilder pdf;
    const int firstPage = 4;
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    pdf.object(3, "<< /Title (" + title + ") >>");
    const QByteArray box = "[0 0 " + QByteArray::number(size.width()) + " "
        + QByteArray::number(size.height()) + "]";
    for (int i = 0; i < count; ++i) {
        const int page = firstPage + 2 * i;
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Annots ["
                             + QByteArray::number(page + 1) + " 0 R] >>");
        pdf.object(page + 1, "<< /Type /Annot /Subtype /Link /Rect [10 10 60 30]"
                             " /A << /S /URI /URI (https://example.com/) >> >>");
    }
    pdf.classicXRef("/Root 1 0 R /Info 3 0 R");
    return pdf.data();
}

} // namespace WindowScripts
