#pragma once
// The page's field-properties editor: FormDialogProp on the page's copy of the record,
// run through the Prompter, so tests answer it without a modal loop. The main window sets
// one on the document at start.

#include "FieldPropertiesEditor.h"

class FormDialogPropEditor : public FieldPropertiesEditor
{
public:
    void editFieldProperties(FieldProperties& properties, const QVector<QString>& fieldNames) override;
};
