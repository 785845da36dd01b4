// Links and form-field widgets. Each is one annotation object, written while its page is
// drawn, after its actions; a form field is at the same time the widget and the field
// (the editor's fields are flat), listed in the page's /Annots and the form's /Fields.
//
// No appearance streams are written: the form asks the viewer to build them
// (/NeedAppearances). For that every text and choice field names the form's Helvetica in
// its /DA, and check boxes and radio buttons ZapfDingbats with their symbol as /MK /CA;
// their state is /AS /Yes or /Off, /V /Yes when on. Writing empty appearances instead
// makes viewers draw a checked box empty.
//
// What the importer reads back is written for every kind: the flags, colours, border,
// tooltip, caption and actions.

#include "QPdfStream.h"

#include "AnnotationFlags.h"
#include "FieldFlags.h"
#include "PdfNumberForms.h"
#include "PdfStringForms.h"
#include "Rounding.h"

#include <algorithm>

namespace {

// Printer documents come at 96 dpi; their annotation rectangles are divided by this.
constexpr double printerRectDivisor = 1.33333;

const char symbolAppearance[] = "/ZaDb 0 Tf 0 g";

bool hasColor(const QColor& color)
{
    return color.isValid() && color.alpha() != 0;
}

QByteArray colorArray(const QColor& color)
{
    return "[ " + pdfColorComponents(color.red(), color.green(), color.blue()) + ']';
}

// The kind's own bits follow the kind, so that a reader sees the field the editor shows;
// read-only and required come from the record's flags, whatever the flags still hold.
int fieldFlagsValue(const FieldProperties& p)
{
    int flags = p.fieldFlags & ~(AnnotationFlags::ReadOnly | AnnotationFlags::Required);
    switch (p.fieldKind) {
    case FieldProperties::KindPushButton:
        flags = (flags | FieldFlags::Pushbutton) & ~FieldFlags::Radio;
        break;
    case FieldProperties::KindCheckBox:
        flags &= ~(FieldFlags::Pushbutton | FieldFlags::Radio);
        break;
    case FieldProperties::KindRadioButton:
        flags = (flags | FieldFlags::Radio) & ~FieldFlags::Pushbutton;
        break;
    case FieldProperties::KindComboBox:
        flags |= FieldFlags::Combo;
        break;
    case FieldProperties::KindListBox:
        flags &= ~FieldFlags::Combo;
        break;
    default:
        break;
    }
    return flags | (p.readOnly ? AnnotationFlags::ReadOnly : 0)
        | (p.required ? AnnotationFlags::Required : 0);
}

int annotationFlagsValue(const FieldProperties& p)
{
    return (p.print ? AnnotationFlags::Print : 0) | (p.visible ? 0 : AnnotationFlags::NoView)
        | (p.locked ? AnnotationFlags::Locked : 0);
}

const char* fieldType(int kind)
{
    switch (kind) {
    case FieldProperties::KindTextField: return "/Tx";
    case FieldProperties::KindComboBox:
    case FieldProperties::KindListBox: return "/Ch";
    case FieldProperties::KindSignature: return "/Sig";
    default: return "/Btn";
    }
}

// The highlight letters differ between links and push buttons for the same mode.
const char* linkHighlight(int mode)
{
    switch (mode) {
    case 1: return "/I";
    case 2: return "/O";
    case 3: return "/P";
    default: return "/N";
    }
}

const char* pushButtonHighlight(int mode)
{
    switch (mode) {
    case 1: return "/P";
    case 2: return "/O";
    case 3: return "/I";
    default: return "/N";
    }
}

QByteArray borderStyle(int width, const QString& style)
{
    QByteArray text = "/BS<</W " + QByteArray::number(width);
    if (!style.isEmpty())
        text += "/S" + PdfStringForms::escapedName(PdfStringForms::byteStringBytes(style));
    return text + ">>";
}

bool isLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
}

}

void QPdfStream::writeAnnotation(FieldProperties properties)
{
    if (properties.fieldKind < FieldProperties::KindLink
        || properties.fieldKind > FieldProperties::KindSignature || m_pageObjects.empty())
        return;
    const std::array<int, 4> rect = annotationRect(properties.rect);
    const QByteArray entries = writeActions(properties.actions);
    const int object = addXrefEntry(-1);
    if (properties.fieldKind == FieldProperties::KindLink)
        writeLink(properties, rect);
    else
        writeWidget(properties, rect, object);
    writeRaw(entries + ">>\nendobj\n");
    m_page->addAnnotation(object);
    if (properties.fieldKind != FieldProperties::KindLink)
        m_formFields.push_back(object);
}

// The record's rectangle in the document's pixels (y down) as the four numbers of /Rect:
// x1, y1, x2, y2 in points with y up, the y values in the order the record has them.
std::array<int, 4> QPdfStream::annotationRect(const QRect& rect) const
{
    int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
    if (m_printerFlag) {
        x1 = roundHalfUp(x1 / printerRectDivisor);
        y1 = roundHalfUp(y1 / printerRectDivisor);
        x2 = roundHalfUp(x2 / printerRectDivisor);
        y2 = roundHalfUp(y2 / printerRectDivisor);
    }
    const double height = m_pageRect[3];
    return { x1, truncateToInt(height - y1), x2, truncateToInt(height - y2) };
}

void QPdfStream::writeLink(const FieldProperties& p, const std::array<int, 4>& rect)
{
    xprintf("<</Type/Annot/Subtype/Link/Rect[ %d %d %d %d ]/F %d", rect[0], rect[1], rect[2],
            rect[3], annotationFlagsValue(p));
    if (hasColor(p.borderColor))
        writeRaw("/C" + colorArray(p.borderColor));
    // /BS wins over /Border in readers: its width is the link's border width too, or a
    // link without a border would get one of 1 point.
    writeRaw(QByteArray("/H ") + linkHighlight(p.highlightMode)
             + borderStyle(p.linkBorderWidth, p.borderStyle));
    xprintf("/Border[ 0 0 %d]", p.linkBorderWidth);
}

void QPdfStream::writeWidget(const FieldProperties& p, const std::array<int, 4>& rect, int object)
{
    xprintf("<</Type/Annot\n/Subtype/Widget\n/Rect[ %d %d %d %d ]\n/FT%s\n/Ff %d\n/F %d\n/T",
            rect[0], rect[1], rect[2], rect[3], fieldType(p.fieldKind), fieldFlagsValue(p),
            annotationFlagsValue(p));
    writeFieldName(p.name, object);
    if (!p.tooltip.isEmpty()) {
        writeRaw("\n/TU");
        printString(p.tooltip, object);
    }
    writeRaw("\n");
    writeWidgetAppearance(p, object);
    writeRaw(borderStyle(p.borderWidth, p.borderStyle) + '\n');

    switch (p.fieldKind) {
    case FieldProperties::KindTextField:
        writeRaw("/V");
        printString(p.value, object);
        writeRaw("\n/DV");
        printString(p.value, object);
        writeRaw("\n/DA");
        printByteString(QLatin1String(formTextAppearance), object);
        xprintf("\n/Q %d", p.quadding);
        if (p.maxLength > 0)
            xprintf("/MaxLen %d", p.maxLength);
        writeRaw("\n");
        break;
    case FieldProperties::KindPushButton:
        xprintf("/H %s\n", pushButtonHighlight(p.highlightMode));
        break;
    case FieldProperties::KindCheckBox:
    case FieldProperties::KindRadioButton:
        writeRaw("/DA");
        printByteString(QLatin1String(symbolAppearance), object);
        writeRaw(p.checked ? "\n/AS /Yes\n/V /Yes\n" : "\n/AS /Off\n");
        break;
    case FieldProperties::KindComboBox:
    case FieldProperties::KindListBox:
        writeRaw("/DA");
        printByteString(QLatin1String(formTextAppearance), object);
        writeRaw("\n");
        writeChoiceOptions(p, object);
        break;
    case FieldProperties::KindSignature:
        xprintf("/P %d 0 R\n", m_pageObjects.back());
        break;
    default:
        break;
    }
}

// /MK: rotation and colours, and the caption of buttons: a push button's texts, the
// symbol of a check box or radio button.
void QPdfStream::writeWidgetAppearance(const FieldProperties& p, int object)
{
    xprintf("/MK<</R %d ", p.rotation);
    if (hasColor(p.borderColor))
        writeRaw("/BC" + colorArray(p.borderColor));
    if (hasColor(p.fillColor))
        writeRaw("/BG" + colorArray(p.fillColor));
    const bool pushButton = p.fieldKind == FieldProperties::KindPushButton;
    const bool symbolButton = p.fieldKind == FieldProperties::KindCheckBox
        || p.fieldKind == FieldProperties::KindRadioButton;
    if (pushButton || (symbolButton && !p.caption.isEmpty())) {
        writeRaw("/CA");
        printString(p.caption, object);
    }
    if (pushButton && !p.downCaption.isEmpty()) {
        writeRaw("/AC");
        printString(p.downCaption, object);
    }
    if (pushButton && !p.rolloverCaption.isEmpty()) {
        writeRaw("/RC");
        printString(p.rolloverCaption, object);
    }
    writeRaw(">>\n");
}

// /Opt with an [export display] pair where the two differ, the selected index when it
// names an option, and the current value.
void QPdfStream::writeChoiceOptions(const FieldProperties& p, int object)
{
    const int count = int(p.optionTexts.size());
    writeRaw("/Opt[");
    for (int i = 0; i < count; ++i) {
        const QString& text = p.optionTexts[size_t(i)];
        const QString& exported = size_t(i) < p.exportValues.size() ? p.exportValues[size_t(i)] : text;
        if (exported == text) {
            printString(text, object);
        } else {
            writeRaw("[");
            printString(exported, object);
            printString(text, object);
            writeRaw("]");
        }
    }
    writeRaw("]\n");
    if (p.selectedIndex >= 0 && p.selectedIndex < count)
        xprintf("/I[ %d] ", p.selectedIndex);
    const QString& value = p.exportValue.isEmpty() ? p.value : p.exportValue;
    writeRaw("/V");
    printString(value, object);
    writeRaw("/DV");
    printString(value, object);
    writeRaw("\n");
}

// A byte string as long as every character fits one byte; a name beyond Latin-1 would
// lose its letters to '?', so it is a text string then.
void QPdfStream::writeFieldName(const QString& name, int object)
{
    if (isLatin1(name))
        printByteString(name, object);
    else
        printString(name, object);
}
