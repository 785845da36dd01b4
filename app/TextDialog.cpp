#include "TextDialog.h"

#include "ColorComboBox.h"
#include "QtFontComboBox.h"
#include "ui_TextDialog.h"

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QPalette>

namespace {

constexpr int kDefaultSize = 12;
constexpr QRect kFontComboGeometry(20, 40, 231, 22);
constexpr QRect kColorComboGeometry(270, 40, 91, 22);

// What the last use left, for the window to read; shared by every dialog of the run.
struct TextChoices
{
    QFont font;
    QString text = QStringLiteral("text");
    QColor color;
};

TextChoices& choices()
{
    static TextChoices shared;
    return shared;
}

} // namespace

TextDialog::TextDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TextDialog>())
{
    m_ui->setupUi(this);

    m_fontCombo = new QtFontComboBox(this);
    m_fontCombo->setObjectName(QStringLiteral("fontCombo"));
    m_fontCombo->setGeometry(kFontComboGeometry);
    connect(m_fontCombo, &QComboBox::textActivated, this, &TextDialog::textFamily);

    m_colorCombo = new ColorComboBox(this);
    m_colorCombo->setObjectName(QStringLiteral("colorCombo"));
    m_colorCombo->setGeometry(kColorComboGeometry);
    m_colorCombo->setStandardColors();
    choices().color = m_colorCombo->currentColor();

    connect(m_ui->sb_size, QOverload<int>::of(&QSpinBox::valueChanged), this, &TextDialog::sb_size);
    connect(m_colorCombo, QOverload<const QColor&>::of(&ColorComboBox::activated), this,
            &TextDialog::colorSelect);
    connect(m_ui->button_ok, &QPushButton::clicked, this, &TextDialog::onOk);
}

TextDialog::~TextDialog() = default;

QFont TextDialog::selectedFont()
{
    return choices().font;
}

QString TextDialog::enteredText()
{
    return choices().text;
}

QColor TextDialog::selectedColor()
{
    return choices().color;
}

// Choosing entries by program emits nothing, so the colour and the font name are taken
// here as a choice would take them.
void TextDialog::reset()
{
    choices().font.setPointSize(kDefaultSize);
    sb_size(kDefaultSize);
    m_ui->sb_size->setValue(kDefaultSize);
    m_ui->plainTextEdit->clear();
    m_fontCombo->setCurrentIndex(0);
    m_colorCombo->setCurrentIndex(0);
    colorSelect(Qt::black);
    m_fontName = m_fontCombo->currentText();
}

void TextDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void TextDialog::textFamily(const QString& fontName)
{
    m_fontName = fontName;
    m_ui->plainTextEdit->setFont(choices().font);
}

void TextDialog::sb_size(int i)
{
    QFont font = m_ui->plainTextEdit->font();
    font.setPointSize(i);
    choices().font = font;
    m_ui->plainTextEdit->setFont(font);
}

void TextDialog::colorSelect(const QColor& color)
{
    QPalette palette = m_ui->plainTextEdit->palette();
    palette.setBrush(QPalette::Active, QPalette::Text, QBrush(color, Qt::SolidPattern));
    m_ui->plainTextEdit->setPalette(palette);
    choices().color = color;
}

void TextDialog::onOk()
{
    choices().text = m_ui->plainTextEdit->toPlainText();
    accept();
}
