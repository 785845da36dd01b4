// The Help menu's reach to the publisher: the update check and the two web pages.
//
// A check runs only when asked for. It ends silently unless the server answered with an
// update file that names a version: then the window says whether a newer one exists and
// offers its download page. Each check has its client, which reports once and is then
// dropped; a check started while another runs does not disturb it.

#include "MainWindow.h"

#include "ProgramGlobals.h"
#include "ProgramVersion.h"
#include "Prompter.h"
#include "UpdateClient.h"
#include "WebAddresses.h"

void MainWindow::setUpdateTimeout(int timeoutMs)
{
    updateTimeoutMs = timeoutMs;
}

void MainWindow::on_actionCheck_for_Update_triggered()
{
    updateClient = new UpdateClient(this);
    connect(updateClient, &UpdateClient::done, this, &MainWindow::httpdone);
    updateClient->get(WebAddresses::fromSettings().updateServer, updateTimeoutMs);
}

void MainWindow::httpdone(bool error)
{
    auto* client = qobject_cast<UpdateClient*>(sender());
    if (!client)
        return;
    disconnect(client, &UpdateClient::done, this, &MainWindow::httpdone);
    const QByteArray body = client->readAll();
    client->deleteLater();
    if (client == updateClient)
        updateClient = nullptr;
    if (error)
        return;
    const int newest = UpdateClient::versionNumber(body);
    if (newest < 0)
        return;
    if (newest <= ProgramVersion::kNumber) {
        showMessage(tr("Your version already has the last update!"));
        return;
    }
    saveChangesBox.setTextFormat(Qt::PlainText);
    saveChangesBox.setText(tr("New Version Is Available.\nDo you want to Download Now?"));
    saveChangesBox.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    saveChangesBox.setDefaultButton(QMessageBox::Ok);
    if (Prompter::current().exec(saveChangesBox) == QMessageBox::Ok)
        WebAddresses::open(WebAddresses::fromSettings().downloadPage);
}

void MainWindow::on_actionOrvella_on_the_Web_triggered()
{
    WebAddresses::open(WebAddresses::fromSettings().homePage);
}

void MainWindow::on_actionHelp_triggered()
{
    WebAddresses::open(WebAddresses::fromSettings().userGuide);
}
