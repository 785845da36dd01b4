// The page's field-properties editor: FormDialogProp run through the Prompter on the
// page's copy, with the page's field names.

#include "DocPage.h"
#include "Document.h"
#include "FormDialogProp.h"
#include "FormDialogPropEditor.h"
#include "ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// The shape is built as a CheckBox whatever the kind, since the field's kind travels in the
// properties. The rectangle goes to both the shape and its record so that the two agree.
Shape fieldShape(int kind, const QString& name, const QRect& rect)
{
    Shape shape(Shape::CheckBox, QColor(), QString(), rect);
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = name;
    p.rect = rect;
    shape.setFieldProperties(p);
    shape.setIsField(true);
    return shape;
}

} // namespace

class tst_FormDialogPropEditor : public QObject
{
    Q_OBJECT

private slots:
    void editsTheCopyInTheDialog_data();
    void editsTheCopyInTheDialog();
    void pagePropertiesCommandRunsTheDialog();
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
    // The queued function stands in for a user at the dialog, and its return value is the dialog's
    // result. It captures by reference, so the locals it fills must live until
    // editFieldProperties() returns.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto* fieldDialog = qobject_cast<FormDialogProp*>(&dialog);
        // With another dialog the title and names stay empty, and the comparisons below fail.
        if (!fieldDialog)
            return -1;
        // Read before typing, while the name is still "Check", so "CheckBox" in the title must
        // come from the kind and not from the new name.
        title = dialog.windowTitle();
        namesSeen = fieldDialog->fieldNames();
        auto* name = dialog.findChild<QLineEdit*>("lineEdit_name");
        // The text goes in after the existing "Check", which gives "CheckBox".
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

// The page's properties command with the editor set on the document: the dialog runs on
// the current field with the page's names, and its edits reach the shape.
void tst_FormDialogPropEditor::pagePropertiesCommandRunsTheDialog()
{
    ScriptedPrompter prompter;
    QVector<QString> namesSeen;
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        if (auto* fieldDialog = qobject_cast<FormDialogProp*>(&dialog))
            namesSeen = fieldDialog->fieldNames();
        QTest::keyClicks(dialog.findChild<QLineEdit*>("lineEdit_tooltip"), "Tick to agree");
        QTest::keyClick(dialog.findChild<QComboBox*>("comboBox_thickness"), Qt::Key_Down);
        // The dialog ends as rejected, yet both edits are expected in the shape.
        return int(QDialog::Rejected);
    });

    // Declared before the document, which is given its address, so it is destroyed after it.
    FormDialogPropEditor editor;
    Document doc(nullptr, 300, 300);
    doc.show();
    doc.addPage(true, 300, 300);
    doc.setFieldPropertiesEditor(&editor);
    doc.addFormShape(fieldShape(FieldProperties::KindTextField, "name", QRect(10, 60, 80, 20)), 0);
    doc.addFormShape(fieldShape(FieldProperties::KindCheckBox, "agree", QRect(10, 30, 20, 20)), 0);
    DocPage* page = doc.currentPage();
    QVERIFY(page);
    // Takes "agree", the field added last; this relies on addFormShape() appending.
    const int index = page->shapes().size() - 1;
    const FieldProperties before = page->shapes().at(index).fieldProperties();
    page->setCurrentIndex(index);
    page->showFormProperties();

    QCOMPARE(prompter.dialogNames, QStringList { "FormDialogProp" });
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(namesSeen, (QVector<QString> { "name", "agree" }));
    // The whole record is compared, so a change to a field other than these two would fail as
    // well.
    FieldProperties expected = before;
    expected.tooltip = "Tick to agree";
    expected.borderWidth = 2;
    QCOMPARE(page->shapes().at(index).fieldProperties(), expected);
}

QTEST_MAIN(tst_FormDialogPropEditor)
#include "tst_FormDialogPropEditor.moc"
