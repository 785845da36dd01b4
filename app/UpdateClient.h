#pragma once
// One update check: an HTTP GET of the publisher's update file, answered once by
// done(error), always later than get() returns.
//
// Only a complete reply with a 2xx status is an answer (error false). No connection, any
// other status (a redirect too: it is not followed), a body longer than
// AppLimits::kUpdateReplyMaxBytes and no complete reply within the timeout are errors;
// a server that is no web address is one as well, without a request.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

class QNetworkReply;
class QUrl;

class UpdateClient : public QObject
{
    Q_OBJECT

public:
    explicit UpdateClient(QObject* parent = nullptr);
    ~UpdateClient() override;

    // Asks the server for "/update/orvella.inf"; returns at once.
    void get(const QUrl& server, int timeoutMs);
    // The reply's body as far as it came.
    QByteArray readAll() const { return m_body; }

    // The version an update file names: its text up to the first NUL byte, read as
    // Latin-1, as a decimal number (blanks around it allowed); -1 when it is none.
    static int versionNumber(const QByteArray& body);

signals:
    void done(bool error);

private:
    void readBody();
    void replyFinished();
    void finish(bool error);

    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr; // a child of m_manager
    QTimer m_timeout;
    QByteArray m_body;
    bool m_done = false;
};
