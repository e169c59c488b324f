#include "api/WireReply.h"

#include "api/BoundedCookieJar.h"
#include "api/CurlEngine.h"
#include "api/ServiceConfig.h"
#include "api/WireErrors.h"
#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace quillmoor::Http {

namespace {

// What libcurl hands over in one piece at most (its receive buffer).
constexpr long kReceivePiece = 256 * 1024;
// How long an idle kept-alive connection is kept, in seconds.
constexpr long kIdleSeconds = 30;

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

using room::letGo;

QByteArray trimmedLine(const char* data, size_t size) {
    QByteArrayView line(data, qsizetype(size));
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line.toByteArray();
}

}  // namespace

WireReply::WireReply(QNetworkAccessManager& manager, const QByteArray& verb, const QNetworkRequest& request,
                     QIODevice* body, bool ownConnection, QObject* parent)
    : QNetworkReply(parent),
      m_manager(&manager),
      m_verb(verb.toUpper()),
      m_body(body),
      m_ownConnection(ownConnection) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operationOf(m_verb));
    if (operation() == QNetworkAccessManager::CustomOperation) {
        QNetworkRequest withVerb = request;
        withVerb.setAttribute(QNetworkRequest::CustomVerbAttribute, m_verb);
        setRequest(withVerb);
    }
    if (m_body)
        m_bodySize = std::max<qint64>(0, m_body->size() - m_body->pos());
    m_bodyBound = bodyBoundOf(request);
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_silence = new QTimer(this);
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &WireReply::silenceEnded);
    // Started on the next turn, as Qt starts its replies: the caller connects to the signals first.
    QMetaObject::invokeMethod(this, &WireReply::begin, Qt::QueuedConnection);
}

qint64 WireReply::bodyBoundOf(const QNetworkRequest& request) {
    bool bounded = false;
    const qint64 bound = request.attribute(kBodyBoundAttribute).toLongLong(&bounded);
    return bounded && bound >= 0 ? bound : -1;
}

WireReply::~WireReply() {
    release();
    letGo(std::exchange(m_unread, QByteArray()));
}

int WireReply::silenceMs() const {
    int ms = request().transferTimeout();
    if (ms <= 0 && m_manager)
        ms = m_manager->transferTimeout();
    return ms;
}

void WireReply::restartSilence() {
    if (m_done)
        return;
    // Progress is noted, not timed anew: the timer, when it fires, looks at when it was last made (a
    // long body makes progress thousands of times a second).
    m_progressAt.start();
    if (!m_silence->isActive()) {
        if (const int ms = silenceMs(); ms > 0)
            m_silence->start(ms);
    }
}

void WireReply::silenceEnded() {
    const int ms = silenceMs();
    const qint64 since = m_progressAt.isValid() ? m_progressAt.elapsed() : ms;
    if (ms > 0 && since < ms) {
        m_silence->start(int(ms - since));
        return;
    }
    abort();
}

void WireReply::begin() {
    if (m_done)
        return;
    const QString scheme = url().scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url().host().isEmpty()) {
        fail(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(scheme));
        return;
    }
    if (!m_manager) {
        fail(OperationCanceledError, QStringLiteral("Operation canceled"));
        return;
    }
    m_transfer = std::make_unique<Transfer>();
    Transfer& t = *m_transfer;
    t.easy = curl_easy_init();
    if (!t.easy) {
        fail(UnknownNetworkError, QStringLiteral("The transfer could not be set up."));
        return;
    }
    CURL* easy = t.easy;
    // The address as this program means it: no user info, no fragment.
    t.address = url()
                    .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::NormalizePathSegments)
                    .toEncoded(QUrl::FullyEncoded);
    curl_easy_setopt(easy, CURLOPT_URL, t.address.constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Bodies come as sent: the caller decompresses them itself (and sees where they were cut).
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // No piece larger than the read bound: a reply holding nothing always has room for the next.
    const qint64 bound = readBufferSize();
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, bound > 0 ? long(std::clamp<qint64>(bound, 1024, kReceivePiece)) : kReceivePiece);
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, kIdleSeconds);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WireReply::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WireReply::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &WireReply::onRequestReady);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &WireReply::onConnecting);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    m_engine = &CurlEngine::of(*m_manager);
    m_engine->watchClosing(easy);
    // The body's bytes as they come off the connection (where a chunked body's last line ends).
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &WireReply::onWire);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    if (m_ownConnection) {
        // A change goes out once: on a connection of its own, which nothing reuses (libcurl sends a
        // request again on a reused connection it finds dead).
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    } else if (m_freshOnly) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    }

    // A request that trusts certificates of its own (besides or instead of the system's).
    const QSslConfiguration tls = request().sslConfiguration();
    if (!tls.isNull() && tls != QSslConfiguration::defaultConfiguration()) {
        for (const QSslCertificate& certificate : tls.caCertificates())
            t.authorities += certificate.toPem();
        if (!t.authorities.isEmpty()) {
            curl_blob blob{t.authorities.data(), size_t(t.authorities.size()), CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
    }
    // This computer (localhost, 127.0.0.0/8, ::1) is always reached directly, whatever the
    // environment names; otherwise a proxy the manager was given, else the environment's, by
    // libcurl's rules (http_proxy, https_proxy, no_proxy). An empty proxy for this transfer alone
    // leaves those rules whole for every other host.
    const QNetworkProxy proxy = m_manager->proxy();
    if (isLoopbackHost(url().host())) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    } else if (proxy.type() == QNetworkProxy::HttpProxy) {
        const QByteArray address = "http://" + QUrl::toAce(proxy.hostName()) + ':' + QByteArray::number(proxy.port());
        curl_easy_setopt(easy, CURLOPT_PROXY, address.constData());
    } else if (proxy.type() == QNetworkProxy::NoProxy) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }

    // The method, and the body read once as it goes out; never rewound.
    if (m_verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (m_bodySize > 0 || m_verb == "POST" || m_verb == "PUT" || m_verb == "PATCH") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_bodySize));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &WireReply::onSend);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_verb.constData());
    } else if (m_verb == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_verb.constData());
    }

    // The headers: the request's own; libcurl's defaults only where the program sets nothing.
    const QNetworkRequest& req = request();
    auto add = [&t](const QByteArray& line) { t.headers = curl_slist_append(t.headers, line.constData()); };
    for (const QByteArray& name : req.rawHeaderList()) {
        // The framing and the connection are the transport's.
        if (name.compare("Host", Qt::CaseInsensitive) == 0 || name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
            name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0 ||
            name.compare("Connection", Qt::CaseInsensitive) == 0 || name.compare("Expect", Qt::CaseInsensitive) == 0)
            continue;
        const QByteArray value = req.rawHeader(name);
        // A line break in a name or value would start a header (or a request) of its own.
        if (name.contains('\r') || name.contains('\n') || name.contains('\0') || name.contains(':') ||
            value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            fail(ProtocolInvalidOperationError,
                 QStringLiteral("The request's header \"%1\" holds a line break; the request was not sent.")
                     .arg(QString::fromLatin1(name.left(64)).remove(u'\r').remove(u'\n')));
            return;
        }
        add(value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value));
    }
    if (!req.hasRawHeader("Accept"))
        add("Accept:");
    if (!req.hasRawHeader("Accept-Language")) {
        // Some sites refuse a request without one.
        const QString locale = QLocale::system().name().replace(u'_', u'-');
        add("Accept-Language: " + (locale == u"C" ? QByteArray("en,*")
                                                  : locale.toLatin1() +
                                                        (locale.startsWith(QStringLiteral("en-")) ? ",*" : ",en,*")));
    }
    if (!req.hasRawHeader("User-Agent"))
        add("User-Agent: Mozilla/5.0");
    if (!req.hasRawHeader("Cookie") && m_manager->cookieJar()) {
        // Bounded: a jar filled by a service never makes a head that no service reads.
        if (const QByteArray line = BoundedCookieJar::cookieHeader(*m_manager->cookieJar(), url()); !line.isEmpty())
            add("Cookie: " + line);
    }
    if (!req.hasRawHeader("Content-Type"))
        add("Content-Type:");
    add("Expect:");
    add(m_ownConnection ? "Connection: close" : "Connection: keep-alive");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, url().scheme().compare(u"https", Qt::CaseInsensitive) == 0);
    m_engine->add(*this, easy);
    t.added = true;
}

size_t WireReply::onHeader(char* data, size_t size, size_t count, void* self) {
    return static_cast<WireReply*>(self)->headerLine(data, size * count);
}
size_t WireReply::onBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<WireReply*>(self)->bodyBytes(data, size * count);
}
int WireReply::onConnecting(void* self, curl_socket_t socket, int) {
    // A connection of its own is being made: from here on, a silence is the service's (before, the
    // reply may wait its turn behind others to the same origin).
    auto* reply = static_cast<WireReply*>(self);
    reply->restartSilence();
    if (reply->m_engine)
        reply->m_engine->opened(socket);
    return CURL_SOCKOPT_OK;
}
int WireReply::onWire(CURL*, int type, char* data, size_t size, void* self) {
    auto* reply = static_cast<WireReply*>(self);
    if (type == CURLINFO_DATA_IN && reply->m_transfer)
        reply->m_transfer->took(data, size);
    else if (type == CURLINFO_HEADER_OUT && reply->m_transfer)
        reply->m_transfer->sent(data, size);
    else if (type == CURLINFO_HEADER_IN && reply->m_transfer)
        reply->m_transfer->received(data, size);
    return 0;
}
int WireReply::onRequestReady(void* self, char*, char*, int, int localPort) {
    auto* reply = static_cast<WireReply*>(self);
    // A plain connection that has something to say before it was asked anything (an answer nobody
    // asked for, after the last one, or its close) carries nothing more: the request goes on a new
    // one instead, never to be answered by what waits there. (libcurl checks a kept-alive connection
    // for its close only.) Over TLS, what waits may be the session's own records: libcurl's check.
    if (reply->m_transfer && !reply->m_freshOnly &&
        reply->url().scheme().compare(u"http", Qt::CaseInsensitive) == 0) {
        const curl_socket_t socket = reply->m_engine ? reply->m_engine->socketAt(localPort) : CURL_SOCKET_BAD;
        char next = 0;
        if (socket != CURL_SOCKET_BAD && ::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) >= 0) {
            ::shutdown(socket, SHUT_RDWR);
            reply->m_staleConnection = true;
            return CURL_PREREQFUNC_ABORT;
        }
    }
    reply->m_requestSent = true;
    reply->restartSilence();
    return CURL_PREREQFUNC_OK;
}

size_t WireReply::onSend(char* data, size_t size, size_t count, void* self) {
    auto* reply = static_cast<WireReply*>(self);
    if (!reply->m_body)
        return 0;
    reply->restartSilence();
    const qint64 n = reply->m_body->read(data, qint64(size * count));
    if (n < 0) {
        reply->stopWith(UnknownNetworkError,
                        QStringLiteral("The request's body could not be read: ") + reply->m_body->errorString());
        return CURL_READFUNC_ABORT;
    }
    return size_t(n);
}

void WireReply::stopWith(NetworkError code, const QString& text) {
    if (!m_stop)
        m_stop = std::pair{code, text};
}

size_t WireReply::headerLine(const char* data, size_t size) {
    Transfer& t = *m_transfer;
    restartSilence();
    t.headBytes += qsizetype(size);
    if (t.headBytes > kLongestHead) {
        stopWith(ProtocolFailure, headLongerThan(kLongestHead / 1024));
        return 0;
    }
    if (++t.headLines > kMostHeadLines) {
        stopWith(ProtocolFailure, QStringLiteral("The reply's head has more than %1 lines.").arg(kMostHeadLines));
        return 0;
    }
    if (m_headReady)
        return size;  // a chunked body's trailers: nothing the program reads
    const QByteArray line = trimmedLine(data, size);
    if (line.startsWith("HTTP/")) {
        // A new answer's status line (after an interim one, its head starts anew).
        t.fields.clear();
        t.names.clear();
        t.chunked = false;
        t.declared = -1;
        const qsizetype space = line.indexOf(' ');
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        t.status = rest.left(3).toInt();
        t.reason = rest.size() > 4 ? rest.mid(4) : QByteArray();
        return size;
    }
    if (line.isEmpty()) {
        if (t.status >= 100 && t.status < 200 && t.status != 101)
            return size;  // an interim answer: what follows is the answer
        // A service never asks for a proxy's sign-in: a 407 is a proxy's.
        if (t.status == 407) {
            const auto [code, text] = proxyRefusal(407);
            stopWith(code, text);
            return 0;
        }
        // Both framings named: the chunks are the body, and the connection carries nothing more.
        if (t.chunked && t.declared >= 0) {
            t.spoiled = true;
            t.declared = -1;
        }
        if (m_bodyBound >= 0 && t.declared > m_bodyBound) {
            stopWith(ProtocolFailure, QStringLiteral("The reply is larger than the program accepts (%1 MB, at most %2 MB).")
                                          .arg(QString::number(double(t.declared) / (1024.0 * 1024.0), 'f', 1))
                                          .arg(m_bodyBound / (1024 * 1024)));
            // A change's status has arrived, and says what became of it (Http): its head is the
            // answer, its body never read. A read's answer is refused whole.
            if (m_ownConnection) {
                m_headReady = true;
                if (m_engine)
                    m_engine->touch(this);
            }
            return 0;
        }
        m_headReady = true;
        if (m_engine)
            m_engine->touch(this);
        return size;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !t.fields.isEmpty()) {
        t.fields.last().second += ' ' + line.trimmed();  // a folded line continues the one before
        return size;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return size;
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    t.names.insert(name.toLower());
    if (t.names.size() > kMostHeadNames) {
        stopWith(ProtocolFailure, QStringLiteral("The reply's head has more than %1 different header names.").arg(kMostHeadNames));
        return 0;
    }
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        t.declared = ok && length >= 0 ? length : t.declared;
    } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
        for (const QByteArray& coding : value.split(','))
            if (coding.trimmed().compare("chunked", Qt::CaseInsensitive) == 0)
                t.chunked = true;
    }
    t.fields.append({name, value});
    return size;
}

// Room for `size` more bytes within the read bound (a reply that holds nothing takes one piece, and
// libcurl's pieces are no larger than the bound); none while a whole body's room is being made.
bool WireReply::roomFor(qint64 size) const {
    return !m_awaitingRoom && (readBufferSize() <= 0 || unread() == 0 || unread() + size <= readBufferSize());
}
// Room enough to let libcurl go on after a pause: half of the bound.
bool WireReply::roomForMore() const {
    return !m_awaitingRoom && (readBufferSize() <= 0 || unread() <= readBufferSize() / 2);
}

void WireReply::keepWholeBody(qsizetype roomPastEnd) {
    m_keepWhole = true;
    m_roomPastEnd = std::max<qsizetype>(0, roomPastEnd);
}

QByteArray WireReply::takeBody() {
    m_pagesAhead.stop();
    if (m_unreadFrom > 0) {
        m_unread.remove(0, m_unreadFrom);
        m_unreadFrom = 0;
    }
    return std::exchange(m_unread, QByteArray());
}

void WireReply::roomMade() {
    m_awaitingRoom = false;
    resumeIfRoom();
}

bool WireReply::makeRoom(qsizetype size) {
    const qsizetype needed = m_unread.size() + size + m_roomPastEnd;
    if (needed > m_unread.capacity()) {
        qsizetype capacity = std::max(needed, 2 * m_unread.capacity());
        // As far as the body may come: its declared length, else its bound (-1: unbounded).
        const qint64 declared = m_transfer ? m_transfer->declared : -1;
        const qint64 rest = declared > m_unread.size() ? declared : m_bodyBound;
        if (rest >= 0)
            capacity = std::min(capacity, std::max(needed, qsizetype(rest) + m_roomPastEnd));
        if (declared > m_unread.size() || needed >= kLongWhole) {
            // Room for the rest at once, as far as it is known or bounded, and at most
            // kMostRoomAtOnce: address space, whose pages are touched only as the bytes arrive.
            capacity = std::max(capacity, qsizetype(std::min(rest >= 0 ? rest : kMostRoomAtOnce, kMostRoomAtOnce)) + m_roomPastEnd);
        }
        if (capacity <= kLongWhole || m_unread.isEmpty()) {
            room::reserve(m_unread, capacity);  // nothing to copy: a long block's mapping only
        } else {
            // A long body's room is made on the pages thread; the transfer waits for it.
            m_awaitingRoom = true;
            m_pagesAhead.stop();
            room::make(std::exchange(m_unread, QByteArray()), capacity, this, [this](QByteArray made) {
                m_unread = std::move(made);
                roomMade();
            });
            return false;
        }
    }
    // Its pages faulted in there too, ahead of the bytes: a writer that caught up waits for them.
    m_pagesAhead.follow(m_unread.constData(), size_t(m_unread.capacity()), size_t(m_unread.size()));
    const size_t end = size_t(m_unread.size() + size);
    if (m_pagesAhead.ready(end))
        return true;
    m_awaitingRoom = true;
    m_pagesAhead.whenReady(end + size_t(room::kPagesAwaited), [self = QPointer<WireReply>(this)] {
        if (self && self->m_awaitingRoom)
            self->roomMade();
    });
    return false;
}

size_t WireReply::bodyBytes(const char* data, size_t size) {
    if (m_done)
        return 0;
    if (m_bodyBound >= 0 && m_bodyReceived + qint64(size) > m_bodyBound) {
        stopWith(ProtocolFailure, bodyGrewPastBound(m_bodyBound));
        return 0;
    }
    // Full, or this turn's time is up, or its room is being made: what keeps the answer waiting is
    // its reader, not the service.
    if (!roomFor(qint64(size)) || (m_tookInTurn && m_turn.hasExpired(kTurnMs)) || (m_keepWhole && !makeRoom(qsizetype(size)))) {
        m_paused = true;
        m_silence->stop();
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!m_tookInTurn) {
        m_tookInTurn = true;
        m_turn.start();
    }
    if (!m_keepWhole && m_unreadFrom > 0 && m_unreadFrom >= m_unread.size() / 2) {
        m_unread.remove(0, m_unreadFrom);
        m_unreadFrom = 0;
    }
    m_unread.append(data, qsizetype(size));
    m_bodyReceived += qint64(size);
    m_fresh = true;
    restartSilence();
    if (m_engine)
        m_engine->touch(this);
    return size;
}

void WireReply::deliver() {
    if (m_done)
        return;
    m_tookInTurn = false;  // libcurl has returned: the turn is over
    const QPointer<WireReply> self(this);
    if (m_headReady && !m_headApplied) {
        applyHead();
        if (!self || m_done)
            return;
    }
    if (m_fresh) {
        m_fresh = false;
        Q_EMIT downloadProgress(m_bodyReceived, m_transfer ? m_transfer->declared : -1);
        if (!self || m_done)
            return;
        Q_EMIT readyRead();
        if (!self || m_done)
            return;
    }
    // Paused at the end of its turn (or full, and read since): on with the next turn.
    resumeIfRoom();
}

void WireReply::applyHead() {
    m_headApplied = true;
    const Transfer& t = *m_transfer;
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, t.status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, t.reason);
    // One value a name, as Qt gives them: repeated lines joined, cookies' by line feeds. Gathered
    // first, so that each name is set once (setting one costs as many as were set before).
    QList<QByteArray> names;
    QHash<QByteArray, qsizetype> index;
    QList<QPair<QByteArray, QByteArray>> joined;
    QList<QNetworkCookie> cookies;
    for (const auto& [name, value] : t.fields) {
        const QByteArray key = name.toLower();
        const bool cookie = key == "set-cookie";
        if (cookie)
            cookies += QNetworkCookie::parseCookies(value);
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, joined.size());
            joined.append({name, value});
        } else {
            QByteArray& to = joined[*it].second;
            to += (cookie ? "\n" : ", ");
            to += value;
        }
    }
    for (const auto& [name, value] : std::as_const(joined))
        setRawHeader(name, value);
    if (t.status >= 300 && t.status < 400) {
        if (const auto it = index.constFind("location"); it != index.constEnd())
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(joined[*it].second));
    }
    if (!cookies.isEmpty() && m_manager && m_manager->cookieJar())
        m_manager->cookieJar()->setCookiesFromUrl(cookies, url());
    Q_EMIT metaDataChanged();
}

void WireReply::transferDone(int result) {
    const QPointer<WireReply> self(this);
    deliver();
    if (!self || m_done)
        return;
    const auto code = CURLcode(result);
    long connectStatus = 0;
    CURL* easy = m_transfer->easy;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    if (code == CURLE_OK && m_transfer->spoiled) {
        // Kept by libcurl for the next request: shut, so that its next check finds it gone.
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
    }
    const QString detail = QString::fromUtf8(m_transfer->error[0] ? m_transfer->error : curl_easy_strerror(code));
    const bool shortByOne = code == CURLE_OK && m_transfer->chunked && m_transfer->endsOneByteShort();
    const bool forwarded = m_transfer->forwarded;
    const bool tunnelAsked = m_transfer->tunnelAsked;
    const bool tunnelAnswerNotHttp = m_transfer->tunnelAnswerNotHttp;
    release();
    if (m_staleConnection && !m_freshOnly) {
        // Nothing was sent on the connection found talking: the request goes again, on a new one.
        m_staleConnection = false;
        m_freshOnly = true;
        begin();
        return;
    }
    if (m_stop) {
        const auto [error, text] = *m_stop;
        fail(error, text);
        return;
    }
    // An answer is taken only from a whole head, ended by its blank line. libcurl ends a transfer
    // whose connection closed inside the head without an error where nothing in it had said a length
    // or chunks yet (after the status line, a header line or an interim answer): no answer came.
    if (shortByOne || (code == CURLE_OK && !m_headReady)) {
        const auto [error, text] = connectionClosed();
        fail(error, text);
        return;
    }
    if (code == CURLE_OK) {
        if (m_headReady && !m_headApplied)
            applyHead();
        if (self)
            finish();
        return;
    }
    if (code == CURLE_OUT_OF_MEMORY && !m_headReady) {
        // libcurl's own bound of a head's line (it says only "out of memory"): the head's refusal.
        fail(ProtocolFailure, headLongerThan(kLongestHeadLineKilobytes));
        return;
    }
    if (tunnelAnswerNotHttp) {
        const auto [error, text] = notHttp(true);
        fail(error, text);
        return;
    }
    // What answered: the service, or a proxy that passes requests on or did not open the tunnel.
    const bool proxyAnswered = forwarded || (tunnelAsked && (connectStatus < 200 || connectStatus >= 300));
    const auto [error, text] = failureOf(code, connectStatus, detail, url(), proxyAnswered);
    fail(error, text);
}

void WireReply::resumeIfRoom() {
    if (!m_paused || m_resumeQueued || m_done || !roomForMore())
        return;
    m_resumeQueued = true;
    // Not from here: libcurl hands over what it held at once, and this may be inside a read.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resumeQueued = false;
            if (m_done || !m_paused || !m_transfer || !m_engine)
                return;
            m_paused = false;
            restartSilence();
            // What libcurl held is handed over here, and a refusal of it (the body's bound) is this
            // call's to act on: libcurl ends nothing it says from here.
            const CURLcode resumed = curl_easy_pause(m_transfer->easy, CURLPAUSE_CONT);
            if (resumed != CURLE_OK || m_stop) {
                const auto [error, text] =
                    m_stop ? *m_stop : failureOf(resumed, 0, QString::fromUtf8(curl_easy_strerror(resumed)), url());
                fail(error, text);
                return;
            }
            if (m_engine)
                m_engine->settle();
        },
        Qt::QueuedConnection);
}

void WireReply::release() {
    if (!m_transfer)
        return;
    if (m_transfer->added && m_engine)
        m_engine->remove(*this, m_transfer->easy);
    m_transfer.reset();
}

void WireReply::fail(NetworkError code, const QString& text) {
    if (m_done)
        return;
    release();
    setError(code, text);
    finish();
}

void WireReply::finish() {
    if (m_done)
        return;
    m_done = true;
    m_silence->stop();
    release();
    const QPointer<WireReply> self(this);
    if (error() == NoError && m_headApplied) {
        const int status = attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (const NetworkError statusError = errorOfStatus(status); statusError != NoError)
            setError(statusError,
                     QStringLiteral("Error transferring %1 - server replied: %2")
                         .arg(url().toString(), QString::fromLatin1(attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())));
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
    release();
    m_pagesAhead.stop();
    letGo(std::exchange(m_unread, QByteArray()));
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
    resumeIfRoom();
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
    // Room again: what libcurl holds comes on the next turn, and the service's silence counts.
    if (m_transfer && !m_done && roomForMore()) {
        if (!m_silence->isActive() && !m_paused)
            restartSilence();
        resumeIfRoom();
    }
    return n;
}

}  // namespace quillmoor::Http

#include "moc_WireReply.cpp"
