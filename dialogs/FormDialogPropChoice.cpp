// FormDialogProp: the choice page of combo and list boxes: the option list with its two
// parallel lists (display texts and export values), the current item and the flags.
//
// Every row of listWidget_listbox is the display text at the same index. A record may come
// with fewer export values than display texts: a missing one reads as empty, and before a
// change of the list the missing ones are filled in as empty, so that the lists stay
// parallel from then on; no list is ever read or written outside its length.

#include "FormDialogProp.h"

#include "FieldFlags.h"
#include "FieldProperties.h"
#include "ui_FormDialogProp.h"

namespace {

// The bits the choice page owns; any other bit is kept.
constexpr int kChoiceFlags = FieldFlags::Combo | FieldFlags::Edit | FieldFlags::Sort | FieldFlags::MultiSelect
    | FieldFlags::DoNotSpellCheck | FieldFlags::CommitOnSelChange;

bool inRange(int index, std::size_t size)
{
    return index >= 0 && std::size_t(index) < size;
}

QString exportValueAt(const FieldProperties& p, int index)
{
    return inRange(index, p.exportValues.size()) ? p.exportValues[std::size_t(index)] : QString();
}

void padExportValues(FieldProperties& p)
{
    if (p.exportValues.size() < p.optionTexts.size())
        p.exportValues.resize(p.optionTexts.size());
}

template <typename List>
void eraseAt(List& list, int index)
{
    if (inRange(index, list.size()))
        list.erase(list.begin() + index);
}

} // namespace

void FormDialogProp::fillChoicePage()
{
    const FieldProperties& p = *m_props;
    QListWidget* list = m_ui->listWidget_listbox;
    for (const QString& text : p.optionTexts)
        list->addItem(text);
    if (inRange(p.selectedIndex, p.optionTexts.size()))
        list->setCurrentRow(p.selectedIndex);
    m_ui->checkBox_listbox_sort->setChecked(p.fieldFlags & FieldFlags::Sort);
    if (p.fieldKind == FieldProperties::KindListBox)
        m_ui->checkBox_listbox_mselect->setChecked(p.fieldFlags & FieldFlags::MultiSelect);
    else
        m_ui->checkBox_ComBox_text->setChecked(p.fieldFlags & FieldFlags::Edit);
    m_ui->checkBox_listbox_commit->setChecked(p.fieldFlags & FieldFlags::CommitOnSelChange);
    m_ui->lineEdit_listbox->setText(p.value);
    m_ui->lineEdit_listbox_export->setText(p.exportValue);
}

void FormDialogProp::checkBox_listbox(int)
{
    FieldProperties* p = record();
    if (!p)
        return;
    const Ui::FormDialogProp& ui = *m_ui;
    int flags = 0;
    if (p->fieldKind == FieldProperties::KindListBox) {
        flags = FieldFlags::DoNotSpellCheck;
        if (ui.checkBox_listbox_mselect->isChecked())
            flags |= FieldFlags::MultiSelect;
    } else {
        flags = FieldFlags::Combo;
        if (ui.checkBox_ComBox_text->isChecked())
            flags |= FieldFlags::Edit;
    }
    if (ui.checkBox_listbox_sort->isChecked())
        flags |= FieldFlags::Sort;
    if (ui.checkBox_listbox_commit->isChecked())
        flags |= FieldFlags::CommitOnSelChange;
    p->fieldFlags = (p->fieldFlags & ~kChoiceFlags) | flags;
}

void FormDialogProp::listItemActivated(QListWidgetItem* item)
{
    FieldProperties* p = record();
    if (!p || !item)
        return;
    p->value = item->text();
    m_ui->lineEdit_listbox->setText(item->text());
    p->selectedIndex = m_ui->listWidget_listbox->row(item);
    m_ui->lineEdit_listbox_export->setText(exportValueAt(*p, p->selectedIndex));
    p->exportValue = m_ui->lineEdit_listbox_export->text();
}

void FormDialogProp::lineEdit_listbox(const QString& text)
{
    if (FieldProperties* p = record())
        p->value = text;
}

void FormDialogProp::lineEdit_listbox_export(const QString& text)
{
    FieldProperties* p = record();
    if (!p)
        return;
    p->exportValue = text;
    if (inRange(p->selectedIndex, p->exportValues.size()))
        p->exportValues[std::size_t(p->selectedIndex)] = text;
}

void FormDialogProp::pushButton_ListBox_AddItem(bool)
{
    FieldProperties* p = record();
    if (!p || p->value.isEmpty())
        return;
    if (p->exportValue.isEmpty())
        p->exportValue = p->value;
    padExportValues(*p);
    const int row = int(p->optionTexts.size());
    p->optionTexts.push_back(p->value);
    p->exportValues.insert(p->exportValues.begin() + row, p->exportValue);
    m_ui->listWidget_listbox->addItem(p->value);
    m_ui->listWidget_listbox->setCurrentRow(row);
}

void FormDialogProp::pushButton_ListBox_DeleteItem(bool)
{
    FieldProperties* p = record();
    if (!p)
        return;
    QListWidget* list = m_ui->listWidget_listbox;
    const int row = list->currentRow();
    p->selectedIndex = row;
    if (row < 0)
        return;
    delete list->takeItem(row);
    eraseAt(p->optionTexts, row);
    eraseAt(p->exportValues, row);
    if (list->count() > 0) {
        list->setCurrentRow(0);
        listItemActivated(list->item(0));
        return;
    }
    // No item is left to select: an index of 0 would silently select the next one added.
    p->selectedIndex = -1;
    p->value.clear();
    p->exportValue.clear();
}

void FormDialogProp::pushButton_ListBox_UpItem(bool)
{
    FieldProperties* p = record();
    if (!p)
        return;
    const int row = m_ui->listWidget_listbox->currentRow();
    p->selectedIndex = row;
    if (row > 0)
        moveCurrentOption(row, row - 1);
}

void FormDialogProp::pushButton_ListBox_DownItem(bool)
{
    FieldProperties* p = record();
    if (!p)
        return;
    const int row = m_ui->listWidget_listbox->currentRow();
    p->selectedIndex = row;
    if (row >= 0 && row + 1 < m_ui->listWidget_listbox->count())
        moveCurrentOption(row, row + 1);
}

// The entry at `to` takes the place of the current one, which lands at `to` with the
// texts of the two edits (its own after a click, or what was typed since).
void FormDialogProp::moveCurrentOption(int from, int to)
{
    FieldProperties& p = *m_props;
    if (!inRange(from, p.optionTexts.size()) || !inRange(to, p.optionTexts.size()))
        return;
    padExportValues(p);
    const auto f = std::size_t(from);
    const auto t = std::size_t(to);
    p.optionTexts[f] = p.optionTexts[t];
    p.exportValues[f] = p.exportValues[t];
    p.optionTexts[t] = p.value;
    p.exportValues[t] = p.exportValue;
    QListWidget* list = m_ui->listWidget_listbox;
    delete list->takeItem(from);
    list->insertItem(to, p.value);
    list->setCurrentRow(to);
    p.selectedIndex = to;
}
