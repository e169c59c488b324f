#include "api/WireReply.h"

#include "api/BoundedCookieJar.h"
#include "api/ResponseReader.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QLocale>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace quillmoor::Http {

namespace {

// What one read takes off the socket at most, and what the socket itself holds at most: past that,
// the service's sending waits in the network.
constexpr qint64 kReadPiece = 256 * 1024;
constexpr qint64 kSocketBuffer = 256 * 1024;
// What the request's body keeps waiting in the socket at most while it is sent.
constexpr qint64 kWritePiece = 256 * 1024;
// How long an idle kept-alive connection is kept, and how many of one origin.
constexpr int kIdleMs = 30000;
constexpr int kMostIdle = 6;

QString originKeyOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme + QStringLiteral("://") + url.host().toLower() + u':' +
           QString::number(url.port(scheme == u"https" ? 443 : 80));
}

// The idle kept-alive connections of one manager, by origin. A connection that the server closes, or
// that says anything while idle, or that stays idle kIdleMs, is closed.
class ConnectionPool final : public QObject {
public:
    explicit ConnectionPool(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("quillmoorConnections")); }

    static ConnectionPool& of(QNetworkAccessManager& manager) {
        auto* pool = manager.findChild<ConnectionPool*>(QStringLiteral("quillmoorConnections"), Qt::FindDirectChildrenOnly);
        return pool ? *pool : *new ConnectionPool(&manager);
    }

    QAbstractSocket* take(const QString& key) {
        while (QAbstractSocket* socket = m_idle.take(key)) {
            socket->disconnect(this);
            delete socket->findChild<QTimer*>(QStringLiteral("idle"), Qt::FindDirectChildrenOnly);
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
                return socket;
            socket->abort();
            socket->deleteLater();
        }
        return nullptr;
    }

    void keep(const QString& key, QAbstractSocket* socket) {
        if (m_idle.count(key) >= kMostIdle) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->setParent(this);
        m_idle.insert(key, socket);
        const auto drop = [this, key, socket] {
            m_idle.remove(key, socket);
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        };
        connect(socket, &QAbstractSocket::disconnected, this, drop);
        connect(socket, &QAbstractSocket::errorOccurred, this, drop);
        connect(socket, &QAbstractSocket::readyRead, this, drop);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, drop);
        idle->start(kIdleMs);
    }

private:
    QMultiHash<QString, QAbstractSocket*> m_idle;
};

QNetworkAccessManager::Operation operationOf(const QByteArray& verb) {
    if (verb == "GET")
        return QNetworkAccessManager::GetOperation;
    if (verb == "HEAD")
        return QNetworkAccessManager::HeadOperation;
    if (verb == "PUT")
        return QNetworkAccessManager::PutOperation;
    if (verb == "POST")
        return QNetworkAccessManager::PostOperation;
    if (verb == "DELETE")
        return QNetworkAccessManager::DeleteOperation;
    return QNetworkAccessManager::CustomOperation;
}

// The error Qt names an answer of `status` with (and none below 400).
QNetworkReply::NetworkError errorOfStatus(int status) {
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: break;
    }
    if (status >= 400 && status < 500)
        return QNetworkReply::UnknownContentError;
    if (status >= 500)
        return QNetworkReply::UnknownServerError;
    return QNetworkReply::NoError;
}

}  // namespace

WireReply::WireReply(QNetworkAccessManager& manager, const QByteArray& verb, const QNetworkRequest& request,
                     QIODevice* body, bool ownConnection, QObject* parent)
    : QNetworkReply(parent),
      m_manager(&manager),
      m_verb(verb.toUpper()),
      m_body(body),
      m_ownConnection(ownConnection),
      m_originKey(originKeyOf(request.url())),
      m_reader(std::make_unique<ResponseReader>(verb.toUpper() == "HEAD")) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operationOf(m_verb));
    if (operation() == QNetworkAccessManager::CustomOperation) {
        QNetworkRequest withVerb = request;
        withVerb.setAttribute(QNetworkRequest::CustomVerbAttribute, m_verb);
        setRequest(withVerb);
    }
    // A connection is shared between replies of one origin that trust the same: a request with TLS
    // settings of its own has a connection of its own.
    m_shares = !ownConnection && (request.url().scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
                                  request.sslConfiguration() == QSslConfiguration::defaultConfiguration());
    if (m_body)
        m_bodyLeft = std::max<qint64>(0, m_body->size() - m_body->pos());
    m_bodySize = m_bodyLeft;
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_silence = new QTimer(this);
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &WireReply::abort);
    // Started on the next turn, as Qt starts its replies: the caller connects to the signals first.
    QMetaObject::invokeMethod(this, &WireReply::begin, Qt::QueuedConnection);
}

WireReply::~WireReply() { releaseSocket(false); }

void WireReply::restartSilence() {
    if (m_done)
        return;
    int ms = request().transferTimeout();
    if (ms <= 0 && m_manager)
        ms = m_manager->transferTimeout();
    if (ms > 0)
        m_silence->start(ms);
}

void WireReply::begin() {
    if (m_done)
        return;
    const QString scheme = url().scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url().host().isEmpty()) {
        fail(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(scheme));
        return;
    }
    restartSilence();
    if (m_shares && m_manager) {
        if (QAbstractSocket* socket = ConnectionPool::of(*m_manager).take(m_originKey)) {
            m_socket = socket;
            m_socket->setParent(this);
            m_reused = true;
            connect(m_socket, &QAbstractSocket::readyRead, this, &WireReply::readSocket);
            connect(m_socket, &QAbstractSocket::errorOccurred, this, &WireReply::socketFailed);
            connect(m_socket, &QAbstractSocket::disconnected, this, &WireReply::socketClosed);
            connect(m_socket, &QAbstractSocket::bytesWritten, this, &WireReply::writeBody);
            sendRequest();
            return;
        }
    }
    openConnection();
}

void WireReply::openConnection() {
    const bool encrypted = url().scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const QString host = url().host();
    const quint16 port = quint16(url().port(encrypted ? 443 : 80));
    m_reused = false;
    ++m_connectionsOpened;
    QSslSocket* ssl = nullptr;
    if (encrypted) {
        if (!QSslSocket::supportsSsl()) {
            fail(SslHandshakeFailedError, QStringLiteral("SSL handshake failed: TLS is not available"));
            return;
        }
        ssl = new QSslSocket(this);
        ssl->setSslConfiguration(request().sslConfiguration());
        ssl->setPeerVerifyName(host);
        m_socket = ssl;
        connect(ssl, &QSslSocket::encrypted, this, &WireReply::sendRequest);
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QAbstractSocket::connected, this, &WireReply::sendRequest);
    }
    if (m_manager)
        m_socket->setProxy(m_manager->proxy());
    m_socket->setReadBufferSize(kSocketBuffer);
    connect(m_socket, &QAbstractSocket::readyRead, this, &WireReply::readSocket);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &WireReply::socketFailed);
    connect(m_socket, &QAbstractSocket::disconnected, this, &WireReply::socketClosed);
    connect(m_socket, &QAbstractSocket::bytesWritten, this, &WireReply::writeBody);
    connect(m_socket, &QAbstractSocket::connected, this, &WireReply::restartSilence);
    if (ssl)
        ssl->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
}

void WireReply::sendRequest() {
    if (m_done || !m_socket)
        return;
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    restartSilence();
    // The request line and the headers Qt's own layer sent, with this layer's framing.
    QUrl address = url();
    QUrl::FormattingOptions form = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
    if (address.path().isEmpty())
        address.setPath(QStringLiteral("/"));
    else
        form |= QUrl::NormalizePathSegments;
    QByteArray head = m_verb + ' ' + address.toEncoded(form) + " HTTP/1.1\r\n";
    QByteArray host = QUrl::toAce(address.host());
    if (QHostAddress(address.host()).protocol() == QAbstractSocket::IPv6Protocol)
        host = '[' + address.host().toLatin1() + ']';
    if (address.port() != -1)
        host += ':' + QByteArray::number(address.port());
    head += "Host: " + host + "\r\n";
    const QNetworkRequest& req = request();
    for (const QByteArray& name : req.rawHeaderList()) {
        // The framing and the connection are this layer's.
        if (name.compare("Host", Qt::CaseInsensitive) == 0 || name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
            name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0 || name.compare("Connection", Qt::CaseInsensitive) == 0)
            continue;
        head += name + ": " + req.rawHeader(name) + "\r\n";
    }
    if (!req.hasRawHeader("Accept-Language")) {
        // Some sites refuse a request without one.
        const QString locale = QLocale::system().name().replace(u'_', u'-');
        head += "Accept-Language: " +
                (locale == u"C" ? QByteArray("en,*")
                                : locale.toLatin1() + (locale.startsWith(QStringLiteral("en-")) ? ",*" : ",en,*")) +
                "\r\n";
    }
    if (!req.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    if (!req.hasRawHeader("Cookie") && m_manager && m_manager->cookieJar()) {
        // Bounded: a jar filled by a service never makes a head that no service reads.
        if (const QByteArray line = BoundedCookieJar::cookieHeader(*m_manager->cookieJar(), url()); !line.isEmpty())
            head += "Cookie: " + line + "\r\n";
    }
    if (m_bodyLeft > 0 || m_verb == "POST" || m_verb == "PUT" || m_verb == "PATCH")
        head += "Content-Length: " + QByteArray::number(m_bodyLeft) + "\r\n";
    head += m_ownConnection ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    m_socket->write(head);
    writeBody();
}

void WireReply::writeBody() {
    if (m_done || !m_socket)
        return;
    restartSilence();
    while (m_bodyLeft > 0 && m_body && m_socket->bytesToWrite() < kWritePiece) {
        const QByteArray piece = m_body->read(std::min(m_bodyLeft, kWritePiece));
        if (piece.isEmpty()) {
            fail(UnknownNetworkError, QStringLiteral("The request's body could not be read: ") + m_body->errorString());
            return;
        }
        m_bodyLeft -= piece.size();
        m_socket->write(piece);
    }
}

bool WireReply::mayTryAgain() const {
    return m_reused && !m_triedAgain && m_reader->answerBytes() == 0 && m_bodySize == 0 && m_shares;
}

bool WireReply::roomForMore() const { return readBufferSize() <= 0 || unread() < readBufferSize(); }

void WireReply::readSocket() {
    m_readQueued = false;
    if (m_done || !m_socket)
        return;
    const QPointer<WireReply> self(this);
    const qint64 unreadBefore = unread();
    bool progressed = false;
    while (m_socket->bytesAvailable() > 0 && roomForMore() && !m_done) {
        qint64 want = std::min(m_socket->bytesAvailable(), kReadPiece);
        if (readBufferSize() > 0)
            want = std::min(want, std::max<qint64>(readBufferSize() - unread(), 4096));
        const QByteArray piece = m_socket->read(want);
        if (piece.isEmpty())
            break;
        progressed = true;
        if (m_unreadFrom > 0 && m_unreadFrom >= m_unread.size() / 2) {
            m_unread.remove(0, m_unreadFrom);
            m_unreadFrom = 0;
        }
        const qsizetype taken = m_reader->read(piece, m_unread);
        if (!m_headApplied && m_reader->headRead()) {
            applyHead();
            if (!self || m_done)
                return;
        }
        if (m_reader->state() == ResponseReader::State::failed) {
            fail(ProtocolFailure, m_reader->problem());
            return;
        }
        if (m_reader->isComplete()) {
            // Bytes past the answer's end belong to no request: the connection is not reused.
            const bool extra = taken < piece.size() || m_socket->bytesAvailable() > 0;
            if (unread() > unreadBefore)
                Q_EMIT readyRead();
            if (!self || m_done)
                return;
            releaseSocket(m_reader->keepsTheConnection() && !extra && m_shares && !m_peerClosed);
            finish();
            return;
        }
    }
    if (progressed)
        restartSilence();
    // While the reply is full, what keeps the answer waiting is its reader, not the service: the
    // silence is not counted until there is room again.
    if (!roomForMore())
        m_silence->stop();
    if (unread() > unreadBefore) {
        Q_EMIT downloadProgress(m_reader->bodyBytes(), -1);
        if (!self || m_done)
            return;
        Q_EMIT readyRead();
        if (!self || m_done)
            return;
    }
    if (m_peerClosed && m_socket && m_socket->bytesAvailable() == 0)
        socketClosed();
}

void WireReply::applyHead() {
    m_headApplied = true;
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_reader->status());
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reader->reasonPhrase());
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, qobject_cast<QSslSocket*>(m_socket) != nullptr);
    // One value a name, as Qt gives them: repeated lines joined, cookies' by line feeds.
    QList<QByteArray> names;
    QHash<QByteArray, QByteArray> values;
    QHash<QByteArray, QByteArray> spelling;
    QList<QNetworkCookie> cookies;
    for (const auto& [name, value] : m_reader->headers()) {
        const QByteArray key = name.toLower();
        const bool cookie = key == "set-cookie";
        if (cookie)
            cookies += QNetworkCookie::parseCookies(value);
        if (!values.contains(key)) {
            names.append(key);
            spelling.insert(key, name);
            values.insert(key, value);
        } else {
            values[key] += (cookie ? "\n" : ", ") + value;
        }
    }
    for (const QByteArray& key : std::as_const(names))
        setRawHeader(spelling.value(key), values.value(key));
    if (const int status = m_reader->status(); status >= 300 && status < 400 && values.contains("location"))
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(values.value("location")));
    if (!cookies.isEmpty() && m_manager && m_manager->cookieJar())
        m_manager->cookieJar()->setCookiesFromUrl(cookies, url());
    Q_EMIT metaDataChanged();
}

void WireReply::socketFailed() {
    if (m_done || !m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        socketClosed();
        return;
    }
    // A kept-alive connection that failed before any answer: a read goes once more, on a new one.
    if (mayTryAgain()) {
        m_triedAgain = true;
        releaseSocket(false);
        openConnection();
        return;
    }
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: fail(ConnectionRefusedError, QStringLiteral("Connection refused")); return;
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFoundError, QStringLiteral("Host %1 not found").arg(url().host()));
        return;
    case QAbstractSocket::SocketTimeoutError: fail(TimeoutError, QStringLiteral("Socket operation timed out")); return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        fail(SslHandshakeFailedError, QStringLiteral("SSL handshake failed: ") + m_socket->errorString());
        return;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        fail(ProxyAuthenticationRequiredError, QStringLiteral("Proxy requires authentication"));
        return;
    case QAbstractSocket::ProxyConnectionRefusedError: fail(ProxyConnectionRefusedError, m_socket->errorString()); return;
    case QAbstractSocket::ProxyConnectionClosedError: fail(ProxyConnectionClosedError, m_socket->errorString()); return;
    case QAbstractSocket::ProxyNotFoundError: fail(ProxyNotFoundError, m_socket->errorString()); return;
    case QAbstractSocket::ProxyConnectionTimeoutError: fail(ProxyTimeoutError, m_socket->errorString()); return;
    case QAbstractSocket::ProxyProtocolError: fail(UnknownProxyError, m_socket->errorString()); return;
    default: fail(UnknownNetworkError, m_socket->errorString()); return;
    }
}

void WireReply::socketClosed() {
    if (m_done || !m_socket)
        return;
    m_peerClosed = true;
    // What the connection carried before it closed is read first (as the read bound lets it).
    if (m_socket->bytesAvailable() > 0) {
        if (roomForMore())
            readSocket();
        return;
    }
    if (mayTryAgain()) {
        m_triedAgain = true;
        m_peerClosed = false;
        releaseSocket(false);
        openConnection();
        return;
    }
    m_reader->endOfStream();
    if (m_reader->isComplete()) {
        releaseSocket(false);
        finish();
        return;
    }
    fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void WireReply::releaseSocket(bool keep) {
    QAbstractSocket* socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    if (keep && m_manager && socket->state() == QAbstractSocket::ConnectedState) {
        ConnectionPool::of(*m_manager).keep(m_originKey, socket);
        return;
    }
    socket->abort();
    socket->deleteLater();
}

void WireReply::fail(NetworkError code, const QString& text) {
    if (m_done)
        return;
    releaseSocket(false);
    setError(code, text);
    finish();
}

void WireReply::finish() {
    if (m_done)
        return;
    m_done = true;
    m_silence->stop();
    const QPointer<WireReply> self(this);
    if (error() == NoError && m_headApplied) {
        if (const NetworkError statusError = errorOfStatus(m_reader->status()); statusError != NoError)
            setError(statusError, QStringLiteral("Error transferring %1 - server replied: %2")
                                      .arg(url().toString(), QString::fromLatin1(m_reader->reasonPhrase())));
    }
    setFinished(true);
    if (error() != NoError)
        Q_EMIT errorOccurred(error());
    if (!self)
        return;
    Q_EMIT readChannelFinished();
    if (!self)
        return;
    Q_EMIT finished();
}

void WireReply::abort() {
    if (m_done) {
        if (isOpen())
            QIODevice::close();
        return;
    }
    releaseSocket(false);
    m_unread.clear();
    m_unreadFrom = 0;
    QIODevice::close();
    setError(OperationCanceledError, QStringLiteral("Operation canceled"));
    finish();
}

void WireReply::close() {
    if (!m_done)
        abort();
    else if (isOpen())
        QIODevice::close();
}

qint64 WireReply::bytesAvailable() const { return unread() + QIODevice::bytesAvailable(); }

void WireReply::setReadBufferSize(qint64 size) {
    QNetworkReply::setReadBufferSize(size);
    if (!m_readQueued && m_socket && !m_done && roomForMore() && m_socket->bytesAvailable() > 0) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &WireReply::readSocket, Qt::QueuedConnection);
    }
}

qint64 WireReply::readData(char* data, qint64 maxSize) {
    const qint64 n = std::min(maxSize, unread());
    if (n <= 0)
        return m_done ? -1 : 0;
    std::memcpy(data, m_unread.constData() + m_unreadFrom, size_t(n));
    m_unreadFrom += n;
    if (m_unreadFrom == m_unread.size()) {
        m_unread.clear();
        m_unreadFrom = 0;
    }
    // Room again: what waits in the socket comes on the next turn, and the service's silence counts.
    if (m_socket && !m_done && readBufferSize() > 0 && roomForMore()) {
        if (!m_silence->isActive())
            restartSilence();
        if (!m_readQueued && m_socket->bytesAvailable() > 0) {
            m_readQueued = true;
            QMetaObject::invokeMethod(this, &WireReply::readSocket, Qt::QueuedConnection);
        }
    }
    return n;
}

}  // namespace quillmoor::Http
