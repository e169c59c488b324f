// Sign-in: the request, which replies sign in, what the form shows, and that neither the password
// nor the session token ever reaches standard output.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/LoginAPIService.h"
#include "api/SessionManager.h"
#include "viewmodels/LoginViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace tst_signin {

using namespace quillmoor;

namespace {

const QString kAdminEmail = QStringLiteral("admin@quillmoor.example");
const QString kAdminPassword = QStringLiteral("portrait-admin-2026");
const QString kToken = QStringLiteral("sample-session-token-7f1d");

using Text = std::optional<QString>;
// A null QString stands for an absent text.
Text text(const QString& s) { return s.isNull() ? Text() : Text(s); }

// A sample service and a session (and form) signing in against it.
struct SignIn {
    // Members are built in declaration order, so the service exists before the session reads its
    // config, and the session exists before the form is bound to it. Reordering these three would
    // hand an unbuilt object to the next one.
    test::SampleServiceFixture service;
    SessionManager session{service.config()};
    LoginViewModel form{session};

    // Replaces the sample service's reply to /api/login with this status and body for the rest of
    // the fixture's life. Every other Fault field keeps its default, so no delay or dropped
    // connection is added.
    void answerWith(int status, QByteArray body) {
        sample::Fault fault;
        fault.status = status;
        fault.body = std::move(body);
        service->setFault(QStringLiteral("/api/login"), fault);
    }
    // Fills both form fields and then blocks on the login coroutine with QCoro::waitFor, which
    // keeps the event loop running until it finishes. The returned bool is login()'s own verdict
    // on the sign-in.
    bool signIn(const QString& email, const QString& password) {
        form.setEmail(email);
        form.setPassword(password);
        return QCoro::waitFor(form.login());
    }
    // What the administrator's sign-in writes to standard output.
    QString printedSigningIn() {
        // The capture lives until after text() is read, so it holds everything the whole sign-in
        // wrote to standard output, including lines printed from the reply callbacks.
        test::StdoutCapture capture;
        signIn(kAdminEmail, kAdminPassword);
        return capture.text();
    }
};

// Secrets planted in replies, one per row: names holding "key", "cookie", "bearer" and
// "authorization" (and the older names), "Bearer …" inside free text, in any letter case, nested,
// in arrays, in text that is no JSON. Each text also holds "visible", which must stay.
struct Planted {
    // name doubles as the data row's tag for QTest::newRow. text is the reply as planted. secret
    // is the part that must not survive redaction.
    const char* name;
    QString text;
    QString secret;
};
// A function-local static, built once on the first call and shared by reference with both data
// functions and the log test. plantedSecretsAreRedacted_data checks the count of 28, so adding a
// row means updating that number.
const QList<Planted>& plantedSecrets() {
    static const QList<Planted> rows{
        {"apiKey", QStringLiteral("{\"apiKey\":\"pS01-aa91\",\"note\":\"visible\"}"), QStringLiteral("pS01")},
        {"X-Proxy-Key", QStringLiteral("{\"X-Proxy-Key\":\"pS02-qm7H\",\"note\":\"visible\"}"), QStringLiteral("pS02")},
        {"api_key number", QStringLiteral("{\"api_key\":90210002,\"note\":\"visible\"}"), QStringLiteral("90210002")},
        {"KEY upper case", QStringLiteral("{\"KEY\":\"pS04-zz\",\"note\":\"visible\"}"), QStringLiteral("pS04")},
        {"key nested", QStringLiteral("{\"data\":{\"account\":{\"privateKey\":\"pS05-k\"}},\"note\":\"visible\"}"), QStringLiteral("pS05")},
        {"key array value", QStringLiteral("{\"keys\":[\"pS06-a\",\"pS06-b\"],\"note\":\"visible\"}"), QStringLiteral("pS06")},
        {"key in top-level array", QStringLiteral("[{\"signingKey\":\"pS07\"},{\"note\":\"visible\"}]"), QStringLiteral("pS07")},
        {"Cookie", QStringLiteral("{\"Cookie\":\"sid=pS08; theme=dark\",\"note\":\"visible\"}"), QStringLiteral("pS08")},
        {"set-cookie", QStringLiteral("{\"set-cookie\":\"pS09; Path=/; HttpOnly\",\"note\":\"visible\"}"), QStringLiteral("pS09")},
        {"COOKIE nested", QStringLiteral("{\"headers\":{\"COOKIE\":\"pS10\"},\"note\":\"visible\"}"), QStringLiteral("pS10")},
        {"cookies array of objects", QStringLiteral("{\"cookies\":[{\"name\":\"sid\",\"value\":\"pS11\"}],\"note\":\"visible\"}"), QStringLiteral("pS11")},
        {"bearer", QStringLiteral("{\"bearer\":\"pS12\",\"note\":\"visible\"}"), QStringLiteral("pS12")},
        {"BearerCredential", QStringLiteral("{\"BearerCredential\":\"pS13\",\"note\":\"visible\"}"), QStringLiteral("pS13")},
        {"Bearer nested name", QStringLiteral("{\"grant\":{\"Bearer\":\"pS14\"},\"note\":\"visible\"}"), QStringLiteral("pS14")},
        {"Authorization", QStringLiteral("{\"Authorization\":\"Basic pS15==\",\"note\":\"visible\"}"), QStringLiteral("pS15")},
        {"proxy-authorization", QStringLiteral("{\"proxy-authorization\":\"pS16\",\"note\":\"visible\"}"), QStringLiteral("pS16")},
        {"AUTHORIZATION in array", QStringLiteral("{\"headers\":[{\"AUTHORIZATION\":\"pS17\"}],\"note\":\"visible\"}"), QStringLiteral("pS17")},
        {"Bearer in a message", QStringLiteral("{\"message\":\"Use Bearer pS18.abc for calls\",\"note\":\"visible\"}"), QStringLiteral("pS18")},
        {"bearer lower case", QStringLiteral("{\"message\":\"bearer pS19\",\"note\":\"visible\"}"), QStringLiteral("pS19")},
        {"BEARER with a JWT", QStringLiteral("{\"detail\":\"BEARER pS20.eyJzdWIiOiIxIn0.c2ln\",\"note\":\"visible\"}"), QStringLiteral("pS20")},
        {"Bearer in an array of texts", QStringLiteral("{\"errors\":[\"Authorization: Bearer pS21\"],\"note\":\"visible\"}"), QStringLiteral("pS21")},
        {"Bearer deep with padding", QStringLiteral("{\"a\":{\"b\":{\"c\":\"was Bearer pS22==\"}},\"note\":\"visible\"}"), QStringLiteral("pS22")},
        {"Bearer in plain text", QStringLiteral("Unauthorized (Bearer pS23) visible"), QStringLiteral("pS23")},
        {"Bearer with an escaped slash", QStringLiteral("{\"m\":\"Bearer pS24\\/x\",\"note\":\"visible\"}"), QStringLiteral("pS24")},
        {"Bearer with an escaped tab", QStringLiteral("{\"m\":\"Bearer\\tpS25\",\"note\":\"visible\"}"), QStringLiteral("pS25")},
        {"Bearer twice", QStringLiteral("{\"m\":\"Bearer abc and then Bearer pS26\",\"note\":\"visible\"}"), QStringLiteral("pS26")},
        {"refresh_token", QStringLiteral("{\"refresh_token\":\"pS27\",\"note\":\"visible\"}"), QStringLiteral("pS27")},
        {"client_secret", QStringLiteral("{\"client_secret\":\"pS28\",\"note\":\"visible\"}"), QStringLiteral("pS28")},
    };
    return rows;
}

}  // namespace

// The QtTest runner runs each private slot as a test. A slot ending in _data supplies the rows
// that the slot of the same name reads with QFETCH.
class TestSignIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every other slot, so all tests here see the same locale.
    void initTestCase() { test::useEnglishUSLocale(); }

    // The default reply path accepts the administrator pair, so the sample service records exactly
    // one request. That request is checked header by header and then the body as a whole object.
    void requestIsExact() {
        SignIn f;
        QVERIFY(f.signIn(kAdminEmail, kAdminPassword));
        const auto requests = f.service->requests();
        QCOMPARE(requests.size(), 1);
        const sample::Request& r = requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.rawPath, QByteArray("/api/login"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // The proxy key travels as a header taken from the fixture's config as UTF-8. The sign-in
        // itself carries no Authorization header.
        QCOMPARE(r.header("X-Proxy-Key"), f.service.config().proxyKey.toUtf8());
        QVERIFY(!r.hasHeader("Authorization"));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // QJsonObject equality covers every member, so an extra or missing member in the sent body
        // fails here, not only a wrong value. The role is always sent as "admin".
        QCOMPARE(body, (QJsonObject{{"username", kAdminEmail}, {"password", kAdminPassword}, {"role", "admin"}}));

        // After an accepted reply, the session is logged in and holds the service's token, the
        // form shows the success text, and loading is off again.
        QCOMPARE(f.session.isLoggedIn(), true);
        QCOMPARE(f.session.token(), Text(kToken));
        QCOMPARE(f.form.loginMessage(), Text(QStringLiteral("✅ Login successful!")));
        QCOMPARE(f.form.isLoading(), false);
    }

    // A wrong password still passes form validation, so one request is sent. The refusal comes
    // from the reply and shows the generic text.
    void wrongPasswordIsRefused() {
        SignIn f;
        QVERIFY(!f.signIn(kAdminEmail, QStringLiteral("not-it")));
        QCOMPARE(f.service->requests().size(), 1);
        QCOMPARE(f.session.isLoggedIn(), false);
        QCOMPARE(f.form.loginMessage(), Text(QStringLiteral("❌ Invalid email or password")));
    }

    // The token column uses a null QString for "no token expected", and text() turns that into
    // nullopt. Acceptance takes status 200, a JSON object, a message string holding "success" as a
    // word, and a token that is a string, null or absent. For example "201 success" is refused
    // despite its message, and "nosuccess" is refused because the word is inside another.
    void replies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("token");  // null: absent
        QTest::newRow("SUCCESS with token") << 200 << QByteArray("{\"message\":\"Login SUCCESS\",\"token\":\"tok-A\"}") << true
                                            << QStringLiteral("tok-A");
        QTest::newRow("successful, no token") << 200 << QByteArray("{\"message\":\"Login successful\"}") << true << QString();
        QTest::newRow("successfully") << 200 << QByteArray("{\"message\":\"Signed in successfully.\",\"token\":\"t\"}") << true
                                      << QStringLiteral("t");
        QTest::newRow("Success! token null") << 200 << QByteArray("{\"message\":\"Success!\",\"token\":null}") << true << QString();
        QTest::newRow("bad") << 200 << QByteArray("{\"message\":\"bad\",\"token\":\"t\"}") << false << QString();
        QTest::newRow("empty object") << 200 << QByteArray("{}") << false << QString();
        QTest::newRow("message is a number") << 200 << QByteArray("{\"message\":5,\"token\":\"t\"}") << false << QString();
        QTest::newRow("token is a number") << 200 << QByteArray("{\"message\":\"success\",\"token\":5}") << false << QString();
        QTest::newRow("not an object") << 200 << QByteArray("[\"success\"]") << false << QString();
        QTest::newRow("201 success") << 201 << QByteArray("{\"message\":\"success\",\"token\":\"t\"}") << false << QString();
        QTest::newRow("401 not UTF-8") << 401 << QByteArray("\xff\xfe\xfd") << false << QString();
        QTest::newRow("unsuccessful") << 200 << QByteArray("{\"message\":\"Login unsuccessful\",\"token\":\"t\"}") << false
                                      << QString();
        QTest::newRow("success inside a word") << 200 << QByteArray("{\"message\":\"nosuccess\",\"token\":\"t\"}") << false
                                               << QString();
    }
    void replies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QString, token);
        SignIn f;
        // The spies are attached before the reply is set and the sign-in runs, so every
        // notification during the exchange is counted.
        QSignalSpy loggedIn(&f.session, &SessionManager::isLoggedInChanged);
        QSignalSpy tokenWrites(&f.session, &SessionManager::tokenChanged);
        f.answerWith(status, body);

        QCOMPARE(f.signIn(QStringLiteral("someone@example.com"), QStringLiteral("pw")), accepted);
        QCOMPARE(f.session.isLoggedIn(), accepted);
        QCOMPARE(f.form.isLoading(), false);
        if (accepted) {
            QCOMPARE(f.session.token(), text(token));
            // An accepted reply flips isLoggedIn exactly once. A reply with a null or absent token
            // still signs in, with the token left empty.
            QCOMPARE(loggedIn.size(), 1);
            QCOMPARE(f.form.loginMessage(), Text(QStringLiteral("✅ Login successful!")));
        } else {
            QCOMPARE(f.session.token(), Text());
            QCOMPARE(loggedIn.size(), 0);
            // A refusal writes no token at all: not even a write of nullopt reaches tokenChanged.
            QCOMPARE(tokenWrites.size(), 0);
            QCOMPARE(f.form.loginMessage(), Text(QStringLiteral("❌ Invalid email or password")));
        }
    }

    void transportFailureAndBadAddressAreRefusals() {
        SignIn f;
        sample::Fault drop;
        // With dropConnection, the service closes the connection instead of replying. The form
        // treats that like a wrong password and shows the same text.
        drop.dropConnection = true;
        f.service->setFault(QStringLiteral("/api/login"), drop);
        QVERIFY(!f.signIn(kAdminEmail, kAdminPassword));
        QCOMPARE(f.form.loginMessage(), Text(QStringLiteral("❌ Invalid email or password")));

        // An address that may not be fetched fails before anything is sent.
        ServiceConfig ftp = f.service.config();
        // Only the copy's site root changes to a non-HTTP scheme. f.session keeps the working
        // config.
        ftp.siteRoot = QUrl(QStringLiteral("ftp://127.0.0.1"));
        SessionManager elsewhere(ftp);
        // Clearing the log first makes the count at the end cover only what the ftp-configured
        // session attempted.
        f.service->clearRequests();
        std::optional<LoginResult> result;
        // The callback form of login. The reference capture writes into result, which must outlive
        // the call, and it does here because the callback runs before login() returns.
        elsewhere.loginService().login(kAdminEmail, kAdminPassword, [&](LoginResult r) { result = std::move(r); });
        QVERIFY(result.has_value());  // called before login() returned
        QCOMPARE(std::get<LoginAPIError>(*result).description(), QStringLiteral("Invalid login URL"));
        // The coroutine login on the session reports the same bad address as a plain refusal.
        QVERIFY(!QCoro::waitFor(elsewhere.login(kAdminEmail, kAdminPassword)));
        QCOMPARE(f.service->requests().size(), 0);
    }

    void serviceErrorsCarryTheirTexts() {
        SignIn f;
        // Drives the callback API directly so the raw LoginResult can be inspected. If nothing
        // arrives within 5 s, result.value() throws std::bad_optional_access instead of returning
        // a stale value.
        auto exchange = [&](int status, QByteArray body) {
            f.answerWith(status, std::move(body));
            std::optional<LoginResult> result;
            f.session.loginService().login(kAdminEmail, kAdminPassword, [&](LoginResult r) { result = std::move(r); });
            [[maybe_unused]] const bool arrived = QTest::qWaitFor([&] { return result.has_value(); }, 5000);
            return result.value();
        };
        // A 401 body that is not UTF-8 falls back to "Login failed", while a readable error body
        // becomes the error's text. A 200 body that is not JSON, or empty, is a decoding error. A
        // decodable object with an unknown member still yields a LoginResponse with no token.
        QCOMPARE(std::get<LoginAPIError>(exchange(401, "\xff\xfe")), LoginAPIError::serverError("Login failed"));
        QCOMPARE(std::get<LoginAPIError>(exchange(500, "Service down")), LoginAPIError::serverError("Service down"));
        QCOMPARE(std::get<LoginAPIError>(exchange(200, "nope")), LoginAPIError::decodingError());
        QCOMPARE(std::get<LoginAPIError>(exchange(200, "")), LoginAPIError::decodingError());
        QCOMPARE(std::get<LoginResponse>(exchange(200, "{\"message\":\"x\",\"extra\":[1]}")),
                 (LoginResponse{QStringLiteral("x"), std::nullopt}));
        // These fixed descriptions are the texts a user sees for these two error kinds.
        QCOMPARE(LoginAPIError::decodingError().description(), QStringLiteral("Failed to decode server response"));
        QCOMPARE(LoginAPIError::unknown().description(), QStringLiteral("Something went wrong. Please try again."));
    }

    // A refusal is a refusal however long its text and however it is framed: Qt keeps a 401's body
    // to itself until it ends and stops at the reply's read bound, so a long one arrived cut (as a
    // broken connection, or as the text's first 250 kB). The status decides; a text that did not
    // arrive whole is left out, one that did is shown.
    void longRefusalIsARefusal_data() {
        // The framing travels as an int column and is cast back with sample::Framing(framing) when
        // the row runs.
        QTest::addColumn<int>("framing");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("shown");
        // Three ways the service can frame the body: a declared length, chunked in one write, or
        // ended by closing the connection.
        const QList<std::pair<const char*, sample::Framing>> framings{
            {"length", sample::Framing::asRouted},
            {"chunked", sample::Framing::chunkedOneWrite},
            {"close-delimited", sample::Framing::closeDelimited},
        };
        // The refusal's own text, however long and however framed (a screen bounds what it shows).
        for (const auto& [name, framing] : framings) {
            // Every row expects the whole text to be shown, so the "Login failed" branch at the
            // comparison is never taken by these rows. 300 kB lies above the 250 kB bound named
            // above, and 40 kB lies below it.
            QTest::addRow("%s, 300 kB", name) << int(framing) << qsizetype(300'000) << true;
            QTest::addRow("%s, 40 kB", name) << int(framing) << qsizetype(40'000) << true;
        }
    }
    void longRefusalIsARefusal() {
        QFETCH(int, framing);
        QFETCH(qsizetype, bytes);
        QFETCH(bool, shown);
        SignIn f;
        // Switches how the sample service frames its replies for this fixture only.
        f.service->setReplyForm(sample::Framing(framing), false);
        // The body is exactly bytes long: the 10-byte prefix {"error":" plus the 2-byte suffix "}
        // makes 12. For 300000 that gives 299988 x's plus 12 bytes.
        const QByteArray body = "{\"error\":\"" + QByteArray(bytes - 12, 'x') + "\"}";
        f.answerWith(401, body);
        std::optional<LoginResult> result;
        f.session.loginService().login(kAdminEmail, kAdminPassword, [&](LoginResult r) { result = std::move(r); });
        // A 20 s bound leaves room for a 300 kB close-delimited body to arrive.
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        // get_if yields null when the 401 was decoded as a LoginResponse, which would mean the
        // status did not decide. QVERIFY then fails.
        const auto* refused = std::get_if<LoginAPIError>(&*result);
        QVERIFY(refused);
        // fromLatin1 is enough here because the body holds only ASCII.
        const QString expected = shown ? QString::fromLatin1(body) : QStringLiteral("Login failed");
        // No QCOMPARE: a failure would print the whole text.
        QVERIFY2(*refused == LoginAPIError::serverError(expected), qPrintable(refused->description().left(200)));
    }

    // The sign-in is logged, but the password never and the token only as <redacted>, on every path.
    void neitherPasswordNorTokenIsPrinted_data() {
        // Each row's expectedLine is a substring that must appear somewhere in the printed log,
        // not a whole line match.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");  // empty: the sample service's own reply
        QTest::addColumn<QString>("expectedLine");
        // An empty body keeps the sample service's own accepted reply. The decoded response is
        // printed with its token replaced by <redacted>.
        QTest::newRow("accepted") << 200 << QByteArray() << QStringLiteral("✅ Decoded Response: LoginResponse(message: \"Login successful\", token: <redacted>)");
        // The raw reply is printed with only the token's value replaced. The quotes around it and
        // the other members stay as they came.
        QTest::newRow("refused message") << 200 << QByteArray("{\"message\":\"no\",\"token\":\"sample-session-token-7f1d\"}")
                                         << QStringLiteral("{\"message\":\"no\",\"token\":\"<redacted>\"}");
        // Spaces around the colon survive: the failure text quotes the raw body and only redacts
        // the value after "token".
        QTest::newRow("201 with token") << 201 << QByteArray("{\"message\":\"ok\", \"token\" : \"sample-session-token-7f1d\"}")
                                        << QStringLiteral("❌ Login failed: serverError(\"{\"message\":\"ok\", \"token\" : \"<redacted>\"}\")");
        // access_token is matched as a secret name too, even though this reply fails to decode
        // because its message is a number.
        QTest::newRow("undecodable") << 200 << QByteArray("{\"message\":5,\"access_token\":\"sample-session-token-7f1d\"}")
                                     << QStringLiteral("{\"message\":5,\"access_token\":\"<redacted>\"}");
        // The token value is never closed in this body. Redaction still ends it as "<redacted>"
        // with a closing quote, and adds no brace.
        QTest::newRow("cut short") << 200 << QByteArray("{\"message\":\"Login successful\",\"token\":\"sample-session-token-7f1d")
                                   << QStringLiteral("{\"message\":\"Login successful\",\"token\":\"<redacted>\"");
        // A raw line break inside a text: the members after it are still read (the reply is printed
        // once as it came, and once inside the failure's text).
        QTest::newRow("line break in a text, 401")
            << 401 << QByteArray("{\"message\":\"Login\nsuccessful\",\"token\":\"sample-session-token-7f1d\",\"apiKey\":\"pS29-key\"}")
            << QStringLiteral("successful\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}\")");
        // Same as the 401 row, but with CR LF inside the message on the accepted-status path,
        // where the raw reply is printed without the failure wrapper.
        QTest::newRow("line break in a text, 200")
            << 200 << QByteArray("{\"message\":\"Login\r\nsuccessful\",\"token\":\"sample-session-token-7f1d\",\"apiKey\":\"pS29-key\"}")
            << QStringLiteral("successful\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}");
    }
    void neitherPasswordNorTokenIsPrinted() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedLine);
        SignIn f;
        // An empty body leaves the default reply in place, which is why the "accepted" row's
        // status is 200.
        if (!body.isEmpty())
            f.answerWith(status, body);
        const QString printed = f.printedSigningIn();
        // The fixed log lines must still appear: the call banner, the username and the reply's
        // status code.
        QVERIFY2(printed.contains(QStringLiteral("📡 LOGIN API CALLED")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("➡️ Username: ") + kAdminEmail));
        QVERIFY(printed.contains(QStringLiteral("📥 Status Code: %1").arg(status)));
        QVERIFY2(printed.contains(expectedLine), qPrintable(printed));
        // None of the three secrets may appear anywhere in stdout: the password, the session
        // token, or the planted apiKey value.
        QVERIFY2(!printed.contains(kAdminPassword), qPrintable(printed));
        QVERIFY2(!printed.contains(kToken), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("pS29")), qPrintable(printed));
    }

    void plantedSecretsAreRedacted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        // Guards the table size. A failed QCOMPARE in a _data slot stops the rows from being
        // added, so the test fails instead of running short.
        QCOMPARE(plantedSecrets().size(), 28);
        for (const Planted& row : plantedSecrets())
            QTest::newRow(row.name) << row.text << row.secret;
    }
    void plantedSecretsAreRedacted() {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        // redactSecrets is called directly, with no sign-in. The output must drop the secret, gain
        // at least one <redacted>, and keep "visible".
        const QString redacted = LoginAPIService::redactSecrets(text);
        QVERIFY2(!redacted.contains(secret), qPrintable(redacted));
        QVERIFY2(redacted.contains(QStringLiteral("<redacted>")) && redacted.contains(QStringLiteral("visible")),
                 qPrintable(redacted));
        // JSON stays JSON.
        if (QJsonDocument::fromJson(text.toUtf8()).isNull() == false)
            QVERIFY2(!QJsonDocument::fromJson(redacted.toUtf8()).isNull(), qPrintable(redacted));
    }

    void plantedSecretsNeverReachTheLog_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 401;
    }
    void plantedSecretsNeverReachTheLog() {
        // All 28 in one reply, through the sign-in's log lines ("RAW RESPONSE", "Login failed").
        QFETCH(int, status);
        // The first member makes the reply a success with kToken, so status 200 takes the accepted
        // path and 401 the refused one, both carrying every planted secret.
        QStringList parts{QStringLiteral("{\"message\":\"Login successful\",\"token\":\"") + kToken + u'"'};
        for (const Planted& row : plantedSecrets()) {
            const bool json = !QJsonDocument::fromJson(row.text.toUtf8()).isNull();
            // parts.size() is read before the append, so the first planted row becomes "r1" and
            // the last becomes "r28".
            parts.append(QStringLiteral("\"r%1\":").arg(parts.size()) +
                         (json ? row.text : QString::fromUtf8(QJsonDocument(QJsonArray{row.text}).toJson(QJsonDocument::Compact))));
        }
        const QByteArray body = (parts.join(u',') + u'}').toUtf8();
        // Checks that the assembled reply is valid JSON, so a malformed table row fails here
        // rather than as a confusing redaction result.
        QVERIFY(!QJsonDocument::fromJson(body).isNull());
        SignIn f;
        f.answerWith(status, body);
        const QString printed = f.printedSigningIn();
        QVERIFY2(printed.contains(QStringLiteral("visible")), qPrintable(printed));
        for (const Planted& row : plantedSecrets())
            QVERIFY2(!printed.contains(row.secret), qPrintable(row.secret + u'\n' + printed));
        QVERIFY(!printed.contains(kToken));
    }

    void redaction_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        // The word token appears only as an array element, not as a member name, so nothing
        // changes. The irregular spacing must also come back byte for byte.
        QTest::newRow("untouched") << "{ \"message\" : \"Login  successful\", \"n\": [1, \"token\"] }"
                                   << "{ \"message\" : \"Login  successful\", \"n\": [1, \"token\"] }";
        QTest::newRow("escaped key") << "{\"\\u0074oken\":\"abc\\\"def\",\"m\":\"x\"}"
                                     << "{\"\\u0074oken\":\"<redacted>\",\"m\":\"x\"}";
        // A non-string value such as a number is replaced by the quoted string "<redacted>",
        // keeping the JSON valid.
        QTest::newRow("number") << "{\"Token\":12345,\"m\":1}" << "{\"Token\":\"<redacted>\",\"m\":1}";
        QTest::newRow("nested") << "{\"data\":{\"sessionToken\":\"abc\"}}" << "{\"data\":{\"sessionToken\":\"<redacted>\"}}";
        // A secret name whose value is an object is replaced whole. A brace inside a string in
        // that object does not end the span early.
        QTest::newRow("object value") << "{\"auth\":{\"jwt\":\"a.b.c\",\"n\":[1,{\"x\":\"}\"}]},\"m\":1}"
                                      << "{\"auth\":\"<redacted>\",\"m\":1}";
        QTest::newRow("array value") << "{\"Session\": [\"s1\", \"s2\"], \"m\": true}"
                                     << "{\"Session\": \"<redacted>\", \"m\": true}";
        // Password holding null is left as null, while a numeric authorization value is replaced.
        QTest::newRow("other names") << "[{\"JWT\":\"j\"},{\"client_secret\":\"c\"},{\"Password\":null},{\"authorization\":1.5e3}]"
                                     << "[{\"JWT\":\"<redacted>\"},{\"client_secret\":\"<redacted>\"},{\"Password\":null},{\"authorization\":\"<redacted>\"}]";
        // A value cut off mid-object is replaced and closed with a quote. Nothing after it is
        // invented.
        QTest::newRow("cut short inside") << "{\"refresh_token\":{\"v\":\"abc" << "{\"refresh_token\":\"<redacted>\"";
        // In text that is not JSON, a name=value pair has its value replaced up to the comma.
        QTest::newRow("not JSON") << "token=abc, note: visible" << "token=<redacted>, note: visible";
    }
    void redaction() {
        QFETCH(QString, text);
        QFETCH(QString, redacted);
        QCOMPARE(LoginAPIService::redactSecrets(text), redacted);
    }

    // A null QString in the error columns means no error is expected. With an empty email, only
    // the email error shows, even though the password is also empty.
    void validation_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("empty form") << "" << "" << "Email is required" << QString();
        QTest::newRow("no at sign") << "admin.example" << "pw" << "Enter a valid email" << QString();
        QTest::newRow("blanks") << "   " << "pw" << "Enter a valid email" << QString();
        QTest::newRow("no password") << "a@b" << "" << QString() << "Password cannot be empty";
    }
    void validation() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        SignIn f;
        // An invalid email first leaves an email error behind, so each row also checks that the
        // next login attempt replaces or clears it.
        f.form.setEmail(QStringLiteral("x"));
        QVERIFY(!QCoro::waitFor(f.form.login()));  // leaves "Enter a valid email" behind
        QVERIFY(!f.signIn(email, password));
        QCOMPARE(f.form.emailError(), text(emailError));
        QCOMPARE(f.form.passwordError(), text(passwordError));
        // A validation failure shows no login message, and no request reaches the service.
        QCOMPARE(f.form.loginMessage(), Text());
        QCOMPARE(f.form.isLoading(), false);
        QCOMPARE(f.service->requests().size(), 0);
    }

    // A lone "@" passes the email check, and a blank password is not trimmed. Both are sent as
    // typed, and the service refuses them.
    void atSignAloneIsSentUnchanged() {
        SignIn f;
        QVERIFY(!f.signIn(QStringLiteral("@"), QStringLiteral("  ")));
        QCOMPARE(f.service->requests().size(), 1);
        const QJsonObject body = f.service->requests().first().jsonBody();
        QCOMPARE(body.value("username").toString(), QStringLiteral("@"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("  "));
    }

    void secondLoginWhileRunningIsIgnored() {
        SignIn f;
        sample::Fault slow;
        // The 300 ms delay keeps the first login in flight while the second is attempted.
        slow.delayMs = 300;
        f.service->setFault(QStringLiteral("/api/login"), slow);
        f.form.setEmail(kAdminEmail);
        f.form.setPassword(kAdminPassword);
        // The first coroutine is kept but not awaited yet. isLoading is already true once login()
        // has returned the task.
        auto first = f.form.login();
        QCOMPARE(f.form.isLoading(), true);
        // The spies are created after the first login starts, so they only see what the second
        // call does.
        QSignalSpy messages(&f.form, &LoginViewModel::loginMessageChanged);
        QSignalSpy busy(&f.form, &LoginViewModel::isLoadingChanged);
        // A login while one is running returns false at once, without touching the message or the
        // loading state.
        QCOMPARE(QCoro::waitFor(f.form.login()), false);
        QCOMPARE(messages.size(), 0);
        QCOMPARE(busy.size(), 0);
        // The first login still completes and succeeds, and only its single request was sent.
        QCOMPARE(QCoro::waitFor(std::move(first)), true);
        QCOMPARE(f.service->requests().size(), 1);
    }

    void previousMessageClearsWhenTheNextLoginStarts() {
        SignIn f;
        QVERIFY(!f.signIn(kAdminEmail, QStringLiteral("wrong")));
        QVERIFY(f.form.loginMessage().has_value());
        // An empty password fails validation, yet the old message is gone, so the message is
        // cleared when login starts, before validation.
        f.form.setPassword(QString());
        QVERIFY(!QCoro::waitFor(f.form.login()));
        QCOMPARE(f.form.loginMessage(), Text());
    }

    void resetRestoresEveryField() {
        SignIn f;
        // The result is ignored: the sign-in only serves to fill the message and error fields
        // before the reset.
        f.signIn(kAdminEmail, QStringLiteral("wrong"));
        f.form.setIsPasswordVisible(true);
        f.form.reset();
        QCOMPARE(f.form.email(), QString());
        QCOMPARE(f.form.password(), QString());
        QCOMPARE(f.form.loginMessage(), Text());
        QCOMPARE(f.form.emailError(), Text());
        QCOMPARE(f.form.isPasswordVisible(), false);
    }

    // Sign-out writes false from the list view model and again from the screen: observers of
    // isLoggedIn hear one change. The token notifies on every write.
    void loggedInNotifiesOnRealChangesOnly() {
        // No request is made in this test; only the setters and their signals are exercised.
        SessionManager session(ServiceConfig{QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("k")});
        QSignalSpy changes(&session, &SessionManager::isLoggedInChanged);
        QSignalSpy tokens(&session, &SessionManager::tokenChanged);
        // isLoggedIn starts false, so writing false emits nothing. Two writes of true count once.
        // Two writes of false then bring the count to 2, and the last emission carries false.
        session.setIsLoggedIn(false);
        QCOMPARE(changes.size(), 0);
        session.setIsLoggedIn(true);
        session.setIsLoggedIn(true);
        QCOMPARE(changes.size(), 1);
        // The token has no such check: two writes of the same nullopt emit twice.
        session.setToken(std::nullopt);
        session.setToken(std::nullopt);
        QCOMPARE(tokens.size(), 2);
        session.setIsLoggedIn(false);
        session.setIsLoggedIn(false);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().first().toBool(), false);
    }

    // Rows show the rule. The match ignores case, "success" may be followed by anything, and it
    // must not follow a letter. A digit, punctuation or an emoji before it still counts, but an
    // accented letter or a letter outside the basic plane, stored as a surrogate pair, does not.
    void successWordRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Success") << "Success" << true;
        QTest::newRow("after punctuation") << "Login-successful!" << true;
        QTest::newRow("after a digit") << "2success" << true;
        QTest::newRow("unsuccessful") << "Login unsuccessful" << false;
        QTest::newRow("accented prefix") << "ésuccess" << false;
        QTest::newRow("letter outside the basic plane") << QStringLiteral("\U0001D400success") << false;
        QTest::newRow("emoji is no letter") << QStringLiteral("\U0001F600Success") << true;
        QTest::newRow("succes") << "succes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void successWordRule() {
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        QCOMPARE(SessionManager::messageMeansSuccess(message), accepted);
        // An absent message never counts as success, whatever the row.
        QCOMPARE(SessionManager::messageMeansSuccess(std::nullopt), false);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestSignIn)
}  // namespace tst_signin

#include "tst_signin.moc"
