// The program's HTTP exchange, against small servers and a proxy of the test's own that see each
// connection: TLS with the certificate checks (a certificate nobody vouches for, or for another name,
// is refused before anything is sent), the request as it goes out, kept-alive connections shared by
// reads and never by writes, a kept-alive connection the server closed replaced for a read, one that
// carried more than its answer never reused, a head the connection cut before its end taken for no
// answer, the bounds of a head and a body, the connections open
// at once, and the proxies the environment names.

#include "CoroSupport.h"
#include "TestMain.h"
#include "SampleServiceFixture.h"
#include "TestSupport.h"
#include "SampleService.h"
#include "api/BodyRoom.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "api/WireReply.h"

#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <functional>
#include <memory>

namespace tst_wirereply {

using namespace quillmoor;

namespace {

// A test authority and a certificate it signed for 127.0.0.1 and service.quillmoor.test (valid 2020
// to 2120), made for these tests only.
const char* const kAuthority =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBbTCCARKgAwIBAgICEAAwCgYIKoZIzj0EAwIwHDEaMBgGA1UEAwwRUXVpbGxt\n"
    "b29yIFRlc3QgQ0EwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBwx\n"
    "GjAYBgNVBAMMEVF1aWxsbW9vciBUZXN0IENBMFkwEwYHKoZIzj0CAQYIKoZIzj0D\n"
    "AQcDQgAE4cLZ0kXXLhxuf74Ns1/kbleZun1m6C4/HQpactrxgqUS6W8HA3p5Nm6m\n"
    "USarNhawTi5U9Y8xuxGBYdZnm/U/i6NCMEAwDwYDVR0TAQH/BAUwAwEB/zAOBgNV\n"
    "HQ8BAf8EBAMCAQYwHQYDVR0OBBYEFLRdR6hrnzqjWEegDpxHV0cWmGpyMAoGCCqG\n"
    "SM49BAMCA0kAMEYCIQDTi+HE6rmPVGT1HykdqhzcMw6odCf96sP0pIZZwyFgUQIh\n"
    "ANSrNDEvQAjNxfzYGweLmd4bM567p5tl67DFkYNRASKP\n"
    "-----END CERTIFICATE-----\n";
const char* const kServerCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBrzCCAVWgAwIBAgICEAEwCgYIKoZIzj0EAwIwHDEaMBgGA1UEAwwRUXVpbGxt\n"
    "b29yIFRlc3QgQ0EwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBQx\n"
    "EjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABC+1\n"
    "NpBggdXD4/ibg0tvNf7nvTZ7/PR55TRML9hd6ln0EQld4Ahrx/tcNaI37hqS/Ngy\n"
    "tV2I5/UjOYxmOOOLSvGjgYwwgYkwJwYDVR0RBCAwHocEfwAAAYIWc2VydmljZS5x\n"
    "dWlsbG1vb3IudGVzdDAJBgNVHRMEAjAAMBMGA1UdJQQMMAoGCCsGAQUFBwMBMB0G\n"
    "A1UdDgQWBBTFybIpZnUriihOWDIFMzXZAfcUnjAfBgNVHSMEGDAWgBS0XUeoa586\n"
    "o1hHoA6cR1dHFphqcjAKBggqhkjOPQQDAgNIADBFAiBNIscCVt9KAWisq4Dodprp\n"
    "5mTJTV2HvamwIHREuvUL4gIhAOZeR9h6Y9nVpQ81VE6PV9odgepqteVpnZuQehfp\n"
    "nubY\n"
    "-----END CERTIFICATE-----\n";
const char* const kServerKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg1FbI7cE1UjqGtW/a\n"
    "QuKu6AGis1kK3ZqDkuFHWJ/rViKhRANCAAQvtTaQYIHVw+P4m4NLbzX+5702e/z0\n"
    "eeU0TC/YXepZ9BEJXeAIa8f7XDWiN+4akvzYMrVdiOf1IzmMZjjji0rx\n"
    "-----END PRIVATE KEY-----\n";

// What a server of another protocol says first: no HTTP status line.
const QByteArray kNotHttp = "SSH-2.0-OpenSSH_9.2p1\r\nProtocol mismatch.\r\n";

// A server that reads each request whole (head and declared body) and answers it as `answer` says.
class Server : public QObject {
public:
    struct Seen {
        int connection = 0;  // which connection it came on, from 1
        QByteArray request;  // head and body as they came
    };
    // What to do with a request: write `bytes` (after `delayMs`), then keep the connection, close it
    // or reset it; `after` runs once they are written (more bytes, later).
    struct Answer {
        QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        enum { keep, close, reset } then = keep;
        int delayMs = 0;
        std::function<void(QTcpSocket*)> after = nullptr;
    };
    std::function<Answer(const Seen&)> answer = [](const Seen&) { return Answer(); };
    QList<Seen> seen;
    int connections = 0;
    int handshakes = 0;
    int open = 0;      // connections open now
    int mostOpen = 0;  // ... and at most

    explicit Server(bool encrypted, const QHostAddress& address = QHostAddress::LocalHost) {
        if (encrypted) {
            auto* ssl = new QSslServer(this);
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(QByteArray(kServerCertificate)));
            configuration.setPrivateKey(QSslKey(QByteArray(kServerKey), QSsl::Ec));
            ssl->setSslConfiguration(configuration);
            connect(ssl, &QSslServer::startedEncryptionHandshake, this, [this] { ++handshakes; });
            m_server = ssl;
        } else {
            m_server = new QTcpServer(this);
        }
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket, ++connections);
        });
        QVERIFY(m_server->listen(address));
    }
    // Its address, by `host` (an IPv6 address in brackets).
    QString root(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("%1://%2:%3")
            .arg(qobject_cast<QSslServer*>(m_server) ? u"https" : u"http", host)
            .arg(m_server->serverPort());
    }

private:
    void serve(QTcpSocket* socket, int connection) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection, buffer] {
            buffer->append(socket->readAll());
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qsizetype length = 0;
                for (const QByteArray& line : buffer->first(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                Seen request{connection, buffer->first(end + 4 + length)};
                buffer->remove(0, end + 4 + length);
                seen.append(request);
                const Answer a = answer(request);
                const QPointer<QTcpSocket> guard(socket);
                const auto write = [guard, a] {
                    if (!guard)
                        return;
                    guard->write(a.bytes);
                    guard->flush();
                    if (a.after)
                        a.after(guard);
                    if (a.then == Answer::reset)
                        guard->abort();
                    else if (a.then == Answer::close)
                        guard->disconnectFromHost();
                };
                if (a.delayMs > 0)
                    QTimer::singleShot(a.delayMs, socket, write);
                else
                    write();
                if (a.then != Answer::keep)
                    return;
            }
        });
        mostOpen = std::max(mostOpen, ++open);
        connect(socket, &QTcpSocket::disconnected, this, [this] { --open; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer* m_server = nullptr;
};

Http::Result get(QNetworkAccessManager& nam, const QUrl& url, QByteArray verb = "GET", QByteArray body = {},
                 std::optional<QSslConfiguration> tls = std::nullopt) {
    ServiceConfig config;
    QNetworkRequest request = Http::request(url, Http::Header::AcceptJson, config);
    if (tls)
        request.setSslConfiguration(*tls);
    return test::await(Http::send(nam, std::move(verb), request, std::move(body)));
}

// A small HTTP proxy in front of this computer: requests in absolute form are passed on in origin
// form, a CONNECT opens a tunnel (or is refused, or asks for a sign-in), to 127.0.0.1 whatever name
// they give; or it answers something that is no HTTP. Each request line it was sent is kept.
class Proxy : public QObject {
public:
    enum class Mode { pass, forbid, askSignIn, notHttp };
    Mode mode = Mode::pass;
    QList<QByteArray> lines;

    Proxy() {
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection())
                serve(client);
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    QByteArray address() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

private:
    void serve(QTcpSocket* client) {
        auto buffer = std::make_shared<QByteArray>();
        auto tunnel = std::make_shared<bool>(false);
        auto* upstream = new QTcpSocket(client);
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::readyRead, this, [this, client, upstream, buffer, tunnel] {
            buffer->append(client->readAll());
            if (*tunnel) {
                upstream->write(*buffer);
                buffer->clear();
                return;
            }
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qsizetype length = 0;
                const QList<QByteArray> head = buffer->first(end).split('\n');
                for (const QByteArray& line : head)
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                QByteArray request = buffer->first(end + 4 + length);
                buffer->remove(0, end + 4 + length);
                const QByteArray line = head.first().trimmed();
                lines.append(line);
                const QList<QByteArray> parts = line.split(' ');
                if (mode == Mode::notHttp) {
                    client->write(kNotHttp);
                    client->disconnectFromHost();
                    return;
                }
                if (mode == Mode::askSignIn) {
                    client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    client->disconnectFromHost();
                    return;
                }
                if (parts.value(0) == "CONNECT") {
                    if (mode == Mode::forbid) {
                        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        client->disconnectFromHost();
                        return;
                    }
                    const QList<QByteArray> target = parts.value(1).split(':');
                    connect(upstream, &QTcpSocket::connected, client, [client, upstream, buffer, tunnel] {
                        *tunnel = true;
                        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                        upstream->write(*buffer);
                        buffer->clear();
                    });
                    upstream->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(target.value(1).toUInt()));
                    return;
                }
                const QUrl target = QUrl::fromEncoded(parts.value(1));
                if (upstream->state() == QAbstractSocket::UnconnectedState)
                    upstream->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(target.port(80)));
                request.replace(0, line.size(),
                                QByteArray(parts.value(0) + ' ' + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' ' +
                                           parts.value(2)));
                upstream->write(request);
            }
        });
    }

    QTcpServer m_server;
};

// Sets the proxy variables a test names, and clears them all again when it ends.
class ProxyEnvironment {
public:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                             "no_proxy",   "NO_PROXY",   "all_proxy",   "ALL_PROXY"};
    ProxyEnvironment() { clear(); }
    ~ProxyEnvironment() { clear(); }
    void set(const char* name, const QByteArray& value) { qputenv(name, value); }

private:
    static void clear() {
        for (const char* name : kNames)
            qunsetenv(name);
    }
};

QSslConfiguration trustingTheTestAuthority() {
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates(trusting.caCertificates() << QSslCertificate(QByteArray(kAuthority)));
    return trusting;
}

QByteArray answerOf(const QByteArray& body, const QByteArray& extra = {}) {
    return "HTTP/1.1 200 OK\r\n" + extra + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The path a request asked for.
QByteArray pathOf(const QByteArray& request) { return request.split(' ').value(1); }

// A name of the service that is not this computer's: the test's proxy takes it to 127.0.0.1, and no
// name service knows it (a request that goes for it directly finds no such host).
const QString kServiceName = QStringLiteral("service.quillmoor.test");

}  // namespace

class TestWireReply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS library");
    }

    void anEncryptedAnswerPassesTheCertificateChecks() {
        Server server(true);
        QNetworkAccessManager nam;
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.setCaCertificates(trusting.caCertificates() << QSslCertificate(QByteArray(kAuthority)));
        const Http::Result answered = get(nam, QUrl(server.root() + QStringLiteral("/x")), "GET", {}, trusting);
        QCOMPARE(answered.error, QNetworkReply::NoError);
        QCOMPARE(answered.status, 200);
        QCOMPARE(answered.body, QByteArray("ok"));
        QCOMPARE(server.seen.size(), 1);

        // Nobody the system trusts vouches for it: refused in the handshake, before any request.
        const Http::Result refused = get(nam, QUrl(server.root() + QStringLiteral("/y")));
        QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY2(refused.errorString.startsWith(QStringLiteral("SSL handshake failed")), qPrintable(refused.errorString));
        QVERIFY(!refused.hasStatus());
        QCOMPARE(server.seen.size(), 1);

        // A write too, and its outcome is not unknown: nothing went out.
        const Http::Result write = get(nam, QUrl(server.root() + QStringLiteral("/z")), "POST", "{}");
        QCOMPARE(write.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(!write.outcomeUnknown);
        QCOMPARE(server.seen.size(), 1);
    }

    void theRequestAsItGoesOut() {
        Server server(false);
        QNetworkAccessManager nam;
        get(nam, QUrl(server.root() + QStringLiteral("/api/a%20b/../c?x=1&y=%2F")));
        get(nam, QUrl(server.root() + QStringLiteral("/api/items")), "PUT", "{\"name\":\"Fox\"}");
        QCOMPARE(server.seen.size(), 2);
        const QByteArray read = server.seen[0].request;
        QVERIFY2(read.startsWith("GET /api/c?x=1&y=%2F HTTP/1.1\r\nHost: 127.0.0.1:"), read.constData());
        QVERIFY(read.contains("\r\nAccept: application/json\r\n"));
        QVERIFY(read.contains("\r\nAccept-Encoding: "));
        QVERIFY(read.contains("\r\nConnection: keep-alive\r\n"));
        QVERIFY(!read.contains("Content-Length"));
        const QByteArray write = server.seen[1].request;
        QVERIFY2(write.startsWith("PUT /api/items HTTP/1.1\r\n"), write.constData());
        QVERIFY(write.contains("\r\nContent-Length: 14\r\n"));
        QVERIFY(write.contains("\r\nConnection: close\r\n"));
        QVERIFY(!write.contains("Transfer-Encoding"));
        QVERIFY(write.endsWith("\r\n\r\n{\"name\":\"Fox\"}"));
    }

    void readsShareAKeptAliveConnectionWritesNever() {
        Server server(false);
        QNetworkAccessManager nam;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(get(nam, QUrl(server.root() + QStringLiteral("/read"))).status, 200);
        QCOMPARE(server.connections, 1);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(get(nam, QUrl(server.root() + QStringLiteral("/write")), "POST", "{}").status, 200);
        QCOMPARE(server.connections, 3);
        // The reads' connection is still there for the next read.
        QCOMPARE(get(nam, QUrl(server.root() + QStringLiteral("/read"))).status, 200);
        QCOMPARE(server.connections, 3);
        QCOMPARE(server.seen.last().connection, 1);
    }

    void aConnectionThatCannotCarryAnotherIsNotKept_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("asked to close") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok");
        QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
        QTest::newRow("bytes past the answer") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200");
    }
    void aConnectionThatCannotCarryAnotherIsNotKept() {
        QFETCH(QByteArray, answer);
        Server server(false);
        server.answer = [answer](const Server::Seen&) { return Server::Answer{answer, Server::Answer::keep}; };
        QNetworkAccessManager nam;
        for (int i = 0; i < 2; ++i) {
            const Http::Result result = get(nam, QUrl(server.root() + QStringLiteral("/read")));
            QCOMPARE(result.status, 200);
            QCOMPARE(result.body, QByteArray("ok"));
        }
        QCOMPARE(server.connections, 2);
    }

    void aReaderThatWaitsIsNoSilenceOfTheService() {
        // The reply holds its bound and its reader takes nothing for longer than the transfer time-out:
        // the service is not silent, it waits for the reader. The body arrives whole when the reader
        // takes it. Before, the time-out ended the reply ("Operation canceled").
        Server server(false);
        const QByteArray body(1 << 20, 'b');
        server.answer = [body](const Server::Seen&) {
            return Server::Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body,
                                  Server::Answer::keep};
        };
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(server.root() + QStringLiteral("/long")));
        request.setTransferTimeout(300);
        std::unique_ptr<QNetworkReply> reply(Http::start(nam, "GET", request, QByteArray()));
        reply->setReadBufferSize(64 * 1024);
        QTest::qWait(1200);
        QVERIFY2(!reply->isFinished(), qPrintable(reply->errorString()));
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                received += reply->readAll();
                return reply->isFinished();
            },
            20000));
        received += reply->readAll();
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(received.size(), body.size());
    }

    void aCertificateForAnotherNameIsRefused() {
        // The test authority vouches for 127.0.0.1 and service.quillmoor.test only: "localhost" is
        // another name.
        Server server(true);
        QNetworkAccessManager nam;
        const QUrl url(QStringLiteral("https://localhost:%1/x").arg(QUrl(server.root()).port()));
        const Http::Result refused = get(nam, url, "GET", {}, trustingTheTestAuthority());
        QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY2(refused.errorString.startsWith(QStringLiteral("SSL handshake failed: ")), qPrintable(refused.errorString));
        QVERIFY(!refused.hasStatus());
        QCOMPARE(server.seen.size(), 0);
    }

    void aWriteThatNeverWentOutIsNoUnknownOutcome_data() {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("TLS handshake never answered") << true;
        QTest::newRow("connection refused") << false;
    }
    void aWriteThatNeverWentOutIsNoUnknownOutcome() {
        // A server that takes the connection and says nothing: the handshake never completes, the
        // request never leaves. Before, its time-out said "It is not known whether the service carried
        // out the request".
        QFETCH(bool, encrypted);
        QNetworkAccessManager nam;
        QUrl url;
        Server silent(false);
        silent.answer = [](const Server::Seen&) { return Server::Answer{QByteArray(), Server::Answer::keep}; };
        if (encrypted) {
            url = QUrl(QStringLiteral("https://127.0.0.1:%1/items").arg(QUrl(silent.root()).port()));
        } else {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/items").arg(gone.serverPort()));
        }
        ServiceConfig config;
        config.requestTimeoutMs = 400;
        QNetworkRequest request = Http::request(url, Http::Header::ContentTypeJson, config);
        const Http::Result result = test::await(Http::send(nam, "POST", request, "{}"));
        QVERIFY(!result.hasStatus());
        QVERIFY(!result.outcomeUnknown);
        const std::optional<TransportError> failure = TransportError::from(result);
        QVERIFY(failure.has_value());
        QVERIFY2(!failure->description().contains(QStringLiteral("not known")), qPrintable(failure->description()));
    }

    void aDeclaredLengthPastTheBoundIsRefusedAtTheHead_data() {
        QTest::addColumn<QByteArray>("length");
        QTest::newRow("999999999999999999") << QByteArray("999999999999999999");
        QTest::newRow("100000000000") << QByteArray("100000000000");
        QTest::newRow("one past a 1 MB bound") << QByteArray::number(1024 * 1024 + 1);
    }
    void aDeclaredLengthPastTheBoundIsRefusedAtTheHead() {
        // Before, room for the declared length was made at once: std::bad_alloc, and the program ended.
        QFETCH(QByteArray, length);
        Server server(false);
        server.answer = [length](const Server::Seen&) {
            return Server::Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + QByteArray(300 * 1024, 'x'),
                                  Server::Answer::keep};
        };
        QNetworkAccessManager nam;
        ServiceConfig config;
        config.maxReplyBytes = 1024 * 1024;
        const Http::Result result = test::await(
            Http::send(nam, "GET", Http::request(QUrl(server.root() + QStringLiteral("/api/orders")), {}, config)));
        QCOMPARE(result.error, QNetworkReply::ProtocolFailure);
        QVERIFY2(result.errorString.contains(QStringLiteral("larger than the program accepts")), qPrintable(result.errorString));
        QVERIFY(result.body.isEmpty());
    }

    void aBodyThatNeverEndsEndsAtTheBound_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                                 << "4000\r\n" + QByteArray(0x4000, 'c') + "\r\n";
        QTest::newRow("ended by the connection") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
                                                 << QByteArray(0x4000, 'c');
    }
    void aBodyThatNeverEndsEndsAtTheBound() {
        // The service streams for ever: the read ends once the body passes the bound, with a clear
        // error. Before, the process grew until the call's deadline (254 MB after 46 s).
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        Server server(false);
        server.answer = [head, piece](const Server::Seen&) {
            Server::Answer a{head, Server::Answer::keep};
            a.after = [piece](QTcpSocket* socket) {
                auto* more = new QTimer(socket);
                QObject::connect(more, &QTimer::timeout, socket, [socket, piece] {
                    if (socket->bytesToWrite() < 1024 * 1024)
                        for (int i = 0; i < 16; ++i)
                            socket->write(piece);
                });
                more->start(1);
            };
            return a;
        };
        QNetworkAccessManager nam;
        ServiceConfig config;
        config.maxReplyBytes = 2 * 1024 * 1024;
        const Http::Result result = test::await(
            Http::send(nam, "GET", Http::request(QUrl(server.root() + QStringLiteral("/api/orders")), {}, config)));
        QCOMPARE(result.error, QNetworkReply::ProtocolFailure);
        QVERIFY2(result.errorString.contains(QStringLiteral("grew larger than the program accepts (2 MB)")),
                 qPrintable(result.errorString));
        QVERIFY(result.body.size() <= config.maxReplyBytes);
    }

    void aLongBodysRoomIsNeverMadeOnTheMainThread_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("withLength");
        QTest::newRow("ended by the connection") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n") << false;
        QTest::newRow("with its length") << QByteArray("HTTP/1.1 200 OK\r\n") << true;
        QTest::newRow("gzip, inflated") << QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n")
                                        << false;
    }
    void aLongBodysRoomIsNeverMadeOnTheMainThread() {
        // 70 MB, past the room made at once (64 MB): its block grows on the worker, as sent and as
        // inflated. Before, the main thread copied the 64 MB there (a body as sent: 138-170 ms) or
        // realloc did (inflated: the huge-page advice had split the block's mapping, so the pages
        // could not be moved).
        QFETCH(QByteArray, head);
        QFETCH(bool, withLength);
        QByteArray piece;
        for (int i = 0; piece.size() < 1024 * 1024; ++i)
            piece += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"order " + QByteArray::number(i * 7919 % 100003) + "\"},";
        QByteArray body(70 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype at = 0; at < body.size(); at += piece.size())
            std::memcpy(body.data() + at, piece.constData(), size_t(std::min(piece.size(), body.size() - at)));
        const QByteArray sent = head.contains("gzip") ? sample::compressed(body, 31) : body;
        Server server(false);
        server.answer = [&](const Server::Seen&) {
            const QByteArray length = withLength ? "Content-Length: " + QByteArray::number(sent.size()) + "\r\n" : QByteArray();
            return Server::Answer{head + length + "\r\n" + sent, Server::Answer::close};
        };
        QNetworkAccessManager nam;
        Http::room::resetMostMovedOnMainThread();
        const Http::Result result = get(nam, QUrl(server.root() + QStringLiteral("/api/orders")));
        QCOMPARE(result.error, QNetworkReply::NoError);
        QVERIFY(result.body == body);
        // Only a short block's bytes, as it doubles: a long body's room is made on the pages thread.
        QVERIFY2(Http::room::mostMovedOnMainThread() <= Http::WireReply::kLongWhole,
                 qPrintable(QString::number(Http::room::mostMovedOnMainThread())));
    }

    void aHeadPastItsBoundIsRefused_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineBytes");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("oneName");
        QTest::newRow("900 names") << 900 << 12 << false << false;
        QTest::newRow("19,000 names") << 19000 << 0 << true << false;
        QTest::newRow("1,001 names") << 1001 << 12 << true << false;
        QTest::newRow("300 KB in 100 lines") << 100 << 3000 << true << false;
        QTest::newRow("9,000 lines of one name") << 9000 << 8 << false << true;
        QTest::newRow("10,001 lines of one name") << 10001 << 0 << true << true;
        // Past libcurl's own bound of a line (100 KB): before, "Out of memory".
        QTest::newRow("one line of 150 KB") << 1 << 150 * 1024 << true << false;
    }
    void aHeadPastItsBoundIsRefused() {
        // Before, a head of 19,000 lines held the main thread 2.8 s (each header set one by one).
        QFETCH(int, lines);
        QFETCH(int, lineBytes);
        QFETCH(bool, refused);
        QFETCH(bool, oneName);
        QByteArray extra;
        for (int i = 0; i < lines; ++i)
            extra += (oneName ? QByteArray("X") : "X-" + QByteArray::number(i)) + ": " + QByteArray(lineBytes, 'v') + "\r\n";
        Server server(false);
        server.answer = [extra](const Server::Seen&) { return Server::Answer{answerOf("ok", extra)}; };
        QNetworkAccessManager nam;
        const Http::Result result = get(nam, QUrl(server.root() + QStringLiteral("/read")));
        if (!refused) {
            QCOMPARE(result.status, 200);
            QCOMPARE(result.body, QByteArray("ok"));
            QCOMPARE(result.headers.size(), oneName ? 2 : lines + 1);
            return;
        }
        QCOMPARE(result.error, QNetworkReply::ProtocolFailure);
        QVERIFY2(result.errorString.startsWith(QStringLiteral("The reply's head ")), qPrintable(result.errorString));
        QVERIFY(!result.hasStatus());
    }

    void aLengthBesideChunksIsNotTheBody() {
        // Chunks frame the body whatever a length says; the connection is not used again. Before: "The
        // connection closed before the whole reply arrived (2 of 50 bytes)".
        Server server(false);
        server.answer = [](const Server::Seen&) {
            return Server::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"};
        };
        QNetworkAccessManager nam;
        for (int i = 0; i < 2; ++i) {
            const Http::Result result = get(nam, QUrl(server.root() + QStringLiteral("/read")));
            QCOMPARE(result.error, QNetworkReply::NoError);
            QCOMPARE(result.body, QByteArray("ok"));
        }
        QCOMPARE(server.connections, 2);
    }

    void leadingZerosAndIdentityAreRead() {
        // A chunk size with leading zeros (ten hexadecimal digits) and the identity transfer coding.
        // Before, both were refused.
        Server server(false);
        server.answer = [](const Server::Seen& seen) {
            if (pathOf(seen.request) == "/zeros")
                return Server::Answer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0000000002\r\nok\r\n0\r\n\r\n"};
            // Not chunked: the body ends with the connection, whatever a length says.
            return Server::Answer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 1\r\n\r\nok",
                                  Server::Answer::close};
        };
        QNetworkAccessManager nam;
        for (const char* path : {"/zeros", "/identity"}) {
            const Http::Result result = get(nam, QUrl(server.root() + QLatin1String(path)));
            QCOMPARE(result.error, QNetworkReply::NoError);
            QCOMPARE(result.body, QByteArray("ok"));
        }
    }

    void anUnaskedAnswerIsNeverTakenForARead_data() {
        QTest::addColumn<int>("laterMs");  // -1: in the same write as the answer
        QTest::newRow("with the answer") << -1;
        QTest::newRow("0 ms after") << 0;
        QTest::newRow("5 ms after") << 5;
        QTest::newRow("50 ms after") << 50;
    }
    void anUnaskedAnswerIsNeverTakenForARead() {
        // After each whole answer the server (on a thread of its own) sends a second one that nobody
        // asked for, and the next read goes as soon as it has been sent: it waits on the client's
        // connection, not yet seen by anything in this thread. Before, 2-10 of 20 reads took it for
        // theirs, status 200.
        QFETCH(int, laterMs);
        QThread thread;
        auto* server = new Server(false);
        std::atomic<int> unasked{0};
        const QByteArray stale = answerOf("stale");
        server->answer = [&unasked, laterMs, stale](const Server::Seen& seen) {
            const QByteArray path = pathOf(seen.request);
            if (laterMs < 0) {
                ++unasked;
                return Server::Answer{answerOf(path) + stale};
            }
            Server::Answer a{answerOf(path)};
            a.after = [&unasked, laterMs, stale](QTcpSocket* socket) {
                QTimer::singleShot(laterMs, socket, [&unasked, socket, stale] {
                    socket->write(stale);
                    socket->flush();
                    ++unasked;
                });
            };
            return a;
        };
        const QString root = server->root();
        server->moveToThread(&thread);
        thread.start();
        const auto stop = qScopeGuard([&] {
            QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });
        QNetworkAccessManager nam;
        for (int i = 0; i < 20; ++i) {
            const QByteArray path = "/read" + QByteArray::number(i);
            const Http::Result result = get(nam, QUrl(root + QString::fromLatin1(path)));
            QCOMPARE(result.error, QNetworkReply::NoError);
            QCOMPARE(result.body, path);
            // Waited for without turning this thread's event loop.
            QElapsedTimer waited;
            waited.start();
            while (unasked.load() < i + 1 && waited.elapsed() < 20000)
                QThread::usleep(100);
            QCOMPARE(unasked.load(), i + 1);
        }
    }

    void atMostSixConnectionsToOneOrigin() {
        // A hundred reads at once: six connections at most, the rest wait their turn, all answered.
        Server server(false);
        server.answer = [](const Server::Seen& seen) {
            Server::Answer a{answerOf(pathOf(seen.request))};
            a.delayMs = 5;
            return a;
        };
        QNetworkAccessManager nam;
        ServiceConfig config;
        std::vector<QCoro::Task<Http::Result>> reads;
        for (int i = 0; i < 100; ++i)
            reads.push_back(Http::send(nam, "GET", Http::request(QUrl(server.root() + QStringLiteral("/r%1").arg(i)), {}, config)));
        for (int i = 0; i < 100; ++i) {
            const Http::Result result = test::await(std::move(reads[i]));
            QCOMPARE(result.error, QNetworkReply::NoError);
            QCOMPARE(result.body, "/r" + QByteArray::number(i));
        }
        QCOMPARE(server.seen.size(), 100);
        QVERIFY2(server.mostOpen <= Http::WireReply::kConnectionsPerOrigin, qPrintable(QString::number(server.mostOpen)));
        QVERIFY(server.mostOpen >= 2);
    }

    void proxiesAsTheEnvironmentNamesThem_data() {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QStringList>("variables");  // NAME=value, "P" the proxy, "DOWN" one nobody answers at
        QTest::addColumn<QString>("host");           // the service's name in its address
        QTest::addColumn<bool>("throughTheProxy");
        const QString name = kServiceName;
        QTest::newRow("http_proxy, http") << false << QStringList{"http_proxy=P"} << name << true;
        QTest::newRow("http_proxy, the host in no_proxy")
            << false << QStringList{"http_proxy=P", "no_proxy=" + name} << name << false;
        QTest::newRow("http_proxy, the host in NO_PROXY")
            << false << QStringList{"http_proxy=P", "NO_PROXY=example.org," + name} << name << false;
        QTest::newRow("https_proxy, https") << true << QStringList{"https_proxy=P"} << name << true;
        QTest::newRow("HTTPS_PROXY, https") << true << QStringList{"HTTPS_PROXY=P"} << name << true;
        QTest::newRow("http_proxy only, https") << true << QStringList{"http_proxy=DOWN"} << name << false;
        QTest::newRow("both, https through https_proxy") << true << QStringList{"http_proxy=DOWN", "https_proxy=P"} << name << true;
        QTest::newRow("https_proxy, the host in no_proxy")
            << true << QStringList{"https_proxy=DOWN", "no_proxy=" + name} << name << false;
        // This computer is reached directly, whatever the environment says.
        QTest::newRow("http_proxy, 127.0.0.1") << false << QStringList{"http_proxy=P"} << "127.0.0.1" << false;
        QTest::newRow("http_proxy, 127.0.0.2") << false << QStringList{"http_proxy=P"} << "127.0.0.2" << false;
        QTest::newRow("http_proxy, localhost") << false << QStringList{"http_proxy=P"} << "localhost" << false;
        QTest::newRow("http_proxy, ::1") << false << QStringList{"http_proxy=P"} << "::1" << false;
        QTest::newRow("all_proxy, 127.0.0.1") << false << QStringList{"all_proxy=P"} << "127.0.0.1" << false;
        QTest::newRow("http_proxy, another host in no_proxy, 127.0.0.1")
            << false << QStringList{"http_proxy=P", "no_proxy=example.org"} << "127.0.0.1" << false;
        QTest::newRow("https_proxy, https, 127.0.0.1") << true << QStringList{"https_proxy=P"} << "127.0.0.1" << false;
        QTest::newRow("HTTPS_PROXY, https, 127.0.0.1") << true << QStringList{"HTTPS_PROXY=P"} << "127.0.0.1" << false;
    }
    void proxiesAsTheEnvironmentNamesThem() {
        // Before: https_proxy alone was ignored, https went through http_proxy's proxy, and with the
        // host in no_proxy every call failed ("The proxy type is invalid for this operation"); and
        // this computer was reached through the proxy unless no_proxy named it.
        QFETCH(bool, encrypted);
        QFETCH(QStringList, variables);
        QFETCH(QString, host);
        QFETCH(bool, throughTheProxy);
        Proxy proxy;
        QTcpServer down;
        QVERIFY(down.listen(QHostAddress::LocalHost));
        const QByteArray nobody = "http://127.0.0.1:" + QByteArray::number(down.serverPort());
        down.close();
        ProxyEnvironment environment;
        for (const QString& variable : std::as_const(variables)) {
            const QByteArray value = variable.section(u'=', 1).toLatin1();
            environment.set(qPrintable(variable.section(u'=', 0, 0)),
                            value == "P" ? proxy.address() : value == "DOWN" ? nobody : value);
        }
        const QHostAddress address = host == u"::1" ? QHostAddress(QHostAddress::LocalHostIPv6)
                                     : host == u"127.0.0.2" ? QHostAddress(QStringLiteral("127.0.0.2"))
                                                            : QHostAddress(QHostAddress::LocalHost);
        Server server(encrypted, address);
        QNetworkAccessManager nam;
        const QUrl url(server.root(host.contains(u':') ? u'[' + host + u']' : host) + QStringLiteral("/x"));
        const Http::Result result =
            get(nam, url, "GET", {}, encrypted ? std::optional(trustingTheTestAuthority()) : std::nullopt);
        QCOMPARE(proxy.lines.size(), throughTheProxy ? 1 : 0);
        if (throughTheProxy)
            QVERIFY2(proxy.lines.first().startsWith(encrypted ? QByteArray("CONNECT " + url.host().toLatin1() + ':' +
                                                                           QByteArray::number(url.port()))
                                                              : QByteArray("GET " + url.toEncoded())),
                     proxy.lines.first().constData());
        if (!throughTheProxy && host == kServiceName) {
            // Not through the proxy: the transfer went for the name itself, which no name service knows.
            QCOMPARE(result.error, QNetworkReply::HostNotFoundError);
            QCOMPARE(server.seen.size(), 0);
            return;
        }
        QVERIFY2(result.error == QNetworkReply::NoError, qPrintable(result.errorString));
        QCOMPARE(result.body, QByteArray("ok"));
        QCOMPARE(server.seen.size(), 1);
    }

    void aProxyThatRefusesSaysSo_data() {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<int>("mode");  // Proxy::Mode, or -1: nobody answers at the proxy's address
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("CONNECT forbidden") << true << int(Proxy::Mode::forbid) << int(QNetworkReply::ProxyConnectionRefusedError)
                                           << "The proxy refused to connect to the service (status 403).";
        QTest::newRow("CONNECT asks for a sign-in")
            << true << int(Proxy::Mode::askSignIn) << int(QNetworkReply::ProxyAuthenticationRequiredError)
            << "The proxy asks for a sign-in (407 Proxy Authentication Required); the program does not sign in to proxies.";
        QTest::newRow("http asks for a sign-in")
            << false << int(Proxy::Mode::askSignIn) << int(QNetworkReply::ProxyAuthenticationRequiredError)
            << "The proxy asks for a sign-in (407 Proxy Authentication Required); the program does not sign in to proxies.";
        QTest::newRow("nobody at the proxy") << false << -1 << int(QNetworkReply::ProxyConnectionRefusedError)
                                             << "Proxy connection refused: ";
    }
    void aProxyThatRefusesSaysSo() {
        QFETCH(bool, encrypted);
        QFETCH(int, mode);
        QFETCH(int, error);
        QFETCH(QString, text);
        Proxy proxy;
        ProxyEnvironment environment;
        QByteArray address = proxy.address();
        if (mode < 0) {
            QTcpServer down;
            QVERIFY(down.listen(QHostAddress::LocalHost));
            address = "http://127.0.0.1:" + QByteArray::number(down.serverPort());
        } else {
            proxy.mode = Proxy::Mode(mode);
        }
        environment.set(encrypted ? "https_proxy" : "http_proxy", address);
        Server server(encrypted);
        QNetworkAccessManager nam;
        const Http::Result result = get(nam, QUrl(server.root(kServiceName) + QStringLiteral("/write")), "POST", "{}",
                                        encrypted ? std::optional(trustingTheTestAuthority()) : std::nullopt);
        QCOMPARE(int(result.error), error);
        QVERIFY2(result.errorString.startsWith(text), qPrintable(result.errorString));
        QVERIFY(!result.hasStatus());
        QVERIFY(!result.outcomeUnknown);
        QCOMPARE(server.seen.size(), 0);
        QVERIFY(TransportError::from(result).has_value());
    }

    void anAnswerThatIsNotHttpSaysSo_data() {
        QTest::addColumn<int>("route");  // 0: straight to the service, 1: through a proxy, 2: a tunnel asked of one
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        const QString service = QStringLiteral("The service's answer is not HTTP.");
        const QString proxy = QStringLiteral("The proxy's answer is not HTTP.");
        QTest::newRow("the service, a read") << 0 << QByteArray("GET") << int(QNetworkReply::ProtocolFailure) << service;
        QTest::newRow("the service, a write") << 0 << QByteArray("POST") << int(QNetworkReply::ProtocolFailure) << service;
        QTest::newRow("a proxy, a read") << 1 << QByteArray("GET") << int(QNetworkReply::UnknownProxyError) << proxy;
        QTest::newRow("a proxy asked for a tunnel, a read") << 2 << QByteArray("GET") << int(QNetworkReply::UnknownProxyError) << proxy;
        QTest::newRow("a proxy asked for a tunnel, a write") << 2 << QByteArray("POST") << int(QNetworkReply::UnknownProxyError) << proxy;
    }
    void anAnswerThatIsNotHttpSaysSo() {
        // What answers is no HTTP server (another protocol's greeting). Before: 'Protocol "http" is
        // unknown', and for a tunnel "The connection closed before the service answered.", neither
        // naming the proxy.
        QFETCH(int, route);
        QFETCH(QByteArray, verb);
        QFETCH(int, error);
        QFETCH(QString, text);
        Proxy proxy;
        proxy.mode = Proxy::Mode::notHttp;
        ProxyEnvironment environment;
        Server server(route == 2);
        server.answer = [](const Server::Seen&) { return Server::Answer{kNotHttp, Server::Answer::close}; };
        QUrl url(server.root() + QStringLiteral("/x"));
        if (route > 0) {
            environment.set(route == 2 ? "https_proxy" : "http_proxy", proxy.address());
            url.setHost(kServiceName);
        }
        QNetworkAccessManager nam;
        const Http::Result result = get(nam, url, verb, verb == "POST" ? "{}" : QByteArray(),
                                        route == 2 ? std::optional(trustingTheTestAuthority()) : std::nullopt);
        QCOMPARE(int(result.error), error);
        QCOMPARE(result.errorString, text);
        QVERIFY(!result.hasStatus());
        QCOMPARE(proxy.lines.size(), route > 0 ? 1 : 0);
        // A tunnel that never opened sent nothing to the service.
        if (route == 2)
            QVERIFY(!result.outcomeUnknown);
    }

    void aHeadThatNeverEndedIsNoAnswer_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("verb");
        const std::pair<const char*, QByteArray> heads[] = {
            {"closed after the status line", "HTTP/1.1 200 OK\r\n"},
            {"closed in the first header line", "HTTP/1.1 200 OK\r\nContent-Type: appl"},
            {"closed in a header line after others",
             "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nCache-Control: no-store\r\nX-Request-Id: 4f"},
            {"closed before the blank line", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n"},
            {"gzip, closed in a header line", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Ty"},
            {"HTTP/1.0, closed in a header line", "HTTP/1.0 200 OK\r\nContent-Type: appl"},
            {"after 100 Continue, closed in a header line",
             "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: appl"},
        };
        for (const auto& [name, head] : heads)
            for (const char* verb : {"GET", "POST"})
                QTest::addRow("%s, %s", name, verb) << head << QByteArray(verb);
    }
    void aHeadThatNeverEndedIsNoAnswer() {
        // The connection closes before the answer's head ended (its blank line), where nothing has
        // said the body's length or chunks: libcurl ends the transfer without an error. The reply has
        // no head and says the connection closed, as a close before any answer does; a read goes again
        // (three times in all), a write's outcome is unknown. Before, the reply finished with neither
        // status nor error, and the call handed that on: a read was sent once and "succeeded" with
        // no status, a write too.
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, verb);
        Server server(false);
        server.answer = [head](const Server::Seen&) { return Server::Answer{head, Server::Answer::close}; };
        QNetworkAccessManager nam;
        const QUrl url(server.root() + QStringLiteral("/x"));
        const QByteArray body = verb == "POST" ? QByteArray("{}") : QByteArray();
        std::unique_ptr<QNetworkReply> reply(Http::start(nam, verb, Http::request(url, {}, ServiceConfig()), body));
        bool headSeen = false;
        connect(reply.get(), &QNetworkReply::metaDataChanged, this, [&headSeen] { headSeen = true; });
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        QCOMPARE(reply->errorString(), QStringLiteral("Connection closed"));
        QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
        QVERIFY(!headSeen);

        server.seen.clear();
        const Http::Result result = get(nam, url, verb, body);
        QVERIFY(!result.hasStatus());
        QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
        if (verb == "GET") {
            QCOMPARE(result.errorString, QString::fromLatin1(Http::kClosedBeforeAnswer));
            QCOMPARE(server.seen.size(), 3);
        } else {
            QVERIFY(result.outcomeUnknown);
            QCOMPARE(TransportError::from(result)->description(), TransportError::answerLost().description());
            QCOMPARE(server.seen.size(), 1);
        }
    }

    void aManagerDeletedInAReplysSignalIsLetGo_data() {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("another");  // another reply under way on the manager
        for (const char* signal : {"metaDataChanged", "readyRead", "finished", "errorOccurred"})
            QTest::newRow(signal) << QString::fromLatin1(signal) << false;
        QTest::newRow("finished, another reply under way") << QStringLiteral("finished") << true;
    }
    void aManagerDeletedInAReplysSignalIsLetGo() {
        // A slot may end or start anything, the reply's manager too: its transfers are let go of
        // without a touch of what was freed. Before, the engine read its own freed memory once the
        // signal returned (seen under the sanitizer: heap-use-after-free).
        QFETCH(QString, signal);
        QFETCH(bool, another);
        Server server(false);
        server.answer = [](const Server::Seen& seen) {
            if (pathOf(seen.request) == "/slow")
                return Server::Answer{QByteArray(), Server::Answer::keep};  // never answered
            return Server::Answer();
        };
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(gone.serverPort());
        gone.close();
        QPointer<QNetworkAccessManager> nam = new QNetworkAccessManager;
        const ServiceConfig config;
        QNetworkReply* slow = nullptr;
        if (another)
            slow = Http::start(*nam, "GET", Http::request(QUrl(server.root() + QStringLiteral("/slow")), {}, config), QByteArray());
        const QUrl url(signal == u"errorOccurred" ? refused : server.root() + QStringLiteral("/x"));
        QPointer<QNetworkReply> reply = Http::start(*nam, "GET", Http::request(url, {}, config), QByteArray());
        const auto deleteTheManager = [nam] { delete nam.data(); };
        if (signal == u"metaDataChanged")
            connect(reply, &QNetworkReply::metaDataChanged, this, deleteTheManager);
        else if (signal == u"readyRead")
            connect(reply, &QNetworkReply::readyRead, this, deleteTheManager);
        else if (signal == u"finished")
            connect(reply, &QNetworkReply::finished, this, deleteTheManager);
        else
            connect(reply, &QNetworkReply::errorOccurred, this, deleteTheManager);
        QVERIFY(QTest::qWaitFor([&] { return !nam; }, 20000));
        QVERIFY(!reply);
        Q_UNUSED(slow);
        // The program goes on: another manager's transfers run as ever.
        QNetworkAccessManager next;
        QCOMPARE(get(next, QUrl(server.root() + QStringLiteral("/after"))).status, 200);
    }

    void aReadOnAConnectionTheServerClosedGoesOnANewOne() {
        // The server keeps the connection after the first answer, then resets it at the second request
        // (as a server whose keep-alive time ran out just then): the read goes again, once, on a new
        // connection, and is answered.
        Server server(false);
        server.answer = [](const Server::Seen& s) {
            if (s.connection == 1 && s.request.startsWith("GET /second"))
                return Server::Answer{QByteArray(), Server::Answer::reset};
            return Server::Answer();
        };
        QNetworkAccessManager nam;
        QCOMPARE(get(nam, QUrl(server.root() + QStringLiteral("/first"))).status, 200);
        const Http::Result second = get(nam, QUrl(server.root() + QStringLiteral("/second")));
        QCOMPARE(second.status, 200);
        QCOMPARE(second.body, QByteArray("ok"));
        QCOMPARE(server.connections, 2);
        QCOMPARE(server.seen.size(), 3);
    }
};

QUILLMOOR_TEST_MAIN(TestWireReply)
}  // namespace tst_wirereply

#include "tst_wirereply.moc"
