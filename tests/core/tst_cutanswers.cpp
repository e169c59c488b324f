// Answers cut short, over real HTTP against the sample service: with a declared length, chunked in
// chunks of every size, compressed or ended by the connection, before or after their status. A read
// never takes a cut body for whole; a write whose status arrived follows that status, unless its body
// decides or carries what it made, and then its outcome is unknown.

#include "tst_servicecalls.h"

namespace tst_cutanswers {

using namespace servicecalls;

class CutAnswersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void aChunkedAnswerCutShortIsCutWhateverItsChunks_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("chunkBytes");
        QTest::addColumn<int>("cutAt");  // bytes of the framed body past its half; -1: after half of its chunks
        for (const char* call : {"read", "block"})
            for (const int bytes : {1, 2, 7, 100, 8192})
                for (const int at : {-1, 0, 1, 2, 3, 4, 5})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2-byte chunks, cut %3").arg(QLatin1String(call)).arg(bytes).arg(at)))
                        << QString::fromLatin1(call) << bytes << at;
    }
    void aChunkedAnswerCutShortIsCutWhateverItsChunks() {
        // Half of a chunked answer's chunks, then the connection closes: cut, however small the chunks.
        // Before, one sent in 1-byte chunks was taken whole (a 300 kB read: status 200, no error and
        // 150,021 bytes; a block: "Invalid server response" while the service may have acted).
        QFETCH(QString, call);
        QFETCH(int, chunkBytes);
        QFETCH(int, cutAt);
        test::SampleServiceFixture fx;
        Env env;
        const bool reads = call == u"read";
        const QString path = reads ? QStringLiteral("/api/testing/long/300000") : QStringLiteral("/api/block");
        sample::Fault cut;
        cut.partialBody = true;
        cut.framing = sample::Framing::chunkedOneWrite;
        cut.chunkBytes = chunkBytes;
        if (!reads)
            cut.body = QByteArrayLiteral("{\"success\":true,\"message\":\"Blocked\",\"padding\":\"") + QByteArray(4000, '.') +
                       QByteArrayLiteral("\"}");
        if (cutAt >= 0) {
            // The framed body: each chunk's size line, the chunk and its line end.
            const qsizetype body = reads ? 300000 : cut.body->size();
            qsizetype framed = 0;
            for (qsizetype at = 0; at < body; at += chunkBytes) {
                const qsizetype size = std::min<qsizetype>(chunkBytes, body - at);
                framed += QByteArray::number(size, 16).size() + 2 + size + 2;
            }
            cut.cutAtByte = framed / 2 + cutAt;
        }
        fx->setFault(path, cut);
        const ServiceConfig config = fx.config();
        for (int i = 0; i < 3; ++i) {
            if (reads) {
                const Http::Result result = QCoro::waitFor(Http::send(
                    Http::manager(), "GET", Http::request(QUrl(config.siteRootText() + path), Http::Header::ProxyKey, config)));
                QVERIFY2(result.cutShort && result.error != QNetworkReply::NoError && result.body.isEmpty(),
                         qPrintable(QStringLiteral("try %1: status %2, error %3, %4 bytes")
                                        .arg(i)
                                        .arg(result.status)
                                        .arg(int(result.error))
                                        .arg(result.body.size())));
            } else {
                const Outcome outcome = calls().at(QStringLiteral("block")).run(config, env);
                QVERIFY(!outcome.succeeded);
                QCOMPARE(outcome.error, TransportError::answerLost().description());
            }
        }
    }

    void replyCutShortIsATransportFailure_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("headersOnly");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("gzip");
        for (const QString& name : serviceNames()) {
            // A write whose status arrived follows it (aWriteWhoseStatusArrivedFollowsIt); these are the
            // calls that need the body: the reads, the sign-in, and the uploads (the stored addresses).
            if (writes().count(name) || name == u"order status")
                continue;
            QTest::newRow(qPrintable(name + QStringLiteral(", closed mid-body"))) << name << false << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", reset mid-body"))) << name << true << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", closed after the headers"))) << name << false << true << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", reset after the headers"))) << name << true << true << false << false;
            // No length to compare: the last chunk, or the end of the compressed stream, never comes.
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, closed after the first chunk"))) << name << false << false << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, reset after the first chunk"))) << name << true << false << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, closed mid-stream"))) << name << false << false << false << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, chunked, closed mid-stream"))) << name << false << false << true << true;
        }
    }
    void replyCutShortIsATransportFailure() {
        // The headers arrive with a 200 and the whole length (or chunked); half of the body as sent
        // follows (none of a one-byte body), then the connection goes. Never a success, never a
        // decoding error.
        QFETCH(QString, service);
        QFETCH(bool, reset);
        QFETCH(bool, headersOnly);
        QFETCH(bool, chunked);
        QFETCH(bool, gzip);
        Harness h(service);
        sample::Fault cut;
        cut.status = 200;
        cut.body = headersOnly ? QByteArrayLiteral("{")
                               : QByteArrayLiteral("{\"success\":true,\"message\":\"Operation successful\",\"padding\":\"......\"}");
        cut.partialBody = !reset;
        cut.resetMidBody = reset;
        cut.chunked = chunked;
        cut.gzip = gzip;
        h.fx->setFault(h.path, cut);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY(!outcome.succeeded);
        QVERIFY2(!outcome.error.contains(QStringLiteral("decod"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("parse"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("successful")),
                 qPrintable(outcome.error));
    }

    void aWriteWhoseStatusArrivedFollowsIt_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");  // 0: the service's own (a 2xx)
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("closeDelimited");
        QTest::addColumn<bool>("pastTheBound");  // whole, but its length declared past the reply bound
        for (const auto& [name, write] : writes()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", length, cut"))) << name << 0 << false << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, cut"))) << name << 0 << true << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, close-delimited, cut"))) << name << 0 << false << true << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", close-delimited, cut"))) << name << 0 << false << false << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", 500, length, cut"))) << name << 500 << false << false << false << false;
            // Refused at its head, its body never read. Before, a plain failure ("The reply is larger
            // than the program accepts"), though the service may have carried it out.
            QTest::newRow(qPrintable(name + QStringLiteral(", length past the bound"))) << name << 0 << false << false << false << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", 500, length past the bound")))
                << name << 500 << false << false << false << true;
        }
    }
    void aWriteWhoseStatusArrivedFollowsIt() {
        // The service carries the write out and answers its status and headers; half of the body
        // follows, then the connection closes. Where the status alone decides, it is the answer: a
        // 2xx is done (the call succeeds, nothing to roll back), a refusal stays that refusal. Never
        // a decoding error, and never sent again. Where the 2xx body says what became of the change
        // (block, restrict), its outcome is unknown, as when the whole answer is lost. So it is where
        // the call reads a record or addresses from a body that the close ended: nothing tells that
        // close from the one that cut it (before, "Could not parse server response", "Failed to
        // decode response" and "Server error 0").
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(bool, chunked);
        QFETCH(bool, gzip);
        QFETCH(bool, closeDelimited);
        QFETCH(bool, pastTheBound);
        WriteHarness h(write);
        const Write& w = h.write;
        sample::Fault cut;
        cut.partialBody = !pastTheBound;
        cut.chunked = chunked;
        cut.gzip = gzip;
        if (closeDelimited)
            cut.framing = sample::Framing::closeDelimited;
        if (status != 0) {
            cut.status = status;
            cut.body = QByteArrayLiteral("{\"message\":\"The service refused this change for a reason of its own\"}");
        }
        ServiceConfig config = h.fx.config();
        if (pastTheBound) {
            // Above what a write's own answer, or a record read afresh, takes.
            config.maxReplyBytes = 1024 * 1024;
            cut.body = cut.body.value_or(QByteArrayLiteral("{\"success\":true,\"message\":\"Done\"}"))
                           .replace("}", QByteArray(",\"padding\":\"" + QByteArray(config.maxReplyBytes, '.') + "\"}"));
        }
        cut.times = 1;
        h.fx->setFault(h.path, cut);
        const Outcome outcome = h.run(config);
        QCoreApplication::processEvents();
        QCOMPARE(h.requestsTo(h.path), 1);
        const bool plainClose = closeDelimited && !gzip;
        if (status == 0 && (w.answer == Answer::decides || (plainClose && w.answer != Answer::status))) {
            QVERIFY(!outcome.succeeded);
            QVERIFY2(outcome.error.endsWith(TransportError::answerLost().description()), qPrintable(outcome.error));
            return;
        }
        if (status == 0 && w.answer == Answer::paths) {
            // The upload was stored, and the addresses it was stored at are lost.
            QVERIFY(!outcome.succeeded);
            QCOMPARE(outcome.error, AnswerCutAfterDone::description());
            return;
        }
        QVERIFY2(!outcome.error.contains(QStringLiteral("closed"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("parse"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("decod"), Qt::CaseInsensitive),
                 qPrintable(outcome.error));
        if (status == 0) {
            QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
            if (w.done)
                QVERIFY(h.made());
        } else {
            QVERIFY(!outcome.succeeded);
            QVERIFY2(outcome.error.contains(QString::number(status)), qPrintable(outcome.error));
        }
    }

    void longChunkedAnswerCutMidBodyEndsAtOnce_data() {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("plain") << false;
        QTest::newRow("gzip") << true;
    }
    void longChunkedAnswerCutMidBodyEndsAtOnce() {
        // A chunked answer of 10.9 MB whose connection closes halfway, read through the bounded reply
        // buffer, time after time. Each ends at once as cut: a transport failure, never a body taken
        // for whole (before, 1 to 9 of 40 plain tries ended with no error and half the body), and
        // never the silence time-out (set short here, so that a wait fails the test instead of
        // stalling it; before, 1-5 of 12 plain and 8-12 of 12 compressed tries waited so).
        QFETCH(bool, compressed);
        test::SampleServiceFixture fx;
        sample::Fault cut;
        cut.partialBody = true;
        cut.gzip = compressed;
        cut.chunked = compressed;  // compressed whole, then sent in two chunks
        fx->setFault(QStringLiteral("/api/testing/long/11430000"), cut);
        ServiceConfig config = fx.config();
        // The sanitized service makes and compresses the 11 MB answer several times slower: on a
        // machine loaded far past its cores it went past 4 s before its head in 40 tries of 40.
        config.requestTimeoutMs = test::sanitized ? 15000 : 4000;
        const QUrl url(config.apiBaseText() + QStringLiteral("/testing/long/11430000?chunked=1"));
        constexpr int kTries = 20;
        int timedOut = 0;
        int takenWhole = 0;
        int unanswered = 0;
        QString first;
        for (int i = 0; i < kTries; ++i) {
            const Http::Result result = QCoro::waitFor(
                Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, config)));
            // On a machine loaded past its cores, the sanitized service may not have made the 11 MB
            // answer within the short time-out: no header came, so nothing was cut yet. Such a try is
            // tried again (a few times at most); a wait after the headers is what this test catches.
            if (result.timedOut && !result.hasStatus() && unanswered < kTries) {
                ++unanswered;
                --i;
                continue;
            }
            timedOut += result.timedOut;
            const bool cut = result.cutShort && result.error != QNetworkReply::NoError && result.body.isEmpty();
            takenWhole += !cut && !result.timedOut;
            if (!cut && first.isEmpty())
                first = QStringLiteral("try %1: status %2, error %3, %4 bytes: %5")
                            .arg(i)
                            .arg(result.status)
                            .arg(int(result.error))
                            .arg(result.body.size())
                            .arg(result.errorString);
        }
        QVERIFY2(timedOut == 0 && takenWhole == 0,
                 qPrintable(QStringLiteral("of %1 cut answers, %2 waited for the time-out and %3 ended without an "
                                           "error; first: %4")
                                .arg(kTries)
                                .arg(timedOut)
                                .arg(takenWhole)
                                .arg(first)));
    }
};

QUILLMOOR_TEST_MAIN(CutAnswersTest)
}  // namespace tst_cutanswers

#include "tst_cutanswers.moc"
