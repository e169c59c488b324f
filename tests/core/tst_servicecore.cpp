// The shared HTTP plumbing and the sample service core: proxy key check, request log, faults,
// path segments, reply bodies (lengths, compression, deadline), and the service configuration rules.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "TricklingServer.h"
#include "api/BodyDecoder.h"
#include "api/Http.h"
#include "api/TransportError.h"
#include "api/ServiceConfig.h"
#include "platform/SettingsStore.h"
#include "records/Json.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tst_servicecore {

using namespace quillmoor;

namespace {
template <typename T>
T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// `size` decimal digits, as random as a simple generator makes them: they deflate to about 40 %.
QByteArray digits(qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : out) {
        state = state * 1664525u + 1013904223u;
        c = char('0' + (state >> 16) % 10);
    }
    return out;
}

// A finished reply with the given status and headers, for the reading rules of Http::outcome alone
// (the fault rows in tst_faults send real replies; this one reaches the cases Qt may or may not flag).
class FinishedReply final : public QNetworkReply {
public:
    FinishedReply(int status, const QList<std::pair<QByteArray, QByteArray>>& headers,
                  QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation) {
        setUrl(QUrl(QStringLiteral("https://s.example/api/x")));
        setOperation(operation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        for (const auto& [name, value] : headers)
            setRawHeader(name, value);
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};
}  // namespace

class TestServiceCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void proxyKeyIsRequired() {
        test::SampleServiceFixture fx;
        const ServiceConfig good = fx.config();
        ServiceConfig bad = good;
        bad.proxyKey = QStringLiteral("wrong");
        const QUrl url(fx.siteRoot() + QStringLiteral("/api/nothing-here"));
        auto withKey = await(Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, good)));
        QCOMPARE(withKey.status, 404);
        auto without = await(Http::send(Http::manager(), "GET", Http::request(url, {}, good)));
        QCOMPARE(without.status, 401);
        auto wrong = await(Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, bad)));
        QCOMPARE(wrong.status, 401);
        QCOMPARE(fx->requests().size(), 3);
        QCOMPARE(fx->requests().at(0).header("x-proxy-key"), good.proxyKey.toUtf8());
        QVERIFY(!fx->requests().at(1).hasHeader("X-Proxy-Key"));
    }

    void headerSetsAreExact() {
        test::SampleServiceFixture fx;
        const QUrl url(fx.siteRoot() + QStringLiteral("/api/x"));
        await(Http::send(Http::manager(), "POST",
                         Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson | Http::Header::AcceptJson,
                                       fx.config()),
                         "{}"));
        const auto r = fx->requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.body, QByteArray("{}"));
    }

    void faults() {
        test::SampleServiceFixture fx;
        const QUrl url(fx.siteRoot() + QStringLiteral("/api/f"));
        const auto req = Http::request(url, Http::Header::ProxyKey, fx.config());

        sample::Fault status;
        status.status = 503;
        status.body = "down";
        status.times = 1;
        fx->setFault(QStringLiteral("/api/f"), status);
        auto r1 = await(Http::send(Http::manager(), "GET", req));
        QCOMPARE(r1.status, 503);
        QCOMPARE(r1.body, QByteArray("down"));
        auto r2 = await(Http::send(Http::manager(), "GET", req));
        QCOMPARE(r2.status, 404);  // the fault applied once

        sample::Fault drop;
        drop.dropConnection = true;
        fx->setFault(QStringLiteral("/api/f"), drop);
        auto r3 = await(Http::send(Http::manager(), "GET", req));
        QVERIFY(r3.transportFailed());

        sample::Fault partial;
        partial.partialBody = true;
        partial.body = QByteArray(64, 'x');
        fx->setFault(QStringLiteral("/api/f"), partial);
        auto r4 = await(Http::send(Http::manager(), "GET", req));
        QVERIFY(r4.error != QNetworkReply::NoError);
    }

    void pathSegments_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ORD-1042" << "ORD-1042" << true;
        QTest::newRow("slash") << "a/b" << "a%2Fb" << true;
        QTest::newRow("query") << "a?b#c" << "a%3Fb%23c" << true;
        QTest::newRow("percent") << "50%" << "50%25" << true;
        QTest::newRow("space") << "a b" << "a%20b" << true;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("dot") << "." << "" << false;
        QTest::newRow("dotdot") << ".." << "" << false;
    }
    void pathSegments() {
        QFETCH(QString, id);
        QFETCH(QString, encoded);
        QFETCH(bool, valid);
        const auto seg = Http::pathSegment(id);
        QCOMPARE(seg.has_value(), valid);
        if (valid)
            QCOMPARE(*seg, encoded);
    }

    void encodedSegmentReachesServiceAsOne() {
        test::SampleServiceFixture fx;
        const QUrl url(fx.siteRoot() + QStringLiteral("/api/x/") + *Http::pathSegment(QStringLiteral("A/1?z")));
        await(Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, fx.config())));
        const auto r = fx->requests().at(0);
        QCOMPARE(r.rawPath, QByteArray("/api/x/A%2F1%3Fz"));
        QVERIFY(r.query.isEmpty());
    }

    void siteRootRules_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://admin.quillmoor.example" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http localhost") << "http://localhost:8080" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:8080" << true;
        QTest::newRow("http remote") << "http://admin.quillmoor.example" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1" << false;
        QTest::newRow("garbage") << "not a url" << false;
        QTest::newRow("user info") << "https://admin:hunter2@admin.quillmoor.example" << false;
        QTest::newRow("user name on loopback") << "http://admin@127.0.0.1:8080" << false;
    }
    void siteRootRules() {
        QFETCH(QString, root);
        QFETCH(bool, accepted);
        const auto problem = ServiceConfig::validateSiteRoot(QUrl(root));
        QCOMPARE(!problem.has_value(), accepted);
        // The same rule every request is sent under, and the message never shows a password.
        QCOMPARE(fetchableUrl(root).has_value(), accepted);
        if (problem)
            QVERIFY2(!problem->contains(QStringLiteral("hunter2")), qPrintable(*problem));
    }

    void bodyShorterThanItsLengthIsATransportFailure_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("length");    // "Content-Length"; empty: none
        QTest::addColumn<QByteArray>("encoding");  // "Content-Encoding"; empty: none
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("whole") << 200 << QByteArray("2") << QByteArray() << QByteArray("{}") << false;
        QTest::newRow("no length") << 200 << QByteArray() << QByteArray() << QByteArray("{}") << false;
        QTest::newRow("headers only") << 200 << QByteArray("57") << QByteArray() << QByteArray() << true;
        QTest::newRow("half") << 200 << QByteArray("4") << QByteArray() << QByteArray("{}") << true;
        QTest::newRow("error status cut") << 404 << QByteArray("30") << QByteArray() << QByteArray("{\"error\"") << true;
        QTest::newRow("204 announces nothing") << 204 << QByteArray("10") << QByteArray() << QByteArray() << false;
        QTest::newRow("decompressed by Qt") << 200 << QByteArray("10") << QByteArray("gzip") << QByteArray("{}") << false;
        QTest::newRow("identity encoding") << 200 << QByteArray("10") << QByteArray("identity") << QByteArray("{}") << true;
    }
    void bodyShorterThanItsLengthIsATransportFailure() {
        QFETCH(int, status);
        QFETCH(QByteArray, length);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        QFETCH(bool, cutShort);
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!length.isEmpty())
            headers.append({QByteArrayLiteral("Content-Length"), length});
        if (!encoding.isEmpty())
            headers.append({QByteArrayLiteral("Content-Encoding"), encoding});
        const FinishedReply reply(status, headers);
        const Http::Result result = Http::outcome(reply, body, false);
        QCOMPARE(result.cutShort, cutShort);
        QCOMPARE(TransportError::from(result).has_value(), cutShort);
        if (cutShort) {
            QVERIFY(result.body.isEmpty());
            QVERIFY2(result.errorString.contains(QStringLiteral("closed before the whole reply arrived")),
                     qPrintable(result.errorString));
        } else {
            QCOMPARE(result.body, body);
        }
    }

    void aReplyWithNeitherStatusNorErrorIsAClosedConnection_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("read") << int(QNetworkAccessManager::GetOperation);
        QTest::newRow("write") << int(QNetworkAccessManager::PostOperation);
    }
    void aReplyWithNeitherStatusNorErrorIsAClosedConnection() {
        // No result leaves Http with neither a status nor an error: a reply that finished so ended
        // before its answer did, as a connection closed before any answer (a read goes again, a
        // write's outcome is unknown).
        QFETCH(int, operation);
        const FinishedReply reply(0, {}, QNetworkAccessManager::Operation(operation));
        const Http::Result result = Http::outcome(reply, QByteArray(), false);
        QVERIFY(!result.hasStatus());
        QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
        QCOMPARE(result.errorString, QString::fromLatin1(Http::kClosedBeforeAnswer));
        QCOMPARE(result.outcomeUnknown, operation == QNetworkAccessManager::PostOperation);
        QVERIFY(TransportError::from(result).has_value());
    }

    // Fed piece by piece, and whole in one pass into room made first from what the stream says of
    // its size (as a reply read whole is), which may be short of the truth (a later member) or far
    // past the expansion bound.
    void compressedBodies_data() {
        using State = Http::BodyDecoder::State;
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("piece");  // bytes fed at a time; 0: whole, with its room made first
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("body");  // past the bound: what a bound of its size takes
        QTest::addColumn<qint64>("bound");     // the reply's bound (-1: none)
        const QByteArray json = QByteArray("{\"Orders\":[") + QByteArray(5000, 'x') + "]}";
        const QByteArray gz = sample::compressed(json, 31);
        const auto addRow = [](const char* name, const QByteArray& encoding, const QByteArray& sent, int piece,
                               State state, const QByteArray& body, qint64 bound = -1) {
            QTest::newRow(name) << encoding << sent << piece << int(state) << body << bound;
            QTest::addRow("%s, whole", name) << encoding << sent << 0 << int(state) << body << bound;
        };
        addRow("gzip", "gzip", gz, 1, State::complete, json);
        addRow("gzip in one piece", "GZip ", gz, int(gz.size()), State::complete, json);
        addRow("two gzip members", "x-gzip", gz + sample::compressed("!", 31), 7, State::complete, json + "!");
        // Zero bytes after the last member pad it (to a tape's or a disk's block), as gzip reads it;
        // past them nothing else may follow.
        const QByteArray padding(1000, '\0');
        addRow("gzip padded with zeros", "gzip", gz + padding, 7, State::complete, json);
        addRow("two gzip members padded", "gzip", gz + sample::compressed("!", 31) + padding, 512, State::complete, json + "!");
        addRow("gzip padded, then more", "gzip", gz + padding + "x", 7, State::corrupt, QByteArray());
        addRow("gzip padded, then a member", "gzip", gz + padding + gz, 7, State::corrupt, QByteArray());
        addRow("deflate (zlib)", "deflate", sample::compressed(json, 15), 3, State::complete, json);
        addRow("deflate (raw)", "deflate", sample::compressed(json, -15), 3, State::complete, json);
        addRow("identity", "identity", json, 100, State::complete, json);
        addRow("gzip of nothing", "gzip", QByteArray(), 1, State::complete, QByteArray());
        addRow("gzip cut mid-stream", "gzip", gz.left(gz.size() / 2), 5, State::cutShort, QByteArray());
        addRow("gzip without its trailer", "gzip", gz.chopped(8), 5, State::cutShort, QByteArray());
        addRow("deflate cut", "deflate", sample::compressed(json, 15).chopped(6), 5, State::cutShort, QByteArray());
        addRow("no gzip at all", "gzip", json, 64, State::corrupt, QByteArray());
        addRow("unknown encoding", "br", gz, 64, State::unsupported, QByteArray());
        // 11 MiB of zeros shrink a thousandfold: refused once past 10 MiB, before it is all read.
        addRow("bomb", "gzip", sample::compressed(QByteArray(11 << 20, '\0'), 31), 4096, State::tooLarge, QByteArray());
        // Inflated past the reply's bound (a ratio of 2, far inside the expansion bound): refused as
        // a body that arrived that long. Before, only the ratio bounded a decoded body.
        const QByteArray numbers = digits(3 << 20);
        addRow("gzip past the bound", "gzip", sample::compressed(numbers, 31), 65536, State::pastBound, numbers, 1 << 20);
        addRow("gzip padded, past the bound", "gzip", sample::compressed(numbers, 31) + QByteArray(4096, '\0'), 65536,
               State::pastBound, numbers, 1 << 20);
        addRow("deflate a byte past the bound", "deflate", sample::compressed(numbers, 15), 65536, State::pastBound, numbers,
               numbers.size() - 1);
    }
    void compressedBodies() {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, sent);
        QFETCH(int, piece);
        QFETCH(int, state);
        QFETCH(QByteArray, body);
        QFETCH(qint64, bound);
        const auto decoded = [&](qint64 bound) {
            auto decoder = std::make_unique<Http::BodyDecoder>(encoding, bound);
            if (piece == 0) {
                decoder->makeRoomFor(sent, kJsonReadPastEnd);
                decoder->feed(sent);
            }
            for (qsizetype i = 0; piece > 0 && i < sent.size(); i += piece)
                decoder->feed(sent.mid(i, piece));
            decoder->finish();
            return decoder;
        };
        const std::unique_ptr<Http::BodyDecoder> decoder = decoded(bound);
        QCOMPARE(int(decoder->state()), state);
        if (state == int(Http::BodyDecoder::State::complete) || state == int(Http::BodyDecoder::State::cutShort))
            QCOMPARE(decoder->receivedBytes(), sent.size());
        const bool pastBound = state == int(Http::BodyDecoder::State::pastBound);
        QCOMPARE(decoder->takeBody(), pastBound ? QByteArray() : body);
        QCOMPARE(decoder->problem().isEmpty(), state == int(Http::BodyDecoder::State::complete));
        if (pastBound) {
            QCOMPARE(decoder->problem(), QStringLiteral("The reply grew larger than the program accepts (%1 MB).").arg(bound >> 20));
            // A bound of its whole size, to the byte, takes it.
            const std::unique_ptr<Http::BodyDecoder> whole = decoded(body.size());
            QCOMPARE(int(whole->state()), int(Http::BodyDecoder::State::complete));
            QCOMPARE(whole->takeBody(), body);
        }
    }

    void tricklingReplyEndsAtTheDeadline() {
        // A byte every 20 ms never lets the silence time-out fire; the deadline ends it. The silence
        // allowed is a hundred bytes' time, so that a machine too busy to run the server's thread for
        // a while cannot end the call by silence before its deadline.
        test::TricklingServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n",
                                     "x", 20);
        ServiceConfig config{QUrl(server.siteRoot()), QStringLiteral("k")};
        config.requestTimeoutMs = 2000;
        config.callDeadlineMs = 2500;
        QElapsedTimer clock;
        clock.start();
        const Http::Result result =
            await(Http::send(Http::manager(), "GET", Http::request(QUrl(server.siteRoot() + QStringLiteral("/api/x")), {}, config)));
        QVERIFY(result.timedOut);
        QVERIFY(!result.outcomeUnknown);  // a reading call changes nothing
        // Not before the deadline: Qt's timer for two seconds and more is coarse, and may come up to
        // 5 % early (2375 ms).
        QVERIFY2(clock.elapsed() >= 2350, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(server.bytesWritten() > 100);  // bytes kept coming until the end
        const auto failure = TransportError::from(result);
        QVERIFY(failure && failure->timedOut());
        QCOMPARE(failure->description(), QStringLiteral("The request timed out."));
    }

    void lostAnswerOfAChangeIsUnknown() {
        // Carried out, answer lost: one request, and the text says the outcome is unknown. A 307 to
        // the same address afterwards still sends the body a second time, as asked.
        test::SampleServiceFixture fx;
        const QUrl url(fx.siteRoot() + QStringLiteral("/api/testing/echo"));
        const auto req = Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson, fx.config());
        sample::Fault lost;
        lost.dropAfterHandling = true;
        lost.times = 1;
        fx->setFault(QStringLiteral("/api/testing/echo"), lost);
        const Http::Result result = await(Http::send(Http::manager(), "POST", req, "{\"n\":1}"));
        QCoreApplication::processEvents();  // a sending again would have come before the outcome
        QCOMPARE(fx->requests().size(), 1);
        QVERIFY(result.transportFailed());
        QVERIFY(result.outcomeUnknown);
        const auto failure = TransportError::from(result);
        QVERIFY(failure);
        QCOMPARE(failure->description(), QString::fromLatin1(Http::kClosedBeforeAnswer) + u' ' +
                                             QString::fromLatin1(Http::kOutcomeUnknownNote));

        // The one time-out of a change says so too.
        sample::Fault silent;
        silent.noAnswer = true;
        silent.times = 1;
        fx->setFault(QStringLiteral("/api/testing/echo"), silent);
        ServiceConfig quick = fx.config();
        quick.requestTimeoutMs = 200;
        const Http::Result late = await(Http::send(Http::manager(), "PUT", Http::request(url, Http::Header::ProxyKey, quick), "{}"));
        QVERIFY(late.timedOut && late.outcomeUnknown);
        QVERIFY(TransportError::from(late)->description().startsWith(QStringLiteral("The request timed out. It is not known")));
    }

    void requestsCarryTheConfiguredTimeOut() {
        ServiceConfig config{QUrl(QStringLiteral("https://s.example")), QStringLiteral("k")};
        QCOMPARE(config.requestTimeoutMs, 60000);
        QCOMPARE(Http::request(QUrl(QStringLiteral("https://s.example/api")), {}, config).transferTimeout(), 60000);
        config.requestTimeoutMs = 250;
        QCOMPARE(Http::request(QUrl(QStringLiteral("https://s.example/api")), {}, config).transferTimeout(), 250);
    }

    void settingsFileStaysOwnerOnlyWhenRewritten() {
        // Made private first; the settings layer then rewrites it (a new file renamed over the old
        // one) and must keep it private.
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("Quillmoor/Quillmoor Admin.conf"));
        QVERIFY(SettingsStore::makeOwnerOnly(file));
        const QFileDevice::Permissions ownerGroupOther(0x7077);
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("service/proxyKey"), QStringLiteral("secret-key"));
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        QCOMPARE(QFileInfo(file).permissions() & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(home.filePath(QStringLiteral("Quillmoor"))).permissions() & ownerGroupOther,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(SettingsStore::makeOwnerOnly(file));  // a second start leaves the content alone
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("service/proxyKey")).toString(),
                 QStringLiteral("secret-key"));
    }

    void configSources() {
        MemorySettingsStore settings;
        qunsetenv("QUILLMOOR_SITE_ROOT");
        qunsetenv("QUILLMOOR_PROXY_KEY");
        auto defaults = ServiceConfig::load(settings);
        QCOMPARE(defaults.siteRoot, ServiceConfig::defaultSiteRoot());
        QCOMPARE(defaults.proxyKey.size(), 24);
        QCOMPARE(defaults.apiBaseText(), QStringLiteral("https://admin.quillmoor.example/api"));

        settings.setValue(QStringLiteral("service/siteRoot"), QStringLiteral("https://s.example/"));
        settings.setValue(QStringLiteral("service/proxyKey"), QStringLiteral("from-settings"));
        auto fromSettings = ServiceConfig::load(settings);
        QCOMPARE(fromSettings.siteRootText(), QStringLiteral("https://s.example"));
        QCOMPARE(fromSettings.proxyKey, QStringLiteral("from-settings"));

        qputenv("QUILLMOOR_SITE_ROOT", "http://example.org");
        qputenv("QUILLMOOR_PROXY_KEY", "from-env");
        QString error;
        auto fromEnv = ServiceConfig::load(settings, &error);
        QCOMPARE(fromEnv.proxyKey, QStringLiteral("from-env"));
        QVERIFY(!error.isEmpty());  // plain http to a remote host is refused
        qunsetenv("QUILLMOOR_SITE_ROOT");
        qunsetenv("QUILLMOOR_PROXY_KEY");
    }

    void configBounds() {
        MemorySettingsStore settings;
        const ServiceConfig defaults = ServiceConfig::load(settings);
        QCOMPARE(defaults.callDeadlineMs, 5 * 60 * 1000);
        QCOMPARE(defaults.maxImageBytes, qint64(25) * 1024 * 1024);
        settings.setValue(QStringLiteral("service/callDeadlineSeconds"), 90);
        settings.setValue(QStringLiteral("service/maxImageMegabytes"), QStringLiteral("8"));
        const ServiceConfig set = ServiceConfig::load(settings);
        QCOMPARE(set.callDeadlineMs, 90000);
        QCOMPARE(set.maxImageBytes, qint64(8) * 1024 * 1024);
        // Nonsense keeps the defaults.
        settings.setValue(QStringLiteral("service/callDeadlineSeconds"), -1);
        settings.setValue(QStringLiteral("service/maxImageMegabytes"), QStringLiteral("lots"));
        const ServiceConfig nonsense = ServiceConfig::load(settings);
        QCOMPARE(nonsense.callDeadlineMs, defaults.callDeadlineMs);
        QCOMPARE(nonsense.maxImageBytes, defaults.maxImageBytes);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestServiceCore)
}  // namespace tst_servicecore

#include "tst_servicecore.moc"
