// The one redaction rule of the log: each shape of secret it hides (and what it leaves alone), the
// log functions writing what it leaves, and reply bodies outside sign-in (a refused block, a list, a
// text error) reaching standard output without their secrets.
#include "CoroSupport.h"
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/BlockAPIService.h"
#include "api/ItemAPIService.h"
#include "api/PrintondemandAPIService.h"
#include "api/RequestSingle.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/LogRedaction.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <optional>
#include <thread>
#include <vector>

namespace tst_logredaction {

using namespace quillmoor;

namespace {

// Runs a call whose failure (or success) does not matter here: only what it logged.
template <typename T>
void runIgnoringOutcome(QCoro::Task<T> task) {
    try {
        test::await(std::move(task));
    } catch (...) {
    }
}

// A list reply of more than 64 KB (logged from the background worker) with secrets far inside it.
QByteArray longListWithSecrets() {
    QByteArray body = "{\"data\":[";
    for (int i = 0; i < 2000; ++i) {
        if (i > 0)
            body += ',';
        body += "{\"_id\":\"" + QByteArray::number(i) + "\",\"name\":\"Fox portrait\",\"price\":\"12.5\"}";
    }
    body += "],\"debug\":{\"session\":\"ls-1-secret\",\"next\":\"/api/Items?page=2&access_token=ls-2-secret\"}}";
    return body;
}

}  // namespace

class TestLogRedaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void shapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // the same text: nothing to hide
        // JSON members
        QTest::newRow("secret names") << "{\"passwd\":\"a1\",\"pwd\":\"a2\",\"otp\":123456,\"signature\":\"a3\",\"otpCode\":\"a4\",\"footprint\":\"visible\"}"
                                      << "{\"passwd\":\"<redacted>\",\"pwd\":\"<redacted>\",\"otp\":\"<redacted>\",\"signature\":\"<redacted>\",\"otpCode\":\"<redacted>\",\"footprint\":\"visible\"}";
        QTest::newRow("name/value header pair") << "{\"headers\":[{\"name\":\"X-Proxy-Key\",\"value\":\"b1\"},{\"name\":\"Accept\",\"value\":\"text/plain\"}]}"
                                                << "{\"headers\":[{\"name\":\"X-Proxy-Key\",\"value\":\"<redacted>\"},{\"name\":\"Accept\",\"value\":\"text/plain\"}]}";
        QTest::newRow("value before its name") << "[{\"value\":{\"v\":[\"b2\"]},\"name\":\"authorization\"},{\"value\":7,\"name\":\"n\"}]"
                                               << "[{\"value\":\"<redacted>\",\"name\":\"authorization\"},{\"value\":7,\"name\":\"n\"}]";
        QTest::newRow("key/value pair") << "{\"key\":\"Cookie\",\"value\":\"sid=b3\"}" << "{\"key\":\"<redacted>\",\"value\":\"<redacted>\"}";
        QTest::newRow("JSON inside a text") << "{\"body\":\"{\\\"apiKey\\\":\\\"b4\\\",\\\"n\\\":1}\"}"
                                            << "{\"body\":\"{\\\"apiKey\\\":\\\"<redacted>\\\",\\\"n\\\":1}\"}";
        // Bearer
        QTest::newRow("bearer: without a blank") << "Unauthorized (bearer:c1)" << "Unauthorized (bearer:<redacted>)";
        QTest::newRow("BEARER: in a JSON text") << "{\"m\":\"BEARER:c2.x\",\"n\":\"visible\"}" << "{\"m\":\"BEARER:<redacted>\",\"n\":\"visible\"}";
        QTest::newRow("Bearer after an escaped line break") << "{\"m\":\"use\\nBearer c3\"}" << "{\"m\":\"use\\nBearer <redacted>\"}";
        QTest::newRow("Authorization header line") << "Authorization: Basic YzQ6eA==\r\nAccept: */*"
                                                   << "Authorization: Basic <redacted>\r\nAccept: */*";
        // Addresses
        QTest::newRow("?token= in an address") << "🌐 [Items] GET → https://shop.example/api/Items?page=2&token=d1&x=1"
                                               << "🌐 [Items] GET → https://shop.example/api/Items?page=2&token=<redacted>&x=1";
        QTest::newRow("user info") << "➡️ URL: https://admin:d2@shop.example:8443/api/login"
                                   << "➡️ URL: https://<redacted>@shop.example:8443/api/login";
        QTest::newRow("user info in a JSON text") << "{\"url\":\"https:\\/\\/u:d3@shop.example\\/x\"}"
                                                  << "{\"url\":\"https:\\/\\/<redacted>@shop.example\\/x\"}";
        QTest::newRow("fragment token") << "http://127.0.0.1:8080/cb#access_token=d4" << "http://127.0.0.1:8080/cb#access_token=<redacted>";
        // Plain text
        QTest::newRow("key=value") << "retry with api_key=e1; session_id=e2 and page=3" << "retry with api_key=<redacted>; session_id=<redacted> and page=3";
        QTest::newRow("header line in a text body") << "Forbidden\nX-Proxy-Key: e3\nVia: proxy"
                                                    << "Forbidden\nX-Proxy-Key: <redacted>\nVia: proxy";
        QTest::newRow("password and a word") << "password e4 was refused" << "password <redacted> was refused";
        QTest::newRow("Password: and a quoted value") << "Password: \"e5 e5\" (twice)" << "Password: \"<redacted>\" (twice)";
        QTest::newRow("password is") << "the password is e6." << "the password is <redacted>";
        QTest::newRow("pwd=") << "login?user=ann&pwd=e7" << "login?user=ann&pwd=<redacted>";
        QTest::newRow("'token': quoted by apostrophes") << "{'token': 'e8', 'n': 1}" << "{'token': '<redacted>', 'n': 1}";
        // A raw line break inside a JSON text: the text goes on, and so does the reading of its members.
        QTest::newRow("line break in a JSON text") << "{\"message\":\"Login\nsuccessful\",\"token\":\"h1\",\"apiKey\":\"h2\"}"
                                                   << "{\"message\":\"Login\nsuccessful\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}";
        QTest::newRow("line break, labelled") << "   ↓ Response: {\"m\":\"a\r\nb\",\"n\":[{\"name\":\"X-Proxy-Key\",\"value\":\"h3\"}]}"
                                              << "   ↓ Response: {\"m\":\"a\r\nb\",\"n\":[{\"name\":\"X-Proxy-Key\",\"value\":\"<redacted>\"}]}";
        // Shapes read by their structure
        QTest::newRow("pair as an array") << "{\"headers\":[[\"Accept\",\"*/*\"],[\"X-Proxy-Key\",\"i1\"]]}"
                                          << "{\"headers\":[[\"Accept\",\"*/*\"],[\"X-Proxy-Key\",\"<redacted>\"]]}";
        QTest::newRow("JSON escaped twice") << "{\"log\":\"{\\\"body\\\":\\\"{\\\\\\\"apiKey\\\\\\\":\\\\\\\"i2\\\\\\\"}\\\"}\"}"
                                            << "{\"log\":\"{\\\"body\\\":\\\"{\\\\\\\"apiKey\\\\\\\":\\\\\\\"<redacted>\\\\\\\"}\\\"}\"}";
        QTest::newRow("every cookie of a line") << "Cookie: sid=i3; theme=i4\r\nSet-Cookie: id=i5; Path=/; HttpOnly"
                                                << "Cookie: sid=<redacted>; theme=<redacted>\r\nSet-Cookie: id=<redacted>; Path=/; HttpOnly";
        QTest::newRow("percent-encoded") << "GET https://shop.example/cb?next=%2Fapi%3Ftoken%3Di6%26page%3D2"
                                         << "GET https://shop.example/cb?next=%2Fapi%3Ftoken%3D<redacted>%26page%3D2";
        QTest::newRow("percent-encoded JSON") << "GET https://shop.example/x?q=%7B%22token%22%3A%22i12%22%7D&page=2"
                                              << "GET https://shop.example/x?q=%7B%22token%22%3A%22<redacted>%22%7D&page=2";
        QTest::newRow("object after a name") << "retry: session={\"id\":\"i13\",\"n\":[4, i14]} then" << "retry: session={\"<redacted>\":\"<redacted>\",\"<redacted>\":[<redacted>, <redacted>]} then";
        QTest::newRow("Bearer and a quoted token") << "then use Bearer \"i7 i7\" again" << "then use Bearer \"<redacted>\" again";
        QTest::newRow("Bearer and a no-break space") << "send Bearer\u00A0i8, not" << "send Bearer\u00A0<redacted>, not";
        QTest::newRow("long name") << "a_very_long_name_of_seventy_characters_or_so_that_ends_in_the_word_token=i9 x"
                                   << "a_very_long_name_of_seventy_characters_or_so_that_ends_in_the_word_token=<redacted> x";
        QTest::newRow("value on the next line") << "Forbidden\ntoken:\n  i10\nVia: proxy" << "Forbidden\ntoken:\n  <redacted>\nVia: proxy";
        QTest::newRow("sig=") << "GET https://cdn.example/a.png?sig=i11&exp=9" << "GET https://cdn.example/a.png?sig=<redacted>&exp=9";
        // Folded header lines and values on a later line: the scheme stays, every line of the value goes.
        QTest::newRow("Bearer, token on the folded line") << "Authorization: Bearer\r\n abc.def-1\r\nAccept: */*"
                                                          << "Authorization: Bearer\r\n <redacted>\r\nAccept: */*";
        QTest::newRow("Basic, tab-folded") << "Authorization: Basic\r\n\tdjE6cA==\r\nVia: proxy"
                                           << "Authorization: Basic\r\n\t<redacted>\r\nVia: proxy";
        QTest::newRow("bearer token's second line") << "Authorization: Bearer eyJhbGciOi.j1\r\n eyJzdWIiOi.j2\r\nAccept: */*"
                                                    << "Authorization: Bearer <redacted>\r\n <redacted>\r\nAccept: */*";
        QTest::newRow("running Bearer, second line") << "retry with Bearer k9.a\n\tk9.b then" << "retry with Bearer <redacted>\n\t<redacted>";
        QTest::newRow("folded X-Api-Key") << "X-Api-Key:\r\n k1-key\r\n k2-more\r\nVia: proxy"
                                          << "X-Api-Key:\r\n <redacted>\r\n <redacted>\r\nVia: proxy";
        QTest::newRow("folded Cookie and Set-Cookie") << "Cookie: sid=c1;\r\n\ttheme=c2\r\nSet-Cookie:\r\n id=c3;\r\n Path=/; HttpOnly"
                                                      << "Cookie: sid=<redacted>;\r\n\ttheme=<redacted>\r\nSet-Cookie:\r\n id=<redacted>;\r\n Path=/; HttpOnly";
        QTest::newRow("token= and the next line") << "token=\nt1-tok\nnext" << "token=\n<redacted>\nnext";
        QTest::newRow("password and an empty line") << "password\n\nhunter2\n" << "password\n\n<redacted>\n";
        QTest::newRow("password = and the next line") << "password =\n v1-pw" << "password =\n <redacted>";
        QTest::newRow("Digest parameters") << "Authorization: Digest username=\"ann\", realm=\"shop\", nonce=\"n1\", uri=\"/api\", response=\"6629fae4\"\nVia: x"
                                           << "Authorization: Digest username=\"<redacted>\", realm=\"<redacted>\", nonce=\"<redacted>\", uri=\"<redacted>\", response=\"<redacted>\"\nVia: x";
        QTest::newRow("folds in a JSON text") << "{\"body\":\"Authorization: Bearer\\r\\n\\tq1-tok\\r\\nAccept: */*\"}"
                                              << "{\"body\":\"Authorization: Bearer\\r\\n\\t<redacted>\\r\\nAccept: */*\"}";
        // Names read as words and whole; their forms
        QTest::newRow("pin, sid, csrf") << "pin=1234&sid=ab12&csrf=cs9&page=2" << "pin=<redacted>&sid=<redacted>&csrf=<redacted>&page=2";
        QTest::newRow("pin, sid, csrf in JSON") << "{\"pin\":\"1234\",\"sid\":\"x1\",\"csrfToken\":\"x2\",\"_csrf\":\"x3\",\"PHPSESSID\":\"x4\"}"
                                                << "{\"pin\":\"<redacted>\",\"sid\":\"<redacted>\",\"csrfToken\":\"<redacted>\",\"_csrf\":\"<redacted>\",\"PHPSESSID\":\"<redacted>\"}";
        QTest::newRow("secret names that stay secret") << "{\"apiKey\":\"abc\",\"accessToken\":\"x\",\"refresh_token\":\"y\",\"X-Proxy-Key\":\"z\",\"sessionId\":\"s\",\"session_id\":\"t\",\"passwordHash\":\"h\",\"otpCode\":7}"
                                                       << "{\"apiKey\":\"<redacted>\",\"accessToken\":\"<redacted>\",\"refresh_token\":\"<redacted>\",\"X-Proxy-Key\":\"<redacted>\",\"sessionId\":\"<redacted>\",\"session_id\":\"<redacted>\",\"passwordHash\":\"<redacted>\",\"otpCode\":\"<redacted>\"}";
        QTest::newRow("percent-encoded name") << "GET https://shop.example/login?p%61ssword=pe1&page=2" << "GET https://shop.example/login?p%61ssword=<redacted>&page=2";
        QTest::newRow("user info after // alone") << "see //admin:ui1@shop.example/x and //tok9@cdn.example"
                                                  << "see //<redacted>@shop.example/x and //<redacted>@cdn.example";
        QTest::newRow("api key and a word") << "use the api key ak1-x for uploads" << "use the api key <redacted> for uploads";
        QTest::newRow("Bearer v|tail") << "Bearer bt1|tail2 next" << "Bearer <redacted> next";
        QTest::newRow("password: hunter2") << "password: hunter2" << "password: <redacted>";
        // Left alone: names that only hold a secret word, values that are no credential, prose
        QTest::newRow("names with a secret word") << "{\"tokenCount\":3,\"sessionCount\":2,\"primaryKey\":\"id\",\"sortKey\":\"name\",\"keyColor\":\"#fff\",\"cookieConsent\":true,\"otpEnabled\":false,\"authProvider\":\"google\",\"passwordPolicy\":\"min 8\"}"
                                                  << "{\"tokenCount\":3,\"sessionCount\":2,\"primaryKey\":\"id\",\"sortKey\":\"name\",\"keyColor\":\"#fff\",\"cookieConsent\":true,\"otpEnabled\":false,\"authProvider\":\"google\",\"passwordPolicy\":\"min 8\"}";
        QTest::newRow("literals under secret names") << "{\"token\":null,\"hasPassword\":true,\"headers\":[[\"X-Proxy-Key\",false]]}"
                                                     << "{\"token\":null,\"hasPassword\":true,\"headers\":[[\"X-Proxy-Key\",false]]}";
        QTest::newRow("Password reset requested") << "Password reset requested" << "Password reset requested";
        QTest::newRow("Key: A4 print") << "Key: A4 print" << "Key: A4 print";
        QTest::newRow("Tokens: 5 left") << "Tokens: 5 left" << "Tokens: 5 left";
        QTest::newRow("Key: and a credential before a word") << "Key: 8f3a9c2d rotated" << "Key: <redacted> rotated";
        QTest::newRow("Bearer of the portrait") << "Bearer of the portrait: Max" << "Bearer of the portrait: Max";
        QTest::newRow("Cookies: 3, accepted") << "Cookies: 3\nCookies: accepted" << "Cookies: 3\nCookies: accepted";
        QTest::newRow("password, then a sentence") << "Invalid email or password\n\nPlease try again\nForgot password\nCheck your email"
                                                   << "Invalid email or password\n\nPlease try again\nForgot password\nCheck your email";
        QTest::newRow("token: none") << "token: none, session=null" << "token: none, session=null";
        QTest::newRow("a header after an empty value") << "token:\nVia: proxy" << "token:\nVia: proxy";
        QTest::newRow("a secret name where a value was looked for") << "token: password: pw3\npassword\ntoken=\ntk4"
                                                                     << "token: password: <redacted>\npassword\ntoken=\n<redacted>";
        // Left alone
        QTest::newRow("print-order notes") << "{\"notes\":\"Turkey: ships Monday. Ring bearer Max, gold. Author: Ann\"}"
                                           << "{\"notes\":\"Turkey: ships Monday. Ring bearer Max, gold. Author: Ann\"}";
        QTest::newRow("notes as text") << "Notes: Turkey: ships Monday. Ring bearer Max, gold. Author: Ann"
                                       << "Notes: Turkey: ships Monday. Ring bearer Max, gold. Author: Ann";
        QTest::newRow("an item's name") << "{\"name\":\"Monkey=Blue mug\",\"price\":\"12\"}" << "{\"name\":\"Monkey=Blue mug\",\"price\":\"12\"}";
        QTest::newRow("address with a port") << "🌐 [POD] GET → https://auth.example.org:8443/api/printondemand?page=2"
                                             << "🌐 [POD] GET → https://auth.example.org:8443/api/printondemand?page=2";
        QTest::newRow("ordinary reply") << "{\"data\":[{\"Order_ID\":\"ORD-1\",\"status\":\"Active\",\"items\":[{\"pet\":\"Rex\",\"note\":\"key lime\"}]}]}"
                                        << "{\"data\":[{\"Order_ID\":\"ORD-1\",\"status\":\"Active\",\"items\":[{\"pet\":\"Rex\",\"note\":\"key lime\"}]}]}";
        QTest::newRow("log line with labels") << "   ↓ Status: 403" << "   ↓ Status: 403";
        QTest::newRow("absent token") << "✅ Decoded Response: LoginResponse(message: \"ok\", token: nil)"
                                      << "✅ Decoded Response: LoginResponse(message: \"ok\", token: nil)";
        QTest::newRow("already redacted") << "{\"token\":\"<redacted>\",\"m\":\"Bearer <redacted>\",\"u\":\"https://<redacted>@h/\"}"
                                          << "{\"token\":\"<redacted>\",\"m\":\"Bearer <redacted>\",\"u\":\"https://<redacted>@h/\"}";
        QTest::newRow("no password given") << "❌ Invalid email or password" << "❌ Invalid email or password";
        QTest::newRow("base64 padding") << "{\"img\":\"aGVsbG8ga2V5=\",\"n\":\"x=1\"}" << "{\"img\":\"aGVsbG8ga2V5=\",\"n\":\"x=1\"}";
    }
    void shapes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(log::redactedText(text), expected);
        // Copied only when something goes; JSON stays JSON.
        QCOMPARE(log::redacted(text.toUtf8()).has_value(), text != expected);
        if (!QJsonDocument::fromJson(text.toUtf8()).isNull())
            QVERIFY2(!QJsonDocument::fromJson(expected.toUtf8()).isNull(), qPrintable(expected));
    }

    // Every log function writes the redacted text, and the sink sees what was written: queued for the
    // log's writer when no sink is set, written at once when one is.
    void logFunctions_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("withSink");
        for (const bool withSink : {true, false}) {
            const char* suffix = withSink ? ", sink" : ", queued";
            QTest::addRow("line%s", suffix) << 0 << withSink;
            QTest::addRow("lines%s", suffix) << 1 << withSink;
            QTest::addRow("block%s", suffix) << 2 << withSink;
            QTest::addRow("utf8Line%s", suffix) << 3 << withSink;
        }
    }
    void logFunctions() {
        QFETCH(int, function);
        QFETCH(bool, withSink);
        const QString first = QStringLiteral("📡 plain line");
        const QString second = QStringLiteral("   ↓ Response: {\"token\":\"f1\",\"ok\":true}");
        const QString third = QStringLiteral("GET http://u:f2@127.0.0.1/x?key=f3");
        const QStringList expected{first, QStringLiteral("   ↓ Response: {\"token\":\"<redacted>\",\"ok\":true}"),
                                   QStringLiteral("GET http://<redacted>@127.0.0.1/x?key=<redacted>")};
        std::optional<test::LogLines> sink;
        if (withSink)
            sink.emplace();
        test::StdoutCapture capture;
        switch (function) {
        case 0:
            for (const QString& text : {first, second, third})
                log::line(text);
            break;
        case 1: log::lines({first, second, third}); break;
        case 2: log::block((first + u'\n' + second + u'\n' + third + u'\n').toUtf8()); break;
        case 3:
            for (const QString& text : {first, second, third})
                log::utf8Line(text.left(5).toUtf8(), text.mid(5).toUtf8());
            break;
        }
        QCOMPARE(capture.lines(), expected);
        if (sink)
            QCOMPARE(sink->lines(), expected);
    }

    // Lines logged from several threads at once, none of them waiting for the others: each thread's
    // lines come out whole, redacted and in the order it logged them, and none is lost.
    void queuedLinesFromSeveralThreads() {
        constexpr int kThreads = 3;
        constexpr int kLines = 2000;
        test::StdoutCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) {
                    const QString text = QStringLiteral("thread %1 line %2 token=s%2").arg(t).arg(i);
                    if (i % 3 == 0)
                        log::line(text);
                    else if (i % 3 == 1)
                        log::block((text + u'\n').toUtf8());
                    else
                        log::utf8Line(QByteArray("thread "), text.mid(7).toUtf8());
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        std::array<int, kThreads> next{};
        int seen = 0;
        static const QRegularExpression shape(QStringLiteral("^thread (\\d) line (\\d+) token=<redacted>$"));
        for (const QString& text : capture.lines()) {
            const QRegularExpressionMatch match = shape.match(text);
            if (!text.startsWith(u"thread "))
                continue;
            QVERIFY2(match.hasMatch(), qPrintable(text));
            const int t = match.captured(1).toInt();
            QCOMPARE(match.captured(2).toInt(), next[size_t(t)]);
            ++next[size_t(t)];
            ++seen;
        }
        QCOMPARE(seen, kThreads * kLines);
    }

    // Bodies logged outside sign-in reach standard output without their secrets, their lines'
    // labels as they were.
    void bodiesOutsideSignIn_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedLine");  // empty: the body is long, checked by its secrets
        QTest::newRow("refused block, 401") << "block" << "/api/block" << 401
                                            << QByteArray("{\"error\":\"Unauthorized\",\"token\":\"g1-tok\",\"hint\":\"send Bearer g2-bearer\",\"apiKey\":\"g3-key\"}")
                                            << "Raw Response: {\"error\":\"Unauthorized\",\"token\":\"<redacted>\",\"hint\":\"send Bearer <redacted>\",\"apiKey\":\"<redacted>\"}";
        QTest::newRow("403 text body") << "print-on-demand" << "/api/printondemand" << 403
                                       << QByteArray("Forbidden: X-Proxy-Key: g4-proxy is not valid (password g5-pw)")
                                       << "   ↓ Response: Forbidden: X-Proxy-Key: <redacted> is not valid (password <redacted>)";
        // A text error body whose header lines are folded or hold their value on the next line.
        QTest::newRow("403 text body, folded lines")
            << "print-on-demand" << "/api/printondemand" << 403
            << QByteArray("Forbidden\r\nAuthorization: Bearer\r\n g12-tok\r\nX-Api-Key:\r\n g13-key\r\n g14-key\r\n"
                          "Cookie: sid=g15-sid;\r\n\ttheme=g16-theme\r\ntoken=\r\ng17-tok\r\npassword\r\n\r\ng18-pw\r\n"
                          "Authorization: Digest username=\"g19-user\", response=\"g20-resp\"\r\nVia: proxy")
            << "Via: proxy";
        QTest::newRow("list body") << "catalogue" << "/api/Items" << 200
                                   << QByteArray("[{\"id\":1,\"name\":\"Fox\",\"price\":\"3\",\"session\":\"g6-sess\",\"links\":[{\"name\":\"Authorization\",\"value\":\"Bearer g7\"}]}]")
                                   << "   ↓ Body: [{\"id\":1,\"name\":\"Fox\",\"price\":\"3\",\"session\":\"<redacted>\",\"links\":[{\"name\":\"Authorization\",\"value\":\"<redacted>\"}]}]";
        QTest::newRow("long list body") << "print-on-demand" << "/api/printondemand" << 200 << longListWithSecrets() << QString();
        // A raw line break inside a text: what follows it is still read as the JSON it is.
        QTest::newRow("refused block, line break") << "block" << "/api/block" << 401
                                                   << QByteArray("{\"message\":\"Login\nsuccessful\",\"token\":\"g8-tok\",\"apiKey\":\"g9-key\"}")
                                                   << "successful\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}";
        QTest::newRow("print-on-demand list, line break")
            << "print-on-demand" << "/api/printondemand" << 200
            << QByteArray("{\"data\":[{\"_id\":\"1\",\"notes\":\"Ring\nbearer\",\"token\":\"g10-tok\",\"apiKey\":\"g11-key\"}]}")
            << "bearer\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}]}";
    }
    void bodiesOutsideSignIn() {
        QFETCH(QString, call);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedLine);
        test::SampleServiceFixture fx;
        sample::Fault fault;
        fault.status = status;
        fault.body = body;
        fx->setFault(path, fault);
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager notices{settings, sink};
        BackgroundSessionManager uploads;

        test::StdoutCapture capture;
        if (call == u"block") {
            runIgnoringOutcome(awaitSingle(BlockAPIService(fx.config()).block(QStringLiteral("1"), QStringLiteral("Admin"),
                                                                              QStringLiteral("Admin action"))));
        } else if (call == u"catalogue") {
            ItemAPIService service(fx.config(), &notices, &uploads);
            runIgnoringOutcome(service.fetchItems());
        } else {
            PrintondemandAPIService service(fx.config(), &notices, &uploads);
            runIgnoringOutcome(service.fetchAllOrders());
        }
        const QString printed = capture.text();
        QCOMPARE(fx->requests().size(), 1);
        if (!expectedLine.isEmpty())
            QVERIFY2(capture.lines().contains(expectedLine), qPrintable(printed));
        else
            QVERIFY2(printed.contains(QStringLiteral("   ↓ Response: {\"data\":[{\"_id\":\"0\"")) &&
                         printed.contains(QStringLiteral("\"session\":\"<redacted>\"")) &&
                         printed.contains(QStringLiteral("&access_token=<redacted>\"")),
                     qPrintable(printed.right(300)));
        // No secret of the body, whatever its place.
        static const QRegularExpression planted(QStringLiteral("g[0-9]+-[a-z]+|ls-[0-9]-secret|g7"));
        QVERIFY2(!printed.contains(planted), qPrintable(printed.right(300)));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestLogRedaction)
}  // namespace tst_logredaction

#include "tst_logredaction.moc"
