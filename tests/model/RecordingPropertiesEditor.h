#pragma once
// A field-properties editor that records what the page hands it and, when asked, changes
// the copy as a user would in the dialog.

#include "FieldPropertiesEditor.h"

#include <functional>

class RecordingPropertiesEditor : public FieldPropertiesEditor
{
public:
    void editFieldProperties(FieldProperties& properties,
                             const QVector<QString>& fieldNames) override
    {
        ++calls;
        seen = properties;
        names = fieldNames;
        if (change)
            change(properties);
    }

    int calls = 0;
    FieldProperties seen;
    QVector<QString> names;
    std::function<void(FieldProperties&)> change;
};
