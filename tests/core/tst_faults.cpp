// Transport faults every service call must survive, over real HTTP against the sample service:
// compressed replies, replies ended by the connection, an answer lost after the service carried the
// request out (whole, or after part of its head), a kept-alive connection closing under a write, no answer within a short time-out or a
// short deadline, and addresses the address rule refuses. One row per service and fault. (Redirects:
// tst_redirects; answers cut short: tst_cutanswers.)

#include "tst_servicecalls.h"

namespace tst_faults {

using namespace servicecalls;

namespace {

// Rows of answers whose connection closes inside their head, before its blank line: after the
// status line (in the first header line), and in a header line after whole ones.
void headsCutShort(const QString& name) {
    QTest::newRow(qPrintable(name + QStringLiteral(", closed after the status line")))
        << name << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: appl");
    QTest::newRow(qPrintable(name + QStringLiteral(", closed in a header line")))
        << name << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nCache-Control: no-store\r\nX-Request-Id: 4f");
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void everyServiceWorksWithoutFaults_data() {
        QTest::addColumn<QString>("service");
        for (const QString& name : serviceNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyServiceWorksWithoutFaults() {
        // The baseline the fault rows below are measured against.
        QFETCH(QString, service);
        Harness h(service);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
    }

    void compressedRepliesAreRead_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("chunked");
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, chunked"))) << name << true;
        }
    }
    void compressedRepliesAreRead() {
        // Compressed answers are decompressed by the program itself (so that a cut one is seen).
        QFETCH(QString, service);
        QFETCH(bool, chunked);
        Harness h(service);
        sample::Fault compressed;
        compressed.gzip = true;
        compressed.chunked = chunked;
        h.fx->setFault(h.path, compressed);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
    }

    void lostAnswerIsNeverSentAgain_data() { everyServiceWorksWithoutFaults_data(); }
    void lostAnswerIsNeverSentAgain() {
        // The service carries the request out, then the connection goes before its answer. The HTTP
        // layer must not send it again on its own: a call that changes something reaches the
        // service once and ends saying that its outcome is unknown; a reading call is sent once
        // more (nothing changes twice) and succeeds.
        QFETCH(QString, service);
        Harness h(service);
        sample::Fault lost;
        lost.dropAfterHandling = true;
        lost.times = 1;
        h.fx->setFault(h.path, lost);
        const Outcome outcome = h.run(h.fx.config());
        // A sending again by the HTTP layer comes before the call's outcome (the outcome is that
        // sending's answer): one more turn, and the log is complete.
        QCoreApplication::processEvents();
        const qsizetype sent = h.requestsTo(h.path);
        const QByteArray method = h.fx->requests().isEmpty() ? QByteArray() : h.fx->requests().constLast().method;
        if (method == "GET") {
            QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
            QCOMPARE(sent, 2);
        } else {
            QCOMPARE(sent, 1);
            QVERIFY(!outcome.succeeded);
            QVERIFY2(outcome.error.contains(QStringLiteral("not known whether the service carried out the request")),
                     qPrintable(outcome.error));
        }
    }

    void aHeadCutShortIsNoAnswer_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QByteArray>("head");
        for (const QString& name : serviceNames())
            headsCutShort(name);
    }
    void aHeadCutShortIsNoAnswer() {
        // The service carries the request out, and the connection closes before its answer's head
        // ended: no answer, as when it closes before any. A read goes again (three times in all, every
        // answer cut here) and fails as it fails for a lost connection; a call that changes something
        // reaches the service once and its outcome is unknown. Before, the call took an answer with
        // neither status nor error: writes were done (or failed decoding nothing), block said "The
        // server's answer was not an HTTP response.", and reads were sent once and failed decoding.
        QFETCH(QString, service);
        QFETCH(QByteArray, head);
        Harness h(service);
        sample::Fault cut;
        cut.rawAnswer = head;
        h.fx->setFault(h.path, cut);
        const Outcome outcome = h.run(h.fx.config());
        QCoreApplication::processEvents();
        QVERIFY(!outcome.succeeded);
        const QByteArray method = h.fx->requests().isEmpty() ? QByteArray() : h.fx->requests().constLast().method;
        if (method == "GET") {
            QCOMPARE(h.requestsTo(h.path), 3);
            QVERIFY2(outcome.error.contains(QString::fromLatin1(Http::kClosedBeforeAnswer)), qPrintable(outcome.error));
        } else {
            QCOMPARE(h.requestsTo(h.path), 1);
            QVERIFY2(outcome.error.contains(TransportError::answerLost().description()), qPrintable(outcome.error));
        }
    }

    void aChangeWhoseHeadWasCutIsNeverDone_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QByteArray>("head");
        for (const auto& [name, write] : writes())
            if (!calls().count(name))  // the others are rows of aHeadCutShortIsNoAnswer
                headsCutShort(name);
    }
    void aChangeWhoseHeadWasCutIsNeverDone() {
        // Every other change (item create, delete and edits, the print orders, the order and item
        // statuses), its answer's head cut: made by the service, and said to be of unknown outcome,
        // never done nor failed. Before, the item and print-order calls logged "succeeded", and the
        // status calls failed decoding an empty body.
        QFETCH(QString, write);
        QFETCH(QByteArray, head);
        WriteHarness h(write);
        sample::Fault cut;
        cut.rawAnswer = head;
        h.fx->setFault(h.path, cut);
        const Outcome outcome = h.run();
        QCoreApplication::processEvents();
        QVERIFY(!outcome.succeeded);
        QVERIFY2(outcome.error.contains(TransportError::answerLost().description()), qPrintable(outcome.error));
        QCOMPARE(h.requestsTo(h.path), 1);
        if (h.write.done)
            QVERIFY(h.made());
    }

    void closeDelimitedAnswersArriveWhole_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("gzip");
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip"))) << name << true;
        }
    }
    void closeDelimitedAnswersArriveWhole() {
        // Every answer ends with its connection, without a length (as an HTTP/1.0 server or proxy
        // sends it). Qt often takes that close for a connection lost while sending, wants to send
        // again and cannot (the body is read once): the answer is whole all the same. Call after
        // call succeeds, and each reaches the service once (a reading call may go out again).
        QFETCH(QString, service);
        QFETCH(bool, gzip);
        Harness h(service);
        h.fx->setReplyForm(sample::Framing::closeDelimited, gzip);
        constexpr int kCalls = 20;
        for (int i = 1; i <= kCalls; ++i) {
            const Outcome outcome = h.run(h.fx.config());
            QVERIFY2(outcome.succeeded, qPrintable(QStringLiteral("call %1: ").arg(i) + outcome.error));
        }
        QCoreApplication::processEvents();
        const QList<sample::Request> requests = h.fx->requests();
        const QByteArray method = requests.isEmpty() ? QByteArray() : requests.constLast().method;
        if (method == "GET")
            QVERIFY(h.requestsTo(h.path) >= kCalls);
        else
            QCOMPARE(h.requestsTo(h.path), kCalls);
    }

    void writesNeverCrossAClosingConnection_data() {
        QTest::addColumn<QString>("service");
        for (const char* name : {"sign-in", "order status", "block", "restrict", "catalogue upload", "print-on-demand upload",
                                 "push device token"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void writesNeverCrossAClosingConnection() {
        // The service closes each kept-alive connection a while after a complete reply, and a request
        // sent on it meanwhile crosses the closing and is lost before it arrives. A call that changes
        // something must not be sent on such a connection: several in a row after a list was fetched
        // each reach the service exactly once and succeed. Reads still share their connections.
        QFETCH(QString, service);
        Harness h(service);
        h.fx->setCloseAfterReply(1000);
        const Call& read = calls().at(QStringLiteral("users"));
        const Outcome listed = read.run(h.fx.config(), h.env);  // its connection is kept alive
        QVERIFY2(listed.succeeded, qPrintable(listed.error));
        for (int i = 1; i <= 3; ++i) {
            const Outcome outcome = h.run(h.fx.config());
            QVERIFY2(outcome.succeeded, qPrintable(QStringLiteral("write %1: ").arg(i) + outcome.error));
        }
        QCoreApplication::processEvents();
        QCOMPARE(h.requestsTo(h.path), 3);
        // A read on the closed connection is lost too, and sent again on a new one.
        const Outcome again = read.run(h.fx.config(), h.env);
        QVERIFY2(again.succeeded, qPrintable(again.error));
    }

    void noAnswerEndsAtTheConfiguredTimeOut_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("deadline");  // the overall deadline ends the call, not the silence
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", deadline"))) << name << true;
        }
    }
    void noAnswerEndsAtTheConfiguredTimeOut() {
        QFETCH(QString, service);
        QFETCH(bool, deadline);
        Harness h(service);
        sample::Fault silent;
        silent.noAnswer = true;
        h.fx->setFault(h.path, silent);
        ServiceConfig config = h.fx.config();
        // With the deadline, the silence time-out stays a minute.
        int& limit = deadline ? config.callDeadlineMs : config.requestTimeoutMs;
        limit = 300;
        const Outcome outcome = h.run(config);
        QVERIFY(!outcome.succeeded);
        QVERIFY2(outcome.error.contains(QStringLiteral("timed out")), qPrintable(outcome.error));

        // The configured time-out, not another: an answer that comes later than the 300 ms above
        // still arrives within a longer one.
        sample::Fault late;
        late.delayMs = 600;
        h.fx->setFault(h.path, late);
        limit = 30000;
        const Outcome answered = h.run(config);
        QVERIFY2(answered.succeeded, qPrintable(answered.error));
    }

    void aReplyPastTheBoundIsNeverTaken_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("outcome");  // "refused", "lost", "done" or "done, addresses lost"
        QTest::addColumn<bool>("gzip");        // sent compressed, 1.5 KB on the wire
        const std::map<QString, QString> outcomes{
            {QStringLiteral("users"), QStringLiteral("refused")},
            {QStringLiteral("sign-in"), QStringLiteral("refused")},
            {QStringLiteral("orders"), QStringLiteral("refused")},
            {QStringLiteral("catalogue"), QStringLiteral("refused")},
            {QStringLiteral("print-on-demand"), QStringLiteral("refused")},
            {QStringLiteral("block"), QStringLiteral("lost")},
            {QStringLiteral("restrict"), QStringLiteral("lost")},
            {QStringLiteral("order status"), QStringLiteral("done")},
            {QStringLiteral("push device token"), QStringLiteral("done")},
            {QStringLiteral("catalogue upload"), QStringLiteral("done, addresses lost")},
            {QStringLiteral("print-on-demand upload"), QStringLiteral("done, addresses lost")},
        };
        for (const QString& name : serviceNames()) {
            const QString outcome = outcomes.at(name);
            QTest::newRow(qPrintable(name)) << name << outcome << false;
            if (outcome != u"done")  // a change that only its status decides reads no body
                QTest::newRow(qPrintable(name + QStringLiteral(", gzip"))) << name << outcome << true;
        }
    }
    void aReplyPastTheBoundIsNeverTaken() {
        // Every call is bounded by the configured reply bound (service/maxReplyMegabytes), here 1 MB:
        // a 2xx answer of 1.5 MB is never read. A read (the sign-in too: its answer is its token)
        // fails saying why; a change whose status arrived follows it, where the body decides
        // (block, restrict) as a lost answer. Before, the users list, the sign-in, block and
        // restrict took it (their bound was always the built-in 512 MB), and a change refused at
        // its head was a plain failure. Compressed, it is refused as it inflates past the bound, as
        // one sent that long: before, every call took it (only the expansion ratio bounded it).
        QFETCH(QString, service);
        QFETCH(QString, outcome);
        QFETCH(bool, gzip);
        Harness h(service);
        sample::Fault large;
        large.body = "{\"success\":true,\"message\":\"Done\",\"padding\":\"" + QByteArray(1536 * 1024, '.') + "\"}";
        large.gzip = gzip;
        h.fx->setFault(h.path, large);
        ServiceConfig config = h.fx.config();
        config.maxReplyBytes = 1024 * 1024;
        const Outcome ended = h.run(config);
        if (outcome == u"done") {
            QVERIFY2(ended.succeeded, qPrintable(ended.error));
            return;
        }
        QVERIFY(!ended.succeeded);
        if (outcome == u"refused")
            QVERIFY2(ended.error.contains(gzip ? QStringLiteral("The reply grew larger than the program accepts (1 MB).")
                                               : QStringLiteral("larger than the program accepts (1.5 MB, at most 1 MB)")),
                     qPrintable(ended.error));
        else if (outcome == u"lost")
            QCOMPARE(ended.error, TransportError::answerLost().description());
        else
            QCOMPARE(ended.error, AnswerCutAfterDone::description());
    }

    // The bound holds for a compressed body however it comes: with a length, chunked in one write
    // as a buffering proxy sends it, ended by the close, slowly in chunks, behind a redirect. One
    // byte past the bound inflated is refused with the bound's text; at the bound it is no bound's
    // refusal; cut short, it is a cut, never a body.
    void aCompressedBodyIsBoundedHoweverItComes_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("past");  // decoded bytes past the bound (-1: cut short, within it)
        for (const QString& service : {QStringLiteral("users"), QStringLiteral("block")})
            for (const QString& form : {QStringLiteral("length"), QStringLiteral("chunked in one write"),
                                       QStringLiteral("close-delimited"), QStringLiteral("slow chunks"),
                                       QStringLiteral("redirected")})
                for (const int past : {1, 0, -1})
                    QTest::addRow("%s, %s, %s", qPrintable(service), qPrintable(form),
                                  past > 0 ? "a byte past" : past == 0 ? "at the bound" : "cut short")
                        << service << form << past;
    }
    void aCompressedBodyIsBoundedHoweverItComes() {
        QFETCH(QString, service);
        QFETCH(QString, form);
        QFETCH(int, past);
        constexpr qsizetype kBound = 1024 * 1024;
        Harness h(service);
        const QByteArray head = "{\"success\":true,\"message\":\"Done\",\"padding\":\"";
        sample::Fault large;
        large.body = head + QByteArray(kBound + std::max(past, 0) - head.size() - 2, '.') + "\"}";
        QCOMPARE(large.body->size(), kBound + std::max(past, 0));
        large.gzip = true;
        large.partialBody = past < 0;
        if (form == u"chunked in one write")
            large.framing = sample::Framing::chunkedOneWrite;
        else if (form == u"close-delimited")
            large.framing = sample::Framing::closeDelimited;
        else if (form == u"slow chunks")
            large.chunked = true, large.delayMs = 200;
        QString at = h.path;
        if (form == u"redirected") {
            at = h.path + QStringLiteral("-moved");
            sample::Fault moved;
            moved.redirectTo = at.toUtf8();
            moved.redirectStatus = 307;
            h.fx->setFault(h.path, moved);
            large.status = 200;  // the service has no route there
        }
        h.fx->setFault(at, large);
        ServiceConfig config = h.fx.config();
        config.maxReplyBytes = kBound;
        const Outcome ended = h.run(config);
        const QString boundText = QStringLiteral("The reply grew larger than the program accepts (1 MB).");
        if (past > 0) {
            QVERIFY(!ended.succeeded);
            if (service == u"block")
                QCOMPARE(ended.error, TransportError::answerLost().description());
            else
                QVERIFY2(ended.error.contains(boundText), qPrintable(ended.error));
        } else {
            QVERIFY2(!ended.error.contains(QStringLiteral("larger than the program accepts")), qPrintable(ended.error));
            if (past < 0)
                QVERIFY(!ended.succeeded);
            else if (service == u"block")
                QVERIFY2(ended.succeeded, qPrintable(ended.error));
        }
    }

    void refusedAddressesSendNothing_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("root");  // "%1": the sample service's port
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", plain http to another host")))
                << name << QStringLiteral("http://quillmoor.example:%1");
            QTest::newRow(qPrintable(name + QStringLiteral(", user info")))
                << name << QStringLiteral("http://admin:secret@127.0.0.1:%1");
        }
    }
    void refusedAddressesSendNothing() {
        QFETCH(QString, service);
        QFETCH(QString, root);
        Harness h(service);
        ServiceConfig config = h.fx.config();
        config.siteRoot = QUrl(root.arg(h.fx->port()));
        const Outcome outcome = h.run(config);
        QVERIFY(!outcome.succeeded);
        QVERIFY2(outcome.error.contains(QStringLiteral("URL"), Qt::CaseInsensitive), qPrintable(outcome.error));
        QVERIFY(!outcome.error.contains(QStringLiteral("secret")));
        QCoreApplication::processEvents();
        QCOMPARE(h.fx->requests().size(), 0);
    }
};

QUILLMOOR_TEST_MAIN(FaultsTest)
}  // namespace tst_faults

#include "tst_faults.moc"
