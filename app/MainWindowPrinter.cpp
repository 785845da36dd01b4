// The printer-mode start: the virtual printer's job becomes the document, built inside
// the constructor before the window is shown.

#include "MainWindow.h"

#include "Document.h"
#include "LoadDialog.h"
#include "PrintJobReader.h"
#include "ProgramGlobals.h"
#include "QThumbnailsList.h"
#include "Utilities.h"

#include <QFileInfo>

namespace {

// Printer pages are in screen pixels of a 96 dpi screen.
constexpr int kPrinterResolution = 96;

} // namespace

bool MainWindow::startFromPrintJob()
{
    // The arguments arrived one byte per character; the printer writes its paths in the
    // system's 8-bit encoding.
    printerJobFile = localDecode(printerJobFile);
    printerImagePrefix = localDecode(printerImagePrefix);
    // Anything that is not a job starts the window as usual and deletes nothing.
    if (!PrintJobReader::isPrintJob(printerJobFile)) {
        printerMode = false;
        return false;
    }

    // The reader shows how far it has come in it, page by page; it outlives the reader.
    LoadDialog progress(nullptr, printerPageCount);
    PrintJobReader reader;
    reader.setDocument(document);
    reader.setThumbnailsList(thumbnails);
    reader.setProgressSink(&progress);
    reader.screenDpi = kPrinterResolution;
    document->setResolution(kPrinterResolution);
    reader.setJobFile(printerJobFile);
    reader.setImagePrefix(printerImagePrefix);
    reader.showProgress(printerPageCount);
    reader.run();
    // Every page is complete: the previews may all be rendered.
    thumbnails->invalidateAll();
    thumbnails->setCurrentIndex(0);

    modified = true;
    document->actualSize();
    activateWindow();
    refreshFontCombo();
    // The document keeps no file name, or a Save would write the bare base name into the
    // working folder: the name only suggests where Save As starts.
    printJobName = QFileInfo(printerImagePrefix).baseName();
    fromPrinter = true;
    return true;
}
