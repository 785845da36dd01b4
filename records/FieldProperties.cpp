#include "FieldProperties.h"

bool operator==(const FieldProperties& a, const FieldProperties& b)
{
    return a.rect == b.rect && a.name == b.name && a.caption == b.caption
        && a.tooltip == b.tooltip && a.rolloverCaption == b.rolloverCaption
        && a.downCaption == b.downCaption && a.optionTexts == b.optionTexts
        && a.exportValues == b.exportValues && a.actions == b.actions
        && a.fillColor == b.fillColor && a.borderColor == b.borderColor
        && a.fieldKind == b.fieldKind && a.borderStyle == b.borderStyle
        && a.borderWidth == b.borderWidth && a.readOnly == b.readOnly
        && a.visible == b.visible && a.print == b.print && a.required == b.required
        && a.locked == b.locked && a.checked == b.checked && a.fieldFlags == b.fieldFlags
        && a.rotation == b.rotation && a.linkBorderWidth == b.linkBorderWidth
        && a.maxLength == b.maxLength && a.value == b.value
        && a.exportValue == b.exportValue && a.fontName == b.fontName
        && a.fontSize == b.fontSize && a.textColor == b.textColor
        && a.highlightMode == b.highlightMode && a.quadding == b.quadding
        && a.selectedIndex == b.selectedIndex;
}

bool operator!=(const FieldProperties& a, const FieldProperties& b)
{
    return !(a == b);
}

FieldProperties defaultFieldProperties()
{
    FieldProperties p;
    p.fillColor = QColor(Qt::yellow);
    p.borderColor = QColor(Qt::red);
    p.borderStyle = QStringLiteral("S");
    p.borderWidth = 1;
    p.visible = true;
    p.print = true;
    p.textColor = QColor(Qt::black);
    p.fieldFlags = 0;
    p.selectedIndex = 0;
    return p;
}
