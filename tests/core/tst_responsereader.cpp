// The reading of an HTTP/1.x answer off the wire: its head, its body by its framing, and where it
// ends. Every answer is read whole and also one byte at a time (a connection may split it anywhere),
// and each framed answer is cut at every byte: only the whole one is complete.

#include "TestMain.h"
#include "api/ResponseReader.h"

#include <QTest>

namespace tst_responsereader {

using quillmoor::Http::ResponseReader;
using State = ResponseReader::State;
using Framing = ResponseReader::Framing;

namespace {

// The reader's final state after one run, plus what the run gathered on the way; each test
// compares these fields with its expectations.
struct Read {
    State state = State::head;
    int status = 0;
    QByteArray body;
    // Sum of what read() reported consumed over every piece, so a test can tell whether bytes past
    // the answer's end were left alone.
    qsizetype taken = 0;
    ResponseReader::Framing framing = Framing::none;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool keeps = false;
};

// Reads `wire` in pieces of `piece` bytes (0: whole), then ends the stream when `closed`.
Read readIn(const QByteArray& wire, qsizetype piece, bool closed, bool head = false) {
    // The HEAD flag reaches the constructor before any byte does; the "no body: HEAD" row shows
    // that such a reader takes no body even under a Content-Length.
    ResponseReader reader(head);
    Read out;
    // Each pass hands the reader the next piece of the wire. With a 10-byte wire and pieces of 3,
    // the slices are 3, 3 and 3 bytes, then the 1 byte left over.
    for (qsizetype at = 0; at < wire.size();) {
        // A piece of 0 means the rest of the wire at once, so the loop runs a single time.
        const qsizetype n = piece > 0 ? std::min(piece, wire.size() - at) : wire.size() - at;
        // Body bytes are appended to out.body as they are framed; the return is how many of the n
        // offered bytes the reader consumed.
        const qsizetype taken = reader.read(QByteArrayView(wire).sliced(at, n), out.body);
        out.taken += taken;
        // A short take means the reader has stopped (complete or failed), so the rest stays unread
        // instead of being offered again; the row with bytes past its end relies on this.
        if (taken < n)
            break;
        at += n;
    }
    // Only an answer framed by the close needs this to become complete; length and chunked answers
    // complete from their own bytes.
    if (closed)
        reader.endOfStream();
    // Read after endOfStream, so a close-ended answer shows its final state and framing.
    out.state = reader.state();
    out.status = reader.status();
    out.framing = reader.framing();
    out.headers = reader.headers();
    out.keeps = reader.keepsTheConnection();
    return out;
}

// Frames `body` in chunked transfer coding: each chunk's size in hexadecimal, then `sizeSuffix` (a
// chunk extension), then its line end. A 36-byte body in chunks of 5 gives seven chunks of 5 and
// one of 1; 300 bytes in one chunk gives a size line starting "12c".
QByteArray chunked(const QByteArray& body, qsizetype chunk, const QByteArray& sizeSuffix = {}) {
    QByteArray wire;
    // An empty body gives no data chunk, only the final one.
    for (qsizetype at = 0; at < body.size(); at += chunk) {
        const QByteArray part = body.mid(at, chunk);
        wire += QByteArray::number(part.size(), 16) + sizeSuffix + "\r\n" + part + "\r\n";
    }
    // The zero-size chunk and an empty trailer section end the body.
    return wire + "0\r\n\r\n";
}

// A status line and one header, left open: each row adds its own framing headers and the blank
// line that ends the head.
const QByteArray kHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";

}  // namespace

class TestResponseReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is a wire with what reading it must yield; the framing travels as an int and is
    // compared as one.
    void wholeAnswers_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("closed");  // the connection ends after the bytes
        QTest::addColumn<bool>("head");    // the answer is to HEAD
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("framing");
        QTest::addColumn<bool>("keeps");

        // 36 bytes, which is why the length rows say Content-Length: 36.
        const QByteArray json = "{\"success\":true,\"message\":\"Blocked\"}";
        QTest::newRow("length") << kHead + "Content-Length: 36\r\n\r\n" + json << false << false << 200 << json
                                << int(Framing::length) << true;
        // The trailing bytes begin another answer; wholeAnswers checks that exactly those bytes
        // remain unconsumed.
        QTest::newRow("length, bytes past the end stay unread")
            << kHead + "Content-Length: 36\r\n\r\n" + json + "HTTP/1.1 200" << false << false << 200 << json << int(Framing::length)
            << true;
        QTest::newRow("length zero") << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n") << false << false
                                     << 201 << QByteArray() << int(Framing::length) << true;
        // The list "36, 36" and the repeated field all agree, so the length stands; the failing
        // "two lengths" row differs only in that its values disagree.
        QTest::newRow("repeated equal lengths") << kHead + "Content-Length: 36, 36\r\nContent-Length: 36\r\n\r\n" + json
                                                << false << false << 200 << json << int(Framing::length) << true;
        QTest::newRow("chunked, 1-byte chunks") << kHead + "Transfer-Encoding: chunked\r\n\r\n" + chunked(json, 1) << false
                                                << false << 200 << json << int(Framing::chunked) << true;
        // 300 is 0x12c, so replacing "12c" with "12C" tests an upper-case size, and "Chunked"
        // tests the coding's name in another case.
        QTest::newRow("chunked, extensions, upper-case size")
            << kHead + "Transfer-Encoding: Chunked\r\n\r\n" + chunked(QByteArray(300, 'a'), 300, " ; name=\"v\"").replace("12c", "12C")
            << false << false << 200 << QByteArray(300, 'a') << int(Framing::chunked) << true;
        // The trailer field after the zero chunk is read but stays out of the body.
        QTest::newRow("chunked with trailers") << kHead + "Transfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\nX-Sum: 1\r\n\r\n"
                                               << false << false << 200 << QByteArray("abcd") << int(Framing::chunked) << true;
        // Chunked coding overrides the Content-Length: the body is the 36 bytes sent in chunks of
        // 5, not 999 bytes.
        QTest::newRow("chunked over a length") << kHead + "Content-Length: 999\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                                      chunked(json, 5)
                                               << false << false << 200 << json << int(Framing::chunked) << true;
        // Lines ended by a line feed alone are read as if they ended with CR LF.
        QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false << false << 200
                                         << QByteArray("ok") << int(Framing::length) << true;
        // There is no length and no chunked coding, so the body runs until the connection ends,
        // and that connection can't be kept.
        QTest::newRow("ended by the close") << kHead + "\r\n" + json << true << false << 200 << json << int(Framing::close)
                                            << false;
        QTest::newRow("empty, ended by the close") << kHead + "\r\n" << true << false << 200 << QByteArray()
                                                   << int(Framing::close) << false;
        // The 100 and 103 answers are passed over; status, body and framing come from the final
        // 200 answer.
        QTest::newRow("interim answers first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n") + kHead +
                   "Content-Length: 36\r\n\r\n" + json
            << false << false << 200 << json << int(Framing::length) << true;
        // A 204 has no body whatever its Content-Length says, so the framing is none and the
        // reader waits for none of the 10 bytes.
        QTest::newRow("no body: 204") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n") << false << false
                                      << 204 << QByteArray() << int(Framing::none) << true;
        QTest::newRow("no body: 304") << QByteArray("HTTP/1.1 304 Not Modified\r\n\r\n") << false << false << 304
                                      << QByteArray() << int(Framing::none) << true;
        // With the HEAD flag set, the Content-Length describes a body that never comes.
        QTest::newRow("no body: HEAD") << kHead + "Content-Length: 36\r\n\r\n" << false << true << 200 << QByteArray()
                                       << int(Framing::none) << true;
        // The framing still comes from the length; only whether the connection is kept changes.
        QTest::newRow("connection close asked") << kHead + "Connection: close\r\nContent-Length: 2\r\n\r\nok" << false << false
                                                << 200 << QByteArray("ok") << int(Framing::length) << false;
        // An HTTP/1.0 answer with no keep-alive header is not kept.
        QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok") << false << false << 200
                                  << QByteArray("ok") << int(Framing::length) << false;
        QTest::newRow("no reason phrase") << QByteArray("HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n") << false << false << 404
                                          << QByteArray() << int(Framing::length) << true;
    }
    void wholeAnswers() {
        // Read whole, and one byte at a time: the same answer either way.
        QFETCH(QByteArray, wire);
        QFETCH(bool, closed);
        QFETCH(bool, head);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, framing);
        QFETCH(bool, keeps);
        // Whole, a byte at a time, and in 3-byte pieces that split line ends and size lines at
        // other offsets: each way must give the same result.
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(3)}) {
            const Read read = readIn(wire, piece, closed, head);
            QCOMPARE(read.state, State::complete);
            QCOMPARE(read.status, status);
            QCOMPARE(read.body, body);
            QCOMPARE(int(read.framing), framing);
            QCOMPARE(read.keeps, keeps);
        }
        // Read once more in one piece, to check how much of the wire was consumed.
        const Read whole = readIn(wire, 0, closed, head);
        QVERIFY(whole.taken <= wire.size());
        // Only the row carrying a second answer's first bytes ends this way; every other wire must
        // be consumed in full.
        if (!wire.endsWith("HTTP/1.1 200"))
            QCOMPARE(whole.taken, wire.size());
        else
            QCOMPARE(wire.sliced(whole.taken), QByteArray("HTTP/1.1 200"));
    }

    void headersAsTheyCame() {
        // Headers keep their order, their name case and their repeats; the folded continuation "
        // two" joins "one" with a single space, and the value's leading spaces are dropped.
        const Read read = readIn("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-Long:  one\r\n  two\r\nset-cookie: b=2\r\n"
                                 "Content-Length: 0\r\n\r\n",
                                 0, false);
        QCOMPARE(read.state, State::complete);
        const QList<QPair<QByteArray, QByteArray>> expected{
            {"Set-Cookie", "a=1"}, {"X-Long", "one two"}, {"set-cookie", "b=2"}, {"Content-Length", "0"}};
        QCOMPARE(read.headers, expected);
    }

    void everyCutIsCut_data() {
        QTest::addColumn<QByteArray>("wire");
        // 60 bytes, matching Content-Length: 60; chunks of 100 put the whole body in a single
        // chunk.
        const QByteArray body = QByteArray("0123456789abcdefghij").repeated(3);
        QTest::newRow("length") << kHead + "Content-Length: 60\r\n\r\n" + body;
        for (const qsizetype chunk : {1, 2, 7, 16, 100})
            QTest::newRow(qPrintable(QStringLiteral("chunked, %1-byte chunks").arg(chunk)))
                << kHead + "Transfer-Encoding: chunked\r\n\r\n" + chunked(body, chunk);
        // chopped(2) drops the blank line after the zero chunk, so a trailer field can go in
        // before it.
        QTest::newRow("chunked with extensions and trailers")
            << kHead + "Transfer-Encoding: chunked\r\n\r\n" + chunked(body, 9, ";x=1").chopped(2) + "Trailer: y\r\n\r\n";
    }
    void everyCutIsCut() {
        // The connection ends after each byte short of the whole answer: cut, never complete, never
        // failed for its framing; the body so far is the body's first bytes. Before, an answer whose
        // connection ended inside a chunk's size line was taken whole.
        QFETCH(QByteArray, wire);
        // The whole answer must complete first, or the cut checks below would prove nothing.
        const Read whole = readIn(wire, 0, true);
        QCOMPARE(whole.state, State::complete);
        // Every strict prefix, starting from no bytes at all.
        for (qsizetype at = 0; at < wire.size(); ++at) {
            for (const qsizetype piece : {qsizetype(0), qsizetype(1)}) {
                const Read read = readIn(wire.first(at), piece, true);
                // On failure the message shows up to 6 bytes before the cut, percent-encoded so
                // that line ends are visible; a cut at 3 shows the first 3 bytes.
                QVERIFY2(read.state == State::cut, qPrintable(QStringLiteral("cut after %1 bytes (%2): state %3")
                                                                  .arg(at)
                                                                  .arg(QString::fromLatin1(wire.sliced(std::max<qsizetype>(0, at - 6), std::min<qsizetype>(at, 6)).toPercentEncoding()))
                                                                  .arg(int(read.state))));
                // Whatever body was framed before the cut must be the start of the whole body.
                QVERIFY(whole.body.startsWith(read.body));
            }
        }
    }

    void unreadableFramingFails_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n");
        QTest::newRow("status not a number") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n");
        QTest::newRow("switching protocols") << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n");
        QTest::newRow("header without a colon") << kHead + "Broken\r\n\r\n";
        QTest::newRow("space before the colon") << kHead + "Content-Length : 1\r\n\r\nx";
        QTest::newRow("length not a number") << kHead + "Content-Length: 1x\r\n\r\nx";
        QTest::newRow("two lengths") << kHead + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nxx";
        QTest::newRow("negative length") << kHead + "Content-Length: -1\r\n\r\n";
        QTest::newRow("chunk size not hexadecimal") << kHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n";
        QTest::newRow("chunk size empty") << kHead + "Transfer-Encoding: chunked\r\n\r\n\r\nab\r\n0\r\n\r\n";
        // Seventeen hex digits, 16^16, which is more than a 64-bit size can hold.
        QTest::newRow("chunk size too large") << kHead + "Transfer-Encoding: chunked\r\n\r\n10000000000000000\r\n";
        // The chunk's size says 2 bytes, but 3 come before its line end.
        QTest::newRow("chunk runs past its size") << kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n";
        // Any coding other than chunked alone leaves the body unreadable here.
        QTest::newRow("another transfer coding") << kHead + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n";
        // The pad alone is kLongestHead bytes, so with the status line and the other headers the
        // head runs past the limit.
        QTest::newRow("head too long") << kHead + "X-Pad: " + QByteArray(ResponseReader::kLongestHead, 'p') + "\r\n\r\n";
        QByteArray interim;
        // The loop runs kMostInterimAnswers + 1 times, one interim answer beyond the limit, before
        // an otherwise valid final answer.
        for (int i = 0; i <= ResponseReader::kMostInterimAnswers; ++i)
            interim += "HTTP/1.1 102 Processing\r\n\r\n";
        QTest::newRow("interim answers without end") << interim + kHead + "Content-Length: 0\r\n\r\n";
    }
    void unreadableFramingFails() {
        QFETCH(QByteArray, wire);
        // With the stream ended after each wire, the reader must end failed, not cut, whether it
        // reads whole or byte by byte.
        for (const qsizetype piece : {qsizetype(0), qsizetype(1)})
            QCOMPARE(readIn(wire, piece, true).state, State::failed);
    }

    void noAnswerAtAll() {
        // endOfStream with no byte read gives cut, not failed, with no head and no counted bytes.
        ResponseReader reader;
        reader.endOfStream();
        QCOMPARE(reader.state(), State::cut);
        QVERIFY(!reader.headRead());
        QCOMPARE(reader.answerBytes(), 0);
    }
};

QUILLMOOR_TEST_MAIN(TestResponseReader)
}  // namespace tst_responsereader

#include "tst_responsereader.moc"
