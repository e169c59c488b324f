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
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "platform/KnownSecrets.h"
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
    // The task is awaited to its end here, so anything the call logs is written before the caller
    // reads the capture. Any exception is swallowed because several rows make the sample service
    // refuse the call, and only the printed text is checked.
    try {
        test::await(std::move(task));
    } catch (...) {
    }
}

// A list reply of more than 64 KB (logged from the background worker) with secrets far inside it.
QByteArray longListWithSecrets() {
    // The reply is built as one JSON object whose "data" array holds the entries, so it still
    // parses as JSON however long it grows.
    QByteArray body = "{\"data\":[";
    // Each entry takes 47 bytes plus its id's digits, and the ids 0 to 1999 add 6890 digits in
    // all. With 1999 commas the array alone comes to about 103 KB, well past the 64 KB the
    // description names.
    for (int i = 0; i < 2000; ++i) {
        // The comma goes only between entries, never before the first, which keeps the array valid
        // JSON.
        if (i > 0)
            body += ',';
        // The first entry carries "_id":"0". bodiesOutsideSignIn looks for that exact start to
        // prove the body's opening was printed.
        body += "{\"_id\":\"" + QByteArray::number(i) + "\",\"name\":\"Fox portrait\",\"price\":\"12.5\"}";
    }
    // The two secrets sit after the whole array, about 100 KB in. They are spelled so that the
    // test's pattern "ls-[0-9]-secret" finds either one if it survives. The second one hides
    // inside an address's query, after "&access_token=".
    body += "],\"debug\":{\"session\":\"ls-1-secret\",\"next\":\"/api/Items?page=2&access_token=ls-2-secret\"}}";
    // The result is handed back as raw bytes and set as a fault body as it is.
    return body;
}

// Secrets the program holds, as the value rule meets them: a proxy key with signs that are encoded in
// addresses, a password with a blank and letters beyond ASCII, a session token of letters and digits.
const QString kKnownKey = QStringLiteral("kv9Pq-Lm3~Rt5!Xz/w");
// The value is built with fromUtf8, so each escaped byte pair becomes one non-ASCII character. Its
// UTF-8 bytes, its JSON escapes and its references therefore differ from one another, and the
// percent-encoded, JSON-escaped and byte-escape rows each rely on that difference.
const QString kKnownPassword = QString::fromUtf8("p\xC3\xA4ssw\xC3\xB6rd 2026!");
// The token is 12 characters long. The split rows cut it into two halves of 6 with left(6) and
// mid(6), and the base64 rows encode its 12 bytes.
const QString kKnownToken = QStringLiteral("tQ8zR2mW5yH7");
// A value with the signs a page writes as references ("&amp;", "&lt;").
const QString kKnownMarkup = QStringLiteral("Fox&Hound<26>");
// A password with signs HTML names ("&excl;", "&num;") and letters beyond ASCII, and a token with dots.
const QString kKnownSigns = QString::fromUtf8("Zq7!p\xC3\xA4ssw\xC3\xB6rd#9");
// The dots are what the "&period;" rows write as named references.
const QString kKnownDotted = QStringLiteral("sess.Kx81.Qa5");
// A cookie a reply set.
const QString kKnownCookie = QStringLiteral("ck7-Hq2w9Zr81");

// Every known value the knownValues and splitOverLogLines tests expect hidden is registered here.
// cleanup forgets them after each test function and each data row, so each row calls this again.
void rememberKnownSecrets() {
    // Six values are registered directly as secrets. The cookie is not among them, because it
    // reaches the store another way.
    for (const QString& value : {kKnownKey, kKnownPassword, kKnownToken, kKnownMarkup, kKnownSigns, kKnownDotted})
        platform::rememberSecret(value);
    // The cookie is registered through a Set-Cookie header rather than directly, so the
    // header-reading path is tested too. Only the value after "sid=" is expected to be hidden;
    // "Path" and "HttpOnly" are attributes and are not secrets.
    platform::rememberSetCookies({{"Set-Cookie", "sid=" + kKnownCookie.toUtf8() + "; Path=/; HttpOnly"}});
}

// `value` written with HTML character references, one for each byte: decimal, then hexadecimal.
QString htmlReferences(const QString& value) {
    // Each code point of the value becomes one numeric reference, alternating by position between
    // decimal and hexadecimal. For example, "tQ" becomes "&#116;&#x51;".
    QString out;
    int i = 0;
    for (const char32_t c : value.toUcs4())
        out += (i++ % 2 ? QStringLiteral("&#x%1;").arg(uint(c), 0, 16) : QStringLiteral("&#%1;").arg(uint(c)));
    return out;
}

// `value` written character by character as `how` says, its last letter for the rest: "d" a decimal
// character reference, "x" a hexadecimal one ("X": "&#X" and capital digits), "e" a decimal one
// with its ";", "p" percent-encoded, "j" a JSON escape, "c" as it is. References go without ";" as HTML reads them: a ";" only where
// what follows would go on with the reference (a digit, or an encoding of one).
QString written(const QString& value, QStringView how) {
    // written() works in two passes. The first builds one piece per character together with what
    // the reference reader will meet at that piece's start. The second adds a ";" only where a
    // reference without one would otherwise run into the next piece.
    QStringList pieces;
    QString firsts;  // each piece's first character as the reading of references meets it
    // toUcs4 makes i count characters rather than UTF-16 units, so one letter of `how` covers one
    // whole non-ASCII character.
    const QList<uint> characters = value.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const uint c = characters[i];
        // Past the end of `how`, its last letter repeats. With how = "ccd" on a 12-character
        // value, characters 0 and 1 stay as they are and the other ten become decimal references.
        // `how` must hold at least one letter.
        const QChar kind = how[std::min(i, how.size() - 1)];
        // Hex digits come out lowercase. The 'X' form uppercases them, so a reference reads like
        // "&#X4A".
        const QString hex = QString::number(c, 16);
        if (kind == u'd' || kind == u'x' || kind == u'X' || kind == u'e') {
            // The 'd' form writes "&#116" with no ";", and 'e' writes "&#116;". The two hex forms
            // also leave the ";" off here; the second pass decides whether one is needed.
            pieces += kind == u'd' ? QStringLiteral("&#%1").arg(c)
                    : kind == u'e' ? QStringLiteral("&#%1;").arg(c)
                    : kind == u'x' ? u"&#x" + hex
                                   : u"&#X" + hex.toUpper();
            // A reference piece records '&' as its first character. Since '&' is neither a digit
            // nor a hex letter, the reference before it never gets a ";".
            firsts += u'&';
            continue;
        }
        // The code point is read back as one char32_t, so a character above U+FFFF would become a
        // whole surrogate pair rather than half of one.
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        if (kind == u'p') {
            QString encoded;
            for (const char byte : character.toUtf8())
                encoded += QStringLiteral("%%1").arg(uint(std::uint8_t(byte)), 2, 16, QLatin1Char('0')).toUpper();
            pieces += encoded;
        } else {
            pieces += kind == u'j' ? QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0')) : character;
        }
        // A percent-encoded or JSON-escaped piece records the character it stands for, because the
        // reader decodes those before references. An escaped digit can therefore still extend the
        // reference before it. Non-ASCII characters record '~', which can never extend a number.
        firsts += c < 0x80 ? QChar(c) : QChar(u'~');
    }
    QString out;
    // The second pass copies each piece and may follow it with ";". Only a reference that lacks
    // one is ever examined.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        out += pieces[i];
        if (!pieces[i].startsWith(u'&') || pieces[i].endsWith(u';'))
            continue;
        // The last piece is followed by a blank, so a trailing reference never gets a ";".
        const QChar next = i + 1 < pieces.size() ? firsts[i + 1] : QChar(u' ');
        const bool hex = pieces[i].startsWith(u"&#x", Qt::CaseInsensitive);
        // A decimal reference needs ";" only before a digit, and a hex one before a hex letter
        // too. For example, "&#116" before the piece "5" would read as "&#1165", so it becomes
        // "&#116;5".
        if (next.isDigit() || (hex && QStringView(u"abcdefABCDEF").contains(next)))
            out += u';';
    }
    return out;
}

// Values that hold encodings of their own ("%20", "\u00e9", "\x7a", "&excl;", a backslash), as a
// password may, and where each may be split over lines (between two of its characters, outside its
// own encodings).
struct OwnEncodings {
    // Used as the row label, formatted with %s into the generated row names.
    const char* name;
    QString value;
    // The index in `value` where the split rows insert a line break. It always falls between two
    // characters and outside the value's own encodings.
    qsizetype split;
    // Characters htmlWritten writes as numeric references instead of leaving them as they are.
    // Empty for most entries.
    QString asReferences;  // characters a page writes as numeric references too
};
// For example, "Tr&ck%20er9" split at 5 gives "Tr&ck" and "%20er9", so the break falls just before
// the value's own "%20" and not inside it.
const std::array<OwnEncodings, 7> kOwnEncodings{{
    {"an ampersand and %20", QStringLiteral("Tr&ck%20er9"), 5, {}},
    {"an apostrophe and %41", QStringLiteral("It's%41bc7"), 4, {}},
    {"a \\u escape and %3D", QStringLiteral("Zz\\u00e9%3Dk4"), 8, {}},
    {"a digit as a reference and %35", QStringLiteral("Hx4%35qzWn8"), 6, QStringLiteral("4")},
    {"a \\x escape and tags", QStringLiteral("Qm\\x7a<b>8d"), 7, {}},
    {"a backslash, %2F and &quot;", QStringLiteral("Rk\\9%2F&quot;w"), 7, {}},
    {"a named reference and %2521", QStringLiteral("Np7&excl;%2521t6"), 9, {}},
}};

// `value` as a page writes it: "&", "<", ">", quotes as references, and `asReferences` too.
QString htmlWritten(const QString& value, const QString& asReferences = {}) {
    // htmlWritten escapes the way a page's writer does: one named or numeric reference per markup
    // sign, and every other character unchanged.
    QString out;
    for (const QChar c : value) {
        // `asReferences` is checked before any named form, so a listed character always becomes a
        // decimal reference. For example, "Hx4%35qzWn8" with "4" listed becomes "Hx&#52;%35qzWn8",
        // exactly the body of the "a digit as a reference" sign-in row.
        if (asReferences.contains(c))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'"')
            out += u"&quot;";
        else if (c == u'\'')
            out += u"&#x27;";
        else
            out += c;
    }
    return out;
}

// `value` as a JSON text's content, written by a writer that also escapes the signs markup reads
// ("\u0026", "\u0027", "\u003c").
QString jsonWritten(const QString& value) {
    // jsonWritten writes only what goes between a JSON text's quotes. Line breaks are not escaped
    // here, which is why the split rows add their "\n" escape separately.
    QString out;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"')
            out += u'\\' + QString(c);
        else if (c == u'&' || c == u'\'' || c == u'<' || c == u'>')
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// `encoded` (the base64 of bytes of which [from, to) are a secret's) with each character that
// encodes the secret's bytes alone written as one "<redacted>".
QString withSecretCharactersHidden(const QByteArray& encoded, qsizetype from, qsizetype to) {
    // Each base64 character i carries bits [6i, 6i+6) of the encoded bytes. It is hidden only if
    // that whole span lies inside the secret's bits [8·from, 8·to). For the token at offset 1,
    // that is bits 8 to 104: i = 1 spans 6 to 12 and stays, i = 2 to 16 are hidden, and i = 17
    // spans 102 to 108 and stays.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (6 * i >= 8 * from && 6 * i + 6 <= 8 * to) {
            if (first < 0)
                first = i;
            // `last` ends up one past the last hidden character, so mid(last) keeps everything
            // after it.
            last = i + 1;
        }
    }
    // The hidden run becomes a single placeholder, matching how the redaction hides a value as one
    // "<redacted>". The secrets used are at least 12 bytes long, so some character always
    // qualifies.
    return QString::fromLatin1(encoded.left(first)) + u"<redacted>" + QString::fromLatin1(encoded.mid(last));
}

}  // namespace

// QTest runs these private slots in order of declaration. Each slot ending in _data fills the rows
// of the slot with the same name without it.
class TestLogRedaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }
    // QTest calls cleanup after each test function and after each data row. Secrets remembered for
    // one row therefore never hide anything in the next.
    void cleanup() { platform::forgetSecretsForTests(); }

    // No secret is remembered during these rows, so everything hidden here is found by its shape
    // alone: a secret's name, a scheme, a label, or markup.
    void shapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // the same text: nothing to hide
        // JSON members
        QTest::newRow("secret names") << "{\"passwd\":\"a1\",\"pwd\":\"a2\",\"otp\":123456,\"signature\":\"a3\",\"otpCode\":\"a4\",\"footprint\":\"visible\"}"
                                      << "{\"passwd\":\"<redacted>\",\"pwd\":\"<redacted>\",\"otp\":\"<redacted>\",\"signature\":\"<redacted>\",\"otpCode\":\"<redacted>\",\"footprint\":\"visible\"}";
        // Only the "value" beside a secret-named header is hidden. The "Accept" pair shows that an
        // ordinary name leaves its value alone.
        QTest::newRow("name/value header pair") << "{\"headers\":[{\"name\":\"X-Proxy-Key\",\"value\":\"b1\"},{\"name\":\"Accept\",\"value\":\"text/plain\"}]}"
                                                << "{\"headers\":[{\"name\":\"X-Proxy-Key\",\"value\":\"<redacted>\"},{\"name\":\"Accept\",\"value\":\"text/plain\"}]}";
        // The value comes before its name here, and its whole nested object collapses into one
        // quoted placeholder. The numeric 7 beside the ordinary name "n" stays.
        QTest::newRow("value before its name") << "[{\"value\":{\"v\":[\"b2\"]},\"name\":\"authorization\"},{\"value\":7,\"name\":\"n\"}]"
                                               << "[{\"value\":\"<redacted>\",\"name\":\"authorization\"},{\"value\":7,\"name\":\"n\"}]";
        // With "key" and "value" members, both strings are hidden, the cookie's name as well as
        // "sid=b3".
        QTest::newRow("key/value pair") << "{\"key\":\"Cookie\",\"value\":\"sid=b3\"}" << "{\"key\":\"<redacted>\",\"value\":\"<redacted>\"}";
        // The inner JSON sits as escaped text, so its quotes are \" pairs, and the placeholder is
        // written inside those same escaped quotes.
        QTest::newRow("JSON inside a text") << "{\"body\":\"{\\\"apiKey\\\":\\\"b4\\\",\\\"n\\\":1}\"}"
                                            << "{\"body\":\"{\\\"apiKey\\\":\\\"<redacted>\\\",\\\"n\\\":1}\"}";
        // Bearer
        QTest::newRow("bearer: without a blank") << "Unauthorized (bearer:c1)" << "Unauthorized (bearer:<redacted>)";
        // A token without a blank after "BEARER:" goes together with its dot, up to the closing
        // quote. The next member stays as it was.
        QTest::newRow("BEARER: in a JSON text") << "{\"m\":\"BEARER:c2.x\",\"n\":\"visible\"}" << "{\"m\":\"BEARER:<redacted>\",\"n\":\"visible\"}";
        // The \n escape inside the JSON text counts as a line break before "Bearer", so the token
        // after it is still found.
        QTest::newRow("Bearer after an escaped line break") << "{\"m\":\"use\\nBearer c3\"}" << "{\"m\":\"use\\nBearer <redacted>\"}";
        // After the Basic scheme, only the credential goes. The scheme word and the next header
        // line stay.
        QTest::newRow("Authorization header line") << "Authorization: Basic YzQ6eA==\r\nAccept: */*"
                                                   << "Authorization: Basic <redacted>\r\nAccept: */*";
        // Addresses
        QTest::newRow("?token= in an address") << "🌐 [Items] GET → https://shop.example/api/Items?page=2&token=d1&x=1"
                                               << "🌐 [Items] GET → https://shop.example/api/Items?page=2&token=<redacted>&x=1";
        // The whole "admin:d2" user info becomes one placeholder. Host, port and path stay as they
        // were.
        QTest::newRow("user info") << "➡️ URL: https://admin:d2@shop.example:8443/api/login"
                                   << "➡️ URL: https://<redacted>@shop.example:8443/api/login";
        // In a JSON text, the address's slashes are escaped as "\/", and the user info is still
        // recognised between "//" and "@".
        QTest::newRow("user info in a JSON text") << "{\"url\":\"https:\\/\\/u:d3@shop.example\\/x\"}"
                                                  << "{\"url\":\"https:\\/\\/<redacted>@shop.example\\/x\"}";
        QTest::newRow("fragment token") << "http://127.0.0.1:8080/cb#access_token=d4" << "http://127.0.0.1:8080/cb#access_token=<redacted>";
        // Plain text
        QTest::newRow("key=value") << "retry with api_key=e1; session_id=e2 and page=3" << "retry with api_key=<redacted>; session_id=<redacted> and page=3";
        QTest::newRow("header line in a text body") << "Forbidden\nX-Proxy-Key: e3\nVia: proxy"
                                                    << "Forbidden\nX-Proxy-Key: <redacted>\nVia: proxy";
        QTest::newRow("password and a word") << "password e4 was refused" << "password <redacted> was refused";
        // A quoted value goes whole, its blank included; the quotes stay around the placeholder.
        QTest::newRow("Password: and a quoted value") << "Password: \"e5 e5\" (twice)" << "Password: \"<redacted>\" (twice)";
        // A value given after "password is" loses the full stop with it; the expected text ends at
        // the placeholder.
        QTest::newRow("password is") << "the password is e6." << "the password is <redacted>";
        QTest::newRow("pwd=") << "login?user=ann&pwd=e7" << "login?user=ann&pwd=<redacted>";
        // Apostrophes quote the names and values here just as double quotes do in JSON.
        QTest::newRow("'token': quoted by apostrophes") << "{'token': 'e8', 'n': 1}" << "{'token': '<redacted>', 'n': 1}";
        // A raw line break inside a JSON text: the text goes on, and so does the reading of its members.
        QTest::newRow("line break in a JSON text") << "{\"message\":\"Login\nsuccessful\",\"token\":\"h1\",\"apiKey\":\"h2\"}"
                                                   << "{\"message\":\"Login\nsuccessful\",\"token\":\"<redacted>\",\"apiKey\":\"<redacted>\"}";
        // A raw CR LF inside a JSON text does not end the reading of the object. The header pair
        // after it is still read as a member.
        QTest::newRow("line break, labelled") << "   ↓ Response: {\"m\":\"a\r\nb\",\"n\":[{\"name\":\"X-Proxy-Key\",\"value\":\"h3\"}]}"
                                              << "   ↓ Response: {\"m\":\"a\r\nb\",\"n\":[{\"name\":\"X-Proxy-Key\",\"value\":\"<redacted>\"}]}";
        // Shapes read by their structure
        QTest::newRow("pair as an array") << "{\"headers\":[[\"Accept\",\"*/*\"],[\"X-Proxy-Key\",\"i1\"]]}"
                                          << "{\"headers\":[[\"Accept\",\"*/*\"],[\"X-Proxy-Key\",\"<redacted>\"]]}";
        // Each level of escaping doubles the backslashes, and the value three levels down is still
        // found between its escaped quotes.
        QTest::newRow("JSON escaped twice") << "{\"log\":\"{\\\"body\\\":\\\"{\\\\\\\"apiKey\\\\\\\":\\\\\\\"i2\\\\\\\"}\\\"}\"}"
                                            << "{\"log\":\"{\\\"body\\\":\\\"{\\\\\\\"apiKey\\\\\\\":\\\\\\\"<redacted>\\\\\\\"}\\\"}\"}";
        // Every cookie on a Cookie line goes, even "theme". Set-Cookie's "id" goes too, while its
        // attributes "Path" and "HttpOnly" stay.
        QTest::newRow("every cookie of a line") << "Cookie: sid=i3; theme=i4\r\nSet-Cookie: id=i5; Path=/; HttpOnly"
                                                << "Cookie: sid=<redacted>; theme=<redacted>\r\nSet-Cookie: id=<redacted>; Path=/; HttpOnly";
        // The query is read once decoded: %3D marks the end of the name and %26 ends the value.
        // The placeholder stands exactly where the encoded value was.
        QTest::newRow("percent-encoded") << "GET https://shop.example/cb?next=%2Fapi%3Ftoken%3Di6%26page%3D2"
                                         << "GET https://shop.example/cb?next=%2Fapi%3Ftoken%3D<redacted>%26page%3D2";
        QTest::newRow("percent-encoded JSON") << "GET https://shop.example/x?q=%7B%22token%22%3A%22i12%22%7D&page=2"
                                              << "GET https://shop.example/x?q=%7B%22token%22%3A%22<redacted>%22%7D&page=2";
        // After "session=" the braces are read as an object under a secret's name, so every member
        // name and every member value inside it goes, the numbers in the array included.
        QTest::newRow("object after a name") << "retry: session={\"id\":\"i13\",\"n\":[4, i14]} then" << "retry: session={\"<redacted>\":\"<redacted>\",\"<redacted>\":[<redacted>, <redacted>]} then";
        QTest::newRow("Bearer and a quoted token") << "then use Bearer \"i7 i7\" again" << "then use Bearer \"<redacted>\" again";
        QTest::newRow("Bearer and a no-break space") << "send Bearer\u00A0i8, not" << "send Bearer\u00A0<redacted>, not";
        // A name of about seventy characters ending in "_token" still counts as a secret's name.
        // Reading does not stop at some short length.
        QTest::newRow("long name") << "a_very_long_name_of_seventy_characters_or_so_that_ends_in_the_word_token=i9 x"
                                   << "a_very_long_name_of_seventy_characters_or_so_that_ends_in_the_word_token=<redacted> x";
        // The value can stand on the next line, under indentation, after a name that ends its own
        // line. The header after it stays.
        QTest::newRow("value on the next line") << "Forbidden\ntoken:\n  i10\nVia: proxy" << "Forbidden\ntoken:\n  <redacted>\nVia: proxy";
        QTest::newRow("sig=") << "GET https://cdn.example/a.png?sig=i11&exp=9" << "GET https://cdn.example/a.png?sig=<redacted>&exp=9";
        // Folded header lines and values on a later line: the scheme stays, every line of the value goes.
        QTest::newRow("Bearer, token on the folded line") << "Authorization: Bearer\r\n abc.def-1\r\nAccept: */*"
                                                          << "Authorization: Bearer\r\n <redacted>\r\nAccept: */*";
        QTest::newRow("Basic, tab-folded") << "Authorization: Basic\r\n\tdjE6cA==\r\nVia: proxy"
                                           << "Authorization: Basic\r\n\t<redacted>\r\nVia: proxy";
        // A token that goes on over a folded line loses both its parts, each replaced where it
        // stood.
        QTest::newRow("bearer token's second line") << "Authorization: Bearer eyJhbGciOi.j1\r\n eyJzdWIiOi.j2\r\nAccept: */*"
                                                    << "Authorization: Bearer <redacted>\r\n <redacted>\r\nAccept: */*";
        // The same holds in plain text: the tab-indented next line continues the token. Here the
        // trailing word "then" goes with it.
        QTest::newRow("running Bearer, second line") << "retry with Bearer k9.a\n\tk9.b then" << "retry with Bearer <redacted>\n\t<redacted>";
        QTest::newRow("folded X-Api-Key") << "X-Api-Key:\r\n k1-key\r\n k2-more\r\nVia: proxy"
                                          << "X-Api-Key:\r\n <redacted>\r\n <redacted>\r\nVia: proxy";
        // Folded Cookie and Set-Cookie lines: each "name=value" pair on any line of the fold goes,
        // and the attributes on the last line stay.
        QTest::newRow("folded Cookie and Set-Cookie") << "Cookie: sid=c1;\r\n\ttheme=c2\r\nSet-Cookie:\r\n id=c3;\r\n Path=/; HttpOnly"
                                                      << "Cookie: sid=<redacted>;\r\n\ttheme=<redacted>\r\nSet-Cookie:\r\n id=<redacted>;\r\n Path=/; HttpOnly";
        QTest::newRow("token= and the next line") << "token=\nt1-tok\nnext" << "token=\n<redacted>\nnext";
        // An empty line between the name and its value does not end the search for the value.
        QTest::newRow("password and an empty line") << "password\n\nhunter2\n" << "password\n\n<redacted>\n";
        QTest::newRow("password = and the next line") << "password =\n v1-pw" << "password =\n <redacted>";
        // Every quoted Digest parameter goes, even "realm" and "uri", not only "response".
        QTest::newRow("Digest parameters") << "Authorization: Digest username=\"ann\", realm=\"shop\", nonce=\"n1\", uri=\"/api\", response=\"6629fae4\"\nVia: x"
                                           << "Authorization: Digest username=\"<redacted>\", realm=\"<redacted>\", nonce=\"<redacted>\", uri=\"<redacted>\", response=\"<redacted>\"\nVia: x";
        // The same folds written as \r\n and \t escapes inside a JSON text are read like raw ones.
        QTest::newRow("folds in a JSON text") << "{\"body\":\"Authorization: Bearer\\r\\n\\tq1-tok\\r\\nAccept: */*\"}"
                                              << "{\"body\":\"Authorization: Bearer\\r\\n\\t<redacted>\\r\\nAccept: */*\"}";
        // Names read as words and whole; their forms
        QTest::newRow("pin, sid, csrf") << "pin=1234&sid=ab12&csrf=cs9&page=2" << "pin=<redacted>&sid=<redacted>&csrf=<redacted>&page=2";
        QTest::newRow("pin, sid, csrf in JSON") << "{\"pin\":\"1234\",\"sid\":\"x1\",\"csrfToken\":\"x2\",\"_csrf\":\"x3\",\"PHPSESSID\":\"x4\"}"
                                                << "{\"pin\":\"<redacted>\",\"sid\":\"<redacted>\",\"csrfToken\":\"<redacted>\",\"_csrf\":\"<redacted>\",\"PHPSESSID\":\"<redacted>\"}";
        // Names of secrets written in camelCase, snake_case, with hyphens or with a "Hash" suffix
        // all stay secret. Compare the names in the next group that only contain such a word.
        QTest::newRow("secret names that stay secret") << "{\"apiKey\":\"abc\",\"accessToken\":\"x\",\"refresh_token\":\"y\",\"X-Proxy-Key\":\"z\",\"sessionId\":\"s\",\"session_id\":\"t\",\"passwordHash\":\"h\",\"otpCode\":7}"
                                                       << "{\"apiKey\":\"<redacted>\",\"accessToken\":\"<redacted>\",\"refresh_token\":\"<redacted>\",\"X-Proxy-Key\":\"<redacted>\",\"sessionId\":\"<redacted>\",\"session_id\":\"<redacted>\",\"passwordHash\":\"<redacted>\",\"otpCode\":\"<redacted>\"}";
        // A name with one percent-encoded letter is read after decoding, so it still counts as a
        // secret's name.
        QTest::newRow("percent-encoded name") << "GET https://shop.example/login?p%61ssword=pe1&page=2" << "GET https://shop.example/login?p%61ssword=<redacted>&page=2";
        // User info after a bare "//" with no scheme goes too, and so does user info without a
        // colon.
        QTest::newRow("user info after // alone") << "see //admin:ui1@shop.example/x and //tok9@cdn.example"
                                                  << "see //<redacted>@shop.example/x and //<redacted>@cdn.example";
        QTest::newRow("api key and a word") << "use the api key ak1-x for uploads" << "use the api key <redacted> for uploads";
        // The text after '|' belongs to the token, so "tail2" goes with it.
        QTest::newRow("Bearer v|tail") << "Bearer bt1|tail2 next" << "Bearer <redacted> next";
        QTest::newRow("password: hunter2") << "password: hunter2" << "password: <redacted>";
        // Shapes written for a page
        QTest::newRow("JSON escaped for HTML") << "<pre>{&quot;token&quot;:&quot;w1-tok&quot;,&quot;n&quot;:2}</pre>"
                                               << "<pre>{&quot;token&quot;:&quot;<redacted>&quot;,&quot;n&quot;:2}</pre>";
        QTest::newRow("JSON escaped for HTML, &#34;") << "{&#34;apiKey&#34;: &#34;w2-key&#34;}" << "{&#34;apiKey&#34;: &#34;<redacted>&#34;}";
        // A hidden form field's "value" goes because its "name" names a secret. The same holds
        // with the value first, as on the next row.
        QTest::newRow("form field") << "<input type=\"hidden\" name=\"csrf_token\" value=\"w3-csrf\">"
                                    << "<input type=\"hidden\" name=\"csrf_token\" value=\"<redacted>\">";
        QTest::newRow("form field, value first") << "<input value='w4-sid' id='sessionId'/>" << "<input value='<redacted>' id='sessionId'/>";
        QTest::newRow("meta element") << "<meta name=\"api-key\" content=\"w5-key\">" << "<meta name=\"api-key\" content=\"<redacted>\">";
        // The cell after a cell that names a secret loses its text. The blanks around "w7" stay.
        QTest::newRow("table cell after a name") << "<tr><td>password</td><td>w6-pw</td></tr>\n<tr><th>Token</th>\n  <td class=\"v\"> w7 </td>"
                                                 << "<tr><td>password</td><td><redacted></td></tr>\n<tr><th>Token</th>\n  <td class=\"v\"> <redacted> </td>";
        QTest::newRow("HTML form in a JSON text") << "{\"page\":\"<input name=\\\"_csrf\\\" value=\\\"w8\\\">\"}"
                                                  << "{\"page\":\"<input name=\\\"_csrf\\\" value=\\\"<redacted>\\\">\"}";
        // Left alone: names that only hold a secret word, values that are no credential, prose
        QTest::newRow("names with a secret word") << "{\"tokenCount\":3,\"sessionCount\":2,\"primaryKey\":\"id\",\"sortKey\":\"name\",\"keyColor\":\"#fff\",\"cookieConsent\":true,\"otpEnabled\":false,\"authProvider\":\"google\",\"passwordPolicy\":\"min 8\"}"
                                                  << "{\"tokenCount\":3,\"sessionCount\":2,\"primaryKey\":\"id\",\"sortKey\":\"name\",\"keyColor\":\"#fff\",\"cookieConsent\":true,\"otpEnabled\":false,\"authProvider\":\"google\",\"passwordPolicy\":\"min 8\"}";
        // null, true and false are not credentials, even under a secret's name or in a header
        // pair.
        QTest::newRow("literals under secret names") << "{\"token\":null,\"hasPassword\":true,\"headers\":[[\"X-Proxy-Key\",false]]}"
                                                     << "{\"token\":null,\"hasPassword\":true,\"headers\":[[\"X-Proxy-Key\",false]]}";
        QTest::newRow("Password reset requested") << "Password reset requested" << "Password reset requested";
        QTest::newRow("a product code") << "Product PW-200 pump, qty 3" << "Product PW-200 pump, qty 3";
        // The same label keeps an ordinary phrase but loses a word that reads like a credential,
        // and "PW:" followed by "y75" loses it too.
        QTest::newRow("a product code before a colon") << "PW-200: pump housing\nPW-200: 8f3a9c2d\nPW: y75"
                                                       << "PW-200: pump housing\nPW-200: <redacted>\nPW: <redacted>";
        // "password using" is a sentence going on and stays. "password sunflower was" gives a
        // value before a verb and loses it.
        QTest::newRow("password, then a sentence going on") << "Reset your password using the link we sent. Your password sunflower was refused."
                                                            << "Reset your password using the link we sent. Your password <redacted> was refused.";
        QTest::newRow("Key: A4 print") << "Key: A4 print" << "Key: A4 print";
        QTest::newRow("Tokens: 5 left") << "Tokens: 5 left" << "Tokens: 5 left";
        // Compare "Key: A4 print" above: the value after "Key:" goes only when it reads as a
        // credential.
        QTest::newRow("Key: and a credential before a word") << "Key: 8f3a9c2d rotated" << "Key: <redacted> rotated";
        QTest::newRow("Bearer of the portrait") << "Bearer of the portrait: Max" << "Bearer of the portrait: Max";
        QTest::newRow("Cookies: 3, accepted") << "Cookies: 3\nCookies: accepted" << "Cookies: 3\nCookies: accepted";
        QTest::newRow("password, then a sentence") << "Invalid email or password\n\nPlease try again\nForgot password\nCheck your email"
                                                   << "Invalid email or password\n\nPlease try again\nForgot password\nCheck your email";
        // "none" and "null" are not values to hide.
        QTest::newRow("token: none") << "token: none, session=null" << "token: none, session=null";
        // A name with an empty value before a header line leaves that header alone.
        QTest::newRow("a header after an empty value") << "token:\nVia: proxy" << "token:\nVia: proxy";
        // A secret's name where a value was expected is read as a label itself, so the value after
        // it goes. After a bare "password" line, the next line "token=" is again a label and not a
        // value.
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
        // Text already redacted stays as it is. The placeholder is never read as a value to hide
        // again.
        QTest::newRow("already redacted") << "{\"token\":\"<redacted>\",\"m\":\"Bearer <redacted>\",\"u\":\"https://<redacted>@h/\"}"
                                          << "{\"token\":\"<redacted>\",\"m\":\"Bearer <redacted>\",\"u\":\"https://<redacted>@h/\"}";
        QTest::newRow("no password given") << "❌ Invalid email or password" << "❌ Invalid email or password";
        // A base64 image ending in "=" and the value "x=1" are not read as name=value pairs.
        QTest::newRow("base64 padding") << "{\"img\":\"aGVsbG8ga2V5=\",\"n\":\"x=1\"}" << "{\"img\":\"aGVsbG8ga2V5=\",\"n\":\"x=1\"}";
        // Lines broken by other breaks than CR and LF, raw and as a JSON text's escapes: a value on
        // the next line goes, and a header's value is the one after the break, not the break.
        const std::array<std::pair<const char*, QString>, 6> breaks{{{"U+2028", QStringLiteral("\u2028")},
                                                                     {"U+2029", QStringLiteral("\u2029")},
                                                                     {"NEL", QStringLiteral("\u0085")},
                                                                     {"VT", QStringLiteral("\v")},
                                                                     {"FF", QStringLiteral("\f")},
                                                                     {"NUL", QString(QChar(0))}}};
        // Each of the six breaks yields five rows, 30 in all.
        for (const auto& [label, br] : breaks) {
            const QString escaped = QStringLiteral("\\u%1").arg(br[0].unicode(), 4, 16, QLatin1Char('0'));
            QTest::addRow("password, %s, value", label) << u"password" + br + u"m1-pw" << u"password" + br + u"<redacted>";
            QTest::addRow("X-Api-Key:, %s, value", label) << u"X-Api-Key:" + br + u" m2-key" << u"X-Api-Key:" + br + u" <redacted>";
            // The break before "Via" ends the value, so the header after it stays.
            QTest::addRow("token=, %s, value, Via", label) << u"token=" + br + u"m3-tok" + br + u"Via: proxy"
                                                           << u"token=" + br + u"<redacted>" + br + u"Via: proxy";
            QTest::addRow("password, %s escaped in JSON", label) << u"{\"m\":\"password" + escaped + u"m4-pw\"}"
                                                                 << u"{\"m\":\"password" + escaped + u"<redacted>\"}";
            QTest::addRow("X-Api-Key:, %s escaped in JSON", label) << u"{\"m\":\"X-Api-Key:" + escaped + u" m5-key\"}"
                                                                   << u"{\"m\":\"X-Api-Key:" + escaped + u" <redacted>\"}";
        }
        // Notations of a name and its value
        QTest::newRow("password is: v") << "the password is: n1-pw, keep it" << "the password is: <redacted>, keep it";
        // Case does not matter for the name or the verb, and "WAS=" counts like "is".
        QTest::newRow("PASSWORD WAS= v") << "PASSWORD WAS= n2-pw" << "PASSWORD WAS= <redacted>";
        // XML elements named after a secret lose their content, which does not touch the sibling
        // element.
        QTest::newRow("<password>v</password>") << "<login><password>n3-pw</password><user>ann</user></login>"
                                                << "<login><password><redacted></password><user>ann</user></login>";
        // The name is matched whatever its case, and the blanks around the second value stay.
        QTest::newRow("<apiKey>v</apiKey>") << "<apiKey>n4-key</apiKey> <ApiKey> n5-key </ApiKey>"
                                            << "<apiKey><redacted></apiKey> <ApiKey> <redacted> </ApiKey>";
        QTest::newRow("<password> in a JSON text") << "{\"xml\":\"<password>n6-pw</password>\"}"
                                                   << "{\"xml\":\"<password><redacted></password>\"}";
        // After "Credentials:", the whole "user:password" goes, not just the part after the colon.
        QTest::newRow("Credentials: admin:v") << "Credentials: admin:n7pw" << "Credentials: <redacted>";
        QTest::newRow("token => v") << "request: token => n8-tok, page => 2" << "request: token => <redacted>, page => 2";
        // Arrows and quotes of any kind, with or without blanks around "=>", are all read as a
        // name and its value.
        QTest::newRow("'password' => 'v'") << "['password' => 'n9 pw', 'TOKEN'=>'n10']" << "['password' => '<redacted>', 'TOKEN'=>'<redacted>']";
        QTest::newRow("apiKey := v") << "apiKey := n11-key" << "apiKey := <redacted>";
        QTest::newRow("password - v") << "password - n12-pw" << "password - <redacted>";
        // An em dash and "->" count as the sign between a name and its value too.
        QTest::newRow("password — v, password -> v") << "password \u2014 n13-pw; password -> n14-pw" << "password \u2014 <redacted>; password -> <redacted>";
        QTest::newRow("PassWord=v") << "login?user=ann&PassWord=n15-pw&page=2" << "login?user=ann&PassWord=<redacted>&page=2";
        QTest::newRow("{\"PassWord\":v}") << "{\"PassWord\":\"n16-pw\",\"PassPhrase\":\"n17\",\"user\":\"ann\"}"
                                           << "{\"PassWord\":\"<redacted>\",\"PassPhrase\":\"<redacted>\",\"user\":\"ann\"}";
        QTest::newRow("sessionToken v") << "sessionToken n18-tok was sent" << "sessionToken <redacted> was sent";
        QTest::newRow("refresh_token v, X-Api-Key v") << "refresh_token n19 and X-Api-Key n20" << "refresh_token <redacted> and X-Api-Key <redacted>";
        // Tabs between "api", "key" and the value work like blanks.
        QTest::newRow("api\\tkey\\tv") << "api\tkey\tn21-key" << "api\tkey\t<redacted>";
        QTest::newRow("API KEY v") << "API KEY n22-key" << "API KEY <redacted>";
        // A "k"/"v" pair is read like a "key"/"value" pair. The second pair's name "Page" is not a
        // secret's.
        QTest::newRow("k/v pair") << "[{\"k\":\"token\",\"v\":\"n23\"},{\"K\":\"Page\",\"V\":\"2\"}]"
                                  << "[{\"k\":\"token\",\"v\":\"<redacted>\"},{\"K\":\"Page\",\"V\":\"2\"}]";
        // "data", "text" and "value" beside a secret-named "name", "field" or "type" are hidden in
        // the same way.
        QTest::newRow("name/data pair") << "{\"name\":\"password\",\"data\":\"n24\"}" << "{\"name\":\"password\",\"data\":\"<redacted>\"}";
        QTest::newRow("field/text pair") << "{\"field\":\"pin\",\"text\":\"1234\"}" << "{\"field\":\"pin\",\"text\":\"<redacted>\"}";
        QTest::newRow("type/value pair") << "{\"type\":\"password\",\"value\":\"n25\"}" << "{\"type\":\"password\",\"value\":\"<redacted>\"}";
        // "Key:" followed by a run of random letters goes, while a label followed by a prose word
        // stays, as in the rows after this one.
        QTest::newRow("Key: random letters") << "Key: zqkxwvjmtpla" << "Key: <redacted>";
        QTest::newRow("Tokens: random letters") << "Tokens: bcdfghjk" << "Tokens: <redacted>";
        // Left alone
        QTest::newRow("prose words after labels") << "Key: rhythm\nKeys: shortcuts\nKey: strengths"
                                                  << "Key: rhythm\nKeys: shortcuts\nKey: strengths";
        // Names of secrets used as nouns in a sentence, followed by a verb, keep the word after
        // them.
        QTest::newRow("identifiers in a sentence") << "the sessionToken expired; tokenCount 3; refresh_token was revoked"
                                                   << "the sessionToken expired; tokenCount 3; refresh_token was revoked";
        QTest::newRow("ordinary pairs and tags") << "{\"name\":\"Fox\",\"data\":\"x1\",\"k\":\"page\",\"v\":2}<note>x2</note> a => b, x - y"
                                                 << "{\"name\":\"Fox\",\"data\":\"x1\",\"k\":\"page\",\"v\":2}<note>x2</note> a => b, x - y";
        // Line breaks inside prose do not turn ordinary words into values.
        QTest::newRow("line breaks in prose") << QStringLiteral("Ring\u2028bearer\u2029Max\vPassword reset\frequested")
                                              << QStringLiteral("Ring\u2028bearer\u2029Max\vPassword reset\frequested");
        // A page whose names and labels are ordinary keeps everything. A "Password" table heading
        // followed by another heading hides nothing.
        QTest::newRow("ordinary page") << "<meta name=\"description\" content=\"Fox mugs\"><input name=\"q\" value=\"mugs\">"
                                          "<tr><th>Password</th><th>Updated</th></tr><tr><td>Name</td><td>Ann</td></tr>"
                                          "<p>&quot;Key: rhythm&quot;</p>"
                                       << "<meta name=\"description\" content=\"Fox mugs\"><input name=\"q\" value=\"mugs\">"
                                          "<tr><th>Password</th><th>Updated</th></tr><tr><td>Name</td><td>Ann</td></tr>"
                                          "<p>&quot;Key: rhythm&quot;</p>";
        // A label taken as a secret's name hides that secret's value: never the markup, quote prefix or
        // key word that stands between them.
        QTest::newRow("YAML name/value pair") << "env:\n- name: API_TOKEN\n  value: y1-tok\n- name: PAGE_SIZE\n  value: \"20\""
                                              << "env:\n- name: API_TOKEN\n  value: <redacted>\n- name: PAGE_SIZE\n  value: \"20\"";
        QTest::newRow("YAML pair, a secret's plain name") << "- name: password\n  value: 'y2 pw'\n- name: theme\n  value: dark"
                                                          << "- name: password\n  value: '<redacted>'\n- name: theme\n  value: dark";
        // The label ends inside <b>, so the value after the closing tag goes, but not the tag.
        QTest::newRow("label inside <b>") << "<p><b>Secret:</b> y3-sec</p>" << "<p><b>Secret:</b> <redacted></p>";
        QTest::newRow("label inside <strong>") << "<strong>password</strong>: y4-pw<br>" << "<strong>password</strong>: <redacted><br>";
        // The value is hidden inside its own <span>, and the span's attributes stay.
        QTest::newRow("label inside <code>, value in <span>") << "<code>api_key</code> = <span class=\"v\">y5-key</span>"
                                                             << "<code>api_key</code> = <span class=\"v\"><redacted></span>";
        QTest::newRow("cells holding tags") << "<tr><td><b>password</b></td><td><code>y6-pw</code></td></tr>"
                                               "<tr><th><span>Token</span></th> <td><span>y7</span></td></tr>"
                                            << "<tr><td><b>password</b></td><td><code><redacted></code></td></tr>"
                                               "<tr><th><span>Token</span></th> <td><span><redacted></span></td></tr>";
        // Python's b'' and u'' prefixes stay before the quote, and only what the quotes hold goes.
        QTest::newRow("Python b'' and u'' values") << "{'password': b'y8-pw', 'token': u\"y9\", 'user': u'ann'}"
                                                   << "{'password': b'<redacted>', 'token': u\"<redacted>\", 'user': u'ann'}";
        // Byte escapes inside the value go with it as one placeholder.
        QTest::newRow("Python bytes with byte escapes") << "{'password': b'y10\\xc3\\xa4x'}" << "{'password': b'<redacted>'}";
        // "=" is written as a decimal reference, a hex reference and the named reference
        // "&equals;", and each still separates a name from its value. "page" keeps its value.
        QTest::newRow("= as a reference") << "login?user=ann&amp;password&#61;y11-pw&amp;token&#x3D;y12&amp;pwd&equals;y13&amp;page&#61;2"
                                          << "login?user=ann&amp;password&#61;<redacted>&amp;token&#x3D;<redacted>&amp;pwd&equals;<redacted>&amp;page&#61;2";
        // XML escaped for a page is read through its "&lt;" and "&gt;".
        QTest::newRow("escaped XML") << "<pre>&lt;login&gt;&lt;password&gt;y14-pw&lt;/password&gt;&lt;user&gt;ann&lt;/user&gt;</pre>"
                                     << "<pre>&lt;login&gt;&lt;password&gt;<redacted>&lt;/password&gt;&lt;user&gt;ann&lt;/user&gt;</pre>";
        QTest::newRow("escaped form field") << "&lt;input name=&quot;csrf_token&quot; value=&quot;y15&quot;&gt;"
                                            << "&lt;input name=&quot;csrf_token&quot; value=&quot;<redacted>&quot;&gt;";
        // Unquoted attribute values end at a blank or at ">". A value ending the element keeps the
        // ">" after the placeholder.
        QTest::newRow("unquoted attributes") << "<input type=text name=pw value=y16 size=8><input name=api_key value=y17>"
                                             << "<input type=text name=pw value=<redacted> size=8><input name=api_key value=<redacted>>";
        // type=password marks the input as secret whatever its name. The "Theme" pair with
        // key/value attributes stays.
        QTest::newRow("an input of type password") << "<input type=\"password\" name=\"login_field\" value=\"y18\">"
                                                      "<input type=password value=y28><add key=\"Theme\" value=\"dark\"/>"
                                                   << "<input type=\"password\" name=\"login_field\" value=\"<redacted>\">"
                                                      "<input type=password value=<redacted>><add key=\"Theme\" value=\"dark\"/>";
        // The title attribute lies between the name and its value, and its own "token=y31" is read
        // as well.
        QTest::newRow("attributes between a name and its value") << "<input name=\"api_key\" title=\"token=y31\" value=\"y32\">"
                                                                 << "<input name=\"api_key\" title=\"token=<redacted>\" value=\"<redacted>\">";
        // An input of type password with no value attribute hides nothing.
        QTest::newRow("a value that is a secret's name") << "<input type=password autocomplete><input type='password' required>"
                                                         << "<input type=password autocomplete><input type='password' required>";
        QTest::newRow("XML key/value pairs") << "<appSettings><add key=\"ApiKey\" value=\"y19\"/><add key=\"Theme\" value=\"dark\"/></appSettings>"
                                             << "<appSettings><add key=\"ApiKey\" value=\"<redacted>\"/><add key=\"Theme\" value=\"dark\"/></appSettings>";
        // An attribute "key" or "name" naming a secret hides the element's content, even when that
        // content sits in a nested <value> on later lines.
        QTest::newRow("XML elements named by an attribute")
            << "<entry key=\"password\">y20-pw</entry><entry key=\"color\">blue</entry>\n<string name=\"api_key\">y21</string>\n"
               "<setting name=\"ClientSecret\" serializeAs=\"String\">\n  <value>y22</value>\n</setting>"
            << "<entry key=\"password\"><redacted></entry><entry key=\"color\">blue</entry>\n<string name=\"api_key\"><redacted></string>\n"
               "<setting name=\"ClientSecret\" serializeAs=\"String\">\n  <value><redacted></value>\n</setting>";
        // In a multipart body, the field named "password" loses its content after the blank line,
        // even with a Content-Type header between.
        QTest::newRow("multipart field") << "--XyZ\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\nann@example.org\r\n"
                                            "--XyZ\r\nContent-Disposition: form-data; name=\"password\"\r\nContent-Type: text/plain\r\n\r\n"
                                            "y23 pw\r\n--XyZ--\r\n"
                                         << "--XyZ\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\nann@example.org\r\n"
                                            "--XyZ\r\nContent-Disposition: form-data; name=\"password\"\r\nContent-Type: text/plain\r\n\r\n"
                                            "<redacted>\r\n--XyZ--\r\n";
        QTest::newRow("multipart field after a page's markup") << "<p>Sent:</p>\n--XyZ\nContent-Disposition: form-data; name=\"api_key\"\n\ny29\n--XyZ--"
                                                               << "<p>Sent:</p>\n--XyZ\nContent-Disposition: form-data; name=\"api_key\"\n\n<redacted>\n--XyZ--";
        // Byte escapes inside credentials are taken as part of them. The apostrophe after the key
        // survives, while the one after the Basic credential goes with it.
        QTest::newRow("byte escapes in credentials") << "Authorization: Basic YW\\x3a\\xc3\\xa4'\nX-Api-Key: k\\x21y33'"
                                                     << "Authorization: Basic <redacted>\nX-Api-Key: <redacted>'";
        // Both the short and the long user option of a command line lose the password part of
        // "user:password". The user stays.
        QTest::newRow("curl -u user:v") << "curl -u admin:y24-pw https://shop.example/x; curl --user 'ann:y25' -X GET"
                                        << "curl -u admin:<redacted> https://shop.example/x; curl --user 'ann:<redacted>' -X GET";
        // Near forms of the shapes above: a dotted attribute, a bare field name, an option joined to its
        // user, a label among tags with its value on the next line.
        QTest::newRow("attribute pair, a dotted name") << "<property name=\"db.password\" value=\"y42\"/><property name=\"db.url\" value=\"jdbc:x\"/>"
                                                       << "<property name=\"db.password\" value=\"<redacted>\"/><property name=\"db.url\" value=\"jdbc:x\"/>";
        QTest::newRow("multipart field, a bare name") << "--XyZ\r\nContent-Disposition: form-data; name=password\r\n\r\ny43 pw\r\n--XyZ--"
                                                      << "--XyZ\r\nContent-Disposition: form-data; name=password\r\n\r\n<redacted>\r\n--XyZ--";
        // The option joined to its user, in lowercase and uppercase, still hides the password.
        QTest::newRow("curl -uuser:v") << "curl -uann:y44-pw https://shop.example/x; curl -Uproxy:y45 -I"
                                       << "curl -uann:<redacted> https://shop.example/x; curl -Uproxy:<redacted> -I";
        QTest::newRow("curl -u'user:v'") << "curl -u'ann:y70 x' -X GET" << "curl -u'ann:<redacted>' -X GET";
        QTest::newRow("curl -u\"user:v\"") << "curl -u\"ann:y71\" https://shop.example/x" << "curl -u\"ann:<redacted>\" https://shop.example/x";
        // Other single-letter options bundled before the user option do not stop it being read.
        QTest::newRow("curl -vuuser:v") << "curl -vuann:y72 https://shop.example/x; curl -sSU'proxy:y73' -I"
                                        << "curl -vuann:<redacted> https://shop.example/x; curl -sSU'proxy:<redacted>' -I";
        QTest::newRow("curl -kvu user:v") << "curl -kvu ann:y74 https://shop.example/x" << "curl -kvu ann:<redacted> https://shop.example/x";
        QTest::newRow("label among tags, value on the next line") << "<b>Access token:</b>\n  y46-tok\n<p><strong>Password:</strong>\n<code>y47</code></p>"
                                                                  << "<b>Access token:</b>\n  <redacted>\n<p><strong>Password:</strong>\n<code><redacted></code></p>";
        // Decoding twice turns %253D into %3D and then '='. Both "token" and "pin" lose their
        // values inside the doubly encoded query.
        QTest::newRow("percent-encoded twice") << "GET /cb?next=%2Fx%253Ftoken%253Dy26%2526pin%253Dy27%2526page%253D2"
                                               << "GET /cb?next=%2Fx%253Ftoken%253D<redacted>%2526pin%253D<redacted>%2526page%253D2";
        // The pin 1234 was a bare number inside escaped JSON. It comes back as
        // "&quot;<redacted>&quot;", a quoted text, so the inner JSON stays valid.
        QTest::newRow("JSON escaped for HTML in a JSON text") << "{\"page\":\"<pre>{&quot;pin&quot;:1234,&quot;n&quot;:2}</pre>\"}"
                                                              << "{\"page\":\"<pre>{&quot;pin&quot;:&quot;<redacted>&quot;,&quot;n&quot;:2}</pre>\"}";
        // What the first reading leaves reads the same the second time.
        QTest::newRow("a secret's name as a value, its own value hidden") << "GET /x?sid=authorization:,&n=2"
                                                                          << "GET /x?sid=authorization:<redacted>";
        QTest::newRow("element content after a tag escaped and one not") << "<add key=\"ApiKey\"&gt;&>y40\n&copy; 2026"
                                                                         << "<add key=\"ApiKey\"&gt;<redacted>\n&copy; 2026";
        QTest::newRow("attribute pair after a value hidden before it") << "X-Auth\n/e=\"name=password value=y41\""
                                                                       << "X-Auth\n<redacted>\"name=password value=<redacted>\"";
        QTest::newRow("a secret's name as a value, before a sign")
            << "type=password =u>\"value=y49<input type='password' :u>value=y50>\nname=\"key\"value=\"=\"key\":y63"
            << "type=password =u>\"value=y49<input type='password' :u>value=y50>\nname=\"key\"value=\"<redacted>\"key\":<redacted>";
        // An unquoted value inside an element ends at the element's ">", so "value=y52" after it
        // is outside and stays.
        QTest::newRow("a value within an element ends at the element's end")
            << "<input type=password token=y51> value=y52" << "<input type=password token=<redacted>> value=y52";
        QTest::newRow("a quoted value within an element ends at the element's end") << "name=pw key=\">\"value=y53"
                                                                                   << "name=pw key=\">\"value=y53";
        QTest::newRow("a command's password within an element ends at the element's end") << "<setting name=ApiKey -uann:<\v>y62"
                                                                                         << "<setting name=ApiKey -uann:<\v>y62";
        // The value before "<entry" goes along with the element's start, and the entry's content
        // is still hidden as the password's value.
        QTest::newRow("an element whose start a value before it hid") << "value=y54 token=ab<entry name=password>y55"
                                                                      << "value=<redacted> token=<redacted> name=password><redacted>";
        QTest::newRow("a value hidden already, before an address's @") << "//token=y56\v@h" << "//token=<redacted>\v@h";
        QTest::newRow("a value hidden already, before references") << "Cookie: i; Path=Bearer:\nBearer:y57&lt"
                                                                   << "Cookie: <redacted>; Path=Bearer:\nBearer:<redacted>&lt";
        QTest::newRow("a token hidden already, before an address's @") << "//Bearer\v@\v@h" << "//Bearer\v<redacted>\v@h";
        QTest::newRow("an element's text hidden already, before an address's @") << "//<token>y65\v@h" << "//<token><redacted>\v@h";
        QTest::newRow("a cell's text hidden already") << "<td>password</td><td x-authToken >y58</td>"
                                                      << "<td>password</td><td x-authToken ><redacted></td>";
        QTest::newRow("an element's value hidden ahead of the reading")
            << "<input name=pw value={\">token=y59\nname=pw//@@value=\"{\"Bearer y60"
            << "<input name=pw value=<redacted>\">token=<redacted>\nname=pw//<redacted>@value=\"<redacted>\"Bearer <redacted>";
        QTest::newRow("an element's bare value ends at a line break") << "name=iKey \"value=\n" << "name=iKey \"<redacted>\n";
        QTest::newRow("an element's bare value ends at a quote") << "name=iKey\v\" value=y66\"y67>" << "name=iKey\v\"<redacted>\"y67>";
        // A token ends at a sign written as a reference, so "&gt" stays after the second "Bearer".
        QTest::newRow("a token ends at a sign written as a reference") << "x-apiKey &gt\tBearer &gt" << "x-apiKey <redacted>\tBearer &gt";
        // What a stretch hidden held (an element's end) changes how the rest reads: it is read again.
        QTest::newRow("an element's end hidden by a reading with references read")
            << "id=pw &gt;pwd\v>\nvalue=y68" << "id=pw &gt;pwd\v<redacted>\nvalue=<redacted>";
        QTest::newRow("an element's start hidden before its content") << "key=<add name=Bearer y69>"
                                                                     << "key=<redacted> name=Bearer <redacted>>";
        QTest::newRow("a cell's name right after a hidden value") << "Bearer 3x`password</td><td>v9</td>" << "Bearer <redacted>`password</td><td>v9</td>";
        // 1700 copies of a five-character reference make 8500 characters before the secret. The
        // value after them must still be hidden at its own place.
        QTest::newRow("references that give more bytes than they take") << QStringLiteral("&nGt;").repeated(1700) + u" password&#61;y48"
                                                                         << QStringLiteral("&nGt;").repeated(1700) + u" password&#61;<redacted>";
        // A command's password: curl's user after any of its options that take no value, in one word
        // with it; MySQL's and MariaDB's "-p" joined to it; sshpass's "-p"; htpasswd's last argument
        // with "-b".
        QTest::newRow("curl -#u") << "curl -#u ann:cq1 https://shop.example/x" << "curl -#u ann:<redacted> https://shop.example/x";
        QTest::newRow("curl -s#Lu'…', joined") << "curl -s#Lu'ann:cq2' -O x" << "curl -s#Lu'ann:<redacted>' -O x";
        // Every option letter that takes no value may come before "u" in one word.
        QTest::newRow("curl, every option without a value before u")
            << "curl -0123456aBfgGiIjJkLlMnNOpqRsSvVZ#:u ann:cq3 x" << "curl -0123456aBfgGiIjJkLlMnNOpqRsSvVZ#:u ann:<redacted> x";
        // The joined "-p" value goes. A bare "-p" before a word, as in the left-alone row further
        // down, asks for the password instead.
        QTest::newRow("mysql -pV") << "mysql -u root -pMq9rz shop" << "mysql -u root -p<redacted> shop";
        QTest::newRow("mysqldump by its path, -p'V'") << "/usr/bin/mysqldump -uroot -p'Mq 9rz' shop > d.sql"
                                                      << "/usr/bin/mysqldump -uroot -p'<redacted>' shop > d.sql";
        QTest::newRow("mariadb after a separator") << "cd /srv; mariadb -h db -pMq9rz" << "cd /srv; mariadb -h db -p<redacted>";
        QTest::newRow("sshpass -p V") << "sshpass -p Sp4wq ssh ann@host" << "sshpass -p <redacted> ssh ann@host";
        QTest::newRow("sshpass -pV") << "run: sshpass -pSp4wq scp a host:" << "run: sshpass -p<redacted> scp a host:";
        // With "-b", the last argument, which follows the file and the user, is the password.
        QTest::newRow("htpasswd -b") << "htpasswd -b /etc/nginx/.htpasswd ann Hp9x" << "htpasswd -b /etc/nginx/.htpasswd ann <redacted>";
        QTest::newRow("htpasswd -nbB, quoted") << "htpasswd -nbB ann 'Hp 9x'" << "htpasswd -nbB ann '<redacted>'";
        // "-C 12" takes its number as a value, and the password still comes after the user.
        QTest::newRow("htpasswd -cb -C cost") << "htpasswd -cbB -C 12 users ann Hp9x\nnext" << "htpasswd -cbB -C 12 users ann <redacted>\nnext";
        // A secret's name and a number labels a secret as the name does.
        QTest::newRow("password-1: a word") << "password-1: sunflower\nToken-2: meadow" << "password-1: <redacted>\nToken-2: <redacted>";
        // A password a sentence gives before "the", "each", "this", "every", "your".
        QTest::newRow("a password before a sentence's words")
            << "Use password tulip the first time. Set password tulip each time. Keep password tulip this week. "
               "Type password tulip every day. Try password tulip your way."
            << "Use password <redacted> the first time. Set password <redacted> each time. Keep password <redacted> this week. "
               "Type password <redacted> every day. Try password <redacted> your way.";
        // Left alone: options of other programs, a "-p" that asks for the password, a code's number, a
        // sentence that acts on what follows.
        QTest::newRow("ordinary options and sentences")
            << "mkdir -p /srv/x; ssh -p 2222 ann@host; mysql -p shop; htpasswd -c users ann\nPW-200: pump housing\n"
               "Reset your password using the link we sent. Change your password before the deadline."
            << "mkdir -p /srv/x; ssh -p 2222 ann@host; mysql -p shop; htpasswd -c users ann\nPW-200: pump housing\n"
               "Reset your password using the link we sent. Change your password before the deadline.";
        // Left alone: the same shapes holding nothing secret.
        QTest::newRow("ordinary shapes") << "- name: PAGE_SIZE\n  value: 20\n<b>Note:</b> ships Monday\n<p>Key: <b>A4 print</b></p>\n{'note': b'hello'}\n"
                                            "<entry key=\"color\">blue</entry><label name=\"x\">Password</label>\n"
                                            "&lt;note&gt;Fox&lt;/note&gt; a&#61;b\ncurl -u admin https://shop.example/x\n"
                                            "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nFox\r\n--XyZ--"
                                         << "- name: PAGE_SIZE\n  value: 20\n<b>Note:</b> ships Monday\n<p>Key: <b>A4 print</b></p>\n{'note': b'hello'}\n"
                                            "<entry key=\"color\">blue</entry><label name=\"x\">Password</label>\n"
                                            "&lt;note&gt;Fox&lt;/note&gt; a&#61;b\ncurl -u admin https://shop.example/x\n"
                                            "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nFox\r\n--XyZ--";
    }
    // The test checks four things in turn: the redacted text, whether a copy was made, that a
    // second pass changes nothing, and that JSON stays JSON.
    void shapes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(log::redactedText(text), expected);
        // Copied only when something goes; what is left holds nothing more to hide; JSON stays JSON.
        QCOMPARE(log::redacted(text.toUtf8()).has_value(), text != expected);
        // The failure message shows what a second pass would still hide.
        QVERIFY2(!log::redacted(expected.toUtf8()), qPrintable(log::redactedText(expected)));
        // The check applies only when the input itself parses, since many rows are plain text.
        if (!QJsonDocument::fromJson(text.toUtf8()).isNull())
            QVERIFY2(!QJsonDocument::fromJson(expected.toUtf8()).isNull(), qPrintable(expected));
    }

    // The secrets the program knows are hidden by their value, whatever stands around them and however
    // they are encoded; what only looks like a part of one stays.
    void knownValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in prose") << u"Order note: ship with " + kKnownKey + u" today, ask for " + kKnownToken + u"."
                                  << "Order note: ship with <redacted> today, ask for <redacted>.";
        // A known value is hidden even inside a longer word. Compare "a rest within a longer word"
        // further down, which is about split parts only.
        QTest::newRow("inside a word") << u"ref" + kKnownToken + u"end" << "ref<redacted>end";
        // The text after the hidden key is read again, and "key=" there is a secret's name, so its
        // value goes too.
        QTest::newRow("before a secret's name") << u"ref" + kKnownKey + u"key=y61" << "ref<redacted>key=<redacted>";
        QTest::newRow("under an ordinary name") << u"{\"note\":\"" + kKnownPassword + u"\",\"page\":2}"
                                                << "{\"note\":\"<redacted>\",\"page\":2}";
        // Only the key's "!" and "/" are encoded. Its "~" stays literal, as percent-encoding
        // leaves it.
        QTest::newRow("percent-encoded") << "GET /x?q=kv9Pq-Lm3~Rt5%21Xz%2Fw&page=2" << "GET /x?q=<redacted>&page=2";
        // Lowercase hex and a '+' standing for the blank are both decoded before matching.
        QTest::newRow("percent-encoded, small hex, + for a blank") << "body=p%c3%a4ssw%C3%B6rd+2026%21&x=1" << "body=<redacted>&x=1";
        // Every character of the token is encoded, and the ";" after it stays.
        QTest::newRow("all percent-encoded") << "q=%74%51%38%7A%52%32%6D%57%35%79%48%37;" << "q=<redacted>;";
        QTest::newRow("JSON-escaped") << "{\"a\":\"p\\u00e4ssw\\u00F6rd 2026!\",\"b\":\"kv9Pq-Lm3~Rt5!Xz\\/w\"}"
                                      << "{\"a\":\"<redacted>\",\"b\":\"<redacted>\"}";
        QTest::newRow("JSON-escaped twice") << "{\"log\":\"{\\\"b\\\":\\\"kv9Pq-Lm3~Rt5!Xz\\\\\\/w\\\"}\"}"
                                            << "{\"log\":\"{\\\"b\\\":\\\"<redacted>\\\"}\"}";
        // Base64 inside a longer base64 text: the secret at each of the three offsets from the
        // encoding's groups, in both alphabets, with and without padding.
        for (const QString& secret : {kKnownToken, kKnownKey}) {
            const QByteArray bytes = secret.toUtf8();
            for (int offset = 0; offset < 3; ++offset) {
                for (const bool urlSafe : {false, true}) {
                    for (const bool padded : {false, true}) {
                        // The QByteArray constructor that takes a size keeps only the first
                        // `offset` filler bytes. This puts the secret 0, 1 or 2 bytes into a
                        // three-byte base64 group, which changes which characters encode it alone.
                        const QByteArray before = QByteArray("\xfb\xff\xbe", offset);
                        // Two filler bytes after the secret give it characters that mix its last
                        // bits with others, which must stay.
                        const QByteArray whole = before + bytes + "\xff\xfe";
                        QByteArray::Base64Options options = urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding;
                        if (!padded)
                            options |= QByteArray::OmitTrailingEquals;
                        // With OmitTrailingEquals the text ends without '=' padding. The URL-safe
                        // alphabet swaps '+' and '/' for '-' and '_'.
                        const QByteArray encoded = whole.toBase64(options);
                        QTest::addRow("base64 of %s, offset %d, %s%s", secret == kKnownKey ? "key" : "token", offset,
                                      urlSafe ? "URL-safe" : "standard", padded ? ", padded" : "")
                            << u"{\"blob\":\"" + QString::fromLatin1(encoded) + u"\"}"
                            << u"{\"blob\":\"" + withSecretCharactersHidden(encoded, offset, offset + bytes.size()) + u"\"}";
                    }
                }
            }
        }
        // The token's 12 bytes are 96 bits, exactly 16 base64 characters, so there is no padding
        // and the whole text is hidden.
        QTest::newRow("base64 alone") << QString::fromLatin1(kKnownToken.toUtf8().toBase64()) << "<redacted>";
        // As a page or a proxy writes them.
        QTest::newRow("HTML character references") << u"<p>" + htmlReferences(kKnownToken) + u"</p>" << "<p><redacted></p>";
        QTest::newRow("HTML references beyond ASCII") << u"sent " + htmlReferences(kKnownPassword) + u"." << "sent <redacted>.";
        // The page's escaped form and the raw form of the same value are hidden alike.
        QTest::newRow("HTML entities") << "<b>Fox&amp;Hound&lt;26&gt;</b> and Fox&Hound<26>" << "<b><redacted></b> and <redacted>";
        // Decoding twice turns "%2521" into "%21" and then '!', and the query around it stays
        // encoded.
        QTest::newRow("percent-encoded twice") << "next=%2Fx%3Fq%3Dkv9Pq-Lm3~Rt5%2521Xz%252Fw%26p%3D2" << "next=%2Fx%3Fq%3D<redacted>%26p%3D2";
        // Three percent-decodings in turn leave one character, the token's first, before its
        // remaining eleven.
        QTest::newRow("percent-encoded thrice") << "q=%252574Q8zR2mW5yH7" << "q=<redacted>";
        // Encodings within encodings, each read in turn: references percent-encoded (once, twice), JSON
        // escapes percent-encoded, a backslash written as a reference over a JSON escape over a
        // percent-encoding.
        QTest::newRow("references percent-encoded") << "next=Zq7%26excl%3Bp%C3%A4ssw%C3%B6rd%26num%3B9&x=1" << "next=<redacted>&x=1";
        QTest::newRow("references percent-encoded twice") << "GET /cb?next=%2Fx%3Fs%3Dsess%2526period%253BKx81%2526period%253BQa5%26p%3D2"
                                                          << "GET /cb?next=%2Fx%3Fs%3D<redacted>%26p%3D2";
        QTest::newRow("JSON escapes percent-encoded") << "GET /x?q=%7B%22n%22%3A%22p%5Cu00e4ssw%5Cu00f6rd%202026!%22%7D"
                                                      << "GET /x?q=%7B%22n%22%3A%22<redacted>%22%7D";
        QTest::newRow("three encodings, one in another") << "<p>kv9Pq-Lm3~Rt5&#92;u002521Xz/w</p>" << "<p><redacted></p>";
        // Split over lines: the first part ends a line, the rest begins the next (or a later one).
        QTest::newRow("split over two lines") << "part kv9Pq-Lm\n3~Rt5!Xz/w next" << "part <redacted>\n<redacted> next";
        QTest::newRow("split over escaped lines") << "{\"m\":\"kv9Pq-Lm\\n3~Rt5!Xz/w\"}" << "{\"m\":\"<redacted>\\n<redacted>\"}";
        // Other lines may stand between the parts, and the rest may come after a label such as
        // "x:".
        QTest::newRow("split, lines between") << "tQ8zR2\r\nVia: proxy\r\nx: mW5yH7" << "<redacted>\r\nVia: proxy\r\nx: <redacted>";
        QTest::newRow("split over U+2028") << QStringLiteral("x tQ8zR2mW\u20285yH7") << QStringLiteral("x <redacted>\u2028<redacted>");
        QTest::newRow("split over three lines") << "part kv9Pq-\nLm3~Rt\n5!Xz/w next" << "part <redacted>\n<redacted>\n<redacted> next";
        QTest::newRow("split over three lines, a short rest") << "part kv9Pq-Lm3~Rt5!X\nz/\nw next" << "part <redacted>\n<redacted>\n<redacted> next";
        QTest::newRow("split, written with references") << QString::fromUtf8("a Zq7&excl;p\xC3\xA4\nssw\xC3\xB6rd&num;9 z")
                                                        << "a <redacted>\n<redacted> z";
        // An encoded line break, %0A, splits the value like a raw one.
        QTest::newRow("split over an encoded line break") << "q=x+tQ8zR2%0AmW5yH7&n=1" << "q=x+<redacted>%0A<redacted>&n=1";
        QTest::newRow("split over four lines, indented") << "{\"m\":\"tQ8z\\n  R2m\\n  W5\\n  yH7\"}"
                                                         << "{\"m\":\"<redacted>\\n  <redacted>\\n  <redacted>\\n  <redacted>\"}";
        // A whole value beside a split value's rest: once it is hidden, the rest is a word of its own.
        QTest::newRow("split, the whole value after its rest") << "a tQ8zR2\nx mW5yH7tQ8zR2mW5yH7 b" << "a <redacted>\nx <redacted><redacted> b";
        QTest::newRow("split, the whole value before its rest") << "a tQ8zR2\nx tQ8zR2mW5yH7mW5yH7 b" << "a <redacted>\nx <redacted><redacted> b";
        // Left alone: parts of a value that are not where a split leaves them.
        QTest::newRow("a first part within a line") << "kv9Pq-Lm3 is no key" << "kv9Pq-Lm3 is no key";
        QTest::newRow("a last part without its first") << "Delivered 2026-06-01, 2026! rd 2026! done" << "Delivered 2026-06-01, 2026! rd 2026! done";
        // Three characters are too short a first part to hide.
        QTest::newRow("a short first part") << "at tQ8\nzR2mW5yH7" << "at tQ8\nzR2mW5yH7";
        QTest::newRow("a first part without its rest") << "Order QM-kv9Pq\nDelivered\nby tQ8zR2m" << "Order QM-kv9Pq\nDelivered\nby tQ8zR2m";
        // A rest followed by more letters is not the value's end, so neither part goes.
        QTest::newRow("a rest within a longer word") << "code tQ8zR2\nmW5yH7x2 sent" << "code tQ8zR2\nmW5yH7x2 sent";
        QTest::newRow("a middle part without the rest") << "part kv9Pq-\nLm3~Rt\nnext" << "part kv9Pq-\nLm3~Rt\nnext";
        // "&#xZZ;" holds no hex digits and the last reference is too large, so both stay unread
        // and unchanged.
        QTest::newRow("references that are no value") << "Fox &amp; Hound &#60;26&#62; &#xZZ; &#99999999;" << "Fox &amp; Hound &#60;26&#62; &#xZZ; &#99999999;";
        // Named references (HTML's list, with or without the semicolon where HTML allows it), also
        // where a JSON writer escaped their "&" ("\u0026").
        QTest::newRow("named references") << "<p>Zq7&excl;p&auml;ssw&ouml;rd&num;9</p>" << "<p><redacted></p>";
        // Without semicolons, the named references are still read where HTML allows them.
        QTest::newRow("named references without semicolons") << "sent Zq7&excl;p&aumlssw&oumlrd&num;9." << "sent <redacted>.";
        QTest::newRow("named and numeric references mixed") << "Zq7&#33;p&#xE4;ssw&ouml;rd&#x23;9" << "<redacted>";
        QTest::newRow("a dot as &period;") << "seen sess&period;Kx81&period;Qa5 twice" << "seen <redacted> twice";
        QTest::newRow("named references in a JSON text") << "{\"note\":\"Zq7&excl;p&auml;ssw&ouml;rd&num;9\",\"page\":2}"
                                                         << "{\"note\":\"<redacted>\",\"page\":2}";
        QTest::newRow("references after an escaped &") << "{\"note\":\"Zq7\\u0026excl;p\\u0026auml;ssw\\u0026#246;rd\\u0026num;9\"}"
                                                       << "{\"note\":\"<redacted>\"}";
        // Byte escapes of a value's UTF-8 bytes, as Python and C print bytes.
        QTest::newRow("Python bytes") << "{'note': b'Zq7!p\\xc3\\xa4ssw\\xc3\\xb6rd#9'}" << "{'note': b'<redacted>'}";
        QTest::newRow("C string, capital hex") << "got \"Zq7!p\\xC3\\xA4ssw\\xC3\\xB6rd#9\" back" << "got \"<redacted>\" back";
        QTest::newRow("byte escapes, bare") << "note Zq7!p\\xc3\\xa4ssw\\xc3\\xb6rd#9 seen" << "note <redacted> seen";
        // Each byte written as "\x" and two digits gives the token back, inside the Python b''
        // quotes.
        QTest::newRow("every byte escaped") << "b'\\x74\\x51\\x38\\x7a\\x52\\x32\\x6d\\x57\\x35\\x79\\x48\\x37'" << "b'<redacted>'";
        QTest::newRow("byte escapes in a JSON text") << "{\"m\":\"b'Zq7!p\\\\xc3\\\\xa4ssw\\\\xc3\\\\xb6rd#9'\"}" << "{\"m\":\"b'<redacted>'\"}";
        // Lone references, a named one that HTML does not know, bytes that make no known value,
        // and an incomplete "\x5" all stay.
        QTest::newRow("named references that are no value") << "&copy; 2026 Fox &amp Hound &notareference; &auml; \\xc3\\xa4 \\x5"
                                                             << "&copy; 2026 Fox &amp Hound &notareference; &auml; \\xc3\\xa4 \\x5";
        // Numeric references without ";", as HTML reads them (a reference ends where its digits do), in
        // runs of any length: each kind of value the program knows, its last characters so written.
        const std::array<std::pair<const char*, QString>, 4> kinds{
            {{"password", kKnownPassword}, {"proxy key", kKnownKey}, {"token", kKnownToken}, {"cookie", kKnownCookie}}};
        // Four values by two bases make 8 rows, each holding four copies of the value. In each
        // copy the last 1, 4, 5 or 12 characters are written as references without ";".
        for (const auto& [kind, value] : kinds) {
            for (const QChar base : {u'd', u'x'}) {
                QStringList runs;
                for (const qsizetype run : {1, 4, 5, 12})
                    runs += written(value, QString(QString(value.toUcs4().size() - run, u'c') + base));
                QTest::addRow("%s, runs of 1, 4, 5 and 12 %s references without ';'", kind, base == u'd' ? "decimal" : "hexadecimal")
                    << u"<p>Sent: " + runs.join(u", ") + u".</p>" << "<p>Sent: <redacted>, <redacted>, <redacted>, <redacted>.</p>";
            }
        }
        // … among references with ";", "&#X" and capital digits, under other encodings and beside them,
        // split over lines.
        QTest::newRow("references with ';' among those without") << u"key " + written(kKnownKey, u"dxXdxXedXxdxdXexXd") + u" end"
                                                                  << "key <redacted> end";
        // toPercentEncoding encodes the references' "&" and "#", so they are read only after
        // percent-decoding.
        QTest::newRow("references without ';', percent-encoded")
            << u"GET /x?q=" + QString::fromLatin1(QUrl::toPercentEncoding(written(kKnownToken, u"d"))) + u"&page=2"
            << "GET /x?q=<redacted>&page=2";
        QTest::newRow("references without ';', their & escaped in a JSON text")
            << u"{\"note\":\"" + written(kKnownCookie, u"x").replace(u'&', QStringLiteral("\\u0026")) + u"\"}" << "{\"note\":\"<redacted>\"}";
        // Percent-encodings, a JSON escape and references of both cases stand side by side inside
        // one JSON text.
        QTest::newRow("references without ';' beside percent-encodings and JSON escapes")
            << u"{\"note\":\"" + written(kKnownPassword, u"dpdxdddjdXdddd") + u"\",\"n\":2}" << "{\"note\":\"<redacted>\",\"n\":2}";
        // The token's two halves use different reference forms, one on each line.
        QTest::newRow("references without ';', split over two lines")
            << u"part " + written(kKnownToken.left(6), u"d") + u"\n" + written(kKnownToken.mid(6), u"x") + u" next"
            << "part <redacted>\n<redacted> next";
        QTest::newRow("references without ';', split over an escaped line break")
            << u"{\"m\":\"" + written(kKnownCookie.left(7), u"X").replace(u'&', QStringLiteral("\\u0026")) + u"\\n" + written(kKnownCookie.mid(7), u"d") + u"\"}"
            << "{\"m\":\"<redacted>\\n<redacted>\"}";
        // Levels written over such references in part, read one after the other: an escape of a digit
        // whose backslash a level over it escaped, a reference after one still to be read (its digits,
        // or its "x", written by an escape), a reference's "&" written "&amp;" by a level whose other
        // references a level over it wrote.
        QTest::newRow("a reference without ';' whose digit an escape wrote, its backslash escaped again")
            << "<p>kv9Pq-Lm3~Rt5&#3\\\\x33Xz/w</p>" << "<p><redacted></p>";
        QTest::newRow("a reference without ';' whose digit an escape wrote, before a reference of a digit")
            << "<p>tQ8z&#x5\\x32&#50mW5yH7</p>" << "<p><redacted></p>";
        QTest::newRow("the start of a reference, its digit a JSON escape, before a reference of a digit")
            << "<p>tQ8z&#x\\u00352&#50mW5yH7</p>" << "<p><redacted></p>";
        QTest::newRow("the start of a reference, its 'x' a byte escape, before a reference of a letter")
            << QString::fromUtf8("sent p\xC3\xA4ssw\xC3\xB6&#\\x7872&#100 2026! back") << "sent <redacted> back";
        QTest::newRow("a reference being written by references of the level over it, before one of its own level")
            << "<p>t&amp;#&#x7\\x38;51&amp;#56zR2mW5yH7</p>" << "<p><redacted></p>";
        QTest::newRow("a reference written as references, its ';' a reference some of whose letters an escape wrote")
            << "<p>tQ8z&amp;#82&#\\x783\\x42;2mW5yH7</p>" << "<p><redacted></p>";
        // A line break inside one reference: the value's first part ends the line within it.
        QTest::newRow("split inside a named reference") << QString::fromUtf8("a Zq7&ex\ncl;p\xC3\xA4ssw\xC3\xB6rd&num;9 z")
                                                        << "a <redacted>\n<redacted> z";
        QTest::newRow("split inside a numeric reference") << "a Zq7&#3\r\n3;p&auml;ssw&ouml;rd#9 z" << "a <redacted>\r\n<redacted> z";
    }
    // The same checks as in shapes, except that the known values are registered first.
    void knownValues() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        rememberKnownSecrets();
        QCOMPARE(log::redactedText(text), expected);
        QCOMPARE(log::redacted(text.toUtf8()).has_value(), text != expected);
        // The second pass still has the known values registered, so it shows that no part of a
        // value is left behind.
        QVERIFY2(!log::redacted(expected.toUtf8()), qPrintable(log::redactedText(expected)));
        if (!QJsonDocument::fromJson(text.toUtf8()).isNull())
            QVERIFY2(!QJsonDocument::fromJson(expected.toUtf8()).isNull(), qPrintable(expected));
        // Nothing is hidden by value while nothing is known.
        platform::forgetSecretsForTests();
        QVERIFY(!log::redactedText(text).contains(u"<redacted>"));
    }

    // A value that holds encodings of its own ("%20", "\u00e9", "&excl;", a backslash) is hidden
    // however a writer writes its other characters: a page's references, a JSON writer's escapes,
    // percent-encoding, a page within a JSON text split over an escaped line break.
    void ownEncodings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        for (const OwnEncodings& own : kOwnEncodings) {
            const QString& v = own.value;
            QTest::addRow("%s, a page", own.name)
                << v << u"<p>Sent to " + htmlWritten(v, own.asReferences) + u" today.</p>" << "<p>Sent to <redacted> today.</p>";
            QTest::addRow("%s, a JSON text", own.name)
                << v << u"{\"note\":\"" + jsonWritten(v) + u"\",\"n\":2}" << "{\"note\":\"<redacted>\",\"n\":2}";
            QTest::addRow("%s, percent-encoded", own.name)
                << v << u"GET /x?q=" + QString::fromLatin1(QUrl::toPercentEncoding(v)) + u"&page=2" << "GET /x?q=<redacted>&page=2";
            QTest::addRow("%s, a page in a JSON text, split over lines", own.name)
                << v
                << u"{\"page\":\"<p>" + jsonWritten(htmlWritten(v.left(own.split))) + u"\\n" +
                       jsonWritten(htmlWritten(v.mid(own.split))) + u" sent</p>\"}"
                << "{\"page\":\"<p><redacted>\\n<redacted> sent</p>\"}";
        }
        // Its own backslash percent-encoded, a JSON escape written over its next letter, and all of it
        // percent-encoded again: "%255c" is the "%5c" the first writer wrote.
        QTest::newRow("a \\x escape, percent-encoded, a JSON escape over it, percent-encoded again")
            << QStringLiteral("Vb\\x7a9k2w") << "GET /x?q=Vb%255c%5cu00787a9k2w&page=2" << "GET /x?q=<redacted>&page=2";
    }
    // Unlike knownValues, this test does not check whether a copy was made, only the result and
    // the second pass.
    void ownEncodings() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        platform::rememberSecret(value);
        QCOMPARE(log::redactedText(text), expected);
        QVERIFY2(!log::redacted(expected.toUtf8()), qPrintable(log::redactedText(expected)));
        if (!QJsonDocument::fromJson(text.toUtf8()).isNull())
            QVERIFY2(!QJsonDocument::fromJson(expected.toUtf8()).isNull(), qPrintable(expected));
    }

    // Values too short or that hold no credential are not remembered; cookies a reply sets are.
    void whatIsRemembered() {
        // "abc" is too short to be remembered, and "none" and " true " hold no credential, so none
        // of the three words may be hidden afterwards.
        platform::rememberSecret(QStringLiteral("abc"));
        platform::rememberSecret(QStringLiteral("none"));
        platform::rememberSecret(QStringLiteral(" true "));
        // One Set-Cookie header holds two cookies on two lines. The second one's value is quoted,
        // and the expected output hides it without its quotes. The Content-Type header and the
        // "Path" attribute are not remembered.
        platform::rememberSetCookies({{"Set-Cookie", "sid=ck7-Hq2w9; Path=/; HttpOnly\nlang=\"en-GB-x1\"; Max-Age=60"},
                                      {"Content-Type", "text/plain"}});
        QCOMPARE(log::redactedText(QStringLiteral("abc none true text/plain Path")), QStringLiteral("abc none true text/plain Path"));
        QCOMPARE(log::redactedText(QStringLiteral("seen ck7-Hq2w9 and en-GB-x1 in a note")),
                 QStringLiteral("seen <redacted> and <redacted> in a note"));
    }

    // The secrets the program holds are never pushed out by the cookies replies set, however many: a
    // load balancer that renews its cookie with every answer, a hundred answers on.
    void heldSecretsOutlastRotatingCookies() {
        // Three held values are registered before any cookie, then a hundred new cookies follow.
        const QByteArray password = "Zq7!pwAPP#9x";
        const QByteArray key = "pk-4f9e2c81-77ab";
        const QByteArray token = "tk-Zr81x0Qa5";
        platform::rememberSecret(QString::fromUtf8(password));
        platform::rememberSecret(QString::fromUtf8(key));
        platform::rememberSecret(QString::fromUtf8(token));
        QByteArray lastCookie;
        for (int i = 0; i < 100; ++i) {
            // Each cookie is new: i·7919 + 100003 written in base 36, so i = 0 gives "lb-255v".
            lastCookie = "lb-" + QByteArray::number(i * 7919 + 100003, 36);
            platform::rememberSetCookies({{"Set-Cookie", "AWSALB=" + lastCookie + "; Path=/; Expires=Tue, 01 Jun 2027 12:00:00 GMT"},
                                          {"Content-Type", "application/json"}});
        }
        // All three held values still go after a hundred cookies, and so does the last cookie.
        QCOMPARE(log::redactedText(QString::fromUtf8("Refused for " + password + " via " + key + " (" + token + "), cookie " + lastCookie)),
                 QStringLiteral("Refused for <redacted> via <redacted> (<redacted>), cookie <redacted>"));
        // A value the program holds that a reply sets as a cookie too stays held.
        platform::rememberSetCookies({{"Set-Cookie", "session=" + token}});
        for (int i = 0; i < 100; ++i)
            platform::rememberSetCookies({{"Set-Cookie", "AWSALB=lb-again-" + QByteArray::number(i)}});
        QCOMPARE(log::redactedText(QString::fromUtf8("token " + token)), QStringLiteral("token <redacted>"));
    }

    // A line that ends as a known value begins is written as it is unless the value's rest follows,
    // through every log function and over log lines (the password being "portrait1").
    void firstPartsWithoutTheirRest_data() {
        QTest::addColumn<QStringList>("texts");
        // An empty expected list means every line comes out as it went in.
        QTest::addColumn<QStringList>("expected");  // empty: the same
        QTest::newRow("ordinary lines") << QStringList{QStringLiteral("Uploaded portrait"), QStringLiteral("📥 Status Code: 200"),
                                                       QStringLiteral("Sort by portrait"), QStringLiteral("Order QM-portr"),
                                                       QStringLiteral("Status: portrait"), QStringLiteral("100 done")}
                                        << QStringList();
        QTest::newRow("rest on the next line") << QStringList{QStringLiteral("pw portrai"), QStringLiteral("t1 sent")}
                                               << QStringList{QStringLiteral("pw <redacted>"), QStringLiteral("<redacted> sent")};
        // The password spans three lines with an unrelated status line between them, and each of
        // its parts is hidden on its own line.
        QTest::newRow("three replies") << QStringList{QStringLiteral("   ↓ Response: {\"p\":\"port"), QStringLiteral("📥 Status Code: 200"),
                                                      QStringLiteral("rai"), QStringLiteral("t1\"}")}
                                       << QStringList{QStringLiteral("   ↓ Response: {\"p\":\"<redacted>"), QStringLiteral("📥 Status Code: 200"),
                                                      QStringLiteral("<redacted>"), QStringLiteral("<redacted>\"}")};
    }
    void firstPartsWithoutTheirRest() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        // The rows with nothing to hide give no expected lines, so the input is the expected
        // output.
        if (expected.isEmpty())
            expected = texts;
        platform::rememberSecret(QStringLiteral("portrait1"));
        // The joined text is checked first, then the same lines written one at a time through
        // log::line.
        QCOMPARE(log::redactedText(texts.join(u'\n')), expected.join(u'\n'));
        // Each mode runs in turn: without a sink, lines are queued for the log's writer; with one,
        // they are written at once.
        for (const bool withSink : {false, true}) {
            std::optional<test::LogLines> sink;
            if (withSink)
                sink.emplace();
            // Lines held back for a rest still have to come out. The capture must show every line,
            // changed or not.
            test::StdoutCapture capture;
            for (const QString& text : std::as_const(texts))
                log::line(text);
            QCOMPARE(capture.lines(), expected);
            if (sink)
                QCOMPARE(sink->lines(), expected);
        }
    }

    // A line held back for a rest that never comes is written once the log has been quiet a moment,
    // without a flush; the lines after it follow it, in order.
    void heldLineWrittenWhenQuiet() {
        platform::rememberSecret(QStringLiteral("portrait1"));
        test::LogLines sink;
        // Both lines end with a first part of "portrait1", so both are held back for a rest that
        // never comes.
        log::line(QStringLiteral("Sort by portrait"));
        log::line(QStringLiteral("Sort by portra"));
        // No flush is called. The lines must reach the sink, in order, once the log has been
        // quiet, within 60 s.
        QTRY_COMPARE_WITH_TIMEOUT(sink.lines(), (QStringList{QStringLiteral("Sort by portrait"), QStringLiteral("Sort by portra")}), 60000);
    }

    // A secret split over two log lines (a reply logged in two parts, other lines between them):
    // its first part ends one line and its rest begins a later one; both go, through every log
    // function, whether the lines are queued or written at once.
    void splitOverLogLines_data() {
        QTest::addColumn<bool>("withSink");
        QTest::newRow("queued") << false;
        QTest::newRow("sink") << true;
    }
    void splitOverLogLines() {
        QFETCH(bool, withSink);
        rememberKnownSecrets();
        std::optional<test::LogLines> sink;
        if (withSink)
            sink.emplace();
        test::StdoutCapture capture;
        // The key's first part ends this line, and the status line comes between it and the rest.
        log::line(QStringLiteral("   ↓ Response: {\"note\":\"kv9Pq-Lm"));
        log::line(QStringLiteral("📥 Status Code: 200"));
        // utf8Line joins its two arguments, so the rest starts the message text right after the
        // label.
        log::utf8Line("   ↓ Response: ", "3~Rt5!Xz/w\"}");
        // The body's trailing line break ends the line, so the token's first part is the last
        // thing on it.
        log::block("   ↓ Body: {\"n\":\"tQ8zR2\n");
        // The token's rest begins the second of the lines given to log::lines, after an address
        // line.
        log::lines({QStringLiteral("🌐 [Items] GET → https://shop.example/api/Items?page=2"), QStringLiteral("mW5yH7\"} and more")});
        log::line(QStringLiteral("Order 2026-06-01 shipped"));
        const QStringList expected{QStringLiteral("   ↓ Response: {\"note\":\"<redacted>"), QStringLiteral("📥 Status Code: 200"),
                                   QStringLiteral("   ↓ Response: <redacted>\"}"), QStringLiteral("   ↓ Body: {\"n\":\"<redacted>"),
                                   QStringLiteral("🌐 [Items] GET → https://shop.example/api/Items?page=2"),
                                   QStringLiteral("<redacted>\"} and more"), QStringLiteral("Order 2026-06-01 shipped")};
        // The split parts go in every mode, and the ordinary lines come out unchanged.
        QCOMPARE(capture.lines(), expected);
        if (sink)
            QCOMPARE(sink->lines(), expected);
    }

    // What the program is given is known where it takes it in: the password typed at sign-in, the
    // session token of the reply, the proxy key. A later reply that prints any of them, however
    // written, prints none.
    void secretsTheProgramHoldsAreKnown() {
        test::SampleServiceFixture fx;
        const QString password = QStringLiteral("Pw-hunter-9921");
        const QString token = QStringLiteral("tk-Zr81x0Qa5");
        // The proxy key comes from the fixture's configuration and is not registered here. It must
        // be known from the configuration alone.
        const QString key = fx.config().proxyKey;
        sample::Fault login;
        login.status = 200;
        // The faked sign-in answers 200 with a session token, so login succeeds and the token is
        // the one the program takes in.
        login.body = QByteArray("{\"message\":\"Login successful\",\"token\":\"") + token.toUtf8() + "\"}";
        fx->setFault(QStringLiteral("/api/login"), login);
        SessionManager session(fx.config());
        QVERIFY(QCoro::waitFor(session.login(QStringLiteral("admin@quillmoor.example"), password)));

        sample::Fault refused;
        refused.status = 403;
        // The refused reply echoes the password raw, the key percent-encoded, the token in base64
        // and raw, and the key raw.
        refused.body = "Forbidden: you sent " + password.toUtf8() + " as your name, then " + QUrl::toPercentEncoding(key) +
                       "; seen: " + token.toUtf8().toBase64() + ", " + token.toUtf8() + ", key " + key.toUtf8();
        fx->setFault(QStringLiteral("/api/printondemand"), refused);
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager notices{settings, sink};
        BackgroundSessionManager uploads;
        test::StdoutCapture capture;
        PrintondemandAPIService service(fx.config(), &notices, &uploads);
        // The 403 reply makes the fetch fail, which runIgnoringOutcome swallows, and its body is
        // logged on the way.
        runIgnoringOutcome(service.fetchAllOrders());
        const QString printed = capture.text();
        // The echo must still be printed around its placeholder, not dropped whole.
        QVERIFY2(printed.contains(QStringLiteral("Forbidden: you sent <redacted> as your name")), qPrintable(printed));
        // The token's base64 is 16 characters with no padding, and it must not appear either.
        for (const QString& secret : {password, token, key, QString::fromLatin1(token.toUtf8().toBase64())})
            QVERIFY2(!printed.contains(secret), qPrintable(secret + u'\n' + printed));
    }

    // A refused sign-in whose page echoes the password typed, written with numeric references without
    // ";" as a page may write them: the raw reply and the failure's text print it nowhere.
    void refusedSignInEchoingThePassword() {
        test::SampleServiceFixture fx;
        const QString password = QStringLiteral("Pw-hunter-9921");
        sample::Fault refused;
        refused.status = 401;
        // The password appears twice, once as decimal and once as hexadecimal references without
        // ";".
        refused.body = "<p>No account signs in with <b>" + written(password, u"d").toUtf8() + "</b> (" +
                       written(password, u"x").toUtf8() + ").</p>";
        fx->setFault(QStringLiteral("/api/login"), refused);
        SessionManager session(fx.config());
        test::StdoutCapture capture;
        // Sign-in must fail on the 401.
        QVERIFY(!QCoro::waitFor(session.login(QStringLiteral("admin@quillmoor.example"), password)));
        const QString printed = capture.text();
        // Both the raw reply and the failure's text print the page with both echoes hidden.
        QCOMPARE(printed.count(QStringLiteral("<p>No account signs in with <b><redacted></b> (<redacted>).</p>")), 2);
        // Not one reference is left, so no part of the password stays written as references.
        QVERIFY2(!printed.contains(u"&#"), qPrintable(printed));
    }

    // A refused sign-in whose page echoes a password that holds encodings of its own, the page's
    // writer escaping its other characters: neither the reply's line nor the failure's prints it.
    void refusedSignInEchoingAnEncodedPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("echo");  // the echo as the log writes it
        const QString ampersand = QStringLiteral("Tr&ck%20er9");
        // The password's own "%20" is written as it is, and only its "&" is escaped by the page.
        QTest::newRow("a page, &amp;") << ampersand << QByteArray("<p>No account signs in with <b>Tr&amp;ck%20er9</b>.</p>")
                                       << "<p>No account signs in with <b><redacted></b>.</p>";
        QTest::newRow("JSON, \\u0026") << ampersand << QByteArray("{\"message\":\"No account signs in with Tr\\u0026ck%20er9\"}")
                                      << "No account signs in with <redacted>";
        // The digit is written as a reference while the value's own "%35" stays as it is.
        QTest::newRow("a page, a digit as a reference") << QStringLiteral("Hx4%35qzWn8")
                                                        << QByteArray("<p>No account signs in with <b>Hx&#52;%35qzWn8</b>.</p>")
                                                        << "<p>No account signs in with <b><redacted></b>.</p>";
    }
    void refusedSignInEchoingAnEncodedPassword() {
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        QFETCH(QString, echo);
        test::SampleServiceFixture fx;
        sample::Fault refused;
        refused.status = 401;
        refused.body = body;
        fx->setFault(QStringLiteral("/api/login"), refused);
        SessionManager session(fx.config());
        test::StdoutCapture capture;
        QVERIFY(!QCoro::waitFor(session.login(QStringLiteral("admin@quillmoor.example"), password)));
        const QStringList lines = capture.lines();
        const QString printed = lines.join(u'\n');
        // The reply's line and the failure's ("❌ Login failed: serverError(…)").
        QCOMPARE(lines.filter(echo).size(), 2);
        QVERIFY2(lines.filter(QStringLiteral("Login failed")).join(u'\n').contains(u"<redacted>"), qPrintable(printed));
        // Neither the password nor a tail from its own encoding onwards is printed anywhere.
        for (const QString& part : {password, QStringLiteral("ck%20er9"), QStringLiteral("%35qzWn8")})
            QVERIFY2(!printed.contains(part), qPrintable(part + u'\n' + printed));
    }

    // Every log function writes the redacted text, and the sink sees what was written: queued for the
    // log's writer when no sink is set, written at once when one is.
    void logFunctions_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("withSink");
        // Four functions by two modes make 8 rows, and each function is picked by its number in
        // the switch below.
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
        // The third line holds user info and a "key=" value in its query.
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
        // log::block is given all three lines as one UTF-8 block, each ended by a line break, and
        // it must print three lines.
        case 2: log::block((first + u'\n' + second + u'\n' + third + u'\n').toUtf8()); break;
        case 3:
            for (const QString& text : {first, second, third})
                log::utf8Line(text.left(5).toUtf8(), text.mid(5).toUtf8());
            break;
        }
        // The first line has nothing to hide and must come out unchanged in every function.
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
                    // The three log functions take turns by line number, so queued lines of each
                    // kind interleave.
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
        // A whole line must match, with "token=" hidden and nothing from another line mixed in.
        static const QRegularExpression shape(QStringLiteral("^thread (\\d) line (\\d+) token=<redacted>$"));
        for (const QString& text : capture.lines()) {
            const QRegularExpressionMatch match = shape.match(text);
            // Other output on standard output is skipped. Only lines that begin like the threads'
            // lines are checked.
            if (!text.startsWith(u"thread "))
                continue;
            QVERIFY2(match.hasMatch(), qPrintable(text));
            const int t = match.captured(1).toInt();
            // Each thread's line numbers must come out in the order it logged them, starting at 0.
            QCOMPARE(match.captured(2).toInt(), next[size_t(t)]);
            ++next[size_t(t)];
            ++seen;
        }
        // 3 threads of 2000 lines each: all 6000 must appear, none lost.
        QCOMPARE(seen, kThreads * kLines);
    }

    // Bodies logged outside sign-in reach standard output without their secrets, their lines'
    // labels as they were.
    void bodiesOutsideSignIn_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The long-body row gives no line and is checked by its start and by its secrets instead.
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
            // The block request is awaited through awaitSingle, and a refusal is swallowed like
            // any other failure.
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
        // Exactly one request must reach the sample service, so what was printed came from a
        // single reply.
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
