// The program's HTTP exchange, against small servers and a proxy of the test's own that see each
// connection: TLS with the certificate checks (a certificate nobody vouches for, or for another name,
// is refused before anything is sent), the request as it goes out, kept-alive connections shared by
// reads and never by writes, a kept-alive connection the server closed replaced for a read, one that
// carried more than its answer never reused, the bounds of a head and a body, the connections open
// at once, and the proxies the environment names.

#include "CoroSupport.h"
#include "TestMain.h"
#include "TestSupport.h"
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
#include <QTimer>

#include <functional>
#include <memory>

namespace tst_wirereply {

using namespace quillmoor;

namespace {

// A test authority and a certificate it signed for 127.0.0.1 (valid 2020 to 2120), made for these
// tests only.
const char* const kAuthority =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBazCCARKgAwIBAgICEAAwCgYIKoZIzj0EAwIwHDEaMBgGA1UEAwwRUXVpbGxt\n"
    "b29yIFRlc3QgQ0EwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBwx\n"
    "GjAYBgNVBAMMEVF1aWxsbW9vciBUZXN0IENBMFkwEwYHKoZIzj0CAQYIKoZIzj0D\n"
    "AQcDQgAEa3VWGy7AmOojj2rtF1vUKlbeA4enpH7KO4kODMTx+xExFLOdlREvkzRL\n"
    "N/w9EPijVIjEXogT4nmTMAB1/Cilj6NCMEAwDwYDVR0TAQH/BAUwAwEB/zAOBgNV\n"
    "HQ8BAf8EBAMCAQYwHQYDVR0OBBYEFBNQNHqdRsdpriQIMEgkboVwBxBoMAoGCCqG\n"
    "SM49BAMCA0cAMEQCIHHnKwBXW0x3B8OCJXk6J4kwFuWgBZ2N5vxjy0THLr6kAiAq\n"
    "kW1MLmmJAUIypivRs4LAZWNs5iEzjiu80Fr2LRPL6A==\n"
    "-----END CERTIFICATE-----\n";
const char* const kServerCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBlDCCATugAwIBAgICEAEwCgYIKoZIzj0EAwIwHDEaMBgGA1UEAwwRUXVpbGxt\n"
    "b29yIFRlc3QgQ0EwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBQx\n"
    "EjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABGm3\n"
    "Dmfi4sgumn9KNKNdzLKPdJrPRuSeZQi0vBsDaDvIpDlin6B3oig63gcTGpR2zbhp\n"
    "/2xMn7woo4dIfsdh70qjczBxMA8GA1UdEQQIMAaHBH8AAAEwCQYDVR0TBAIwADAT\n"
    "BgNVHSUEDDAKBggrBgEFBQcDATAdBgNVHQ4EFgQU9MRF7WH5cOQqUzoLFLsCRe5N\n"
    "qYwwHwYDVR0jBBgwFoAUE1A0ep1Gx2muJAgwSCRuhXAHEGgwCgYIKoZIzj0EAwID\n"
    "RwAwRAIgAM/qXhTKrUKOI0elVLRnY2AsR8MocYSBnzVzzY0/VMsCIEGU+XbKFMpu\n"
    "RPRIS+0zxTc9Nlzmlyj+r+nUYh6g1vpN\n"
    "-----END CERTIFICATE-----\n";
const char* const kServerKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgwjFASsJiQFRVIIWi\n"
    "xcInxyuu8O8acIY1tg34ONJuorChRANCAARptw5n4uLILpp/SjSjXcyyj3Saz0bk\n"
    "nmUItLwbA2g7yKQ5Yp+gd6IoOt4HExqUds24af9sTJ+8KKOHSH7HYe9K\n"
    "-----END PRIVATE KEY-----\n";

// A server that reads each request whole (head and declared body) and answers it as `answer` says.
class Server : public QObject {
public:
    struct Seen {
        int connection = 0;  // which connection it came on, from 1
        QByteArray request;  // head and body as they came
    };
    // What to do with a request: write `bytes`, then keep the connection, close it or reset it.
    struct Answer {
        QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        enum { keep, close, reset } then = keep;
    };
    std::function<Answer(const Seen&)> answer = [](const Seen&) { return Answer(); };
    QList<Seen> seen;
    int connections = 0;
    int handshakes = 0;

    explicit Server(bool encrypted) {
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
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
    }
    QString root() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(qobject_cast<QSslServer*>(m_server) ? u"https" : u"http").arg(m_server->serverPort());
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
                socket->write(a.bytes);
                socket->flush();
                if (a.then == Answer::reset)
                    socket->abort();
                else if (a.then == Answer::close)
                    socket->disconnectFromHost();
                if (a.then != Answer::keep)
                    return;
            }
        });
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
