#pragma once
// Drives a FormDialogProp of its own, bound to a record, as a user would (DialogDriver).

#include "DialogDriver.h"
#include "FieldProperties.h"
#include "FormDialogProp.h"

#include <functional>
#include <memory>

// The dialog comes first, so that it exists when the driver shows it.
class FormDialogHolder
{
protected:
    explicit FormDialogHolder(FieldProperties* record)
        : m_formDialog(std::make_unique<FormDialogProp>())
    {
        m_formDialog->setFieldProperties(record);
    }

    std::unique_ptr<FormDialogProp> m_formDialog;
};

class FormDialogDriver : private FormDialogHolder, public DialogDriver
{
public:
    // Binds a new dialog to the record (which must outlive the driver) and shows it.
    explicit FormDialogDriver(FieldProperties* record)
        : FormDialogHolder(record)
        , DialogDriver(*m_formDialog)
    {
    }

    FormDialogProp& dialog() { return *m_formDialog; }

    using DialogDriver::clickRow;
    void clickRow(int row) { clickRow("listWidget_listbox", row); }
    void close() { click("pushButton_close"); }
};

Q_DECLARE_METATYPE(FieldProperties)

// A step of a user on the dialog, and the change it must make in the record: rows of tables.
using DriverStep = std::function<void(FormDialogDriver&)>;
using RecordChange = std::function<void(FieldProperties&)>;
Q_DECLARE_METATYPE(DriverStep)
Q_DECLARE_METATYPE(RecordChange)

// Opens the record, takes the step and expects the record changed by exactly the change.
inline void verifyStep(FieldProperties record, const DriverStep& step, const RecordChange& change)
{
    FieldProperties expected = record;
    change(expected);
    FormDialogDriver driver(&record);
    step(driver);
    QCOMPARE(record, expected);
}
