// A reply's body as it arrives, decompressed on the way (api/BodyDecoder), fed as the program feeds
// it: whole, with its room made from the stream's trailer (Http::outcome), and in pieces of any size
// with a cap on what one step may inflate, its long room grown elsewhere (ReplyBody). Whatever the
// bytes: feeding always goes on, the two ways end alike with the same body, a body that ends complete
// lies within the reply's bound, and one past its bound is refused as such and keeps nothing.
//
// The first byte picks the bound, the encoding and the piece size, the second the cap; the rest is
// the body as sent.
#include "FuzzSupport.h"
#include "api/BodyDecoder.h"
#include "api/BodyRoom.h"

#include <limits>

namespace {

using quillmoor::Http::BodyDecoder;
namespace room = quillmoor::Http::room;

// Within 10 MB, where the expansion ratio is not judged yet: the outcome does not depend on how the
// body was split.
constexpr qint64 kBounds[] = {0, 1, 100, 4096, 65536, qint64(1) << 20, qint64(4) << 20};
const char* const kEncodings[] = {"gzip", "deflate", "", "br"};
constexpr qsizetype kPieces[] = {1, 2, 7, 64, 1000, 4096, 65536, 1 << 20};
constexpr qsizetype kCaps[] = {1, 100, 64 * 1024, 512 * 1024};
constexpr qsizetype kPastEnd = 64;  // what the JSON reader reads past a body's end

struct Decoded {
    BodyDecoder::State state;
    QByteArray body;
};

Decoded whole(const QByteArray& encoding, qint64 bound, const QByteArray& sent) {
    BodyDecoder decoder(encoding, bound);
    decoder.makeRoomFor(sent, kPastEnd);
    decoder.feed(sent);
    const BodyDecoder::State state = decoder.finish();
    return {state, decoder.takeBody()};
}

Decoded inPieces(const QByteArray& encoding, qint64 bound, const QByteArray& sent, qsizetype piece, qsizetype cap) {
    BodyDecoder decoder(encoding, bound);
    decoder.makeRoomFor(sent, kPastEnd);
    qint64 stalled = 0;
    for (qsizetype at = 0; at < sent.size() && decoder.state() == BodyDecoder::State::reading;) {
        if (const qsizetype wanted = decoder.roomWanted()) {
            QByteArray body = decoder.lendBody();
            room::reserve(body, wanted);
            decoder.giveBackBody(std::move(body));
        }
        const qsizetype taken = decoder.feedSome(sent.constData() + at, std::min(piece, sent.size() - at), cap);
        at += taken;
        // A step may take no input and still inflate (a long match written from the window); each
        // such step makes a byte at least, so there are no more of them than the bound allows.
        stalled = taken > 0 ? 0 : stalled + 1;
        quillmoor::fuzz::require(stalled <= bound + 2 || decoder.roomWanted() > 0, "feeding goes on",
                                 QString::number(at));
    }
    const BodyDecoder::State state = decoder.finish();
    return {state, decoder.takeBody()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    if (size < 2)
        return 0;
    const qint64 bound = kBounds[data[0] % std::size(kBounds)];
    const QByteArray encoding(kEncodings[(data[0] / 8) % std::size(kEncodings)]);
    const qsizetype piece = kPieces[(data[0] / 32) % std::size(kPieces)];
    const qsizetype cap = kCaps[data[1] % std::size(kCaps)];
    if (cap < 1024 && bound > 65536)
        return 0;  // millions of steps of a few bytes: slow, and no other path
    const QByteArray sent = fuzz::bytes(data + 2, size - 2);

    const Decoded one = whole(encoding, bound, sent);
    const Decoded split = inPieces(encoding, bound, sent, piece, cap);
    fuzz::require(one.state == split.state, "the pieces change nothing of the outcome",
                  QStringLiteral("%1 against %2").arg(int(one.state)).arg(int(split.state)));
    fuzz::require(one.body == split.body, "the pieces change nothing of the body");
    if (one.state == BodyDecoder::State::complete) {
        fuzz::require(one.body.size() <= bound, "a complete body lies within its bound");
        if (encoding.isEmpty())
            fuzz::require(one.body == sent, "a body sent as it is stays as sent");
    } else {
        fuzz::require(one.body.isEmpty(), "a refused body keeps nothing");
    }
    if (one.state == BodyDecoder::State::pastBound)
        fuzz::require(!sent.isEmpty(), "only bytes pass a bound");
    return 0;
}
