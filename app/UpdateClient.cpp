#include "UpdateClient.h"

#include "AppLimits.h"
#include "Utilities.h"
#include "WebAddresses.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kUpdateFilePath = QStringLiteral("/update/orvella.inf");

bool isSuccess(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

UpdateClient::UpdateClient(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(true); });
}

UpdateClient::~UpdateClient()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateClient::get(const QUrl& server, int timeoutMs)
{
    if (!WebAddresses::isWebAddress(server)) {
        QTimer::singleShot(0, this, [this] { finish(true); });
        return;
    }
    QUrl url = server;
    url.setPath(kUpdateFilePath);
    url.setQuery(QString());
    url.setFragment(QString());
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateClient::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateClient::replyFinished);
    m_timeout.start(std::max(0, timeoutMs));
}

// Reads one byte past the cap, so that a reply too long is known without keeping it.
void UpdateClient::readBody()
{
    m_body += m_reply->read(AppLimits::kUpdateReplyMaxBytes + 1 - m_body.size());
    if (m_body.size() > AppLimits::kUpdateReplyMaxBytes) {
        m_body.clear();
        finish(true);
    }
}

void UpdateClient::replyFinished()
{
    if (m_done)
        return;
    readBody();
    if (!m_done)
        finish(!isSuccess(*m_reply));
}

void UpdateClient::finish(bool error)
{
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit done(error);
}

int UpdateClient::versionNumber(const QByteArray& body)
{
    const int end = body.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? body : body.left(end)).trimmed();
    static const QRegularExpression decimal(QStringLiteral("\\A[0-9]{1,9}\\z"));
    if (!decimal.match(text).hasMatch())
        return -1;
    return stringToInt(text);
}
