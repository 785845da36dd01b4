// New text and image objects: the user clicked on the page with the text or image tool,
// and the window asks for the text or the image file before the object is added.
//
// A text's font is the family the text dialog named, found by its file in the document's
// font table or loaded into it; a family without a usable file creates nothing. The family
// and the path reach the table as they are, in the file system's encoding.

#include "MainWindow.h"

#include "Document.h"
#include "ModelLimits.h"
#include "NewObjectGeometry.h"
#include "Prompter.h"
#include "QtFontComboBox.h"
#include "SystemFontCatalog.h"
#include "TextDialog.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>

namespace {

// The image of the file, or a null image when it cannot be read or is too large to keep.
QImage readImageFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > ModelLimits::kMaxRenderPixels)
        return QImage();
    return reader.read();
}

} // namespace

void MainWindow::new_control(const Shape::Type& type, const QPoint& pos)
{
    if (type == Shape::Text)
        insertTextShape(pos);
    else if (type == Shape::Image)
        insertImageShape(pos);
}

void MainWindow::insertTextShape(const QPoint& pos)
{
    if (!textDialogCreated) {
        textDialog = new TextDialog(this);
        textDialogCreated = true;
    }
    textDialog->reset();
    if (Prompter::current().exec(*textDialog) != QDialog::Accepted)
        return;

    const QFont font = TextDialog::selectedFont();
    const QFontMetricsF metrics(font);
    const int pointSize = QFontInfo(font).pointSize();
    const QString family = textDialog->fontName();
    const QString path = findFontFile(family, false, false);
    int index = document->findFont(family, path);
    if (index == -1) {
        const QByteArray name = family.toUtf8();
        const QByteArray file = path.toUtf8();
        index = document->loadFontFile(name.constData(), name.constData(), file.constData());
    }
    if (index == -1) {
        showMessage(tr("Error loading font : \n") + family);
        return;
    }

    const QString text = TextDialog::enteredText();
    const QRect rect = textObjectRect(pos, metrics.height(),
                                      metrics.horizontalAdvance(text + QLatin1Char('Q')));
    document->addText(rect, text, TextDialog::selectedColor(), index, pointSize);
    modified = true;
    fontCombo->setCurrentIndex(fontCombo->addFont(family));
}

void MainWindow::insertImageShape(const QPoint& pos)
{
    const QString file = Prompter::current().openFileName(this, tr("Open Image"), openimagepath,
                                                          tr("Image Files (*.png *.jpg *.bmp)"));
    if (file.isEmpty())
        return;
    openimagepath = file;
    const QImage image = readImageFile(file);
    if (image.isNull()) {
        showMessage(saveChangesBox, tr("ERORR Load Image !"));
        return;
    }
    document->addImageFile(imageObjectRect(pos, image.size()), file);
    modified = true;
}

// Texts that name files and fonts are shown as written, never as markup.
void MainWindow::showMessage(QMessageBox& box, const QString& text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    Prompter::current().exec(box);
}
