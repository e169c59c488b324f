// The strict JSON reader and the shared text rules every wire record and screen builds on.

#include "TestMain.h"
#include "TestSupport.h"
#include "records/Json.h"
#include "records/WireText.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace tst_json {

using namespace quillmoor;

namespace {

// (moc reads raw string literals as plain ones: keep their quotes balanced and free of backslashes.)

// Parses `text`, takes member "v" of the root object and hands it to `read`.
template <typename F>
void readMember(const char* text, F&& read) {
    // The document is a local and the object handed to `read` comes from it, so `read` runs while
    // the document is still alive; a body that does not parse throws JsonError before `read` is
    // called.
    JsonDocument doc{QByteArray(text)};
    read(doc.root().toObject());
}

// What a list reply decodes to, each element read as {"n": integer}: the count, then the numbers in
// order, or the error text.
QString itemText(const JsonValue& item, qsizetype index) {
    // The place label is built inside a lambda, so the string formatting is handed to
    // withJsonPlace rather than done for every element up front. The value is int64 of member "n",
    // so a missing, quoted, fractional or out-of-range "n" throws JsonError (see integers).
    // Example: element {"n":3} at index 2 gives "3".
    return QString::number(withJsonPlace([&] { return QStringLiteral("items[%1]").arg(index); },
                                         [&] { return item.toObject().int64("n"); }));
}

// array("items") throws JsonError when the member is missing, null or not an array (see
// requiredKeys). The count line goes out before any element is read, so a bad element still leaves
// "count N" and the earlier numbers in `out`.
void appendWholeList(QStringList& out, const JsonValue& root) {
    const JsonArray items = root.toObject().array("items");
    out << QStringLiteral("count %1").arg(items.size());
    // Post-increment gives the first element index 0, matching the index JsonListReader hands its
    // element callback.
    qsizetype index = 0;
    for (const JsonValue item : items)
        out << itemText(item, index++);
}

// Parses the whole body and walks its list.
QStringList decodedWhole(const QByteArray& body) {
    // A JsonError from parsing or from reading an element adds one "error: " line after whatever
    // was already appended. Example: the "fraction" row gives "count 2", "1", then the error for
    // 1.5.
    QStringList out;
    try {
        const JsonDocument document(body);
        appendWholeList(out, document.root());
    } catch (const JsonError& e) {
        out << QStringLiteral("error: ") + e.message();
    }
    // Returned by value; listReader compares it against the reader's lines.
    return out;
}

// The same through JsonListReader; `streamed` tells whether it read the list itself (its count
// came from the reader, not from a whole document).
QStringList decodedByReader(const QByteArray& body, bool& streamed) {
    // `streamed` is cleared first, so a body where the count callback never fires leaves it false
    // even when `out` ends up full.
    QStringList out;
    streamed = false;
    try {
        // visit takes three callbacks: the list's count, each element with its index, and a
        // fallback handed the whole root. The fallback reuses appendWholeList, so both paths give
        // the same lines when the reader does not read the list itself.
        JsonListReader::visit(
            body, "items",
            [&](qsizetype count) {
                // The count callback is the only place that sets `streamed`; the `streamed` column
                // of listReader_data checks it row by row.
                streamed = true;
                out << QStringLiteral("count %1").arg(count);
            },
            [&](const JsonValue& item, qsizetype index) { out << itemText(item, index); },
            [&](const JsonValue& root) { appendWholeList(out, root); });
    } catch (const JsonError& e) {
        // Elements handed on before a failure are not taken back: only the failure counts.
        out = QStringList{QStringLiteral("error: ") + e.message()};
    }
    // On success this holds the count line and then one line per element, in list order.
    return out;
}

}  // namespace

class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other slot, so formatting starts from a known locale. The slots that
    // switch the default to German call useEnglishUSLocale again at their end.
    void initTestCase() { test::useEnglishUSLocale(); }

    // ---- Json.h ----

    void requiredKeys_data() {
        // Each row names the JSON body, the typed getter that reads "v" and whether that getter
        // must accept the value.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");  // which typed reader asks for "v"
        QTest::addColumn<bool>("ok");

        // The getters do not convert between kinds: a quoted "5" is refused by int64 and null is
        // refused by string and object alike. A plain integer is still accepted as a number
        // ("number given integer").
        QTest::newRow("string") << QByteArray(R"({"v":"x"})") << "string" << true;
        QTest::newRow("string missing") << QByteArray(R"({"w":"x"})") << "string" << false;
        QTest::newRow("string null") << QByteArray(R"({"v":null})") << "string" << false;
        QTest::newRow("string given a number") << QByteArray(R"({"v":5})") << "string" << false;
        QTest::newRow("int given text") << QByteArray(R"({"v":"5"})") << "int" << false;
        QTest::newRow("int given bool") << QByteArray(R"({"v":true})") << "int" << false;
        QTest::newRow("number given text") << QByteArray(R"({"v":"5.5"})") << "number" << false;
        QTest::newRow("number given integer") << QByteArray(R"({"v":5})") << "number" << true;
        QTest::newRow("bool given number") << QByteArray(R"({"v":1})") << "bool" << false;
        QTest::newRow("bool") << QByteArray(R"({"v":false})") << "bool" << true;
        QTest::newRow("array given object") << QByteArray(R"({"v":{}})") << "array" << false;
        QTest::newRow("object given array") << QByteArray(R"({"v":[]})") << "object" << false;
        QTest::newRow("object null") << QByteArray(R"({"v":null})") << "object" << false;
    }

    // The document is parsed outside the try, so a row whose JSON did not parse would fail the
    // slot rather than count as a refusal.
    void requiredKeys() {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        JsonDocument doc(json);
        const JsonObject o = doc.root().toObject();
        // `threw` and `message` record the first JsonError, so the checks below run after the try
        // whichever getter was used.
        bool threw = false;
        QString message;
        try {
            if (kind == u"string")
                (void)o.string("v");
            else if (kind == u"int")
                (void)o.int64("v");
            else if (kind == u"number")
                (void)o.number("v");
            else if (kind == u"bool")
                (void)o.boolean("v");
            else if (kind == u"array")
                (void)o.array("v");
            else if (kind == u"object")
                (void)o.object("v");
        } catch (const JsonError& e) {
            threw = true;
            message = e.message();
        }
        // A getter must throw exactly when the row says it must refuse. The prefix check after it
        // skips the row whose body holds only key "w", the missing-key case.
        QCOMPARE(threw, !ok);
        // A failure names the key it failed at, whatever the reason.
        if (threw && !json.contains("\"w\""))
            QVERIFY2(message.startsWith(u"v: ") && !message.startsWith(u"v: v:"), qPrintable(message));
    }

    // Each opt getter returns nullopt for a null member as well as an absent one. find is the only
    // shown call that tells the two apart.
    void optionalKeys() {
        readMember(R"({"v":null,"s":"x","n":3})", [](const JsonObject& o) {
            QCOMPARE(o.optString("v"), std::nullopt);        // null
            QCOMPARE(o.optString("absent"), std::nullopt);   // absent
            QCOMPARE(o.optString("s"), std::optional<QString>(QStringLiteral("x")));
            QCOMPARE(o.optInt64("n"), std::optional<qint64>(3));
            QVERIFY(o.find("v").has_value());     // raw access tells null from absent
            QVERIFY(!o.find("absent").has_value());
            QVERIFY(!o.optArray("v").has_value());
            QVERIFY(!o.optObject("absent").has_value());
            // Present with the wrong type still fails.
            QVERIFY_THROWS_EXCEPTION(JsonError, o.optString("n"));
            QVERIFY_THROWS_EXCEPTION(JsonError, o.optInt64("s"));
            QVERIFY_THROWS_EXCEPTION(JsonError, o.optArray("s"));
        });
    }

    // The members around "v" nest objects, arrays and null. Reading "v" must skip over them
    // without tripping on any of them.
    void unlistedKeysIgnored() {
        readMember(R"({"extra":{"deep":[1,2,{"x":null}]},"v":"kept","more":[true]})", [](const JsonObject& o) {
            QCOMPARE(o.string("v"), QStringLiteral("kept"));
        });
    }

    // int64 accepts any JSON number whose value is a whole number inside the qint64 range. That
    // covers the spellings 5.0 and 1e2, and the exact ends -9223372036854775808 and
    // 9223372036854775807. Fractions and anything beyond the range are refused: max + 1, uint64
    // max and ±1e19 are all past roughly 9.22e18.
    void integers_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("plain") << QByteArray("5") << true << qint64(5);
        QTest::newRow("negative") << QByteArray("-42") << true << qint64(-42);
        QTest::newRow("5.0") << QByteArray("5.0") << true << qint64(5);
        QTest::newRow("1e2") << QByteArray("1e2") << true << qint64(100);
        QTest::newRow("5.5") << QByteArray("5.5") << false << qint64(0);
        QTest::newRow("-0.5") << QByteArray("-0.5") << false << qint64(0);
        QTest::newRow("max") << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("min") << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        QTest::newRow("max + 1") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("uint64 max") << QByteArray("18446744073709551615") << false << qint64(0);
        QTest::newRow("1e19") << QByteArray("1e19") << false << qint64(0);
        QTest::newRow("-1e19") << QByteArray("-1e19") << false << qint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
    }

    void integers() {
        QFETCH(QByteArray, number);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        // Wraps the row's number as member "v", e.g. "1e2" becomes {"v":1e2}.
        const QByteArray text = "{\"v\":" + number + "}";
        JsonDocument doc(text);
        const JsonObject o = doc.root().toObject();
        if (ok) {
            QCOMPARE(o.int64("v"), expected);
        } else {
            // The optional getter must refuse an out-of-range or fractional number too: it yields
            // nullopt only for null or an absent member.
            QVERIFY_THROWS_EXCEPTION(JsonError, o.int64("v"));
            QVERIFY_THROWS_EXCEPTION(JsonError, o.optInt64("v"));
        }
        // Any number reads as a double.
        QVERIFY(std::isfinite(o.number("v")));
    }

    // The list reader gives what decoding the whole document gives, for every body: the same
    // elements and count, or the same error text; `streamed` is whether it read the list itself
    // rather than a whole document.
    void listReader_data() {
        // `body` is the raw reply. `streamed` says whether JsonListReader should report a count of
        // its own instead of falling back to the whole root.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("streamed");
        // 600 nested empty arrays in a row, placed inside "items" by the "too deep" row.
        const QByteArray deep = QByteArray(600, '[') + QByteArray(600, ']');
        // clang-format off
        QTest::newRow("three") << QByteArray("{\"items\":[{\"n\":1},{\"n\":2},{\"n\":3}]}") << true;
        QTest::newRow("empty list") << QByteArray("{\"items\":[]}") << true;
        QTest::newRow("white space everywhere") << QByteArray(" \r\n{ \"items\" :\t[ {\"n\" : 1} ,\n{\"n\":2} ] } \n") << true;
        // The string "}]" after the list must be read as text; a scan that ignored string quoting
        // would see a closing bracket in it.
        QTest::newRow("values beside") << QByteArray("{\"total\":2,\"meta\":{\"a\":[1,{\"b\":null}]},\"items\":[{\"n\":1},{\"n\":2}],\"z\":\"}]\"}") << true;
        // Duplicate keys: the reader must pick the same "items" list that decoding the whole
        // document reads, so both produce the same count and number.
        QTest::newRow("first of two lists") << QByteArray("{\"items\":[{\"n\":1}],\"items\":[{\"n\":2}]}") << true;
        // The strings contain escaped quotes, brackets, commas and backslashes. Finding where an
        // element ends must respect the escapes.
        QTest::newRow("escapes in elements") << QByteArray("{\"items\":[{\"s\":\"a\\\"],}\\\\\",\"n\":1},{\"n\":2,\"s\":\"\\\\\"}]}") << true;
        QTest::newRow("nested elements") << QByteArray("{\"items\":[{\"x\":[[{\"y\":[]}],{}],\"n\":7}]}") << true;
        QTest::newRow("unicode in elements") << QByteArray("{\"items\":[{\"s\":\"caf\xc3\xa9 \\ud83d\\udc36\",\"n\":1}]}") << true;
        QTest::newRow("integral double") << QByteArray("{\"items\":[{\"n\":1e2},{\"n\":5.0}]}") << true;
        // These numbers parse as JSON but fail int64 when the element is read. The reader has
        // already counted the list, and only the final error line is compared.
        QTest::newRow("huge integer") << QByteArray("{\"items\":[{\"n\":123456789012345678901234567890}]}") << true;
        QTest::newRow("beyond int64") << QByteArray("{\"items\":[{\"n\":9223372036854775808}]}") << true;
        QTest::newRow("beyond double") << QByteArray("{\"items\":[{\"n\":1},{\"n\":1e400}]}") << true;
        QTest::newRow("fraction") << QByteArray("{\"items\":[{\"n\":1},{\"n\":1.5}]}") << true;
        QTest::newRow("element of wrong type") << QByteArray("{\"items\":[{\"n\":1},[2]]}") << true;
        QTest::newRow("member of wrong type") << QByteArray("{\"items\":[{\"n\":\"1\"}]}") << true;
        QTest::newRow("member missing") << QByteArray("{\"items\":[{\"m\":1}]}") << true;
        // Decoding the whole body fails on the second element's syntax before any record is read.
        // The reader must therefore report that syntax error, not the type error of the first
        // element it could have read earlier. The next row does the same with a byte that is not
        // valid UTF-8.
        QTest::newRow("bad record, then not JSON") << QByteArray("{\"items\":[{\"n\":\"x\"},{\"n\":01}]}") << true;
        QTest::newRow("bad record, then bad text") << QByteArray("{\"items\":[{\"n\":\"x\"},{\"n\":1,\"s\":\"\xff\"}]}") << true;
        QTest::newRow("element not JSON") << QByteArray("{\"items\":[{\"n\":1},{\"n\":tru}]}") << true;
        QTest::newRow("brackets crossed") << QByteArray("{\"items\":[{\"n\":[1}],{\"n\":1}]}") << true;
        // A raw tab inside a string is a control character, which JSON strings do not allow
        // unescaped.
        QTest::newRow("control character") << QByteArray("{\"items\":[{\"n\":1,\"s\":\"a\tb\"}]}") << true;
        // From here on the count callback must not fire. The output still has to equal the
        // whole-document result, which for these rows is a plain error or a fallback read.
        QTest::newRow("list missing") << QByteArray("{\"other\":[]}") << false;
        QTest::newRow("list null") << QByteArray("{\"items\":null}") << false;
        QTest::newRow("list an object") << QByteArray("{\"items\":{\"n\":1}}") << false;
        QTest::newRow("root a list") << QByteArray("[{\"n\":1}]") << false;
        QTest::newRow("root a number") << QByteArray("42") << false;
        QTest::newRow("empty object") << QByteArray("{}") << false;
        // The key decodes to "items", but the reader is expected not to stream it. Matching it is
        // left to the fallback, which reads the whole root.
        QTest::newRow("escaped key") << QByteArray("{\"it\\u0065ms\":[{\"n\":1}]}") << false;
        QTest::newRow("cut in a list") << QByteArray("{\"items\":[{\"n\":1},{\"n\":2}") << false;
        QTest::newRow("cut after a list") << QByteArray("{\"items\":[{\"n\":1}]") << false;
        QTest::newRow("cut in a string") << QByteArray("{\"items\":[{\"n\":1,\"s\":\"ab") << false;
        QTest::newRow("trailing comma in list") << QByteArray("{\"items\":[{\"n\":1},]}") << false;
        QTest::newRow("trailing comma in object") << QByteArray("{\"items\":[{\"n\":1}],}") << false;
        QTest::newRow("two scalars") << QByteArray("{\"items\":[1 2]}") << false;
        QTest::newRow("bad value beside") << QByteArray("{\"meta\":tru,\"items\":[{\"n\":1}]}") << false;
        QTest::newRow("trailing text") << QByteArray("{\"items\":[{\"n\":1}]} x") << false;
        // A leading UTF-8 byte order mark makes the body invalid JSON here.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"items\":[]}") << false;
        QTest::newRow("too deep") << QByteArray("{\"items\":[" + deep + "]}") << false;
        QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // clang-format on
    }

    // `expected` is the whole-document result. When it ends in an error, only that last line is
    // compared, because decodedByReader replaces its output with the error alone. Example: for the
    // "fraction" row the whole decode gives "count 2", "1", then the error; the reader must give
    // just that error line.
    void listReader() {
        QFETCH(QByteArray, body);
        QFETCH(bool, streamed);
        bool read = false;
        const QStringList expected = decodedWhole(body);
        QCOMPARE(decodedByReader(body, read), expected.last().startsWith(QLatin1String("error")) ? expected.mid(expected.size() - 1) : expected);
        QCOMPARE(read, streamed);
    }

    // Every row must make the JsonDocument constructor itself throw, including a body that is only
    // white space.
    void badDocuments_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank") << QByteArray("  \n");
        QTest::newRow("cut short object") << QByteArray(R"({"Orders":[{"ID":1,)");
        QTest::newRow("cut short string") << QByteArray("{\"a\":\"unterminated");
        QTest::newRow("cut short array") << QByteArray("[1,2");
        QTest::newRow("not json") << QByteArray("<html>502 Bad Gateway</html>");
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    }

    void badDocuments() {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(JsonError, JsonDocument{body});
    }

    // A body with room past its end (as the network layer hands it over) is parsed where it lies:
    // only its own bytes count, and the document keeps its strings after the body is gone.
    void bodyWithRoomParsedWhereItLies() {
        // `whole` holds one object followed by a second after a space. The cut below leaves the
        // tail of it in the spare capacity.
        const QByteArray whole(R"({"a":"x","b":[1]} {"a":"y"})");
        QByteArray cut = whole;
        // Room for kJsonReadPastEnd bytes is reserved before truncating, so the bytes after the
        // cut stay in memory past size(). The QVERIFY confirms the truncate kept that room.
        cut.reserve(whole.size() + kJsonReadPastEnd);
        cut.truncate(whole.indexOf(',') + 1);  // `{"a":"x",` with the rest still in the room
        QVERIFY(cut.capacity() - cut.size() >= kJsonReadPastEnd);
        // Only `{"a":"x",` counts. If the parser went on into the spare room it would find a
        // complete object, so a throw shows it stopped at size().
        QVERIFY_THROWS_EXCEPTION(JsonError, JsonDocument{cut});

        // `{"a":"x","b":[1]}`, the text up to the first space, given spare room of its own.
        auto body = std::make_unique<QByteArray>(whole.left(whole.indexOf(' ')));
        body->reserve(body->size() + kJsonReadPastEnd);
        JsonDocument doc(*body);
        // The body is destroyed before anything is read. Both lookups below must still succeed, so
        // the document's strings and array do not rely on the body's storage.
        body.reset();
        QCOMPARE(doc.root().toObject().string("a"), QStringLiteral("x"));
        QCOMPARE(doc.root().toObject().array("b").size(), 1);
    }

    void arraysIterateInOrder() {
        // The array mixes an integer, a string, null and an object, so iteration order can be
        // checked by type.
        JsonDocument doc(QByteArray(R"({"a":[10,"x",null,{"k":1}]})"));
        const JsonArray a = doc.root().toObject().array("a");
        QCOMPARE(a.size(), 4);
        QList<JsonValue::Type> types;
        for (const JsonValue v : a)
            types.append(v.type());
        QCOMPARE(types, (QList<JsonValue::Type>{JsonValue::Type::Integer, JsonValue::Type::String,
                                                JsonValue::Type::Null, JsonValue::Type::Object}));
        QCOMPARE(a.at(1).toString(), QStringLiteral("x"));
        // Index 4 is one past the last of the 4 elements, and at() reports it with JsonError.
        QVERIFY_THROWS_EXCEPTION(JsonError, a.at(4));
    }

    void unicodeStrings() {
        // JSON escapes: \u00e9, a surrogate pair, an escaped quote.
        JsonDocument doc(QByteArray("{\"v\":\"Caf\\u00e9 \\ud83d\\udc36 \\\"q\\\"\"}"));
        QCOMPARE(doc.root().toObject().string("v"), QString::fromUtf8("Café 🐶 \"q\""));
    }

    // ---- WireText.h ----

    void rfc3339_data() {
        // An invalid expected QDateTime means the parser must return nothing for that text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: no date
        // Builds the expected instant in UTC, with milliseconds defaulting to 0.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("fraction Z") << "2024-05-01T10:20:30.123Z" << utc(2024, 5, 1, 10, 20, 30, 123);
        QTest::newRow("one digit fraction") << "2024-05-01T10:20:30.5Z" << utc(2024, 5, 1, 10, 20, 30, 500);
        QTest::newRow("six digit fraction") << "2024-05-01T10:20:30.123456Z" << utc(2024, 5, 1, 10, 20, 30, 123);
        QTest::newRow("no fraction Z") << "2024-05-01T10:20:30Z" << utc(2024, 5, 1, 10, 20, 30);
        // The offset is subtracted to reach UTC: 10:20:30+02:00 becomes 08:20:30Z, and
        // 10:20:30.250-03:30 below becomes 13:50:30.250Z.
        QTest::newRow("offset") << "2024-05-01T10:20:30+02:00" << utc(2024, 5, 1, 8, 20, 30);
        QTest::newRow("negative offset with fraction")
            << "2024-05-01T10:20:30.250-03:30" << utc(2024, 5, 1, 13, 50, 30, 250);
        // 01:00 at +05:00 is 20:00 UTC the day before, which here also falls in the year before.
        QTest::newRow("offset across midnight") << "2024-01-01T01:00:00+05:00" << utc(2023, 12, 31, 20, 0, 0);
        // A zone (Z or ±hh:mm) and seconds are required, and so is an upper-case "T". The text
        // must be exactly the timestamp, with no leading or trailing characters.
        QTest::newRow("date alone") << "2024-05-01" << QDateTime();
        QTest::newRow("no zone") << "2024-05-01T10:20:30" << QDateTime();
        QTest::newRow("no zone with fraction") << "2024-05-01T10:20:30.123" << QDateTime();
        QTest::newRow("blank separator") << "2024-05-01 10:20:30Z" << QDateTime();
        QTest::newRow("offset without colon") << "2024-05-01T10:20:30+0200" << QDateTime();
        QTest::newRow("empty fraction") << "2024-05-01T10:20:30.Z" << QDateTime();
        QTest::newRow("no seconds") << "2024-05-01T10:20Z" << QDateTime();
        QTest::newRow("month 13") << "2024-13-01T10:20:30Z" << QDateTime();
        QTest::newRow("30 February") << "2024-02-30T10:20:30Z" << QDateTime();
        QTest::newRow("hour 24") << "2024-05-01T24:00:00Z" << QDateTime();
        QTest::newRow("trailing text") << "2024-05-01T10:20:30Zx" << QDateTime();
        QTest::newRow("leading blank") << " 2024-05-01T10:20:30Z" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // The year range ends: a zone shift may not leave the years 1…9999 in UTC.
        QTest::newRow("first instant") << "0001-01-01T00:00:00Z" << utc(1, 1, 1, 0, 0, 0);
        QTest::newRow("last instant") << "9999-12-31T23:59:59.999Z" << utc(9999, 12, 31, 23, 59, 59, 999);
        // 00:30+01:00 on 0001-01-01 is 23:30 UTC on 31 December of year 0, outside years 1 to
        // 9999, so it is refused. The next row goes past 9999 the same way.
        QTest::newRow("shift before year 1") << "0001-01-01T00:30:00+01:00" << QDateTime();
        QTest::newRow("shift past year 9999") << "9999-12-31T23:00:00-02:00" << QDateTime();
        QTest::newRow("year 0") << "0000-06-01T00:00:00Z" << QDateTime();
    }

    void rfc3339() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // parseRfc3339 returns an optional: empty when the text is refused.
        const auto parsed = wire::parseRfc3339(text);
        if (!expected.isValid()) {
            // If a refused text was parsed anyway, the failure message shows what it was parsed
            // to.
            QVERIFY2(!parsed, qPrintable(parsed ? parsed->toString(Qt::ISODateWithMs) : QString()));
            return;
        }
        QVERIFY(parsed);
        // Instants are compared as milliseconds since the epoch, so the zone the result is stored
        // in does not matter.
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    void isoUtcString() {
        // 07:06:07.890 at UTC+2 is 05:06:07.890 UTC. The expected text keeps whole seconds only,
        // dropping the .890.
        const QDateTime withOffset =
            QDateTime(QDate(2026, 3, 4), QTime(7, 6, 7, 890), Qt::OffsetFromUTC, 2 * 3600);
        QCOMPARE(wire::isoUtcString(withOffset), QStringLiteral("2026-03-04T05:06:07Z"));
        // Round trip through the parser.
        const auto back = wire::parseRfc3339(wire::isoUtcString(withOffset));
        QVERIFY(back);
        // Compared in seconds, because the written text has no milliseconds to bring back.
        QCOMPARE(back->toSecsSinceEpoch(), withOffset.toSecsSinceEpoch());
        // Dates the reader would refuse are not written at all; the range ends are.
        QCOMPARE(wire::isoUtcString(QDateTime(QDate(10000, 1, 1), QTime(1, 0), Qt::UTC)), QString());
        QCOMPARE(wire::isoUtcString(QDateTime(QDate(-1, 12, 31), QTime(23, 0), Qt::UTC)), QString());
        QCOMPARE(wire::isoUtcString(QDateTime()), QString());
        const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        QCOMPARE(wire::isoUtcString(first), QStringLiteral("0001-01-01T00:00:00Z"));
        // The first instant the parser accepts must be written and read back exactly.
        QCOMPARE(wire::parseRfc3339(wire::isoUtcString(first)), std::optional<QDateTime>(first));
    }

    // Whole values keep a trailing ".0", and digits are written in full up to 1e16 and 2^53. From
    // 1e21 the exponent form is used with a signed two-digit exponent. 0.0001 is still written in
    // full, while 0.00001 becomes 1e-05. Negative zero keeps its sign.
    void shortestDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30") << 30.0 << "30.0";
        QTest::newRow("29.99") << 29.99 << "29.99";
        QTest::newRow("0.1") << 0.1 << "0.1";
        // 0.1 + 0.2 is not exactly 0.3 as a double. The shortest text that reads back to it needs
        // all 17 significant digits.
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("0") << 0.0 << "0.0";
        QTest::newRow("-0") << -0.0 << "-0.0";
        QTest::newRow("-12.5") << -12.5 << "-12.5";
        QTest::newRow("100000") << 100000.0 << "100000.0";
        QTest::newRow("3000000") << 3000000.0 << "3000000.0";
        QTest::newRow("1e16") << 1e16 << "10000000000000000.0";
        QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992.0";
        QTest::newRow("1e21") << 1e21 << "1e+21";
        QTest::newRow("1.5e300") << 1.5e300 << "1.5e+300";
        QTest::newRow("0.001") << 0.001 << "0.001";
        QTest::newRow("0.0001") << 0.0001 << "0.0001";
        QTest::newRow("0.00001") << 0.00001 << "1e-05";
        QTest::newRow("1.25e-7") << 1.25e-7 << "1.25e-07";
    }

    void shortestDecimal() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(wire::shortestDecimal(value), expected);
        // The text reads back as the same value.
        const auto back = wire::parseNumber(expected);
        QVERIFY(back);
        QCOMPARE(*back, value);
    }

    // Rounding is half to even on the stored double. 12.5 goes down to 12, 13.5 up to 14 and 0.5
    // to 0. 2.675 is stored slightly below 2.675, so it rounds to 2.67.
    void fixedAndDollars_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12.5 half-even down") << 12.5 << 0 << "$12";
        QTest::newRow("13.5 half-even up") << 13.5 << 0 << "$14";
        QTest::newRow("0.5") << 0.5 << 0 << "$0";
        QTest::newRow("2.675 is below half") << 2.675 << 2 << "$2.67";
        QTest::newRow("1234.5 two places") << 1234.5 << 2 << "$1234.50";
        // The dollar sign comes before the minus sign: "$-3.14".
        QTest::newRow("negative") << -3.14159 << 2 << "$-3.14";
    }

    void fixedAndDollars() {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(wire::dollars(value, precision), expected);
        // fixed gives the same text as dollars without the leading "$".
        QCOMPARE(wire::fixed(value, precision), expected.mid(1));
    }

    void fixedIgnoresProcessLocale() {
        // German uses a decimal comma, so a locale-following formatter would write "1234,5". The
        // default is reset to English (US) afterwards for the slots that follow.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(wire::fixed(1234.5, 1), QStringLiteral("1234.5"));
        test::useEnglishUSLocale();
    }

    void parseNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        // Only a plain decimal number is accepted: a leading "." is allowed, but surrounding
        // blanks, trailing letters, a decimal comma, inf, nan and values past the double range
        // such as 1e400 are not.
        QTest::newRow("12") << "12" << true << 12.0;
        QTest::newRow("12.5") << "12.5" << true << 12.5;
        QTest::newRow("-0.25") << "-0.25" << true << -0.25;
        QTest::newRow("1e3") << "1e3" << true << 1000.0;
        QTest::newRow(".5") << ".5" << true << 0.5;
        QTest::newRow("leading blank") << " 12" << false << 0.0;
        QTest::newRow("trailing blank") << "12 " << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("abc") << "abc" << false << 0.0;
        QTest::newRow("12abc") << "12abc" << false << 0.0;
        QTest::newRow("comma decimal") << "12,5" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("1e400") << "1e400" << false << 0.0;
    }

    void parseNumber() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        const auto value = wire::parseNumber(text);
        QCOMPARE(value.has_value(), ok);
        // The value is checked only for accepted rows; refused rows carry a placeholder 0.0.
        if (ok)
            QCOMPARE(*value, expected);
    }

    void parseNumberIgnoresProcessLocale() {
        // A decimal comma locale must not change the rule.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(wire::parseNumber(u"12.5"), std::optional<double>(12.5));
        QCOMPARE(wire::parseNumber(u"12,5"), std::nullopt);
        test::useEnglishUSLocale();
    }

    // trimBlanks removes spaces, tabs and Unicode spaces such as the no-break and em space from
    // both ends, but stops at a line break. trimWhitespace removes line breaks too. Example
    // "mixed": " \t\r\n a \n\t " gives "\r\n a \n" for blanks and "a" for whitespace.
    void trimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blanks");      // trimBlanks
        QTest::addColumn<QString>("whitespace");  // trimWhitespace
        QTest::newRow("spaces") << "  a b  " << "a b" << "a b";
        QTest::newRow("tabs") << "\ta\t" << "a" << "a";
        QTest::newRow("no-break space") << QString::fromUtf8("\u00A0a\u00A0") << "a" << "a";
        QTest::newRow("em space") << QString::fromUtf8("\u2003a\u2003") << "a" << "a";
        QTest::newRow("line breaks kept") << "\na\n" << "\na\n" << "a";
        QTest::newRow("mixed") << " \t\r\n a \n\t " << "\r\n a \n" << "a";
        QTest::newRow("only blanks") << " \t " << "" << "";
        QTest::newRow("inner kept") << "a \t b" << "a \t b" << "a \t b";
    }

    void trimming() {
        QFETCH(QString, text);
        QFETCH(QString, blanks);
        QFETCH(QString, whitespace);
        QCOMPARE(wire::trimBlanks(text), blanks);
        QCOMPARE(wire::trimWhitespace(text), whitespace);
    }

    // Outside text as shown: cases spelled with named controls, e.g. "{RLO}" for U+202E.
    void isolated_data() {
        // Controls in the text are spelled by name and turned into the real characters by
        // test::spelledControls before use.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // "=": the text itself, its data shared
        QTest::newRow("empty") << "" << "=";
        QTest::newRow("ASCII") << "Ada Lovelace <ada@example.org> #A-1042" << "=";
        QTest::newRow("accents and line breaks") << "Zoë Ångström\nŁódź" << "=";
        QTest::newRow("emoji and arrows") << "🐶 Rex → “done” ✨" << "=";
        // Text with no right-to-left character and no control to repair is returned untouched. A
        // left-to-right mark alone does not change that, while a right-to-left mark below does.
        QTest::newRow("left-to-right mark") << "{LRM}abc" << "=";
        QTest::newRow("Hebrew name") << "דנה כהן" << "{FSI}דנה כהן{PDI}";
        QTest::newRow("Arabic name") << "ليلى" << "{FSI}ليلى{PDI}";
        QTest::newRow("Arabic-Indic digits") << "١٢٣" << "{FSI}١٢٣{PDI}";
        QTest::newRow("right-to-left outside the BMP") << "𐤀𐤁 7" << "{FSI}𐤀𐤁 7{PDI}";
        QTest::newRow("right-to-left mark kept") << "{RLM}abc" << "{FSI}{RLM}abc{PDI}";
        // Overrides (LRO, RLO) are removed together with their matching PDF. Isolates and
        // embeddings left open are closed at the end, innermost first. Closers with nothing to
        // close are removed.
        QTest::newRow("override dropped") << "{RLO}RTL" << "{FSI}RTL{PDI}";
        QTest::newRow("override and its closer dropped") << "a{LRO}b{PDF}c" << "{FSI}abc{PDI}";
        QTest::newRow("open isolate closed") << "{RLI}RTL" << "{FSI}{RLI}RTL{PDI}{PDI}";
        QTest::newRow("open embedding closed") << "x{RLE}y" << "{FSI}x{RLE}y{PDF}{PDI}";
        QTest::newRow("nested opens closed innermost first") << "{LRE}a{FSI}b" << "{FSI}{LRE}a{FSI}b{PDI}{PDF}{PDI}";
        QTest::newRow("stray isolate closer dropped") << "a{PDI}{RLO}b" << "{FSI}ab{PDI}";
        QTest::newRow("stray embedding closer dropped") << "a{PDF}b" << "{FSI}ab{PDI}";
        QTest::newRow("balanced isolate kept") << "{RLI}דנה{PDI} 5" << "{FSI}{RLI}דנה{PDI} 5{PDI}";
        // A PDF cannot close an embedding opened outside the current isolate, so it is dropped. A
        // PDI closes any embeddings opened inside its isolate first.
        QTest::newRow("embedding closer cannot cross an isolate")
            << "{RLE}a{LRI}b{PDF}c" << "{FSI}{RLE}a{LRI}bc{PDI}{PDF}{PDI}";
        QTest::newRow("isolate closer closes the embeddings in it")
            << "{RLI}a{LRE}b{PDI}c" << "{FSI}{RLI}a{LRE}b{PDF}{PDI}c{PDI}";
        // CR LF and U+2029 end a paragraph. Each paragraph is repaired and isolated on its own,
        // and a paragraph holding only left-to-right text is not wrapped. U+2028 below does not
        // split the paragraph.
        QTest::newRow("each paragraph on its own")
            << "דנה{RLI}\r\nabc{RLO}\u2029" << "{FSI}דנה{RLI}{PDI}{PDI}\r\n{FSI}abc{PDI}\u2029";
        QTest::newRow("line separator inside the paragraph") << "דנה\u2028abc" << "{FSI}דנה\u2028abc{PDI}";
        QTest::newRow("controls only") << "{RLO}{PDI}" << "{FSI}{PDI}";
        // A served name made to stall every paint: each opener is closed once, each stray closer
        // dropped at once, however many the text carries; and of a stack of controls only the first
        // wire::kShownStack are shown (wire::bounded).
        const QString lre(150000, QChar(0x202A)), pdi(150000, QChar(0x2069));
        const QString shownLre(wire::kShownStack, QChar(0x202A)), shownPdf(wire::kShownStack, QChar(0x202C));
        QTest::newRow("300,000 controls: embeddings left open, isolate closers dropped")
            << QString(lre + pdi) << QString(u"{FSI}" + shownLre + u"…" + shownPdf + u"{PDI}");
        // Here the RLI counts toward the stack, so one LRE fewer is shown. The first PDI closes
        // the RLI after closing the embeddings inside it, and the rest are dropped.
        QTest::newRow("300,000 controls: one isolate closes the embeddings in it")
            << QString(u"{RLI}" + lre + pdi) << QString(u"{FSI}{RLI}" + shownLre.mid(1) + u"…" + shownPdf.mid(1) + u"{PDI}{PDI}");
    }

    // What of a served text is laid out: within `limit` code points, cut after a whole grapheme
    // cluster with "…"; of a stack of marks or controls without a width of their own, the first
    // wire::kShownStack. Written with "{LRE}" for U+202A and so on; "=": the text itself, shared.
    void bounded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        // U+0301, a combining acute accent, has no width of its own and stacks on the letter
        // before it.
        const QString acute(1, QChar(0x0301));
        const QString stack = acute.repeated(wire::kShownStack);
        QTest::newRow("empty") << "" << 5 << "=";
        QTest::newRow("within the limit") << "abcde" << 5 << "=";
        QTest::newRow("one past the limit") << "abcdef" << 5 << "abcde…";
        // "e" with its accent is one cluster of two code points. Taking it would make 6 code
        // points against a limit of 5, so the cut falls after "abcd".
        QTest::newRow("a mark stays with its letter") << QString(u"abcde" + acute + u"f") << 5 << "abcd…";
        QTest::newRow("a letter and its mark within") << QString(u"abcd" + acute + u"f") << 5 << QString(u"abcd" + acute + u"…");
        // The emoji is one code point made of two UTF-16 units, so "ab" plus the emoji fills a
        // limit of 3 exactly.
        QTest::newRow("a surrogate pair whole") << "ab😀c" << 3 << "ab😀…";
        QTest::newRow("a surrogate pair never split") << "ab😀😀" << 3 << "ab😀…";
        // The joined family is three code points (woman, joiner, girl), which with "ab" exceeds 4.
        // The whole cluster is dropped, and the space after it is never reached.
        QTest::newRow("a joined emoji whole") << "ab👩‍👧 c" << 4 << "ab…";
        QTest::newRow("a flag whole") << "ab🇫🇷🇩🇪" << 3 << "ab…";
        // Eight leading Hangul jamo form a single cluster longer than the limit, so the cut falls
        // between code points after 3 of them.
        QTest::newRow("one cluster past the limit: cut between code points")
            << QString(8, QChar(0x1100)) << 3 << QString(QString(3, QChar(0x1100)) + u"…");
        QTest::newRow("stacks of the most kept") << QString(u"a" + stack + u"b" + stack) << 100 << "=";
        // Marks past wire::kShownStack are dropped without an ellipsis while the count dropped
        // stays within the limit. With 131 marks it no longer does, and the rest of the text is
        // left unread behind "…".
        QTest::newRow("marks past the stack dropped, no ellipsis")
            << QString(u"a" + acute.repeated(130) + u"b") << 100 << QString(u"a" + stack + u"b");
        QTest::newRow("more dropped than the limit: the rest unread")
            << QString(u"a" + acute.repeated(131) + u"b") << 100 << QString(u"a" + stack + u"…");
        QTest::newRow("300,000 direction controls")
            << QStringLiteral("{RLO}{LRE}{PDI}").repeated(100000) << 4000
            << QString(QStringLiteral("{RLO}{LRE}{PDI}").repeated(wire::kShownStack / 3) + u"…");
        QTest::newRow("controls and marks stack together")
            << QString(u"x" + QString(u"\u200D" + acute).repeated(100)) << 4000
            << QString(u"x" + QString(u"\u200D" + acute).repeated(wire::kShownStack / 2));
        // U+0001 stacks like a mark and is cut to wire::kShownStack. Tabs, line feeds and U+2029
        // are not counted as a stack and are all kept.
        QTest::newRow("other controls stack, a tab and line breaks do not")
            << QString(QString(40, QChar(0x01)) + QString(40, u'\t') + QString(40, u'\n') + QString(40, QChar(0x2029)))
            << 4000 << QString(QString(wire::kShownStack, QChar(0x01)) + QString(40, u'\t') + QString(40, u'\n') + QString(40, QChar(0x2029)));
        QTest::newRow("300,000 letters") << QString(300000, u'n') << 1000 << QString(QString(1000, u'n') + u"…");
        QTest::newRow("300,000 marks") << acute.repeated(300000) << 4000 << QString(stack + u"…");
    }

    void bounded() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        // Named controls in the row are turned into the real characters before wire::bounded sees
        // them.
        text = test::spelledControls(text);
        const QString result = wire::bounded(text, limit);
        if (shown == u"=") {
            QCOMPARE(result, text);
            // "=" rows also require the same data pointer, showing an unchanged text is returned
            // shared rather than rebuilt.
            QCOMPARE(result.constData(), text.constData());
            return;
        }
        QCOMPARE(result, test::spelledControls(shown));
        // The ellipsis adds at most one code point beyond `limit`.
        QVERIFY(result.toUcs4().size() <= limit + 1);
        // Bounding a result again with room for its ellipsis must return it untouched and shared,
        // so a bounded text stays stable when bounded twice.
        QCOMPARE(wire::bounded(result, limit + 1).constData(), result.constData());
    }

    void isolated() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        text = test::spelledControls(text);
        // Each row's expected text is also spelled with named controls.
        const QString result = wire::isolated(text);
        if (shown == u"=") {
            QCOMPARE(result, text);
            // Nothing copied: the rows of a long list pass through here on every paint.
            QCOMPARE(result.constData(), text.constData());
            return;
        }
        QCOMPARE(result, test::spelledControls(shown));
        // Showing a shown text again (one paragraph) nests it whole: an isolate never comes undone
        // (unless the bound cuts what it closed with; the cut is closed again).
        const bool whole = wire::bounded(result).constData() == result.constData();
        // For a single paragraph that is not cut, isolating the result again must only wrap it in
        // FSI (U+2068) and PDI (U+2069). Its contents must not be repaired a second time.
        if (!result.contains(u'\n') && !result.contains(QChar(0x2029)) && whole)
            QCOMPARE(wire::isolated(result), QChar(0x2068) + result + QChar(0x2069));
    }
};

// TestJson declares Q_OBJECT inside a .cpp, so the tst_json.moc include after the class supplies
// its meta-object code. QtTest runs the private slots in declaration order, with initTestCase
// first.
QUILLMOOR_GUILESS_TEST_MAIN(TestJson)
}  // namespace tst_json

#include "tst_json.moc"
