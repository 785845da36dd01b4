#include "FormDialogPropEditor.h"

#include "FormDialogProp.h"
#include "Prompter.h"

void FormDialogPropEditor::editFieldProperties(FieldProperties& properties, const QVector<QString>& fieldNames)
{
    // Without a parent, as the page has always opened it; what the run returns does not
    // matter, since every edit is already in the record when it ends.
    FormDialogProp dialog;
    dialog.setFieldProperties(&properties);
    dialog.setFieldNames(fieldNames);
    Prompter::current().exec(dialog);
}
