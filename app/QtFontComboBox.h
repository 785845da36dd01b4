#pragma once
// The font-name chooser of the "Fonts" toolbar and the text dialog. Its items are plain
// names of the installed font catalog (style variants are items of their own, "DejaVu
// Sans Bold" beside "DejaVu Sans"), so every name it lists is one findFontFile looks up.
// Names of a document's fonts are added with addFont; nothing is ever removed.

#include <QComboBox>

class QtFontComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtFontComboBox(QWidget* parent = nullptr);

    // Appends the installed catalog's names in its order, each once. Run by the constructor.
    void fillFonts();
    // The index of the first item of exactly that text, else the index of the name
    // appended as a new last item. The current item does not change.
    int addFont(const QString& name);
    // Makes the first item of exactly that text current; an unlisted name changes nothing.
    void selectFont(const QString& name);
    // Appends the fourteen standard PDF fonts.
    void addStandardFonts();

public slots:
    void emitActivatedFont(const QString& fontName);

signals:
    // The name the user chose, also when it was already the current one.
    void activatedFont(const QString& fontName);
};
