// DocPage's edits of shapes: deletion, z-order, the in-place text editor, the properties
// editor, the font-size step, the recorded colour change and undo.
//
// Each edit pushes one record per shape it changes, a copy of the shape before the change
// without its selected flag. The in-place edit and the properties write-back find their
// shape by the name it had when they began, so nothing that reorders the list in between
// can make them write into another shape.

#include "DocPage.h"

#include "FT_TextEdit.h"
#include "FieldPropertiesEditor.h"
#include "Rounding.h"

#include <QPointer>

#include <algorithm>

UndoRecord DocPage::undoRecordOf(int index) const
{
    UndoRecord record(index, m_shapes.at(index));
    record.shape.setSelected(false);
    return record;
}

void DocPage::restoreCurrent(const QString& name)
{
    m_currentIndex = name.isEmpty() ? -1 : indexOfShape(name);
}

// --- deletion and z-order

void DocPage::deleteAllSelectShapes()
{
    assertGuiThread();
    // Refused while an edit is open: the Delete key belongs to the editor then.
    if (!isEditable() || m_editIndex >= 0)
        return;
    finishDrag();
    const int saved = m_currentIndex;
    if (hasCurrentShape()) {
        m_undoStack.push(undoRecordOf(m_currentIndex));
        update(m_shapes.at(m_currentIndex).rect());
        removeShapeAt(m_currentIndex);
    }
    m_dragIndex = -1;
    m_hoverIndex = -1;
    m_currentIndex = -1;
    for (int i = 0; i < m_shapes.size();) {
        if (!m_shapes.at(i).isSelected()) {
            ++i;
            continue;
        }
        // The next shape moves into place i.
        m_undoStack.push(undoRecordOf(i));
        update(m_shapes.at(i).rect());
        removeShapeAt(i);
    }
    m_selection.clear();
    m_multiSelection = false;
    // The shape that took the old current one's place, or the new last one.
    const int next = std::min(saved, int(m_shapes.size()) - 1);
    if (next >= 0)
        setCurrentIndex(next);
    emit reloadDoc();
}

void DocPage::bringToFront(const QString& name)
{
    moveShapeTo(name, true);
}

void DocPage::sendToBack(const QString& name)
{
    moveShapeTo(name, false);
}

void DocPage::bring_to_FrontCurrent()
{
    bringToFront(currentShapeName());
}

void DocPage::send_to_BackCurrent()
{
    sendToBack(currentShapeName());
}

void DocPage::moveShapeTo(const QString& name, bool toFront)
{
    if (name.isEmpty() || !prepareEdit())
        return;
    const int idx = indexOfShape(name);
    const int end = toFront ? m_shapes.size() - 1 : 0;
    if (idx < 0 || idx == end)
        return;
    // The current shape stays current wherever it goes, so the next Delete or font step
    // acts on the shape the user picked.
    const QString current = currentShapeName();
    m_undoStack.push(undoRecordOf(idx));
    m_shapes.move(idx, end);
    m_hoverIndex = -1;
    update(m_shapes.at(end).rect());
    restoreCurrent(current);
    notifyShapeChanged(name);
    emit reloadDoc();
}

// --- the in-place editor

void DocPage::editText()
{
    assertGuiThread();
    if (!isEditable() || m_fieldsLocked || m_editIndex >= 0 || !hasCurrentShape())
        return;
    finishDrag();
    const Shape& shape = m_shapes.at(m_currentIndex);
    if (shape.type() != Shape::Text || !FT_TextEdit::laysOutRun(shape.matrix()))
        return;
    auto* editor = new FT_TextEdit(this);
    m_editor = editor;
    m_editIndex = m_currentIndex;
    m_editName = shape.name();
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setColor(shape.color());
    editor->setGeometry(shape.rect());
    editor->setText(shape.text());
    editor->setGlyphPositions(shape.glyphPositions());
    editor->setGlyphIds(shape.glyphIds());
    editor->setFace(shape.face());
    editor->setFontSize(shape.fontSize());
    editor->setZoom(m_zoom);
    const Shape::Matrix& m = shape.matrix();
    editor->setMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    connect(editor, &FT_TextEdit::exit_event, this, &DocPage::textedit_exit_event);
    editor->show();
    editor->grabKeyboard();
    editor->setFocus();
    update(shape.rect());
}

FT_TextEdit* DocPage::editor() const
{
    return m_editIndex >= 0 ? m_editor.data() : nullptr;
}

void DocPage::textedit_exit_event(int value)
{
    if (m_editIndex < 0)
        return;
    // Only the first exit counts: hiding the editor takes its focus, and it reports the
    // loss of focus as a second commit.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    if (value > 0)
        applyTextEdit();
    closeEditor();
    emit reloadDoc();
}

void DocPage::commitEdit()
{
    if (m_editIndex >= 0)
        textedit_exit_event(1);
}

void DocPage::cancelEdit()
{
    if (m_editIndex < 0)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    closeEditor();
}

void DocPage::closeEditor()
{
    const int i = indexOfShape(m_editName);
    m_editIndex = -1;
    m_editName.clear();
    if (m_editor) {
        // Hiding keeps the editor's keyboard grab, which would take the keys until the
        // editor is deleted; it is still inside its own key handler, so that comes later.
        m_editor->releaseKeyboard();
        m_editor->hide();
        m_editor->deleteLater();
    }
    m_editor = nullptr;
    if (i >= 0)
        update(m_shapes.at(i).rect());
}

void DocPage::applyTextEdit()
{
    if (m_editIndex < 0 || !m_editor)
        return;
    const int i = indexOfShape(m_editName);
    if (i < 0)
        return;
    m_editIndex = i;
    m_undoStack.push(undoRecordOf(i));
    Shape& shape = m_shapes[i];
    const QRect old = shape.rect();
    shape.setGlyphPositions(m_editor->glyphPositions());
    shape.setGlyphIds(m_editor->glyphIds());
    shape.setText(m_editor->text());
    const int w = m_editor->width();
    const int h = m_editor->height();
    shape.setDisplayRect(QRect(old.topLeft(), QSize(w, h)));
    shape.setBaseRect(QRect(shape.baseRect().topLeft(),
                            QSize(roundHalfAwayFromZero(w / m_zoom), roundHalfAwayFromZero(h / m_zoom))));
    shape.setDirty(true);
    update(old);
    update(shape.rect());
    notifyShapeChanged(m_editName);
}

// --- properties, font step and colour

void DocPage::showFormProperties()
{
    if (!prepareEdit() || !hasCurrentShape() || !m_propertiesEditor)
        return;
    const Shape& shape = m_shapes.at(m_currentIndex);
    if (!shape.isField())
        return;
    const QString name = shape.name();
    FieldProperties copy = shape.fieldProperties();
    QVector<QString> names;
    for (const Shape& s : qAsConst(m_shapes))
        if (s.isField())
            names.append(s.fieldProperties().name);
    // The editor runs its own event loop, in which the page may go.
    const QPointer<DocPage> alive(this);
    m_propertiesEditor->editFieldProperties(copy, names);
    if (!alive)
        return;
    const int i = indexOfShape(name);
    if (i < 0 || m_shapes.at(i).fieldProperties() == copy)
        return;
    m_shapes[i].setFieldProperties(copy);
    update(m_shapes.at(i).rect());
    notifyShapeChanged(name);
    emit reloadDoc();
}

void DocPage::changeCurrentFontSize(const int& direction)
{
    if (!prepareEdit() || !hasCurrentShape())
        return;
    Shape& shape = m_shapes[m_currentIndex];
    // Only text has a size to step; a record for anything else would undo nothing.
    if (shape.type() != Shape::Text)
        return;
    m_undoStack.push(undoRecordOf(m_currentIndex));
    update(shape.rect());
    shape.stepFontSize(direction);
    update(shape.rect());
    notifyShapeChanged(shape.name());
    emit reloadDoc();
}

void DocPage::pushShapeUndo(const QString& name, const QColor& colour, bool update)
{
    if (name.isEmpty() || !prepareEdit())
        return;
    const int i = indexOfShape(name);
    if (i < 0)
        return;
    m_undoStack.push(undoRecordOf(i));
    m_shapes[i].setColor(colour);
    if (update)
        QWidget::update(m_shapes.at(i).rect());
    notifyShapeChanged(name);
    emit reloadDoc();
}

// --- undo

void DocPage::undo()
{
    assertGuiThread();
    if (!isEditable())
        return;
    // This undo ends the edit (with its record) instead of undoing.
    if (m_editIndex >= 0) {
        commitEdit();
        return;
    }
    finishDrag();
    if (m_undoStack.isEmpty())
        return;
    UndoRecord record = m_undoStack.pop();
    Shape& restored = record.shape;
    // Made at another zoom, its displayed geometry comes again from its zoom-1 geometry.
    restored.setZoom(m_zoom, false, true);
    const QString current = currentShapeName();
    const int k = std::clamp(record.index, 0, int(m_shapes.size()));
    const bool atRecordedPlace = k < m_shapes.size() && m_shapes.at(k).name() == restored.name();
    const int i = atRecordedPlace ? k : indexOfShape(restored.name());
    if (i < 0) {
        // A deleted shape comes back unselected.
        restored.setSelected(false);
        insertShapeAt(k, restored);
    } else {
        // The selection is not the record's to change.
        restored.setSelected(m_shapes.at(i).isSelected());
        update(m_shapes.at(i).rect());
        if (i == k) {
            m_shapes[i] = restored;
        } else {
            removeShapeAt(i);
            insertShapeAt(std::min(k, int(m_shapes.size())), restored);
        }
    }
    m_hoverIndex = -1;
    update(restored.rect());
    restoreCurrent(current);
    notifyShapeChanged(restored.name());
    emit reloadDoc();
}
