#pragma once
// The "Text Settings" dialog of a new text object: the text, its font name, size and
// colour. The main window keeps one for its whole life, resets it before each use and,
// after OK, reads the font name and the three class-wide results.
//
// The results outlive the dialog, as the window reads them: the size lives in
// selectedFont() (whose family stays the text edit's own: the family picked is
// fontName()), the colour in selectedColor(), and the text, taken only by OK, in
// enteredText(). Size and colour follow the user at once and show in the text edit; a
// font name does not change its look. The colour is taken when the user chooses an
// entry, not while entries are passed over in the open list.

#include <QDialog>
#include <QString>

#include <memory>

class ColorComboBox;
class QColor;
class QFont;
class QtFontComboBox;
namespace Ui {
class TextDialog;
}

class TextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextDialog(QWidget* parent = nullptr);
    ~TextDialog() override;

    // Size 12, no text, the first font name, black.
    void reset();
    // The font name last picked, or the first of the list after reset().
    QString fontName() const { return m_fontName; }

    static QFont selectedFont();
    static QString enteredText();
    static QColor selectedColor();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void textFamily(const QString& fontName);
    void sb_size(int i);
    void colorSelect(const QColor& color);
    void onOk();

private:
    std::unique_ptr<Ui::TextDialog> m_ui;
    QtFontComboBox* m_fontCombo; // child widget
    ColorComboBox* m_colorCombo; // child widget
    QString m_fontName;
};
