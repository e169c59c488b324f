#include "api/BodyDecoder.h"

#include "api/BodyRoom.h"
#include "api/WireErrors.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace quillmoor::Http {

namespace {
// The network layer's own bound: a body that has grown past 10 MiB may be at most 40 times its
// compressed size (ordinary JSON shrinks to a tenth at best).
constexpr qint64 kBombCheckFrom = 10 * 1024 * 1024;
constexpr qint64 kMaxRatio = 40;
constexpr qsizetype kOutputStep = 64 * 1024;
// The most inflated in one call of zlib: a few megabytes, so that the pages ahead of it are asked
// for as it goes (and within what zlib's counts hold).
constexpr qsizetype kLargestStep = qsizetype(4) << 20;

QByteArray normalised(const QByteArray& encoding) { return encoding.trimmed().toLower(); }
}  // namespace

struct BodyDecoder::Stream {
    z_stream z{};
    bool initialised = false;
    bool ended = false;
    bool padded = false;  // zero bytes followed the last gzip member
    QByteArray pending;  // the first bytes of a "deflate" body, until its form (zlib or raw) is known

    ~Stream() {
        if (initialised)
            inflateEnd(&z);
    }
    bool init(int windowBits) {
        if (initialised)
            inflateEnd(&z);
        z = z_stream{};
        initialised = inflateInit2(&z, windowBits) == Z_OK;
        ended = false;
        padded = false;
        return initialised;
    }
};

BodyDecoder::BodyDecoder(const QByteArray& contentEncoding, qint64 bound)
    : m_encoding(normalised(contentEncoding)), m_bound(bound >= 0 ? bound : -1) {
    if (m_encoding.isEmpty() || m_encoding == "identity")
        return;
    m_compressed = true;
    m_stream = std::make_unique<Stream>();
    if (m_encoding == "gzip" || m_encoding == "x-gzip") {
        if (!m_stream->init(15 + 16))
            m_state = State::corrupt;
    } else if (m_encoding != "deflate") {
        m_state = State::unsupported;
    }
}

BodyDecoder::~BodyDecoder() {
    m_pagesAhead.stop();
    room::letGo(std::exchange(m_body, QByteArray()));
}

void BodyDecoder::fail(State state) {
    m_state = state;
    m_pagesAhead.stop();
    room::letGo(std::exchange(m_body, QByteArray()));
}

qsizetype BodyDecoder::feedUpTo(const char* data, qsizetype size, qsizetype mostOut, bool growsLongHere) {
    if (size <= 0)
        return 0;
    if (m_state != State::reading)
        return size;  // nothing more is read
    if (!m_compressed) {
        m_received += size;
        if (m_bound >= 0 && m_body.size() + size > m_bound)
            fail(State::pastBound);
        else
            m_body.append(data, size);
        return size;
    }
    Stream& s = *m_stream;
    qsizetype taken = 0;
    if (!s.initialised) {
        // "deflate" is meant as a zlib stream, but some servers send raw deflate data: the first two
        // bytes tell which (a zlib header is a multiple of 31 with method 8).
        taken = std::min<qsizetype>(size, 2 - s.pending.size());
        s.pending.append(data, taken);
        m_received += taken;
        if (s.pending.size() < 2)
            return taken;
        const auto b0 = static_cast<unsigned char>(s.pending[0]);
        const auto b1 = static_cast<unsigned char>(s.pending[1]);
        const bool zlibHeader = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
        if (!s.init(zlibHeader ? 15 : -15)) {
            fail(State::corrupt);
            return size;
        }
        // Two bytes, both taken: a header, or the start of a raw stream's first block, which makes
        // little.
        const QByteArray first = std::exchange(s.pending, QByteArray());
        inflateSome(first.constData(), first.size(), std::numeric_limits<qsizetype>::max(), true);
    }
    const qsizetype used = m_state == State::reading ? inflateSome(data + taken, size - taken, mostOut, growsLongHere) : 0;
    m_received += used;
    return m_state == State::reading ? taken + used : size;
}

qsizetype BodyDecoder::grownRoom(qsizetype more) const {
    const qsizetype used = m_body.size();
    qsizetype room = std::max(used + more, 2 * (m_body.capacity() - m_roomPastEnd));
    if (m_bound >= 0)
        room = std::max(used + 1, std::min(room, qsizetype(m_bound) + 1));
    return room + m_roomPastEnd;
}

qsizetype BodyDecoder::inflateSome(const char* data, qsizetype size, qsizetype mostOut, bool growsLongHere) {
    Stream& s = *m_stream;
    // The ratio is of what was given so far, these bytes with it.
    const qint64 given = m_received + size;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.z.avail_in = uInt(size);
    qsizetype made = 0;
    while (m_state == State::reading) {
        if (s.ended) {
            // Another gzip member may follow, or zero bytes to the end (a file padded to whole blocks,
            // which gzip itself reads past); anything else after a gzip member is no gzip. After a
            // deflate stream, whatever follows is ignored.
            if (s.z.avail_in == 0)
                break;
            if (m_encoding != "deflate" && (s.padded || *s.z.next_in == 0)) {
                s.padded = true;
                Bytef* const end = s.z.next_in + s.z.avail_in;
                if (std::find_if(s.z.next_in, end, [](Bytef b) { return b != 0; }) != end) {
                    fail(State::corrupt);
                    break;
                }
                s.z.next_in = end;
                s.z.avail_in = 0;
                break;
            }
            if (m_encoding == "deflate" || inflateReset(&s.z) != Z_OK) {
                s.z.avail_in = 0;
                break;
            }
            s.ended = false;
        }
        if (made >= mostOut)
            break;
        // Into the room made already, where there is enough of it; else more room, or, for a long
        // body that is to grow elsewhere, what room is left.
        const qsizetype wanted = std::min(kOutputStep, mostOut - made);
        if (m_body.capacity() - m_body.size() - m_roomPastEnd < wanted && (growsLongHere || m_body.size() < room::kLong))
            room::reserve(m_body, grownRoom(wanted));
        const qsizetype used = m_body.size();
        const qsizetype spare = m_body.capacity() - used - m_roomPastEnd;
        if (spare <= 0)
            break;  // full: roomWanted()
        qint64 allowed = std::max(kBombCheckFrom, kMaxRatio * given) - used + 1;
        if (m_bound >= 0)
            allowed = std::min(allowed, m_bound - used + 1);
        const qsizetype step = std::max<qsizetype>(1, std::min({spare, qsizetype(allowed), mostOut - made, kLargestStep}));
        m_body.resize(used + step);
        s.z.next_out = reinterpret_cast<Bytef*>(m_body.data() + used);
        s.z.avail_out = uInt(step);
        const int rc = inflate(&s.z, Z_NO_FLUSH);
        const bool outputFull = s.z.avail_out == 0;
        const qsizetype produced = step - qsizetype(s.z.avail_out);
        m_body.resize(used + produced);
        made += produced;
        m_pagesAhead.follow(m_body.constData(), size_t(m_body.capacity()), size_t(m_body.size()));
        // Past the bound it is refused as a body that arrived that long, whatever its ratio.
        if (m_bound >= 0 && m_body.size() > m_bound) {
            fail(State::pastBound);
            break;
        }
        if (m_body.size() > kBombCheckFrom && m_body.size() > kMaxRatio * given) {
            fail(State::tooLarge);
            break;
        }
        if (rc == Z_STREAM_END) {
            s.ended = true;
            continue;
        }
        if (rc == Z_BUF_ERROR)
            break;  // no progress without more input
        if (rc != Z_OK) {
            fail(State::corrupt);
            break;
        }
        if (!outputFull && s.z.avail_in == 0)
            break;  // everything given was used; what is held back comes with the next piece
    }
    return size - qsizetype(s.z.avail_in);
}

BodyDecoder::State BodyDecoder::finish() {
    if (m_state != State::reading)
        return m_state;
    if (!m_compressed)
        return m_state = State::complete;
    if (m_received == 0)  // nothing at all: an empty body, whatever its header says
        return m_state = State::complete;
    if (!m_stream->initialised || !m_stream->ended) {
        fail(State::cutShort);
        return m_state;
    }
    return m_state = State::complete;
}

void BodyDecoder::makeRoomFor(const QByteArray& whole, qsizetype roomPastEnd) {
    m_roomPastEnd = std::max<qsizetype>(0, roomPastEnd);
    if (m_state != State::reading || !m_body.isEmpty())
        return;
    qint64 expected = m_compressed ? 0 : whole.size();
    // A gzip member ends with its uncompressed size (modulo 4 GB): the last member's, but a body is
    // one member as a rule.
    if (m_compressed && m_encoding != "deflate" && whole.size() >= 18) {
        const auto* end = reinterpret_cast<const uchar*>(whole.constData() + whole.size());
        expected = qint64(end[-4]) | qint64(end[-3]) << 8 | qint64(end[-2]) << 16 | qint64(end[-1]) << 24;
        expected = std::min({expected, std::max(kBombCheckFrom, kMaxRatio * whole.size()), room::kMostAtOnce});
    }
    // A step more, so that a body of the size said still finds room as its stream ends (its trailer
    // is read into room for output): a full one would be doubled just then.
    if (expected > 0 && m_compressed)
        expected += kOutputStep;
    if (m_bound >= 0)
        expected = std::min(expected, m_bound + 1);
    if (expected > 0)
        room::reserve(m_body, qsizetype(expected) + m_roomPastEnd);
}

qsizetype BodyDecoder::roomWanted() const {
    if (!m_compressed || m_state != State::reading || m_body.size() < room::kLong ||
        m_body.capacity() - m_body.size() - m_roomPastEnd > 0)
        return 0;
    return grownRoom(kOutputStep);
}

bool BodyDecoder::roomReady(qsizetype more) {
    m_pagesAhead.follow(m_body.constData(), size_t(m_body.capacity()), size_t(m_body.size()));
    return m_pagesAhead.ready(size_t(m_body.size() + more));
}

void BodyDecoder::whenRoomReady(qsizetype more, std::function<void()> then) {
    m_pagesAhead.whenReady(size_t(m_body.size() + more), std::move(then));
}

QByteArray BodyDecoder::takeBody() {
    m_pagesAhead.stop();
    return std::exchange(m_body, QByteArray());
}

QString BodyDecoder::problem() const {
    switch (m_state) {
    case State::cutShort: return QStringLiteral("The connection closed before the whole reply arrived.");
    case State::corrupt: return QStringLiteral("The reply could not be decompressed.");
    case State::tooLarge: return QStringLiteral("The reply expands far beyond its size when decompressed; it was not read.");
    case State::pastBound: return bodyGrewPastBound(m_bound);
    case State::unsupported:
        return QStringLiteral("The reply uses an encoding this program cannot read (%1).").arg(QString::fromLatin1(m_encoding));
    case State::reading:
    case State::complete: break;
    }
    return {};
}

}  // namespace quillmoor::Http
