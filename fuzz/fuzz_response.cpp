// Reading an answer off the wire. Whatever the bytes, the reader ends in one state and never reads
// past an answer's end; read whole or split anywhere, it reads the same answer (and one that does not
// fail ends at the same byte). An answer framed here (chunked, in chunks of a size the input picks)
// and ended by the connection anywhere short of its end is cut, never complete nor failed; ended at
// its end, it is complete with the body as framed.
#include "FuzzSupport.h"
#include "api/ResponseReader.h"

using quillmoor::Http::ResponseReader;

namespace {

struct Read {
    ResponseReader::State state;
    int status;
    QByteArray body;
    qsizetype taken;
    QList<QPair<QByteArray, QByteArray>> headers;
};

Read read(QByteArrayView wire, qsizetype piece) {
    ResponseReader reader;
    Read out{ResponseReader::State::head, 0, {}, 0, {}};
    for (qsizetype at = 0; at < wire.size();) {
        const qsizetype n = std::min(piece, wire.size() - at);
        const qsizetype taken = reader.read(wire.sliced(at, n), out.body);
        quillmoor::fuzz::require(taken >= 0 && taken <= n, "the reader takes at most what it is given");
        out.taken += taken;
        if (taken < n)
            break;
        at += n;
    }
    reader.endOfStream();
    out.state = reader.state();
    out.status = reader.status();
    out.headers = reader.headers();
    quillmoor::fuzz::require(out.state == ResponseReader::State::complete || out.state == ResponseReader::State::cut ||
                                 out.state == ResponseReader::State::failed,
                             "the end of the stream ends the answer");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray rest = quillmoor::fuzz::bytes(data + 1, size - 1);
    if (mode % 2 == 0) {
        const Read whole = read(rest, std::max<qsizetype>(1, rest.size()));
        const Read split = read(rest, mode / 2 % 17 + 1);
        // How many bytes a failed answer took depends on where its pieces ended (a piece taken whole
        // before the one where the fault shows): it is read no further, and its connection closed.
        quillmoor::fuzz::require(whole.state == split.state && whole.status == split.status && whole.body == split.body &&
                                     whole.headers == split.headers &&
                                     (whole.state == ResponseReader::State::failed || whole.taken == split.taken),
                                 "an answer reads the same however it is split");
        return 0;
    }
    const qsizetype chunk = mode / 2 % 40 + 1;
    QByteArray wire = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (qsizetype at = 0; at < rest.size(); at += chunk) {
        const QByteArray part = rest.mid(at, chunk);
        wire += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    wire += "0\r\n\r\n";
    const qsizetype cut = rest.size() >= 2 ? (uint8_t(rest[0]) << 8 | uint8_t(rest[1])) % (wire.size() + 1) : wire.size();
    const Read ended = read(QByteArrayView(wire).first(cut), mode % 7 + 1);
    if (cut == wire.size())
        quillmoor::fuzz::require(ended.state == ResponseReader::State::complete && ended.body == rest,
                                 "a whole chunked answer is complete with its body");
    else
        quillmoor::fuzz::require(ended.state == ResponseReader::State::cut && rest.startsWith(ended.body),
                                 "a chunked answer ended short of its end is cut");
    return 0;
}
