/*
 * Serves HTTP on a thread of its own, with the server and its sockets living under m_host there.
 * The constructor blocks until the server is listening, so m_port can be read once it returns.
 * Each connection gathers its request until the first blank line, then writes `head` once and
 * starts a timer that writes `piece` every `intervalMs`. m_written is written on the server thread
 * and read from the test's thread.
 */
#include "TricklingServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace quillmoor::test {

TricklingServer::TricklingServer(QByteArray head, QByteArray piece, int intervalMs) {
    m_thread.setObjectName(QStringLiteral("trickling-server"));
    m_host = new QObject;
    m_host->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_host,
        [&] {
            m_server = new QTcpServer(m_host);
            // Port 0 lets the system choose a free port, which serverPort() then reports.
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, head, piece, intervalMs] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    auto* request = new QByteArray;
                    QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, head, piece, intervalMs] {
                        // Checking for the blank line before appending means `head` is written
                        // only on the read that first completes the request head, even when that
                        // head arrives split across several reads.
                        const bool started = request->contains("\r\n\r\n");
                        request->append(socket->readAll());
                        if (started || !request->contains("\r\n\r\n"))
                            return;
                        m_written += socket->write(head);
                        auto* timer = new QTimer(socket);
                        QObject::connect(timer, &QTimer::timeout, socket, [this, socket, piece] {
                            // Writes stop while 4 MiB (4 << 20 bytes) are still unsent, so a
                            // client that reads slowly does not make the buffer grow without
                            // limit.
                            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (4 << 20))
                                m_written += socket->write(piece);
                        });
                        timer->start(intervalMs);
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
    // A port of 0 means listen() failed.
    if (m_port == 0)
        qFatal("trickling server could not listen on 127.0.0.1");
}

TricklingServer::~TricklingServer() {
    // The server's sockets belong to its thread: delete them there.
    QMetaObject::invokeMethod(m_host, [this] { delete m_host; }, Qt::BlockingQueuedConnection);
    // The thread is quit only after m_host has been deleted on it.
    m_thread.quit();
    m_thread.wait();
}

QString TricklingServer::siteRoot() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

}  // namespace quillmoor::test
