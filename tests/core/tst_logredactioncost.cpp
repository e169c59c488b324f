// What the log's redaction rule costs grows with the text as the text does, whatever the text: runs
// of one byte or of a short pattern (backslashes, line feeds, lines ending in a known value's first
// bytes, signs, brackets, names without values) cost eight times as much at eight times the length,
// never sixty-four times. Judged by the processor time of the thread that reads them, at two lengths,
// the best of a few tries each: no clock time, so that a loaded machine or a sanitized build, which
// slow both lengths alike, change nothing. Both lengths are short enough (16 and 128 KB) for the
// text and what the rule builds of it to stay in the processor's own cache: at 64 and 512 KB the
// longer text left it, and on a busy machine, whose other programs share the larger cache, a linear
// rule then cost 40 to 55 times as much at eight times the length. (Its speed on ordinary replies is measured in
// bench/bench_redaction.)
#include "TestMain.h"
#include "platform/KnownSecrets.h"
#include "platform/LogRedaction.h"

#include <QTest>

#include <algorithm>
#include <ctime>

namespace tst_logredactioncost {

using namespace quillmoor;

namespace {

// The secrets the program holds, as in the issue's examples: a password, a proxy key, a token.
const QByteArray kPassword = "Zq7!pwAPP#9x";
const QByteArray kProxyKey = "pk-4f9e2c81-77ab";
const QByteArray kToken = "tk-Zr81x0Qa5";
const QByteArray kOwnEncodings = "Tr&ck%20er9";  // a password that holds encodings of its own

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

QByteArray repeated(const QByteArray& unit, qsizetype size) {
    QByteArray text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

// The least processor time of `tries` readings of `text` as one text of the log, and as texts of a
// stream of a thousand parts (what the log's writer does with a long body's lines); -1 when the
// stream lost a text.
double cost(const QByteArray& text, int tries) {
    double best = 1e9;
    for (int i = 0; i < tries; ++i) {
        const double start = threadSeconds();
        const std::optional<QByteArray> out = log::redacted(text);
        log::LineJoin stream;
        const qsizetype part = std::max<qsizetype>(1, text.size() / 1000);
        qsizetype held = 0;
        for (qsizetype at = 0; at < text.size(); at += part)
            held += qsizetype(stream.add(text.mid(at, part)).size());
        held += qsizetype(stream.release().size());
        if (held != (text.size() + part - 1) / part)
            return -1;
        best = std::min(best, threadSeconds() - start);
        Q_UNUSED(out);
    }
    return best;
}

}  // namespace

class TestLogRedactionCost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        for (const QByteArray& value : {kPassword, kProxyKey, kToken, kOwnEncodings})
            platform::rememberSecret(QByteArrayView(value));
        // Cookies the service set too (each renewed once).
        for (int i = 0; i < 2; ++i)
            platform::rememberSetCookies({{"Set-Cookie", "sid=s%3Aj7Kq9.Xw2-" + QByteArray::number(i) + "; Path=/"}});
    }
    void cleanupTestCase() { platform::forgetSecretsForTests(); }

    void growsAsTheText_data() {
        QTest::addColumn<QByteArray>("unit");
        QTest::newRow("backslashes") << QByteArray("\\");
        QTest::newRow("line feeds") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("lines ending in the password's first bytes") << QByteArray("Zq7!pwA\n");
        QTest::newRow("lines ending in the key's first bytes") << QByteArray("order pk-4f9e\n");
        QTest::newRow("lines of the first bytes and the rest") << QByteArray("Zq7!pw\nAPP#9x\n");
        QTest::newRow("first bytes, escaped line feeds") << QByteArray("Zq7!pwA\\n");
        QTest::newRow("escaped backslashes and a letter") << QByteArray("\\\\\\\\\\\\\\\\n");
        QTest::newRow("escaped quotes") << QByteArray("\\\"");
        QTest::newRow("escaped line breaks") << QByteArray("\\u2028");
        QTest::newRow("U+2028") << QByteArray("\xE2\x80\xA8");
        QTest::newRow("blanks") << QByteArray(" ");
        QTest::newRow("percent signs") << QByteArray("%");
        QTest::newRow("encoded signs") << QByteArray("%3D");
        QTest::newRow("at signs") << QByteArray("@");
        QTest::newRow("words and at signs") << QByteArray("ab@");
        QTest::newRow("slashes") << QByteArray("/");
        QTest::newRow("colons") << QByteArray(":");
        QTest::newRow("equals signs") << QByteArray("=");
        QTest::newRow("open brackets") << QByteArray("[");
        QTest::newRow("open braces") << QByteArray("{\"a\":");
        QTest::newRow("quotes") << QByteArray("\"");
        QTest::newRow("tags") << QByteArray("<password>");
        QTest::newRow("names without values") << QByteArray("password ");
        QTest::newRow("names and line feeds") << QByteArray("token=\n");
        QTest::newRow("Bearer") << QByteArray("Bearer ");
        QTest::newRow("folded header") << QByteArray("Authorization: Bearer\n ");
        QTest::newRow("cookies") << QByteArray("Cookie: a=1;\n ");
        QTest::newRow("letters") << QByteArray("a");
        QTest::newRow("a known value's first bytes") << QByteArray("Zq7!");
        QTest::newRow("HTML references") << QByteArray("&#");
        QTest::newRow("HTML entities") << QByteArray("&amp;");
        QTest::newRow("table cells") << QByteArray("<td>password</td>");
        QTest::newRow("attributes") << QByteArray("name=\"token\" ");
        // Named references, byte escapes and the shapes whose labels stand apart from their values.
        QTest::newRow("named references") << QByteArray("&excl;");
        QTest::newRow("named references without semicolons") << QByteArray("&auml");
        QTest::newRow("the password's first bytes as references") << QByteArray("Zq7&excl;pw\n");
        QTest::newRow("escaped ampersands") << QByteArray("\\u0026amp;");
        QTest::newRow("byte escapes") << QByteArray("\\xc3");
        QTest::newRow("escaped tags") << QByteArray("&lt;password&gt;");
        QTest::newRow("signs as references") << QByteArray("password&#61;");
        QTest::newRow("YAML pairs") << QByteArray("- name: token\n  value: ");
        QTest::newRow("labels in tags") << QByteArray("<b>Secret:</b> ");
        QTest::newRow("cells holding tags") << QByteArray("<td><b>password</b></td><td><code>");
        QTest::newRow("Python prefixes") << QByteArray("{'token': b'");
        QTest::newRow("unquoted attributes") << QByteArray("name=pw value=");
        QTest::newRow("XML pairs") << QByteArray("<entry key=\"password\">");
        QTest::newRow("multipart headers") << QByteArray("Content-Disposition: form-data; name=\"password\"\r\n\r\n");
        QTest::newRow("command-line users") << QByteArray("curl -u a:");
        QTest::newRow("command-line users after options") << QByteArray("curl -#u a:");
        QTest::newRow("passwords of mysql") << QByteArray("mysql -u a -p'");
        QTest::newRow("passwords of sshpass") << QByteArray("sshpass -p ");
        QTest::newRow("options of no such program") << QByteArray("-p -p -p ");
        QTest::newRow("passwords of htpasswd") << QByteArray("htpasswd -b f a '");
        QTest::newRow("htpasswd's options") << QByteArray("htpasswd -b -C ");
        QTest::newRow("a password in a sentence") << QByteArray("use password tulip the ");
        QTest::newRow("a secret's name and a number") << QByteArray("password-1: sunflower\n");
        QTest::newRow("a value with encodings of its own, written over") << QByteArray("Tr&amp;ck%20er9 ");
        QTest::newRow("encoded twice") << QByteArray("token%253D");
        // Encodings within encodings: each stage of the value rule's decoder reads one more level,
        // and a value found deep is placed back through every level.
        QTest::newRow("the password's first bytes as references percent-encoded") << QByteArray("Zq7%26excl%3Bpw\n");
        QTest::newRow("references within references") << QByteArray("&amp;amp;amp;amp;");
        QTest::newRow("the password three encodings deep") << QByteArray("Zq7&amp;#92;u0021pwAPP#9x ");
        QTest::newRow("references before an encoded rest") << QByteArray("&#5\\x35");
        QTest::newRow("escaped backslashes before an escape written over") << QByteArray("\\\\\\x&#x37;");
    }
    void growsAsTheText() {
        QFETCH(QByteArray, unit);
        constexpr qsizetype kShort = 16 * 1024;
        constexpr int kGrowth = 8;
        const QByteArray shortText = repeated(unit, kShort);
        const QByteArray longText = repeated(unit, kShort * kGrowth);
        // Linear: about 8; quadratic: about 64. The bound leaves room for the timer's grain at the
        // shorter length and for what a loaded machine still changes. A text whose rule builds much
        // (an edit for each of thousands of values found) is slowed most by the programs that share
        // the processor's cache: at load 10 a linear rule cost 20 to 42 times as much once in a few
        // rounds, so a row over the bound is measured again, three rounds at most, the best of each
        // length kept. A quadratic rule is over it in every round.
        double shortCost = 1e9;
        double longCost = 1e9;
        for (int round = 0; round < 3; ++round) {
            const double shortOnce = cost(shortText, 5);
            const double longOnce = cost(longText, 3);
            QVERIFY(shortOnce >= 0 && longOnce >= 0);
            shortCost = std::min(shortCost, shortOnce);
            longCost = std::min(longCost, longOnce);
            if (longCost <= 3 * kGrowth * std::max(shortCost, 1e-5))
                break;
        }
        QVERIFY2(longCost <= 3 * kGrowth * std::max(shortCost, 1e-5),
                 qPrintable(QStringLiteral("%1 ms at 16 KB, %2 ms at 128 KB").arg(shortCost * 1e3).arg(longCost * 1e3)));
    }

    // A reply that sets thousands of new cookies costs the thread that remembers them about what one
    // that sets a few dozen does: what the log matches is made again once for the reply, not once for
    // each of its cookies (4,000 of them held a window for seconds).
    void cookiesOfOneReply() {
        int tag = 0;
        const auto cost = [&](int cookies) {
            double best = 1e9;
            for (int i = 0; i < 3; ++i) {
                QByteArray lines;  // one header's lines, joined as replies give them
                for (int c = 0; c < cookies; ++c)
                    lines += "c" + QByteArray::number(c) + "=v" + QByteArray::number(tag) + "x" + QByteArray::number(c) +
                             "-Qa5; Path=/\n";
                ++tag;
                const QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "text/plain"}, {"Set-Cookie", lines}};
                const double start = threadSeconds();
                platform::rememberSetCookies(headers);
                best = std::min(best, threadSeconds() - start);
            }
            return best;
        };
        const double few = cost(int(platform::kMostSeen));
        const double many = cost(4000);
        qInfo("%d cookies: %.3f ms; 4000 cookies: %.3f ms", int(platform::kMostSeen), few * 1e3, many * 1e3);
        QVERIFY2(many <= 8 * std::max(few, 1e-5),
                 qPrintable(QStringLiteral("%1 ms for %2 cookies, %3 ms for 4000").arg(few * 1e3).arg(platform::kMostSeen).arg(many * 1e3)));
        // What they leave is hidden as before: the held secrets and the newest cookies.
        QCOMPARE(log::redactedText(QStringLiteral("sent Zq7!pwAPP#9x")), QStringLiteral("sent <redacted>"));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestLogRedactionCost)
}  // namespace tst_logredactioncost

#include "tst_logredactioncost.moc"
