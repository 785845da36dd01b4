/*
 * Edits the properties of one bookmark. The static entry points copy the record, bind a dialog to
 * the copy and leave it to runDialog to store the result. Title, style and colour reach the copy
 * through record(), while the action buttons go through ActionsTab, which changes the same copy's
 * list. After these commands updateTargetPage works out the page again from that list.
 */
#include "BookmarksDialogProp.h"

#include "ActionsTab.h"
#include "ColorComboBox.h"
#include "Prompter.h"
#include "pdf_bookmarks.h"
#include "ui_BookmarksDialogProp.h"

#include <QSize>

namespace {

// The dialog's fixed size per tab.
constexpr QSize kOptionsSize(460, 285);
constexpr QSize kActionsSize(460, 450);

// Colour components live in 0 to 255 however the record got them.
int colorComponent(int value)
{
    // Keeps the low eight bits, so values wrap instead of being clamped: 300 becomes 44 and -1
    // becomes 255.
    return value & 0xFF;
}

bool runDialog(BookmarksDialogProp& dialog, pdf_bookmarks& bookmark, const pdf_bookmarks& edited)
{
    if (Prompter::current().exec(dialog) != QDialog::Accepted)
        return false;
    // The dialog has been writing into the edited record while it ran, so it is read only now,
    // after acceptance.
    bookmark = edited;
    return true;
}

} // namespace

BookmarksDialogProp::BookmarksDialogProp(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::BookmarksDialogProp>())
{
    // Creates the widgets, so it must come before the connections and before ActionsTab, which
    // keeps pointers to them.
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The record takes a colour when the user chooses one, not when an entry is passed
    // over in the open list.
    connect(m_ui->comboColor, QOverload<const QColor&>::of(&ColorComboBox::activated), this,
            &BookmarksDialogProp::comboColor_highlighted);
    connect(m_ui->lineEdit, &QLineEdit::textEdited, this, &BookmarksDialogProp::lineEdit_Text);
    connect(m_ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BookmarksDialogProp::comboBox_style);
    m_ui->comboColor->setStandardColors();
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, &BookmarksDialogProp::tabCurrentChanged);

    m_actionsTab = std::make_unique<ActionsTab>(
        ActionsTab::Widgets { m_ui->comboBox_trigger, m_ui->comboBox_action, m_ui->treeWidget_action,
                              m_ui->pushButton_action_edit, m_ui->pushButton_action_delete },
        ActionsTab::Triggers::MouseUpOnly);
    connect(m_ui->pushButton_addAction, &QPushButton::clicked, this, &BookmarksDialogProp::pushButton_addAction);
    connect(m_ui->pushButton_action_edit, &QPushButton::clicked, this,
            &BookmarksDialogProp::pushButton_action_edit);
    connect(m_ui->pushButton_action_delete, &QPushButton::clicked, this,
            &BookmarksDialogProp::pushButton_action_delete);
    connect(m_ui->treeWidget_action, &QTreeWidget::itemClicked, this, &BookmarksDialogProp::itemClicked);

    m_ui->tabWidget->setCurrentWidget(m_ui->tab);
    // The tab widget signals only a change of tab, so this direct call sets the size even when the
    // first tab was already current.
    tabCurrentChanged(m_ui->tabWidget->currentIndex());
}

// Defined here because the unique pointers need the complete Ui and ActionsTab types to delete
// them; the header only declares both.
BookmarksDialogProp::~BookmarksDialogProp() = default;

void BookmarksDialogProp::setBookmark(pdf_bookmarks* bookmark)
{
    if (!bookmark)
        return;
    m_bookmark = bookmark;
    m_loading = true;
    // Setting the text from code does not emit textEdited, so only typing by the user reaches
    // lineEdit_Text.
    m_ui->lineEdit->setText(bookmark->title);
    // A style the chooser has no entry for shows no entry.
    m_ui->comboBox->setCurrentIndex(bookmark->style);
    m_ui->comboColor->setCurrentColor(QColor(colorComponent(bookmark->red), colorComponent(bookmark->green),
                                             colorComponent(bookmark->blue)));
    m_loading = false;
    fillActionTree();
}

void BookmarksDialogProp::setNewBookmark(pdf_bookmarks* bookmark)
{
    if (!bookmark)
        return;
    m_bookmark = bookmark;
    // The page view an add starts from, on the first page; being the list's last page
    // view, it sets the target page.
    bookmark->actions.push_back(ActionsTab::freshAction(QStringLiteral("GoTo"), QStringLiteral("A")));
    updateTargetPage();
    // Comes after the push_back, since the tree is built from the list as it stands at this
    // moment.
    fillActionTree();
}

void BookmarksDialogProp::setFieldNames(const QVector<QString>& names)
{
    m_fieldNames = names;
}

bool BookmarksDialogProp::editBookmark(pdf_bookmarks& bookmark)
{
    // Declared before the dialog and so destroyed after it, because the dialog keeps a pointer to
    // the copy.
    pdf_bookmarks copy = bookmark;
    BookmarksDialogProp dialog;
    dialog.setBookmark(&copy);
    return runDialog(dialog, bookmark, copy);
}

bool BookmarksDialogProp::editNewBookmark(pdf_bookmarks& bookmark)
{
    pdf_bookmarks copy = bookmark;
    BookmarksDialogProp dialog;
    dialog.setNewBookmark(&copy);
    return runDialog(dialog, bookmark, copy);
}

void BookmarksDialogProp::fillActionTree()
{
    // Needs a bound bookmark; both callers set m_bookmark first.
    m_actionsTab->bind(&m_bookmark->actions);
}

void BookmarksDialogProp::updateTargetPage()
{
    if (!m_bookmark)
        return;
    // Starting from -1 and letting later entries overwrite earlier ones gives the last page view.
    // With "GoTo" 3, "URI", "GoTo" 7 the target is 7; once the last is deleted it is 3, and
    // without either it is -1.
    m_bookmark->page = -1;
    for (const pdf_action_t& action : m_bookmark->actions) {
        if (action.type == QLatin1String("GoTo"))
            m_bookmark->page = action.page;
    }
}

void BookmarksDialogProp::tabCurrentChanged(int index)
{
    setFixedSize(index == 0 ? kOptionsSize : kActionsSize);
}

void BookmarksDialogProp::pushButton_addAction(bool)
{
    m_actionsTab->add(m_fieldNames);
    updateTargetPage();
}

void BookmarksDialogProp::pushButton_action_edit(bool)
{
    // False means only that no item was current; a cancelled editor also answers true, and the
    // page is then worked out again from the list.
    if (m_actionsTab->editCurrent(m_fieldNames))
        updateTargetPage();
}

void BookmarksDialogProp::pushButton_action_delete(bool)
{
    // Deleting a trigger item can remove several actions at once, so the page is taken from what
    // remains.
    m_actionsTab->deleteCurrent();
    updateTargetPage();
}

void BookmarksDialogProp::itemClicked(QTreeWidgetItem* item, int)
{
    m_actionsTab->itemClicked(item);
}

void BookmarksDialogProp::lineEdit_Text(const QString& text)
{
    if (pdf_bookmarks* b = record())
        b->title = text;
}

void BookmarksDialogProp::comboBox_style(int index)
{
    pdf_bookmarks* b = record();
    // The chooser reports -1 when no entry is selected; the record then keeps its style.
    if (b && index >= 0)
        b->style = index;
}

void BookmarksDialogProp::comboColor_highlighted(const QColor& color)
{
    if (pdf_bookmarks* b = record()) {
        // Converts a colour held in another model, such as HSV, before its components are read;
        // alpha is not stored.
        const QColor rgb = color.toRgb();
        b->red = rgb.red();
        b->green = rgb.green();
        b->blue = rgb.blue();
    }
}
