// The page's field-properties editor: FormDialogProp run through the Prompter on the
// page's copy, with the page's field names.

#include "FormDialogProp.h"
#include "FormDialogPropEditor.h"
#include "ScriptedPrompter.h"

#include <QLineEdit>
#include <QtTest>

class tst_FormDialogPropEditor : public QObject
{
    Q_OBJECT

private slots:
    void editsTheCopyInTheDialog_data();
    void editsTheCopyInTheDialog();
};

void tst_FormDialogPropEditor::editsTheCopyInTheDialog_data()
{
    QTest::addColumn<int>("result");

    // The record keeps the edits whichever way the dialog ends.
    QTest::newRow("rejected") << int(QDialog::Rejected);
    QTest::newRow("accepted") << int(QDialog::Accepted);
}

void tst_FormDialogPropEditor::editsTheCopyInTheDialog()
{
    QFETCH(int, result);

    FieldProperties record = defaultFieldProperties();
    record.fieldKind = FieldProperties::KindCheckBox;
    record.name = "Check";
    const QVector<QString> names = { "Text1", "Check", "" };

    ScriptedPrompter prompter;
    QString title;
    QVector<QString> namesSeen;
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto* fieldDialog = qobject_cast<FormDialogProp*>(&dialog);
        if (!fieldDialog)
            return -1;
        title = dialog.windowTitle();
        namesSeen = fieldDialog->fieldNames();
        auto* name = dialog.findChild<QLineEdit*>("lineEdit_name");
        QTest::keyClicks(name, "Box");
        return result;
    });

    FormDialogPropEditor editor;
    editor.editFieldProperties(record, names);
    QCOMPARE(prompter.dialogNames, QStringList { "FormDialogProp" });
    QCOMPARE(title, QString("CheckBox Properties"));
    QCOMPARE(namesSeen, names);
    QCOMPARE(record.name, QString("CheckBox"));
}

QTEST_MAIN(tst_FormDialogPropEditor)
#include "tst_FormDialogPropEditor.moc"
