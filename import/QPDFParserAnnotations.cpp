// Each page's annotations: links and form-field widgets become page objects (a Shape
// whose FieldProperties carry the field's name, captions, colours, border, flags,
// options, value and actions), handed to the document for the page being imported.
//
// Only Link and Widget annotations are kept; text notes, pop-ups, markup and the rest
// are not, nor a widget whose field has no type anywhere up its chain. A field's type,
// flags, name, tooltip, options and values come up the /Parent chain, the nearest one
// winning; everything else belongs to the widget. Rectangles are in page units with y
// downward, normalised and bounded, and turned with the page on rotated pages.
//
// An /Annots array that names one annotation twice gives one object; objects named many
// times over the file are resolved once (PdfObjectCache).

#include "QPDFParser.h"

#include "AnnotationFlags.h"
#include "DocumentBuilder.h"
#include "FieldFlags.h"
#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfFieldChain.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfValues.h"
#include "Rounding.h"
#include "Shape.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// H: the letters N, I, O, P in the order of the link's modes and of the push button's;
// none or another value is 0.
int highlightMode(const QString& letter, bool pushButton)
{
    const QLatin1String order(pushButton ? "NPOI" : "NIOP");
    return letter.size() == 1 ? std::max(0, int(order.indexOf(letter))) : 0;
}

// /R taken into the record's values: mod 360, and a value no multiple of 90 is 0.
int rightAngleRotation(int degrees)
{
    const int turned = ((degrees % 360) + 360) % 360;
    return turned % 90 == 0 ? turned : 0;
}

// A coordinate bounded like a page size; NaN is 0.
double boundedCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -ImportLimits::kMaxPageExtent, ImportLimits::kMaxPageExtent);
}

// The annotation rectangle x1 y1 x2 y2 in page units of a page height high, corners in
// either order; right and bottom inclusive, as the record keeps them.
QRect pageRect(const PdfArray& numbers, double height, const PdfPageRotation& turn)
{
    const double x1 = boundedCoordinate(numbers.GetNumber(0));
    const double y1 = boundedCoordinate(numbers.GetNumber(1));
    const double x2 = boundedCoordinate(numbers.GetNumber(2));
    const double y2 = boundedCoordinate(numbers.GetNumber(3));
    const QPoint topLeft(truncateToInt(std::min(x1, x2)), truncateToInt(height - std::max(y1, y2)));
    const QPoint bottomRight(truncateToInt(std::max(x1, x2)), truncateToInt(height - std::min(y1, y2)));
    if (!turn.IsTurned())
        return QRect(topLeft, bottomRight);
    const QPointF a = turn.MapPoint(topLeft);
    const QPointF b = turn.MapPoint(bottomRight);
    return QRect(QPoint(roundHalfUp(std::min(a.x(), b.x())), roundHalfUp(std::min(a.y(), b.y()))),
                 QPoint(roundHalfUp(std::max(a.x(), b.x())), roundHalfUp(std::max(a.y(), b.y()))));
}

// A check box's or radio button's state as a name: names decoded, strings as they are.
QString stateName(const PdfObject* value)
{
    return value && value->Kind() == PdfObject::KindName ? PdfDecodedNameOf(value) : PdfTextOf(value);
}

} // namespace

void QPDFParser::ReadPageAnnotations()
{
    if (!m_reader)
        return;
    PdfDictionary* page = m_reader->GetPage(m_currentPage);
    if (!page)
        return;
    PdfObjectHolder annotations = resolvedEntry(*page, QStringLiteral("Annots"));
    if (annotations.kind() != PdfObject::KindArray)
        return;
    QSet<int> read;
    for (PdfObject* item : annotations.as<PdfArray>()->Items()) {
        if (item && item->Kind() == PdfObject::KindReference) {
            if (read.contains(item->ObjectNumber()))
                continue;
            read.insert(item->ObjectNumber());
        }
        PdfObjectHolder annotation = resolveStructure(item);
        if (annotation.kind() == PdfObject::KindDictionary && !ReadAnnotation(*annotation.as<PdfDictionary>()))
            return; // the page takes no more objects
    }
}

bool QPDFParser::ReadAnnotation(const PdfDictionary& annotation)
{
    if (!m_reader)
        return true;
    const QString subtype = PdfDecodedNameOf(resolvedEntry(annotation, QStringLiteral("Subtype")).get());
    const bool isLink = subtype == QLatin1String("Link");
    if (!isLink && subtype != QLatin1String("Widget"))
        return true;

    FieldProperties p = defaultFieldProperties();
    PdfObjectHolder rectangle = resolvedEntry(annotation, QStringLiteral("Rect"));
    if (PdfIsPresent(rectangle.get())) {
        if (rectangle.kind() != PdfObject::KindArray || rectangle.as<PdfArray>()->Count() != 4)
            return true; // a rectangle that is none drops the annotation
        p.rect = pageRect(*rectangle.as<PdfArray>(), m_pageHeight, PageTurn());
    }

    const PdfFieldChain chain(annotation, annotation.ObjectNumber(), m_structureCache, *m_reader);
    auto inherited = [&](const QString& key) { return resolveStructure(chain.Inherited(key)); };
    const QString fieldType = isLink ? subtype : PdfDecodedNameOf(inherited(QStringLiteral("FT")).get());
    const int flags = truncateToInt(PdfNumberOf(inherited(QStringLiteral("Ff")).get()));
    p.name = PdfTextOf(inherited(QStringLiteral("T")).get());
    p.tooltip = PdfTextOf(inherited(QStringLiteral("TU")).get());

    readAppearanceCharacteristics(annotation, p);
    PdfObjectHolder border = resolvedEntry(annotation, QStringLiteral("BS"));
    if (border.kind() == PdfObject::KindDictionary) {
        // The standard's defaults for what the dictionary leaves out: solid, 1 wide.
        auto* bs = border.as<PdfDictionary>();
        PdfObjectHolder width = resolvedEntry(*bs, QStringLiteral("W"));
        PdfObjectHolder style = resolvedEntry(*bs, QStringLiteral("S"));
        p.borderWidth = width.kind() == PdfObject::KindNumber ? truncateToInt(PdfNumberOf(width.get())) : 1;
        p.borderStyle = style.kind() == PdfObject::KindName ? PdfTextOf(style.get()) : QStringLiteral("S");
    }

    const int annotationFlags = truncateToInt(PdfNumberOf(resolvedEntry(annotation, QStringLiteral("F")).get()));
    p.visible = !(annotationFlags & AnnotationFlags::NoView);
    p.print = annotationFlags & AnnotationFlags::Print;
    p.locked = annotationFlags & AnnotationFlags::Locked;
    p.readOnly = flags & AnnotationFlags::ReadOnly;
    p.required = flags & AnnotationFlags::Required;
    // The writer adds read-only and required from the two flags.
    p.fieldFlags = flags & ~(AnnotationFlags::ReadOnly | AnnotationFlags::Required);

    Shape::Type type;
    if (isLink) {
        type = Shape::Link;
        p.fieldKind = FieldProperties::KindLink;
        p.fillColor = QColor(Qt::transparent);
        p.borderColor = ReadColorArray(annotation, QStringLiteral("C"));
        PdfObjectHolder linkBorder = resolvedEntry(annotation, QStringLiteral("Border"));
        if (linkBorder.kind() == PdfObject::KindArray && linkBorder.as<PdfArray>()->Count() == 3)
            p.linkBorderWidth = truncateToInt(linkBorder.as<PdfArray>()->GetNumber(2));
        p.highlightMode = highlightMode(PdfDecodedNameOf(resolvedEntry(annotation, QStringLiteral("H")).get()), false);
    } else if (fieldType == QLatin1String("Sig")) {
        type = Shape::Signature;
        p.fieldKind = FieldProperties::KindSignature;
    } else if (fieldType == QLatin1String("Btn") && (flags & FieldFlags::Pushbutton)) {
        type = Shape::PushButton;
        p.fieldKind = FieldProperties::KindPushButton;
        p.highlightMode = highlightMode(PdfDecodedNameOf(resolvedEntry(annotation, QStringLiteral("H")).get()), true);
    } else if (fieldType == QLatin1String("Btn")) {
        const bool radio = flags & FieldFlags::Radio;
        type = radio ? Shape::RadioBox : Shape::CheckBox;
        p.fieldKind = radio ? FieldProperties::KindRadioButton : FieldProperties::KindCheckBox;
        // On when the field's value or the widget's own state is the widget's on-state.
        const QString on = onState(annotation);
        p.checked = stateName(inherited(QStringLiteral("V")).get()) == on
            || stateName(resolvedEntry(annotation, QStringLiteral("AS")).get()) == on;
    } else if (fieldType == QLatin1String("Ch")) {
        const bool combo = flags & FieldFlags::Combo;
        type = combo ? Shape::ComboBox : Shape::ListBox;
        p.fieldKind = combo ? FieldProperties::KindComboBox : FieldProperties::KindListBox;
        readChoice(chain, p);
    } else if (fieldType == QLatin1String("Tx")) {
        type = Shape::TextField;
        p.fieldKind = FieldProperties::KindTextField;
        p.maxLength = truncateToInt(PdfNumberOf(inherited(QStringLiteral("MaxLen")).get()));
        p.quadding = truncateToInt(PdfNumberOf(inherited(QStringLiteral("Q")).get()));
        p.value = PdfTextOf(inherited(QStringLiteral("V")).get());
    } else {
        return true; // no field type, or one that is none of the four
    }

    ReadActions(annotation, p.actions);

    Shape shape;
    shape.setIsField(true);
    shape.setType(type);
    shape.setFieldProperties(p);
    shape.setRect(p.rect);
    shape.setSelected(false);
    if (!AdmitPageObject())
        return false;
    if (DocumentBuilder* b = builder())
        b->addFormShape(shape, m_currentPage);
    return true;
}

void QPDFParser::readAppearanceCharacteristics(const PdfDictionary& annotation, FieldProperties& p)
{
    PdfObjectHolder characteristics = resolvedEntry(annotation, QStringLiteral("MK"));
    if (characteristics.kind() != PdfObject::KindDictionary)
        return; // the new-field colours stay: yellow fill, red border
    auto* mk = characteristics.as<PdfDictionary>();
    if (p.caption.isEmpty())
        p.caption = PdfTextOf(resolvedEntry(*mk, QStringLiteral("CA")).get());
    p.rotation = rightAngleRotation(truncateToInt(PdfNumberOf(resolvedEntry(*mk, QStringLiteral("R")).get())));
    p.borderColor = ReadColorArray(*mk, mk->GetKey(QStringLiteral("BC")) ? QStringLiteral("BC") : QStringLiteral("Border"));
    p.fillColor = ReadColorArray(*mk, QStringLiteral("BG"));
    p.downCaption = PdfTextOf(resolvedEntry(*mk, QStringLiteral("AC")).get());
    p.rolloverCaption = PdfTextOf(resolvedEntry(*mk, QStringLiteral("RC")).get());
}

QString QPDFParser::onState(const PdfDictionary& widget)
{
    // The appearance names the widget's on-state: the normal appearance other than Off.
    PdfObjectHolder appearances = resolvedEntry(widget, QStringLiteral("AP"));
    if (appearances.kind() == PdfObject::KindDictionary) {
        PdfObjectHolder normal = resolvedEntry(*appearances.as<PdfDictionary>(), QStringLiteral("N"));
        if (normal.kind() == PdfObject::KindDictionary) {
            for (const QString& key : normal.as<PdfDictionary>()->Entries().keys()) {
                const QString state = PdfDecodeName(key);
                if (state != QLatin1String("Off"))
                    return state;
            }
        }
    }
    return QStringLiteral("Yes");
}

void QPDFParser::readChoice(const PdfFieldChain& chain, FieldProperties& p)
{
    auto inherited = [&](const QString& key) { return resolveStructure(chain.Inherited(key)); };
    PdfObjectHolder options = inherited(QStringLiteral("Opt"));
    if (options.kind() == PdfObject::KindArray) {
        for (PdfObject* item : options.as<PdfArray>()->Items()) {
            if (int(p.optionTexts.size()) >= ImportLimits::kMaxChoiceOptions
                || m_documentOptions >= ImportLimits::kMaxChoiceOptionsPerDocument) {
                PdfReportError(0, "QPDFParser::ReadAnnotation: too many choice options, the rest is left out.");
                break;
            }
            PdfObjectHolder option = resolveStructure(item);
            if (option.kind() == PdfObject::KindString) {
                p.optionTexts.push_back(PdfTextOf(option.get()));
                p.exportValues.push_back(p.optionTexts.back());
            } else if (option.kind() == PdfObject::KindArray) {
                // [export text]: the text shown, and the value exported.
                auto* pair = option.as<PdfArray>();
                PdfObjectHolder exported = resolveStructure(pair->GetItem(0));
                PdfObjectHolder shown = resolveStructure(pair->GetItem(pair->Count() >= 2 ? 1 : 0));
                p.exportValues.push_back(PdfTextOf(exported.get()));
                p.optionTexts.push_back(PdfTextOf(shown.get()));
            } else {
                continue;
            }
            ++m_documentOptions;
        }
    }

    p.exportValue = PdfTextOf(inherited(QStringLiteral("V")).get());
    if (p.exportValue.isEmpty())
        p.exportValue = PdfTextOf(inherited(QStringLiteral("DV")).get());
    PdfObjectHolder indices = inherited(QStringLiteral("I"));
    if (indices.kind() == PdfObject::KindArray) {
        p.selectedIndex = truncateToInt(indices.as<PdfArray>()->GetNumber(0));
    } else {
        // Without I the value names the item.
        const auto found = std::find(p.exportValues.cbegin(), p.exportValues.cend(), p.exportValue);
        if (!p.exportValue.isEmpty() && found != p.exportValues.cend())
            p.selectedIndex = int(found - p.exportValues.cbegin());
    }
    const int count = int(p.optionTexts.size());
    if (count == 0) {
        p.selectedIndex = 0;
        return;
    }
    if (p.selectedIndex < 0 || p.selectedIndex >= count)
        p.selectedIndex = count - 1;
    if (p.exportValue.isEmpty())
        p.exportValue = p.exportValues[size_t(p.selectedIndex)];
    p.value = p.optionTexts[size_t(p.selectedIndex)];
}

QColor QPDFParser::ReadColorArray(const PdfDictionary& dictionary, const QString& key)
{
    PdfObjectHolder entry = resolvedEntry(dictionary, key);
    if (entry.kind() != PdfObject::KindArray)
        return QColor(Qt::transparent);
    auto* components = entry.as<PdfArray>();
    auto component = [&](int i) { return PdfColorComponent(components->GetNumber(i)); };
    switch (components->Count()) {
    case 1:
        return QColor(component(0), component(0), component(0));
    case 3:
        return QColor(component(0), component(1), component(2));
    case 4:
        return QColor::fromCmyk(component(0), component(1), component(2), component(3));
    default:
        return QColor(Qt::transparent);
    }
}
