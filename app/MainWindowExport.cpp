// Save As Image: the export dialog, then the chosen pages written as image files.
//
// The dialog asks at once; the pages are written only when all of them are there. An
// export chosen while the loader still imports is recorded with the work that waits for
// the end of the load (whenLoaderIdle), under the wait cursor; an open, New or close asked
// for after it waits behind it. The resolution is the document's own, so "300" writes 300
// dots per inch on any screen; files that could not be written are named to the user.

#include "MainWindow.h"

#include "Document.h"
#include "Prompter.h"
#include "SaveDialog.h"

#include <QApplication>

namespace {

// Past this many, the message counts the names it leaves out.
constexpr int kFailedNamesShown = 10;
// The page unit of a document that names no resolution of its own: the PDF point.
constexpr int kPointsPerInch = 72;

QString failedFilesText(const QStringList& files)
{
    QString text = QCoreApplication::translate("MainWindow",
                                               "These image files could not be written:");
    for (int i = 0; i < files.size() && i < kFailedNamesShown; ++i)
        text += QLatin1Char('\n') + files.at(i);
    if (files.size() > kFailedNamesShown)
        text += QLatin1Char('\n')
            + QCoreApplication::translate("MainWindow", "and %n more", nullptr,
                                          files.size() - kFailedNamesShown);
    return text;
}

} // namespace

void MainWindow::on_actionSave_As_Image_triggered()
{
    SaveDialog dialog(this);
    dialog.setPageCount(document->pageCount());
    dialog.setDefaults(image_file_name, image_format);
    dialog.setResolution(document->resolution());
    dialog.pageWidth(document->pageWidth());
    dialog.pageHeight(document->pageHeight());
    if (Prompter::current().exec(dialog) != QDialog::Accepted)
        return;
    image_file_name = dialog.fileName();
    image_format = dialog.format();

    ImageExport job;
    job.prefix = image_file_name;
    job.format = image_format;
    dialog.pageRange(job.first, job.last);
    const int resolution = document->resolution() > 0 ? document->resolution() : kPointsPerInch;
    job.scale = double(dialog.dpi()) / resolution;
    whenLoaderIdle([this, job] { exportImages(job); });
}

void MainWindow::exportImages(const ImageExport& job)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList failed =
        document->saveAsImages(job.prefix, job.format, job.first, job.last, job.scale);
    QApplication::restoreOverrideCursor();
    if (!failed.isEmpty())
        showMessage(failedFilesText(failed));
}
