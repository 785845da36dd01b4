#pragma once
// The "Export" dialog of Save As Image: a base file name, a page range, a format and a
// resolution, with the size in pixels the current page will have. The main window
// presets it, runs it and, after "Save", reads the choices back; the dialog writes
// nothing itself.
//
// Only the formats the export writes are offered (BMP, JPEG, PNG). The size shown is the
// page's size in page units at the chosen resolution, so it needs the document's
// resolution (setResolution), never the screen's. "Save" leaves only with a file name:
// without one it says so and offers the file dialog at once.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class SaveDialog;
}

class SaveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SaveDialog(QWidget* parent = nullptr);
    ~SaveDialog() override;

    // Pages 1 to count; the range ends at the last page.
    void setPageCount(int count);
    // "bmp" and "png" choose their format, anything else JPEG.
    void setDefaults(const QString& fileName, const QString& format);
    // The current page's size in page units, and the page units per inch (72 unless set).
    void pageWidth(const int& width);
    void pageHeight(const int& height);
    void setResolution(int unitsPerInch);

    QString fileName() const;
    // "bmp", "jpg" or "png".
    QString format() const { return m_format; }
    // Counted from 1: every page with "All", else the two boxes.
    void pageRange(int& first, int& last) const;
    int dpi() const { return m_dpi; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void pb_filename();
    void dpi_currentIndexChanged(const QString& text);
    void rb_bmp();
    void rb_jpg();
    void rb_png();
    void pb_ok();
    void valueChangedFrom(int i);
    void valueChangedTo(int i);

private:
    void showPixelSize();

    std::unique_ptr<Ui::SaveDialog> m_ui;
    QString m_format = QStringLiteral("jpg");
    int m_resolution = 72;
    int m_dpi = 96;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
};
