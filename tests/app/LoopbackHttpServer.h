#pragma once
// An HTTP server on 127.0.0.1 (a port of the system's choosing) for the length of a test:
// it answers every request with the one prepared reply, or holds the connection open
// without a word, and records the request lines it was sent. Nothing leaves the machine.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("LoopbackHttpServer: cannot listen on 127.0.0.1");
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    // The reply to every request: status line, headers with the body's length, the body.
    void reply(int status, const QByteArray& reason, const QByteArray& body,
               const QByteArray& extraHeaders = QByteArray())
    {
        m_reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n"
            + "Content-Type: text/plain\r\n" + extraHeaders
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
            + "Connection: close\r\n\r\n" + body;
        m_silent = false;
    }
    // Accepts, reads and never answers.
    void staySilent() { m_silent = true; }

    // "GET /path HTTP/1.1" of each request received.
    QStringList requestLines;

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket* socket)
    {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        const int end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requestLines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        m_requests.remove(socket);
        if (m_silent)
            return;
        socket->write(m_reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
    QByteArray m_reply;
    bool m_silent = false;
};
