/*
 * Asks for the file name, image format, page range and dpi of an image export, and shows the
 * resulting pixel size. The caller sets page count, page size and resolution first and reads the
 * choices afterwards. Format buttons store their choice through slots, the two page boxes hold
 * each other in order, and a change of page size, resolution or dpi recomputes the size shown.
 */
#include "SaveDialog.h"

#include "ProgramGlobals.h"
#include "Prompter.h"
#include "Rounding.h"
#include "ui_SaveDialog.h"

#include <QEvent>
#include <QMessageBox>

namespace {

int pixels(int units, int unitsPerInch, int dpi)
{
    // The conversion to double comes before the division: 612 units at 72 per inch and 150 dpi
    // give 8.5 * 150 = 1275, where whole-number division would give 1200.
    return roundHalfUp(double(units) / unitsPerInch * dpi);
}

} // namespace

SaveDialog::SaveDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SaveDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->pb_filename, &QToolButton::clicked, this, &SaveDialog::pb_filename);
    connect(m_ui->rb_bmp, &QRadioButton::clicked, this, &SaveDialog::rb_bmp);
    connect(m_ui->rb_jpg, &QRadioButton::clicked, this, &SaveDialog::rb_jpg);
    connect(m_ui->rb_png, &QRadioButton::clicked, this, &SaveDialog::rb_png);
    connect(m_ui->sp_from, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SaveDialog::valueChangedFrom);
    connect(m_ui->sp_to, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SaveDialog::valueChangedTo);
    connect(m_ui->pb_ok, &QPushButton::clicked, this, &SaveDialog::pb_ok);
    connect(m_ui->comboBox_dpi, &QComboBox::currentTextChanged, this,
            &SaveDialog::dpi_currentIndexChanged);
    // setupUi chose the first dpi before the signal was connected, so it is read here once.
    m_dpi = m_ui->comboBox_dpi->currentText().toInt();
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::setPageCount(int count)
{
    m_ui->sp_from->setMaximum(count);
    m_ui->sp_to->setMaximum(count);
    // The maximum must be raised first, since a spin box cuts a value down to its range.
    m_ui->sp_to->setValue(count);
}

void SaveDialog::setDefaults(const QString& fileName, const QString& format)
{
    // Anything but exactly "bmp" or "png" selects jpg. setChecked does not emit clicked, so each
    // slot is called by hand to store the format.
    if (format == QLatin1String("bmp")) {
        m_ui->rb_bmp->setChecked(true);
        rb_bmp();
    } else if (format == QLatin1String("png")) {
        m_ui->rb_png->setChecked(true);
        rb_png();
    } else {
        m_ui->rb_jpg->setChecked(true);
        rb_jpg();
    }
    m_ui->le_filename->setText(fileName);
}

void SaveDialog::pageWidth(const int& width)
{
    m_pageWidth = width;
    showPixelSize();
}

void SaveDialog::pageHeight(const int& height)
{
    m_pageHeight = height;
    showPixelSize();
}

void SaveDialog::setResolution(int unitsPerInch)
{
    // The resolution is a divisor in pixels, so zero or a negative value keeps the previous one.
    if (unitsPerInch > 0)
        m_resolution = unitsPerInch;
    showPixelSize();
}

QString SaveDialog::fileName() const
{
    return m_ui->le_filename->text();
}

void SaveDialog::pageRange(int& first, int& last) const
{
    if (m_ui->rb_all->isChecked()) {
        first = 1;
        // The maximum holds the page count from setPageCount, whatever range the boxes show.
        last = m_ui->sp_to->maximum();
        return;
    }
    first = m_ui->sp_from->value();
    last = m_ui->sp_to->value();
}

void SaveDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void SaveDialog::pb_filename()
{
    const QString chosen = Prompter::current().saveFileName(this, tr("Save As Image"),
                                                            m_ui->le_filename->text(),
                                                            tr("All Files (*)"));
    // An empty answer leaves the earlier name in place.
    if (!chosen.isEmpty())
        m_ui->le_filename->setText(chosen);
}

void SaveDialog::dpi_currentIndexChanged(const QString& text)
{
    m_dpi = text.toInt();
    showPixelSize();
}

void SaveDialog::rb_bmp()
{
    m_format = QStringLiteral("bmp");
}

void SaveDialog::rb_jpg()
{
    m_format = QStringLiteral("jpg");
}

void SaveDialog::rb_png()
{
    m_format = QStringLiteral("png");
}

void SaveDialog::pb_ok()
{
    if (!m_ui->le_filename->text().isEmpty()) {
        accept();
        return;
    }
    QMessageBox message;
    message.setObjectName(QStringLiteral("fileNameMissing"));
    message.setWindowTitle(productName);
    message.setText(tr("Please define File Name!!!"));
    Prompter::current().exec(message);
    // After the message the file chooser opens at once; if it yields no name either, the dialog
    // stays open.
    pb_filename();
    if (!m_ui->le_filename->text().isEmpty())
        accept();
}

void SaveDialog::valueChangedFrom(int i)
{
    // A first page past the last is pulled back: with 5 as last, 8 becomes 5. setValue calls this
    // slot again, but 5 passes the test and the recursion ends.
    if (m_ui->sp_to->value() < i)
        m_ui->sp_from->setValue(m_ui->sp_to->value());
}

void SaveDialog::valueChangedTo(int i)
{
    // The mirror case: with 3 as first page, a last page of 1 becomes 3.
    if (i < m_ui->sp_from->value())
        m_ui->sp_to->setValue(m_ui->sp_from->value());
}

void SaveDialog::showPixelSize()
{
    m_ui->lineEdit->setText(QString::number(pixels(m_pageWidth, m_resolution, m_dpi)));
    m_ui->lineEdit_2->setText(QString::number(pixels(m_pageHeight, m_resolution, m_dpi)));
}
