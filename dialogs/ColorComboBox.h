#pragma once
// A combo box of named colours: each entry shows a swatch and its name and holds its
// colour as item data (Qt::UserRole). An optional last entry, "More...", asks the user for
// any colour through the Prompter and keeps each accepted one as "User color N".
//
// Invariants: "More..." is the only entry without a colour, and when enabled it is always
// the last one; every other entry holds a valid colour.
//
// The colour signals come only from the user: highlighted while an entry is passed over in
// the open list, activated when one is chosen (in the list, by keyboard or by the wheel on
// the closed box). Setting a colour by program emits neither.

#include <QColor>
#include <QComboBox>
#include <QPersistentModelIndex>

class ColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget* parent = nullptr);

    // Replaces every colour entry by the 17 standard colours, black first; "More..." stays.
    void setStandardColors();
    void setColorDialogEnabled(bool enabled);
    bool isColorDialogEnabled() const { return m_colorDialogEnabled; }

    // Inserts a named colour at the index; an index past the colours lands before
    // "More...". An invalid colour is not inserted.
    void insertColor(int index, const QColor& color, const QString& name);

    // Selects the first entry of an equal colour (alpha included), else inserts the colour
    // at the top, named by QColor::name(), and selects it. An invalid colour is ignored.
    void setCurrentColor(const QColor& color);
    // The current entry's colour; invalid on "More..." or when nothing is selected.
    QColor currentColor() const;
    // The entry's colour; invalid for "More..." and out-of-range indices.
    QColor color(int index) const;
    // The entries that hold a colour ("More..." not counted).
    int colorCount() const;

signals:
    void highlighted(const QColor& color);
    void activated(const QColor& color);

private:
    void onIndexHighlighted(int index);
    void onIndexActivated(int index);
    void onCurrentIndexChanged(int index);
    void askForUserColor();
    bool isColorDialogEntry(int index) const;
    int findColor(const QColor& color) const;
    QIcon swatch(const QColor& color) const;

    bool m_colorDialogEnabled = false;
    int m_userColorCount = 0;
    // The last entry with a colour that was current; where a cancelled "More..." returns.
    QPersistentModelIndex m_lastColorEntry;
};
