// The window's commands: tools, zoom, pages, undo, z-order, deletion, the field display
// modes, the "Fonts" toolbar, the thumbnails' and bookmarks' slots and the keys no child
// took. Each forwards to the document, then brings the thumbnails and the Undo action in
// line with the current page.
//
// A command marks the document modified when it changed it: a page added or deleted, or
// the current page's history grown or shrunk (every edit of a shape pushes an undo record,
// and undo pops one), so a command that found nothing to act on leaves the mark alone.

#include "MainWindow.h"

#include "ColorComboBox.h"
#include "DocPage.h"
#include "Document.h"
#include "QBookmarksTree.h"
#include "QThumbnailsList.h"
#include "QtFontComboBox.h"
#include "ScrollArea.h"
#include "SystemFontCatalog.h"
#include "ui_MainWindow.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include <functional>

namespace {

// Not one third: three steps from 1 give 1.999.
constexpr double kZoomStep = 0.333;

} // namespace

// --- helpers

// The current page's history length; -1 without a page.
int MainWindow::currentUndoDepth() const
{
    const DocPage* page = document->currentPage();
    return page ? page->undoStack().size() : -1;
}

void MainWindow::editCurrentPage(const std::function<void()>& edit)
{
    const int before = currentUndoDepth();
    edit();
    if (currentUndoDepth() != before)
        modified = true;
}

// Undo is offered exactly when the current page has something to undo. Only the page
// commands apply it.
void MainWindow::applyUndoRule()
{
    ui->actionUndo->setEnabled(document->currentPage() && !document->undoStackEmpty());
}

void MainWindow::showPagesFrom(int currentIndex)
{
    thumbnails->setCurrentIndex(currentIndex);
    applyUndoRule();
}

// --- tools

void MainWindow::on_actionAdd_Text_triggered()
{
    document->setTool(DocPage::TextTool);
}

void MainWindow::on_actionAdd_Image_triggered()
{
    document->setTool(DocPage::ImageTool);
}

void MainWindow::on_actionAdd_Check_box_triggered()
{
    document->setTool(DocPage::CheckBoxTool);
}

void MainWindow::on_actionAdd_Radio_triggered()
{
    document->setTool(DocPage::RadioBoxTool);
}

void MainWindow::on_actionAdd_Combo_box_triggered()
{
    document->setTool(DocPage::ComboBoxTool);
}

void MainWindow::on_actionAdd_List_box_triggered()
{
    document->setTool(DocPage::ListBoxTool);
}

void MainWindow::on_actionAdd_Form_field_triggered()
{
    document->setTool(DocPage::TextFieldTool);
}

void MainWindow::on_actionAddButton_triggered()
{
    document->setTool(DocPage::PushButtonTool);
}

void MainWindow::on_actionSignature_Field_triggered()
{
    document->setTool(DocPage::SignatureTool);
}

// --- view

void MainWindow::on_actionZoom_In_triggered(bool)
{
    document->zoomBy(kZoomStep);
}

void MainWindow::on_actionZoom_Out_triggered(bool)
{
    document->zoomBy(-kZoomStep);
}

void MainWindow::on_actionActual_Size_triggered()
{
    document->actualSize();
}

void MainWindow::on_actionHighlight_Fields_triggered(bool checked)
{
    document->setHighlightFields(checked);
}

void MainWindow::on_actionLock_Fields_triggered(bool checked)
{
    document->setLockFields(checked);
}

// --- editing the current page

void MainWindow::on_actionUndo_triggered()
{
    editCurrentPage([this] { document->undo(); });
}

void MainWindow::on_actionBring_To_Front_triggered()
{
    editCurrentPage([this] { document->bringToFront(); });
}

void MainWindow::on_actionSend_to_Back_triggered()
{
    editCurrentPage([this] { document->sendToBack(); });
}

void MainWindow::on_actionDelete_triggered()
{
    editCurrentPage([this] { document->deleteSelectedShapes(); });
}

void MainWindow::b_button_cliked(bool)
{
    editCurrentPage([this] { document->changeCurrentFontSize(+1); });
}

void MainWindow::i_button_cliked(bool)
{
    editCurrentPage([this] { document->changeCurrentFontSize(-1); });
}

// --- pages

void MainWindow::on_actionFirst_Page_triggered()
{
    showPagesFrom(document->firstPage());
}

void MainWindow::on_actionPrevious_Page_triggered()
{
    showPagesFrom(document->previousPage());
}

void MainWindow::on_actionNext_Page_triggered()
{
    showPagesFrom(document->nextPage());
}

void MainWindow::on_actionLast_Page_triggered()
{
    showPagesFrom(document->lastPage());
}

void MainWindow::on_actionGoto_Page_triggered()
{
}

void MainWindow::on_actionInsert_Page_triggered()
{
    document->addPage(true, kBlankPageWidth, kBlankPageHeight);
    thumbnails->addItem(true);
    modified = true;
    showPagesFrom(document->currentPageIndex());
}

// The document refuses while the loader fills pages: then the thumbnail stays too, or
// the two lists would part.
void MainWindow::on_actionDelete_Page_triggered(bool)
{
    const int pagesBefore = document->pageCount();
    document->deletePage(-1);
    if (document->pageCount() < pagesBefore) {
        thumbnails->removeItem(-1);
        modified = true;
    }
    showPagesFrom(document->currentPageIndex());
}

// --- thumbnails

void MainWindow::on_actionEnlarge_Size_triggered(bool)
{
    ui->actionEnlarge_Size->setEnabled(thumbnails->enlarge());
    ui->actionReduce_Size->setEnabled(true);
}

void MainWindow::on_actionReduce_Size_triggered(bool)
{
    ui->actionReduce_Size->setEnabled(thumbnails->reduce());
    ui->actionEnlarge_Size->setEnabled(true);
}

void MainWindow::showContextMenuForTrl(const QPoint&)
{
    thumbnailsMenu->exec(QCursor::pos());
}

// A moment of widget-resizable gives the thumbnails the viewport's size; the layout then
// makes them as high as their rows.
void MainWindow::scrollArea_trl_resizeEvent()
{
    thumbnailsArea->setWidgetResizable(true);
    thumbnailsArea->setWidgetResizable(false);
    thumbnails->relayout();
}

void MainWindow::needReloadDoc(int index)
{
    if (!updating)
        thumbnails->renderItem(index);
}

// --- bookmarks

// Bookmark pages count from 1, the document's from 0.
void MainWindow::act_bookmark_item_cliked(int pageNo)
{
    thumbnails->setCurrentIndex(document->gotoPage(pageNo - 1));
}

void MainWindow::pb_delete_bookmark()
{
    if (bookmarksTree->selectedItems().isEmpty())
        return;
    bookmarksTree->removeCurrent();
    modified = true;
}

// --- the "Fonts" toolbar and the selected text

// The choosers follow a selected text. Any report of a changed or newly current object
// marks the document modified.
void MainWindow::currentShapeChanged(const Shape& shape, int)
{
    if (updating)
        return;
    if (shape.type() == Shape::Text) {
        fontCombo->selectFont(document->fontName(shape.fontIndex()));
        colorCombo->setCurrentColor(shape.color());
    }
    modified = true;
}

// The table entry for the toolbar's family: the one of its installed file, loaded when the
// table lacks it; for a name without a file (a font of the document) the table's entry of
// that name. Never a file named after the family: that would be whatever lies in the
// working folder under that name. -1 when there is none.
int MainWindow::fontIndexForFamily(const QString& family)
{
    const QString path = findFontFile(family, false, false);
    if (path.isEmpty())
        return document->findFontByName(family);
    const int index = document->findFont(family, path);
    if (index >= 0)
        return index;
    return document->loadFontFile(family.toUtf8().constData(), "", path.toUtf8().constData());
}

// The toolbar's font and colour go to the selected text as one undo step. A font that
// cannot be had leaves the text's font; the colour stays applied. The page's reports are
// not acted on meanwhile (the choosers would follow the half-changed text), so its preview
// is rendered once at the end.
void MainWindow::setCurrentShape()
{
    if (updating)
        return;
    const Shape shape = document->currentShape();
    if (shape.type() != Shape::Text)
        return;
    updating = true;
    editCurrentPage([&] {
        const QColor chosen = colorCombo->currentColor();
        document->saveCurrentShapeUndo(chosen.isValid() ? chosen : shape.color());
        const int fontIndex = fontIndexForFamily(fontCombo->currentText());
        if (fontIndex >= 0)
            document->setCurrentShapeFont(fontIndex);
        document->rerenderCurrentShape();
    });
    updating = false;
    thumbnails->renderItem(document->currentPageIndex());
}

void MainWindow::textFamily(const QString&)
{
    setCurrentShape();
}

void MainWindow::textColor(const QString&)
{
    setCurrentShape();
}

void MainWindow::textSize(const QString&)
{
    setCurrentShape();
}

// --- keys

// Escape drops an armed tool; every key that reaches the window ends here.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() != Qt::Key_Escape)
        return;
    const DocPage* page = document->currentPage();
    if (page && page->tool() != DocPage::NoTool)
        document->setTool(DocPage::NoTool);
}
