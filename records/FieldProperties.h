#pragma once
// The properties of a form field or link that every page object embeds. The member
// constructor leaves everything empty, zero or invalid (a shape that is no field carries
// it unread); a new field starts from defaultFieldProperties(), an imported one from the
// annotation's values.

#include "CheckedVector.h"
#include "pdf_action_t.h"

#include <QColor>
#include <QRect>
#include <QString>

class FieldProperties
{
public:
    // Values of fieldKind; they differ from the page object's kind numbers.
    enum FieldKind {
        KindLink = 0,
        KindTextField = 1,
        KindPushButton = 2,
        KindCheckBox = 3,
        KindRadioButton = 4,
        KindComboBox = 5,
        KindListBox = 6,
        KindSignature = 7
    };

    // Annotation rectangle in page units; saving sets it to the shape's zoom-1 rectangle.
    QRect rect;
    QString name;
    // Push buttons: normal (CA), rollover (RC) and down (AC) captions; check boxes and
    // radio buttons: the symbol character of their style.
    QString caption;
    QString tooltip;
    QString rolloverCaption;
    QString downCaption;
    // Choice fields: item texts and their export values, parallel lists.
    CheckedVector<QString> optionTexts;
    CheckedVector<QString> exportValues;
    pdf_action_list actions;
    // A fully transparent colour means none (not written).
    QColor fillColor;
    QColor borderColor;
    int fieldKind = 0;
    // "S", "D", "U", "B" or "I".
    QString borderStyle;
    // 1 thin, 2 medium, 3 thick.
    int borderWidth = 0;
    bool readOnly = false;
    bool visible = false;
    bool print = false;
    bool required = false;
    bool locked = false;
    bool checked = false;
    // Ff without the read-only and required bits, which the writer adds from the flags.
    int fieldFlags = 0;
    // 0, 90, 180 or 270.
    int rotation = 0;
    // Links: 0 to 12.
    int linkBorderWidth = 0;
    // Text fields: 0 means no limit.
    int maxLength = 0;
    QString value;
    QString exportValue;
    // Chosen in the dialog and kept with the record; never imported or written.
    QString fontName;
    int fontSize = 0;
    QColor textColor;
    // Links: 0 N, 1 I, 2 O, 3 P; push buttons: 0 N, 1 P, 2 O, 3 I.
    int highlightMode = 0;
    // 0 left, 1 centred, 2 right.
    int quadding = 0;
    // Choice fields: the current item; outside the list (-1) means none.
    int selectedIndex = 0;
};

bool operator==(const FieldProperties& a, const FieldProperties& b);
bool operator!=(const FieldProperties& a, const FieldProperties& b);

// The properties a new form field starts from: yellow fill, red border, solid, width 1,
// visible and printed, black text, everything else empty, off or 0. The field flags are 0:
// the value 4 would be NoExport and keep the field out of every form submission; the
// tools that need flags (radio, combo, list, text, push button) set their own.
FieldProperties defaultFieldProperties();
