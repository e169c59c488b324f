// Block, unblock, restrict and unrestrict: the requests, the lenient reading of the replies, the
// single reply's cold start and disposal, and the user detail view model's optimistic change with
// roll-back.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BlockAPIService.h"
#include "api/RestrictAPIService.h"
#include "api/UserAPIService.h"
#include "viewmodels/UserDetailViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace tst_blockrestrict {

using namespace quillmoor;

namespace {

using Text = std::optional<QString>;
// Maps a null QString to an empty optional and any other string, even an empty one, to a value.
// The data rows use QString() to mean "absent".
Text text(const QString& s) { return s.isNull() ? Text() : Text(s); }

// The outcome of one subscription, once it arrived.
struct Outcome {
    std::optional<AccountCallReply> reply;
    std::optional<AccountCallFailure> failure;
    // An outcome counts as arrived once either callback has stored its value.
    bool arrived() const { return reply || failure; }
};

Outcome run(const Single<AccountCallReply, AccountCallFailure>& single) {
    // The outcome is shared with the callbacks, so a callback that fires after this function
    // returns writes to live memory. The subscription is held in a named local until the wait
    // ends.
    auto outcome = std::make_shared<Outcome>();
    Disposable subscription = single.subscribe([outcome](AccountCallReply r) { outcome->reply = std::move(r); },
                                               [outcome](AccountCallFailure f) { outcome->failure = std::move(f); });
    // Spins the event loop for up to 10 seconds. On timeout it only warns and returns an outcome
    // with neither field set.
    if (!QTest::qWaitFor([&] { return outcome->arrived(); }, 10000))
        qWarning("no outcome arrived");
    return *outcome;
}

QList<User> fetchUsers(test::SampleServiceFixture& fx) {
    // Each call fetches the list anew, so it shows the service's state at that moment.
    return QCoro::waitFor(UserAPIService(fx.config()).fetchUsers());
}

// The first sample account of `type` with the given flags.
User sampleUser(test::SampleServiceFixture& fx, UserType type, bool active, bool restricted = false) {
    // Returns the first account that matches; if none does, qFatal stops the test run.
    for (const User& u : fetchUsers(fx))
        if (u.type == type && u.isActive == active && u.isRestricted == restricted)
            return u;
    qFatal("no such sample user");
}

User userById(test::SampleServiceFixture& fx, qint64 id) {
    for (const User& u : fetchUsers(fx))
        if (u.id == id)
            return u;
    qFatal("no such user");
}

// Makes the service answer `path` with this status and body, after `delayMs`, in place of its
// normal handling.
void answer(test::SampleServiceFixture& fx, const QString& path, int status, QByteArray body, int delayMs = 0) {
    sample::Fault fault;
    fault.status = status;
    fault.body = std::move(body);
    fault.delayMs = delayMs;
    fx->setFault(path, fault);
}

}  // namespace

class TestBlockRestrict : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // The exact requests, and the sample service's data changes so the next fetch shows them.
    void requests() {
        test::SampleServiceFixture fx;
        const User artist = sampleUser(fx, UserType::artist, true);
        const QString id = QString::number(artist.id);
        const BlockAPIService block(fx.config());
        const RestrictAPIService restrict(fx.config());
        // This drops the list fetch that sampleUser made. The later userById fetches are filtered
        // out by path below.
        fx->clearRequests();

        // Each change is followed by a fetch, which shows that the service changed its data.
        QVERIFY(run(block.block(id, QStringLiteral("Admin"), QStringLiteral("Admin action"))).reply->success);
        QCOMPARE(userById(fx, artist.id).isActive, false);
        QVERIFY(run(block.unblock(id, QStringLiteral("Admin"))).reply->success);
        QCOMPARE(userById(fx, artist.id).isActive, true);
        QVERIFY(run(restrict.restrict(id)).reply->success);
        QCOMPARE(userById(fx, artist.id).isRestricted, true);
        QVERIFY(run(restrict.unrestrict(id)).reply->success);
        QCOMPARE(userById(fx, artist.id).isRestricted, false);

        QList<sample::Request> calls;
        for (const sample::Request& r : fx->requests())
            if (r.path != QStringLiteral("/api/user"))
                calls.append(r);
        QCOMPARE(calls.size(), 4);
        // Block and unblock are POSTs and the restrict pair are PUTs. Only block sends a "reason".
        const QList<std::tuple<QByteArray, QByteArray, QJsonObject>> expected{
            {"POST", "/api/block", {{"user_id", id}, {"blocked_by", "Admin"}, {"reason", "Admin action"}}},
            {"POST", "/api/unblock", {{"user_id", id}, {"blocked_by", "Admin"}}},
            {"PUT", "/api/restricted", {{"user_id", id}}},
            {"PUT", "/api/unrestricted", {{"user_id", id}}},
        };
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const sample::Request& r = calls[i];
            const auto& [method, path, body] = expected[i];
            QCOMPARE(r.method, method);
            QCOMPARE(r.rawPath, path);
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(r.header("Accept"), QByteArray("application/json"));
            QCOMPARE(r.header("X-Proxy-Key"), fx.config().proxyKey.toUtf8());
            // Only the proxy key authenticates these calls; no Authorization header is sent.
            QVERIFY(!r.hasHeader("Authorization"));
            const QJsonDocument sent = QJsonDocument::fromJson(r.body);
            QCOMPARE(sent.object(), body);
            // The id goes out as a JSON string, for example "42", not as a number.
            QVERIFY(sent.object().value("user_id").isString());  // a JSON string, not a number
        }
    }

    // The lenient reply rule and the status rules, over HTTP for block, and through the restrict
    // mapping for the same status and body.
    void replies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");  // null: absent
        QTest::addColumn<QString>("error");    // non-null: the call fails with this text
        // A body counts as successful when "success" is true or "status" is true, or either holds
        // "true" as text in any case shown. A number or "yes" does not count.
        QTest::newRow("success and message") << 200 << QByteArray(R"({"success":true,"message":"Done"})") << true << "Done"
                                             << QString();
        QTest::newRow("status TRUE as text") << 200 << QByteArray(R"({"status":"TRUE"})") << true << QString() << QString();
        QTest::newRow("success as number") << 200 << QByteArray(R"({"success":1})") << false << QString() << QString();
        QTest::newRow("success yes") << 200 << QByteArray(R"({"success":"yes"})") << false << QString() << QString();
        // The boolean test comes first, so a boolean true in "status" wins over the text "false"
        // in "success".
        QTest::newRow("booleans before texts") << 200 << QByteArray(R"({"success":"false","status":true})") << true
                                               << QString() << QString();
        // The message comes from "message", or else from "msg". A null or non-text value counts as
        // absent.
        QTest::newRow("msg only") << 200 << QByteArray(R"({"msg":"m"})") << false << "m" << QString();
        QTest::newRow("nulls skipped") << 200 << QByteArray(R"({"success":null,"status":"true","message":null,"msg":"m2"})")
                                       << true << "m2" << QString();
        QTest::newRow("message not text") << 200 << QByteArray(R"({"success":true,"message":5})") << true << QString()
                                          << QString();
        // A body that is not a JSON object still counts as a reply, with success false and
        // "Invalid server response".
        QTest::newRow("body OK") << 200 << QByteArray("OK") << false << "Invalid server response" << QString();
        QTest::newRow("JSON list") << 200 << QByteArray("[true]") << false << "Invalid server response" << QString();
        // An empty body with a 2xx status is a success with "Operation successful".
        QTest::newRow("204 empty") << 204 << QByteArray() << true << "Operation successful" << QString();
        QTest::newRow("200 empty") << 200 << QByteArray() << true << "Operation successful" << QString();
        // Any status outside 2xx fails with its code, whatever the body says.
        QTest::newRow("404") << 404 << QByteArray(R"({"success":true})") << false << QString() << "Server error (code 404)";
        QTest::newRow("500") << 500 << QByteArray("boom") << false << QString() << "Server error (code 500)";
    }
    void replies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, error);
        test::SampleServiceFixture fx;
        answer(fx, QStringLiteral("/api/block"), status, body);
        const Outcome outcome = run(BlockAPIService(fx.config()).block("1", "Admin", "Admin action"));
        if (!error.isNull()) {
            QVERIFY(outcome.failure.has_value());
            QCOMPARE(describe(*outcome.failure), error);
            // The restrict mapping is called directly with the same status and body and must give
            // the same text, with no HTTP involved.
            const auto restricted = RestrictAPIService::mapRestrictResponse(status, body);
            QCOMPARE(std::get<RestrictAPIError>(restricted).description(), error);
            return;
        }
        QVERIFY(outcome.reply.has_value());
        // text() turns a null expected message into an absent one, to match the reply's optional.
        const AccountCallReply expected{success, text(message)};
        QCOMPARE(*outcome.reply, expected);
        QCOMPARE(std::get<RestrictResponse>(RestrictAPIService::mapRestrictResponse(status, body)), expected);
    }

    void replyLogLines() {
        // Captures what one mapping call prints to stdout, split into lines.
        auto linesOf = [](auto map) {
            test::StdoutCapture capture;
            map();
            return capture.lines();
        };
        // For a body that is not JSON, the block mapping prints the status, the raw body and a
        // decoding error.
        QStringList lines = linesOf([] { BlockAPIService::mapBlockResponse(200, "OK"); });
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Status Code: 200"));
        QCOMPARE(lines[1], QStringLiteral("Raw Response: OK"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Decoding Error: ")));
        // The restrict mapping writes no decoding line.
        lines = linesOf([] { RestrictAPIService::mapRestrictResponse(200, "OK"); });
        QCOMPARE(lines, (QStringList{"Status Code: 200", "Raw Response: OK"}));
        // For these bytes the raw-response line reads "EMPTY" rather than the body itself.
        lines = linesOf([] { BlockAPIService::mapBlockResponse(404, "\xff\xfe"); });
        QCOMPARE(lines, (QStringList{"Status Code: 404", "Raw Response: EMPTY"}));
        test::StdoutCapture capture;
        BlockAPIService::mapBlockResponse(204, QByteArray());
        // An empty body prints an empty raw-response line, still ended by a newline.
        QVERIFY(capture.text().contains(QStringLiteral("Status Code: 204\nRaw Response: \n")));
    }

    // Nothing goes out before a subscription; each subscription sends its own request; disposing
    // aborts the request and nothing reaches the subscriber.
    void coldSingleAndDisposal() {
        test::SampleServiceFixture fx;
        const BlockAPIService service(fx.config());
        const auto single = service.block("1", "Admin", "Admin action");
        // Processing events gives an eagerly started request a chance to go out, so zero requests
        // shows the single waits for a subscriber.
        QCoreApplication::processEvents();
        QCOMPARE(fx->requests().size(), 0);
        // Each subscription sends its own request, so two runs make two requests.
        run(single);
        run(single);
        QCOMPARE(fx->requests().size(), 2);

        // The 300 ms delay keeps the third request pending while it is disposed.
        answer(fx, QStringLiteral("/api/block"), 200, R"({"success":true})", 300);
        bool called = false;
        Disposable subscription = single.subscribe([&](AccountCallReply) { called = true; },
                                                   [&](AccountCallFailure) { called = true; });
        QVERIFY(fx->waitForRequests(3));
        subscription.dispose();
        // A later subscription's answer (as slow) comes after the one the disposed request would get.
        QVERIFY(run(single).arrived());
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void addressesAndTransportFailures() {
        test::SampleServiceFixture fx;
        ServiceConfig ftp = fx.config();
        // A non-HTTP scheme fails as "Invalid URL" before any request is sent.
        ftp.siteRoot = QUrl(QStringLiteral("ftp://127.0.0.1"));
        const Outcome invalid = run(RestrictAPIService(ftp).restrict("1"));
        QCOMPARE(describe(*invalid.failure), QStringLiteral("Invalid URL"));
        QCOMPARE(fx->requests().size(), 0);

        sample::Fault drop;
        drop.dropConnection = true;
        // A dropped connection surfaces as a TransportError, not as a reply.
        fx->setFault(QStringLiteral("/api/unrestricted"), drop);
        const Outcome dropped = run(RestrictAPIService(fx.config()).unrestrict("1"));
        QVERIFY(dropped.failure.has_value());
        QVERIFY(std::holds_alternative<TransportError>(*dropped.failure));
    }

    // A refusal answered 200 whose body is cut on its way, at several places and in every framing:
    // nothing of it says what became of the change, so the call fails as a lost answer does (never
    // "Operation successful", never the refusal the whole body would have been), and went out once.
    // Before, 2xx bodies cut so read as empty: "Operation successful".
    void aCutAnswerIsNeitherDoneNorRefused_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<qsizetype>("cutAt");  // bytes of the body as sent; negative: that many short of its end
        // The cut points are no bytes, one byte, twenty bytes, and one byte short of the end. Four
        // calls, seven framings and four cuts make 112 rows, plus two per call below.
        const QList<qsizetype> cuts{0, 1, 20, -1};
        for (const char* call : {"block", "unblock", "restrict", "unrestrict"}) {
            for (const char* framing : {"length", "chunked", "proxy chunks", "gzip", "gzip, chunked", "close", "gzip, close"}) {
                for (const qsizetype cut : cuts)
                    QTest::addRow("%s, %s, at %lld", call, framing, qlonglong(cut)) << call << framing << cut;
            }
            // Every byte of the refusal but none of the last chunk.
            QTest::addRow("%s, chunked, no last chunk", call) << call << "chunked" << qsizetype(-5);
            QTest::addRow("%s, proxy chunks, no last chunk", call) << call << "proxy chunks" << qsizetype(-5);
        }
    }
    void aCutAnswerIsNeitherDoneNorRefused() {
        QFETCH(QString, call);
        QFETCH(QString, framing);
        QFETCH(qsizetype, cutAt);
        test::SampleServiceFixture fx;
        const QString path = call == u"block"        ? QStringLiteral("/api/block")
                             : call == u"unblock"    ? QStringLiteral("/api/unblock")
                             : call == u"restrict"   ? QStringLiteral("/api/restricted")
                                                     : QStringLiteral("/api/unrestricted");
        sample::Fault cut;
        cut.status = 200;
        // Had this refusal arrived whole, it would read as success false with this message.
        cut.body = QByteArrayLiteral(R"({"success":false,"message":"Cannot block the last administrator"})");
        cut.partialBody = true;
        cut.cutAtByte = cutAt;
        // "gzip" framings compress the body, and names ending in "chunked" set chunked transfer.
        // "proxy chunks" instead selects the one-write chunked framing, and "close" names end the
        // body by closing the connection; "length" keeps the default framing.
        cut.gzip = framing.startsWith(u"gzip");
        cut.chunked = framing.endsWith(u"chunked");
        if (framing == u"proxy chunks")
            cut.framing = sample::Framing::chunkedOneWrite;
        if (framing.endsWith(u"close"))
            cut.framing = sample::Framing::closeDelimited;
        fx->setFault(path, cut);
        const ServiceConfig config = fx.config();
        const Outcome outcome = run(call == u"block"     ? BlockAPIService(config).block("1", "Admin", "Admin action")
                                    : call == u"unblock" ? BlockAPIService(config).unblock("1", "Admin")
                                    : call == u"restrict" ? RestrictAPIService(config).restrict("1")
                                                          : RestrictAPIService(config).unrestrict("1"));
        // If a reply did arrive, its message is printed, so the failure shows what was wrongly
        // accepted.
        QVERIFY2(!outcome.reply, qPrintable(outcome.reply ? outcome.reply->message.value_or(QStringLiteral("<none>"))
                                                          : QString()));
        QVERIFY(outcome.failure.has_value());
        QVERIFY(std::holds_alternative<TransportError>(*outcome.failure));
        QCOMPARE(describe(*outcome.failure), TransportError::answerLost().description());
        QCoreApplication::processEvents();
        // After events are processed, the path must have been hit exactly once, so the cut answer
        // did not trigger a retry.
        qsizetype sent = 0;
        for (const sample::Request& r : fx->requests())
            sent += r.path == path;
        QCOMPARE(sent, 1);
    }

    // On the screen: the switch is not left at the change, and the message says that whether the
    // service made it is unknown (the service's copy is taken on the next list).
    void aCutRefusalOfABlockSaysTheOutcomeIsUnknown() {
        test::SampleServiceFixture fx;
        const User account = sampleUser(fx, UserType::user, true);
        sample::Fault cut;
        cut.status = 200;
        cut.body = QByteArrayLiteral(R"({"success":false,"message":"Cannot block the last administrator"})");
        cut.partialBody = true;
        cut.chunked = true;
        fx->setFault(QStringLiteral("/api/block"), cut);
        UserDetailViewModel model(account, fx.config());
        // Setting the account inactive sends the block call.
        model.setUserActive(false);
        QTRY_COMPARE(model.isLoading(), false);
        // No success is shown, and the error is the lost-answer text rather than the refusal's
        // message.
        QCOMPARE(model.successMessage(), Text());
        QCOMPARE(model.errorMessage(), Text(TransportError::answerLost().description()));
        QVERIFY(model.errorMessage()->contains(QStringLiteral("not known whether the service carried out the request")));
    }

    // ---- user detail view model ----

    void blockShowsAtOnceAndKeepsOnSuccess() {
        test::SampleServiceFixture fx;
        const User customer = sampleUser(fx, UserType::user, true);
        UserDetailViewModel model(customer, fx.config());
        QSignalSpy userChanges(&model, &UserDetailViewModel::userChanged);
        // The change is optimistic: the user is updated and userChanged fires once, synchronously,
        // before any reply.
        model.setUserActive(false);
        QCOMPARE(model.user().isActive, false);  // before the reply
        QCOMPARE(model.isLoading(), true);
        QCOMPARE(userChanges.size(), 1);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.user().isActive, false);
        QCOMPARE(model.successMessage(), Text(QStringLiteral("User blocked successfully")));
        QCOMPARE(model.errorMessage(), Text());
        // The service's own copy was blocked as well, not just the model's.
        QCOMPARE(userById(fx, customer.id).isActive, false);

        // Unblocking sends the unblock call, with no "reason".
        model.setUserActive(true);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.user().isActive, true);
        bool sawUnblock = false;
        // The whole request log is searched for the unblock call, and every unblock found is
        // checked.
        for (const sample::Request& r : fx->requests())
            if (r.path == QStringLiteral("/api/unblock")) {
                sawUnblock = true;
                QVERIFY(!r.jsonBody().contains("reason"));
                QCOMPARE(r.jsonBody().value("user_id").toString(), QString::number(customer.id));
            }
        QVERIFY(sawUnblock);
    }

    void outcomesOfABlock_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("blocked");  // the account's state afterwards
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        // In this column true means the account ends blocked. Refusals, bad bodies and server
        // errors roll the flag back to active.
        QTest::newRow("2xx empty") << 204 << QByteArray() << true << "Operation successful" << QString();
        QTest::newRow("success, no message") << 200 << QByteArray(R"({"status":true})") << true << "Operation successful"
                                             << QString();
        QTest::newRow("refused with message") << 200 << QByteArray(R"({"success":false,"message":"Not allowed"})") << false
                                              << QString() << "Not allowed";
        // A refusal without a message falls back to "Operation failed".
        QTest::newRow("refused, no message") << 200 << QByteArray(R"({"success":false})") << false << QString()
                                             << "Operation failed";
        QTest::newRow("not JSON") << 200 << QByteArray("OK") << false << QString() << "Invalid server response";
        QTest::newRow("server error") << 500 << QByteArray() << false << QString() << "Server error (code 500)";
    }
    void outcomesOfABlock() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, blocked);
        QFETCH(QString, success);
        QFETCH(QString, error);
        test::SampleServiceFixture fx;
        User account = sampleUser(fx, UserType::artist, true);
        // The bio is changed only locally, to show that a roll-back restores the flag and does not
        // replace the whole user.
        account.bio = QStringLiteral("kept");
        answer(fx, QStringLiteral("/api/block"), status, body);
        UserDetailViewModel model(account, fx.config());
        model.setUserActive(false);
        QTRY_COMPARE(model.isLoading(), false);
        // For example, the row "refused with message" has `blocked` false, so isActive must be
        // back to true.
        QCOMPARE(model.user().isActive, !blocked);
        QCOMPARE(model.user().bio, Text(QStringLiteral("kept")));  // the roll-back writes only the flag
        QCOMPARE(model.successMessage(), text(success));
        QCOMPARE(model.errorMessage(), text(error));
    }

    void restrictOutcomes() {
        test::SampleServiceFixture fx;
        const User artist = sampleUser(fx, UserType::artist, true, false);
        UserDetailViewModel model(artist, fx.config());

        // An empty 200 body gives the mapping's "Operation successful".
        answer(fx, QStringLiteral("/api/restricted"), 200, QByteArray());
        model.setUserRestricted(true);
        QCOMPARE(model.user().isRestricted, true);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.successMessage(), Text(QStringLiteral("Operation successful")));

        // A success without a message gives "User unrestricted successfully" here, while the block
        // row "success, no message" shows "Operation successful".
        answer(fx, QStringLiteral("/api/unrestricted"), 200, R"({"success":"TRUE"})");
        model.setUserRestricted(false);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.user().isRestricted, false);
        QCOMPARE(model.successMessage(), Text(QStringLiteral("User unrestricted successfully")));

        answer(fx, QStringLiteral("/api/restricted"), 200, R"({"success":true})");
        model.setUserRestricted(true);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.successMessage(), Text(QStringLiteral("User restricted successfully")));

        // A 500 first shows the optimistic change at once, then restores the flag when the failure
        // arrives and clears the success message.
        answer(fx, QStringLiteral("/api/unrestricted"), 500, QByteArray());
        model.setUserRestricted(false);
        QCOMPARE(model.user().isRestricted, false);
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(model.user().isRestricted, true);  // restored
        QCOMPARE(model.errorMessage(), Text(QStringLiteral("Server error (code 500)")));
        QCOMPARE(model.successMessage(), Text());
    }

    void restrictingANonArtistSendsNothing() {
        test::SampleServiceFixture fx;
        for (const UserType type : {UserType::user, UserType::admin}) {
            UserDetailViewModel model(sampleUser(fx, type, true), fx.config());
            // Cleared after sampleUser's fetch, so any request counted comes from the restrict
            // attempt.
            fx->clearRequests();
            QSignalSpy userChanges(&model, &UserDetailViewModel::userChanged);
            QSignalSpy errors(&model, &UserDetailViewModel::errorMessageChanged);
            // Only artists can be restricted, so for other types the call sends nothing, emits
            // nothing and leaves the model idle.
            model.setUserRestricted(true);
            QCoreApplication::processEvents();
            QCOMPARE(fx->requests().size(), 0);
            QCOMPARE(userChanges.size(), 0);
            QCOMPARE(errors.size(), 0);
            QCOMPARE(model.user().isRestricted, false);
            QCOMPARE(model.isLoading(), false);
        }
    }

    // One flag guards both operations.
    void oneCallAtATime() {
        test::SampleServiceFixture fx;
        const User artist = sampleUser(fx, UserType::artist, true, false);
        // The restrict reply is delayed 200 ms, so the model is still loading when the next two
        // calls are made.
        answer(fx, QStringLiteral("/api/restricted"), 200, R"({"success":true})", 200);
        UserDetailViewModel model(artist, fx.config());
        model.setUserRestricted(true);
        // The spy is attached after the first call, so it counts only the two calls made while
        // loading, and both are ignored.
        QSignalSpy userChanges(&model, &UserDetailViewModel::userChanged);
        model.setUserActive(false);
        model.setUserRestricted(false);
        QCOMPARE(userChanges.size(), 0);
        QCOMPARE(model.user().isActive, true);
        QTRY_COMPARE(model.isLoading(), false);
        QStringList paths;
        for (const sample::Request& r : fx->requests())
            if (r.path != QStringLiteral("/api/user"))
                paths.append(r.path);
        // Only the first call went out; list fetches are left out of this comparison.
        QCOMPARE(paths, QStringList{"/api/restricted"});
    }

    // Releasing the view model aborts its pending call; a late reply touches nothing.
    void releasingAbortsThePendingCall() {
        test::SampleServiceFixture fx;
        const User customer = sampleUser(fx, UserType::user, true);
        // The 300 ms delay keeps the block call pending while the model is destroyed.
        answer(fx, QStringLiteral("/api/block"), 200, R"({"success":true})", 300);
        auto model = std::make_unique<UserDetailViewModel>(customer, fx.config());
        const qsizetype before = fx->requests().size();
        model->setUserActive(false);
        // The count taken before includes the earlier list fetch, so one more request means the
        // block call has reached the service.
        QVERIFY(fx->waitForRequests(before + 1));
        model.reset();
        // Past the delayed reply (a later call, as slow, has its answer): nothing crashes, nothing is
        // delivered.
        QVERIFY(run(BlockAPIService(fx.config()).block(QString::number(customer.id), "Admin", "Admin action")).arrived());
        QCoreApplication::processEvents();
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestBlockRestrict)
}  // namespace tst_blockrestrict

#include "tst_blockrestrict.moc"
