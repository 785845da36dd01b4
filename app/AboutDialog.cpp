#include "AboutDialog.h"

#include "ProgramGlobals.h"
#include "ProgramVersion.h"
#include "WebAddresses.h"
#include "ui_AboutDialog.h"

#include <QEvent>

// The picture lives in the app library, which is static: the linker keeps the resources
// only when something names their initialiser. Q_INIT_RESOURCE cannot sit in a namespace.
static void initPicture()
{
    Q_INIT_RESOURCE(resources);
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AboutDialog>())
{
    initPicture();
    m_ui->setupUi(this);
    showProgramTexts();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        showProgramTexts();
    }
}

// The address comes from the settings: escaped, so it shows as written and nothing else.
void AboutDialog::showProgramTexts()
{
    m_ui->label->setText(productName + QStringLiteral(" v ")
                         + QLatin1String(ProgramVersion::kText));
    const QString page = WebAddresses::fromSettings().homePage.toString().toHtmlEscaped();
    m_ui->label_2->setText(
        QStringLiteral("<span style=\"font-size:8pt;\">%1 </span><a href=\"%2\">"
                       "<span style=\"text-decoration: underline; color:#0000ff;\">%2</span></a>")
            .arg(tr("Home page"), page));
}
