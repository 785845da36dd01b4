/*
 * Loads one action into the stacked page for its type and carries the user's edits back when OK is
 * pressed. setAction() fills the widgets first and then records what they display, because a
 * widget may show something other than the value it was given. buttonBox_accepted() branches on
 * the same type strings and uses that record to tell edits from untouched values. Actions of
 * different types share widgets: "Launch" and "URI" use one line edit, "Hide" and "ResetForm" one
 * field list, so the type decides which member receives the text or names.
 */
#include "EditActionForm.h"

#include "pdf_action_t.h"
#include "ui_EditActionForm.h"

#include <QListWidget>
#include <QSize>

#include <algorithm>

namespace {

// The editor's fixed size per page.
constexpr QSize kScriptSize(530, 380);
constexpr QSize kGoToSize(440, 330);
constexpr QSize kAddressSize(440, 240);
constexpr QSize kFieldListSize(465, 470);
constexpr QSize kSubmitSize(585, 400);

// The submission flags the format buttons own: HTML, XFDF and PDF; none of them is FDF.
constexpr int kHtmlFormat = 4;
constexpr int kXfdfFormat = 32;
constexpr int kPdfFormat = 256;
// The mask is 4 + 32 + 256 = 292; writeSubmitFormat() clears these bits before it sets the new
// one.
constexpr int kFormatBits = kHtmlFormat | kXfdfFormat | kPdfFormat;

// The format a viewer submits in: PDF overrides XFDF, which overrides HTML.
int formatOf(int flags)
{
    // The order of this list is the precedence. Flags of 260 (256 + 4) give PDF, flags of 36 (32 +
    // 4) give XFDF, and flags with none of the three bits give 0, which stands for FDF.
    for (int format : { kPdfFormat, kXfdfFormat, kHtmlFormat }) {
        if (flags & format)
            return format;
    }
    return 0;
}

bool isType(const pdf_action_t& action, const char* type)
{
    // The comparison is exact and case-sensitive, so "goto" would not count as "GoTo".
    return action.type == QLatin1String(type);
}

QVector<bool> checkStates(const QListWidget* list)
{
    // Position i holds the state of row i, so two results can be compared only while the list
    // keeps the same rows in the same order.
    QVector<bool> checks;
    for (int i = 0; i < list->count(); ++i)
        checks.append(list->item(i)->checkState() == Qt::Checked);
    return checks;
}

void setAllChecked(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Takes the widget's value only when the user changed what it showed.
template <typename T>
void takeIfChanged(T& field, const T& now, const T& shown)
{
    // For a page of 12000 the spin box shows 10000. If it still shows 10000 at OK, both values
    // agree and the action keeps 12000.
    if (now != shown)
        field = now;
}

} // namespace

EditActionForm::EditActionForm(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::EditActionForm>())
{
    // This creates the widgets, so it has to come before the connections that use them.
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &EditActionForm::buttonBox_accepted);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->pushButton_select, &QPushButton::clicked, this, &EditActionForm::pushButton_select);
    connect(m_ui->pushButton_select_2, &QPushButton::clicked, this, &EditActionForm::pushButton_select_2);
    connect(m_ui->pushButton_deselect, &QPushButton::clicked, this, &EditActionForm::pushButton_deselect);
    connect(m_ui->pushButton_deselect_2, &QPushButton::clicked, this, &EditActionForm::pushButton_deselect_2);
}

// Defined here because the header only declares Ui::EditActionForm, and unique_ptr needs the
// complete type to delete it.
EditActionForm::~EditActionForm() = default;

void EditActionForm::setFieldNames(const QVector<QString>& names)
{
    m_fieldNames = names;
}

void EditActionForm::setAction(pdf_action_t* action)
{
    // With a null action m_action stays as it was; on a new editor OK then closes the dialog
    // without writing.
    if (!action)
        return;
    m_action = action;
    if (isType(*action, "JavaScript")) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->page);
        m_ui->plainTextEdit_java->setPlainText(action->script);
        setFixedSize(kScriptSize);
    } else if (isType(*action, "GoTo")) {
        setUpGoTo();
    } else if (isType(*action, "Launch")) {
        setUpAddress(tr("Open/execute a File"), tr("Enter a file:"), true, action->file);
    } else if (isType(*action, "URI")) {
        setUpAddress(tr("Open a web link"), tr("Enter a web site:"), false, action->address);
    } else if (isType(*action, "Hide")) {
        setUpFieldList(tr("Show/Hide Fields"), true);
    } else if (isType(*action, "ResetForm")) {
        setUpFieldList(tr("Reset Form"), false);
    } else if (isType(*action, "SubmitForm")) {
        setUpSubmit();
    }
    // Any other type keeps the page and size the form was built with.
    rememberShown();
}

void EditActionForm::setUpGoTo()
{
    m_ui->stackedWidget->setCurrentWidget(m_ui->page_2);
    // setValue() moves a value outside the box's range to the nearest bound, so rememberShown()
    // has to read the boxes rather than the action.
    m_ui->spinBox_pageNo->setValue(m_action->page);
    m_ui->spinBox_zoom->setValue(m_action->zoom);
    m_ui->spinBox_left->setValue(m_action->left);
    m_ui->spinBox_top->setValue(m_action->top);
    setFixedSize(kGoToSize);
}

void EditActionForm::setUpAddress(const QString& title, const QString& label, bool browse, const QString& text)
{
    m_ui->stackedWidget->setCurrentWidget(m_ui->page_3);
    m_ui->groupBox_6->setTitle(title);
    m_ui->label_5->setText(label);
    m_ui->pushButton_browse->setVisible(browse);
    m_ui->lineEdit->setText(text);
    setFixedSize(kAddressSize);
}

void EditActionForm::setUpFieldList(const QString& title, bool showHideChoice)
{
    m_ui->stackedWidget->setCurrentWidget(m_ui->page_4);
    m_ui->groupBox_7->setTitle(title);
    if (showHideChoice) {
        (m_action->hide ? m_ui->radioButton_hide : m_ui->radioButton_show)->setChecked(true);
    } else {
        // A form reset has no show or hide state to choose, and buttonBox_accepted() does not read
        // these buttons for it.
        m_ui->radioButton_hide->hide();
        m_ui->radioButton_show->hide();
    }
    fillFieldList(m_ui->listWidget_forms);
    setFixedSize(kFieldListSize);
}

void EditActionForm::setUpSubmit()
{
    m_ui->stackedWidget->setCurrentWidget(m_ui->page_5);
    switch (formatOf(m_action->submitFlags)) {
    case kHtmlFormat:
        m_ui->radioButton_html->setChecked(true);
        break;
    case kXfdfFormat:
        m_ui->radioButton_xfdf->setChecked(true);
        break;
    case kPdfFormat:
        m_ui->radioButton_pdf->setChecked(true);
        break;
    default:
        m_ui->radioButton_fdf->setChecked(true);
        break;
    }
    m_ui->lineEdit_method->setText(m_action->file);
    fillFieldList(m_ui->listWidget_forms_2);
    setFixedSize(kSubmitSize);
}

// An action without field names concerns every field: all of them show checked.
void EditActionForm::fillFieldList(QListWidget* list) const
{
    const auto& named = m_action->fieldNames;
    for (const QString& name : m_fieldNames) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(name, list);
        // If the action names only "a" and the list offers "a" and "b", then "a" is checked and
        // "b" is not. A named field that the list does not offer gets no row; writeFieldNames()
        // carries it over.
        const bool checked = named.empty() || std::find(named.begin(), named.end(), name) != named.end();
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Reads the widgets of all pages, whichever is current, since the ones not in use cost nothing. It
// must run after the page is filled, or the filled-in values themselves would look like edits.
void EditActionForm::rememberShown()
{
    m_shown.script = m_ui->plainTextEdit_java->toPlainText();
    m_shown.page = m_ui->spinBox_pageNo->value();
    m_shown.left = m_ui->spinBox_left->value();
    m_shown.top = m_ui->spinBox_top->value();
    m_shown.zoom = m_ui->spinBox_zoom->value();
    m_shown.text = m_ui->lineEdit->text();
    m_shown.method = m_ui->lineEdit_method->text();
    m_shown.hide = m_ui->radioButton_hide->isChecked();
    m_shown.format = checkedFormat();
    if (QListWidget* list = currentFieldList())
        m_shown.checks = checkStates(list);
}

void EditActionForm::buttonBox_accepted()
{
    if (m_action) {
        pdf_action_t& a = *m_action;
        // The type is read from the action again, so it must be the same as when setAction() chose
        // the page.
        if (isType(a, "JavaScript")) {
            takeIfChanged(a.script, m_ui->plainTextEdit_java->toPlainText(), m_shown.script);
        } else if (isType(a, "GoTo")) {
            writeGoTo();
        } else if (isType(a, "Launch")) {
            takeIfChanged(a.file, m_ui->lineEdit->text(), m_shown.text);
        } else if (isType(a, "URI")) {
            takeIfChanged(a.address, m_ui->lineEdit->text(), m_shown.text);
        } else if (isType(a, "Hide")) {
            a.hide = m_ui->radioButton_hide->isChecked();
            writeFieldNames(m_ui->listWidget_forms);
        } else if (isType(a, "ResetForm")) {
            writeFieldNames(m_ui->listWidget_forms);
        } else if (isType(a, "SubmitForm")) {
            writeFieldNames(m_ui->listWidget_forms_2);
            writeSubmitFormat();
            takeIfChanged(a.file, m_ui->lineEdit_method->text(), m_shown.method);
        }
    }
    accept();
}

void EditActionForm::writeGoTo()
{
    takeIfChanged(m_action->page, m_ui->spinBox_pageNo->value(), m_shown.page);
    takeIfChanged(m_action->zoom, m_ui->spinBox_zoom->value(), m_shown.zoom);
    takeIfChanged(m_action->left, m_ui->spinBox_left->value(), m_shown.left);
    takeIfChanged(m_action->top, m_ui->spinBox_top->value(), m_shown.top);
}

// The checked names in list order, then the action's names that the list does not offer
// (fields of other pages), as they stood.
void EditActionForm::writeFieldNames(const QListWidget* list)
{
    // The states are compared as a whole, so a box that was changed and then changed back counts
    // as untouched. The early return also preserves the original order of the names.
    if (checkStates(list) == m_shown.checks)
        return;
    // If the list offers "a" and "b", the action names "x" and "a", and the user checks "b", the
    // result is "a", "b", "x".
    CheckedVector<QString> names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            names.push_back(list->item(i)->text());
    }
    for (const QString& name : m_action->fieldNames) {
        if (!m_fieldNames.contains(name))
            names.push_back(name);
    }
    m_action->fieldNames = names;
}

void EditActionForm::writeSubmitFormat()
{
    const int format = checkedFormat();
    // With flags of 5 (HTML plus bit 1), choosing PDF gives 5 & ~292 = 1, then 1 | 256 = 257.
    // Choosing FDF leaves 1, as its format value is 0.
    if (format != m_shown.format)
        m_action->submitFlags = (m_action->submitFlags & ~kFormatBits) | format;
}

int EditActionForm::checkedFormat() const
{
    if (m_ui->radioButton_html->isChecked())
        return kHtmlFormat;
    if (m_ui->radioButton_xfdf->isChecked())
        return kXfdfFormat;
    if (m_ui->radioButton_pdf->isChecked())
        return kPdfFormat;
    return 0;
}

// Null for a page without a field list, in which case rememberShown() leaves the recorded check
// states empty.
QListWidget* EditActionForm::currentFieldList() const
{
    QWidget* page = m_ui->stackedWidget->currentWidget();
    if (page == m_ui->page_4)
        return m_ui->listWidget_forms;
    if (page == m_ui->page_5)
        return m_ui->listWidget_forms_2;
    return nullptr;
}

void EditActionForm::pushButton_select()
{
    setAllChecked(m_ui->listWidget_forms, true);
}

void EditActionForm::pushButton_deselect()
{
    setAllChecked(m_ui->listWidget_forms, false);
}

// The buttons with the suffix _2 serve the list on the submission page. As with the other pair,
// only the check marks change here; the action waits for OK.
void EditActionForm::pushButton_select_2()
{
    setAllChecked(m_ui->listWidget_forms_2, true);
}

void EditActionForm::pushButton_deselect_2()
{
    setAllChecked(m_ui->listWidget_forms_2, false);
}
