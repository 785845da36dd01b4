#pragma once
// The form-field properties dialog as the page sees it. The page hands it a copy of a
// field's or link's properties and the field names of the page (for the actions that name
// fields); the call returns when the user closes the dialog, every change already written
// into the copy. The page then takes the copy back into its shape, whatever way the dialog
// was closed. The dialogs layer implements it; the main window installs one on the
// document, which lends it to every page.

#include "FieldProperties.h"

#include <QString>
#include <QVector>

class FieldPropertiesEditor
{
public:
    virtual ~FieldPropertiesEditor() = default;

    virtual void editFieldProperties(FieldProperties& properties,
                                     const QVector<QString>& fieldNames) = 0;
};
