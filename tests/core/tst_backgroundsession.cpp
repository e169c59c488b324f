// The upload session over real HTTP: the body travels through an owner-only temporary file that is
// gone after every outcome, statuses outside 200…299 fail with their code, transport failures come
// through unchanged, chunks are joined in order; and the task store's rules on their own.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/TaskStore.h"
#include "api/TransportError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace tst_backgroundsession {

using namespace quillmoor;

namespace {

// Holds the result of one perform. `bytes` is set only on success; otherwise `error` and
// `errorType` describe the failure, and `statusCode` stays 0 for transport failures.
struct Outcome {
    std::optional<QByteArray> bytes;
    QString error;             // description of the failure
    QString errorType;         // "session" or "transport"
    int statusCode = 0;        // serverError's code
};

// QCoro::waitFor never returns from a task that throws: catch inside the coroutine.
QCoro::Task<Outcome> run(BackgroundSessionManager& manager, QByteArray method, QNetworkRequest request, QByteArray body) {
    Outcome out;
    try {
        // If perform throws, `bytes` stays empty and the matching catch fills in the failure
        // fields instead.
        out.bytes = co_await manager.perform(std::move(method), std::move(request), std::move(body));
    } catch (const BackgroundSessionError& e) {
        out.error = e.description();
        out.errorType = QStringLiteral("session");
        out.statusCode = e.statusCode();
    } catch (const TransportError& e) {
        out.error = e.description();
        out.errorType = QStringLiteral("transport");
    } catch (const AnswerCutAfterDone& e) {
        // description() is called on the type rather than the instance here, and the status code
        // that did arrive is kept alongside it.
        out.error = AnswerCutAfterDone::description();
        out.errorType = QStringLiteral("done, answer cut");
        out.statusCode = e.statusCode();
    }
    co_return out;
}

// A sample service, a private temporary directory and store, and a manager using them.
struct Session {
    // Members are built in declaration order, so the manager's initializer can use `store` and
    // `dir.path()`. Destruction runs in reverse, so the manager goes before the store and the
    // directory.
    test::SampleServiceFixture service;
    QTemporaryDir dir;
    TaskStore store;
    BackgroundSessionManager manager{nullptr, &store, dir.path()};

    // Prefixes the path with the site root and "/api", so "/testing/echo" becomes
    // <siteRoot>/api/testing/echo. The JSON content type and proxy key headers are set from the
    // fixture's config.
    QNetworkRequest request(const QString& apiPath) const {
        return Http::request(QUrl(service.siteRoot() + QStringLiteral("/api") + apiPath),
                             Http::Header::ContentTypeJson | Http::Header::ProxyKey, service.config());
    }
    Outcome perform(QByteArray method, const QString& apiPath, QByteArray body = QByteArray()) {
        // run catches the three failure types itself, so waitFor returns an Outcome rather than
        // hanging on a thrown exception.
        return QCoro::waitFor(run(manager, std::move(method), request(apiPath), std::move(body)));
    }
    // Hidden files are listed too, so no temporary body file can escape the empty-directory
    // checks.
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

}  // namespace

class TestBackgroundSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void uploadsTheBodyAsGiven() {
        Session s;
        const QByteArray body = R"({"orderID":"A1"})";
        const Outcome out = s.perform("PUT", QStringLiteral("/testing/echo"), body);
        QVERIFY2(out.bytes, qPrintable(out.error));
        QCOMPARE(*out.bytes, body);

        // The arrow reaches the running service behind the fixture, which records every request it
        // received.
        const auto requests = s.service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("PUT"));
        QCOMPARE(requests[0].body, body);
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[0].header("X-Proxy-Key"), s.service.config().proxyKey.toUtf8());
        // After success, no temporary file is left in the directory and the store holds no task.
        QVERIFY(s.leftovers().isEmpty());
        QCOMPARE(s.store.count(), 0);
    }

    void requestWithoutBodyUploadsNothing() {
        Session s;
        const Outcome out = s.perform("POST", QStringLiteral("/testing/echo"));
        QVERIFY2(out.bytes, qPrintable(out.error));
        QVERIFY(out.bytes->isEmpty());
        QVERIFY(s.service->requests().value(0).body.isEmpty());
        QVERIFY(s.leftovers().isEmpty());
    }

    void statuses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");   // expected reply on success
        QTest::addColumn<QString>("error");      // expected text on failure
        // Statuses from 200 through 299 succeed with the body as sent; 300 is the first that
        // fails.
        QTest::newRow("200") << "/testing/status/200?body=fine" << QByteArray("fine") << QString();
        QTest::newRow("204 without body") << "/testing/status/204" << QByteArray("") << QString();
        QTest::newRow("299") << "/testing/status/299?body=edge" << QByteArray("edge") << QString();
        QTest::newRow("300") << "/testing/status/300?body=x" << QByteArray() << "Server returned HTTP 300";
        QTest::newRow("404") << "/testing/status/404" << QByteArray() << "Server returned HTTP 404";
        // The body is URL-encoded JSON, and the call still fails with only the status text; the
        // body is not read.
        QTest::newRow("500 with a JSON body") << "/testing/status/500?body=%7B%22error%22%3A%22boom%22%7D" << QByteArray()
                                              << "Server returned HTTP 500";
    }

    void statuses() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Session s;
        const Outcome out = s.perform("GET", path);
        if (error.isEmpty()) {
            QVERIFY2(out.bytes, qPrintable(out.error));
            QCOMPARE(*out.bytes, bytes);
        } else {
            QVERIFY(!out.bytes);  // the body of a failed status never reaches the caller
            QCOMPARE(out.errorType, QStringLiteral("session"));
            QCOMPARE(out.error, error);
            // The expected code is the last word of the error text: "Server returned HTTP 404"
            // gives "404", which gives 404.
            QCOMPARE(out.statusCode, error.section(u' ', -1).toInt());
        }
        QVERIFY(s.leftovers().isEmpty());
        QCOMPARE(s.store.count(), 0);
    }

    void chunksAreJoinedInOrder() {
        Session s;
        // The three part parameters arrive as separate chunks, and the result must be them joined
        // in sending order.
        const Outcome out = s.perform("GET", QStringLiteral("/testing/chunked?part=first-&part=second-&part=third"));
        QVERIFY2(out.bytes, qPrintable(out.error));
        QCOMPARE(*out.bytes, QByteArray("first-second-third"));
    }

    void transportFailures_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("errorType");
        QTest::addColumn<int>("statusCode");
        QTest::newRow("dropped connection") << QByteArray("drop") << QByteArray("PUT") << "transport" << 0;
        QTest::newRow("body cut short, a read") << QByteArray("partial") << QByteArray("GET") << "transport" << 0;
        // The change was made (its 200 arrived): not a transport failure, but its answer is gone.
        QTest::newRow("body cut short, a change") << QByteArray("partial") << QByteArray("PUT") << "done, answer cut" << 200;
        QTest::newRow("connection refused") << QByteArray("refused") << QByteArray("PUT") << "transport" << 0;
    }

    void transportFailures() {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, method);
        QFETCH(QString, errorType);
        QFETCH(int, statusCode);
        Session s;
        QNetworkRequest request = s.request(QStringLiteral("/testing/echo"));
        sample::Fault fault;
        // Only "drop" and "partial" set a fault flag; "refused" instead points the request at a
        // closed address below.
        fault.dropConnection = kind == "drop";
        fault.partialBody = kind == "partial";
        s.service->setFault(QStringLiteral("/api/testing/echo"), fault);
        if (kind == "refused") {
            ServiceConfig gone;
            {
                test::SampleServiceFixture closed;
                gone = closed.config();
            }
            request.setUrl(QUrl(gone.siteRootText() + QStringLiteral("/api/testing/echo")));
        }
        // The body is long enough for the partial-body fault to cut it short.
        const Outcome out = QCoro::waitFor(run(s.manager, method, request, "a body long enough to be cut in half"));
        QVERIFY(!out.bytes);  // partial bytes are dropped
        QCOMPARE(out.errorType, errorType);
        QCOMPARE(out.statusCode, statusCode);
        QVERIFY(!out.error.isEmpty());
        QVERIFY(s.leftovers().isEmpty());
        QCOMPARE(s.store.count(), 0);
    }

    void temporaryFileIsPrivateAndGoesAtCompletion() {
        Session s;
        sample::Fault late;
        // A 500 ms delay keeps the upload in flight, so the temporary file can be inspected before
        // completion.
        late.delayMs = 500;
        s.service->setFault(QStringLiteral("/api/testing/echo"), late);
        const QByteArray body = "order body";
        auto task = run(s.manager, "PUT", s.request(QStringLiteral("/testing/echo")), body);

        // Once the service has seen the request, its delayed reply guarantees the body file still
        // exists.
        QVERIFY(s.service->waitForRequests(1));
        const QStringList files = s.leftovers();
        QCOMPARE(files.size(), 1);
        // The temporary file is named with an uppercase UUID and the suffix ".tmp".
        static const QRegularExpression uuidName(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.tmp$"));
        QVERIFY2(uuidName.match(files[0]).hasMatch(), qPrintable(files[0]));
        QFile file(QDir(s.dir.path()).filePath(files[0]));
        // This covers every group and other permission bit; none may be set, and the owner must be
        // able to read.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(file.permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(file.permissions() & others));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        // The store holds exactly one task while the upload is pending, and none after it
        // finishes.
        QCOMPARE(s.store.count(), 1);

        const Outcome out = QCoro::waitFor(std::move(task));
        QVERIFY2(out.bytes, qPrintable(out.error));
        QVERIFY(s.leftovers().isEmpty());
        QCOMPARE(s.store.count(), 0);
    }

    void unwritableFileSendsNothing() {
        Session s;
        // The directory does not exist, so writing the body file fails before anything is sent.
        s.manager.setTemporaryDirectory(s.dir.path() + QStringLiteral("/missing/folder"));
        const Outcome out = s.perform("PUT", QStringLiteral("/testing/echo"), "body");
        QCOMPARE(out.errorType, QStringLiteral("session"));
        QVERIFY2(out.error.startsWith(QStringLiteral("Could not write upload body to temp file: ")), qPrintable(out.error));
        // The error text must carry a reason after the fixed prefix, not the prefix alone.
        QVERIFY(out.error.size() > QStringLiteral("Could not write upload body to temp file: ").size());
        // Processing events lets any request that did go out reach the service before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(s.service->requests().size(), 0);
        QCOMPARE(s.store.count(), 0);
    }

    void concurrentTasksKeepTheirOwnBytes() {
        Session s;
        sample::Fault late;
        // With a 200 ms delay all four uploads are in flight together, so four temporary files
        // exist at once.
        late.delayMs = 200;
        s.service->setFault(QStringLiteral("/api/testing/echo"), late);
        std::vector<QCoro::Task<Outcome>> tasks;
        for (int i = 0; i < 4; ++i)
            tasks.push_back(run(s.manager, "POST", s.request(QStringLiteral("/testing/echo")), "body-" + QByteArray::number(i)));
        QVERIFY(s.service->waitForRequests(4));
        QCOMPARE(s.leftovers().size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Each task is awaited in turn and must get back its own echoed body, never another
            // task's.
            const Outcome out = QCoro::waitFor(std::move(tasks[i]));
            QVERIFY2(out.bytes, qPrintable(out.error));
            QCOMPARE(*out.bytes, "body-" + QByteArray::number(i));
        }
        QVERIFY(s.leftovers().isEmpty());
    }

    void storeRules() {
        QTemporaryDir dir;
        TaskStore store;
        // An empty file is created so that its deletion on completion can be observed.
        const QString file = dir.filePath(QStringLiteral("body.tmp"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        int resumed = 0;
        QByteArray got;
        // Registers task 7 with its body file. The callback counts resumptions and keeps the bytes
        // it was handed.
        store.registerTask([&](QByteArray bytes, std::exception_ptr error) {
            ++resumed;
            got = bytes;
            QVERIFY(!error);
        }, file, 7);
        QVERIFY(store.contains(7));
        store.append(7, "ab");
        store.append(8, "zz");  // unknown task: dropped, nothing created
        store.append(7, "cd");
        QVERIFY(!store.contains(8));
        QCOMPARE(store.bufferedData(7), QByteArray("abcd"));
        QCOMPARE(store.bufferedData(8), QByteArray());

        // Completion resumes the callback once with the buffered "abcd", deletes the body file and
        // forgets task 7.
        store.complete(7, store.bufferedData(7), nullptr);
        QCOMPARE(resumed, 1);
        QCOMPARE(got, QByteArray("abcd"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!store.contains(7));
        // Task 7 is already gone and task 9 was never registered, so neither completion reaches a
        // callback and `resumed` stays 1.
        store.complete(7, "again", nullptr);  // a second completion resumes nobody
        store.complete(9, {}, std::make_exception_ptr(BackgroundSessionError::serverError(500)));
        QCOMPARE(resumed, 1);

        // An error wins over the bytes.
        QString failure;
        // Task 10's file was never created, so completion must cope with a missing file.
        store.registerTask([&](QByteArray bytes, std::exception_ptr error) {
            QVERIFY(bytes.isEmpty());
            try {
                std::rethrow_exception(error);
            } catch (const BackgroundSessionError& e) {
                failure = e.description();
            }
        }, dir.filePath(QStringLiteral("never-written.tmp")), 10);
        store.append(10, "partial");
        // Even though "partial" was buffered, the error is what the callback gets, and `bytes`
        // arrives empty.
        store.complete(10, store.bufferedData(10), std::make_exception_ptr(BackgroundSessionError::serverError(503)));
        QCOMPARE(failure, QStringLiteral("Server returned HTTP 503"));
        QCOMPARE(store.count(), 0);
    }

    void backgroundEventsHandlerRunsOnceOnTheMainThread() {
        TaskStore store;
        BackgroundSessionManager manager(nullptr, &store);
        QCOMPARE(BackgroundSessionManager::sessionIdentifier().endsWith(QStringLiteral(".background")), true);

        // With no handler set, the call does nothing.
        manager.didFinishEventsForBackgroundSession();  // no handler: nothing happens
        QCoreApplication::processEvents();

        int runs = 0;
        bool onMain = false;
        manager.backgroundCompletionHandler = [&] {
            ++runs;
            onMain = QThread::currentThread() == qApp->thread();
        };
        // The call comes from a worker thread, yet the handler must run on the main thread.
        // QTRY_COMPARE spins the event loop so the handler can run there.
        QThread* worker = QThread::create([&] { manager.didFinishEventsForBackgroundSession(); });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_COMPARE(runs, 1);
        QVERIFY(onMain);
        // The handler is cleared after its one run, so the call that follows does not run it
        // again.
        QVERIFY(!manager.backgroundCompletionHandler);
        manager.didFinishEventsForBackgroundSession();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestBackgroundSession)
}  // namespace tst_backgroundsession

#include "tst_backgroundsession.moc"
