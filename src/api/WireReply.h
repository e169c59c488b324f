#pragma once
// One exchange with the service over HTTP/1.1, spoken by this program itself on a socket of its own
// (TLS through QSslSocket with Qt's certificate checks, the manager's proxy), behind the QNetworkReply
// interface the rest of the program reads replies through: every service call (Http) and every
// picture download (RemoteImageLoader).
//
// Why not Qt's own HTTP layer: it guesses where its framing says nothing, and its guesses were wrong
// where they mattered. It took a connection's close for the end of a chunked body whose close fell
// inside a chunk's size line (a body cut in half read as whole, status 200, no error), or never
// noticed that close at all; it sent a request again on its own after a lost connection; and a read
// bound on its reply made it miss closes. Here the answer's end is the framing's own (ResponseReader):
// a body ends with its length, its last chunk, or, without either, with the connection; anything that
// ends before is cut, and says so at once.
//
// The answer: its head sets the reply's status and reason (attributes), its headers (a name that came
// more than once joined with ", ", cookies with line feeds) and the manager's cookie jar, then
// metaDataChanged; the body arrives through readyRead; finished ends it. A status of 400 and more sets
// the error Qt names it with, as Qt does, the reply still complete. A transport failure sets Qt's
// error codes and texts ("Connection refused", "Connection closed", "SSL handshake failed: …"); a
// silence longer than the request's transfer time-out, or abort(), ends the reply with
// OperationCanceledError, closed.
//
// Connections: a reply on a connection of its own (`ownConnection`: a call that changes something)
// opens a new one and closes it after the answer: a kept-alive connection the server closes just as a
// request goes out loses the request, and a change is never sent twice. Other replies take an idle
// kept-alive connection of the manager's when there is one, and leave theirs for the next after a
// whole answer that keeps it (a request with TLS settings of its own keeps to a connection of its
// own); when a kept-alive connection turns out closed before any answer, the request (which has no
// body) goes once more, on a new one.
//
// The read bound (setReadBufferSize): no more than that many body bytes wait in the reply; the socket
// is not read meanwhile, and the service's sending waits in the network. The transfer time-out counts
// the service's silence only: not while the reply is full and its reader is what keeps it waiting.

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

class QAbstractSocket;
class QIODevice;
class QNetworkAccessManager;
class QTimer;

namespace quillmoor::Http {

class ResponseReader;

class WireReply final : public QNetworkReply {
    Q_OBJECT
public:
    // `body`: the request body, read once from its current position to its end (none when null); it
    // must outlive the reply.
    WireReply(QNetworkAccessManager& manager, const QByteArray& verb, const QNetworkRequest& request, QIODevice* body,
              bool ownConnection, QObject* parent = nullptr);
    ~WireReply() override;

    void abort() override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;

    // How many connections this reply opened (a test's measure of reuse).
    int connectionsOpened() const { return m_connectionsOpened; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void begin();
    void openConnection();
    void sendRequest();
    void writeBody();
    void readSocket();
    void socketFailed();
    void socketClosed();
    void applyHead();
    void fail(NetworkError code, const QString& text);
    void finish();
    // Lets go of the socket: back to the manager's idle connections when `keep`, else closed.
    void releaseSocket(bool keep);
    void restartSilence();
    bool roomForMore() const;
    // A kept-alive connection closed before any answer came: the request (bodiless) goes once more.
    bool mayTryAgain() const;
    qint64 unread() const { return m_unread.size() - m_unreadFrom; }

    QPointer<QNetworkAccessManager> m_manager;
    QByteArray m_verb;
    QIODevice* m_body = nullptr;
    qint64 m_bodyLeft = 0;
    qint64 m_bodySize = 0;
    bool m_ownConnection = false;
    bool m_shares = false;  // takes and leaves kept-alive connections
    QString m_originKey;

    QAbstractSocket* m_socket = nullptr;
    bool m_reused = false;
    bool m_triedAgain = false;
    bool m_peerClosed = false;
    int m_connectionsOpened = 0;
    std::unique_ptr<ResponseReader> m_reader;
    bool m_headApplied = false;
    bool m_done = false;
    bool m_readQueued = false;
    QTimer* m_silence = nullptr;

    QByteArray m_unread;  // body bytes not yet read by the reply's reader, from m_unreadFrom
    qsizetype m_unreadFrom = 0;
};

}  // namespace quillmoor::Http
