#pragma once
// A bare HTTP server on 127.0.0.1, on a thread of its own, for answers the sample service does not
// give: after each request's head it writes `head`, then `piece` every `intervalMs` until the client
// goes (an endless reply, or a trickle that never falls silent).

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;

namespace quillmoor::test {

class TricklingServer {
public:
    TricklingServer(QByteArray head, QByteArray piece, int intervalMs);
    ~TricklingServer();
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    QString siteRoot() const;
    // Bytes written so far (head and pieces, all connections).
    qint64 bytesWritten() const { return m_written.load(); }

private:
    QThread m_thread;
    QObject* m_host = nullptr;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    std::atomic<qint64> m_written{0};
};

}  // namespace quillmoor::test
