#include "api/BodyDecoder.h"

#include "platform/HugePages.h"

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
constexpr qsizetype kLargestStep = qsizetype(1) << 30;  // what zlib's counts hold
// The most room made at once from the size a stream says it has: what it says is not what arrives.
constexpr qint64 kMostRoomAtOnce = 64 * 1024 * 1024;

QByteArray normalised(const QByteArray& encoding) { return encoding.trimmed().toLower(); }
}  // namespace

struct BodyDecoder::Stream {
    z_stream z{};
    bool initialised = false;
    bool ended = false;
    QByteArray pending;  // the first byte of a "deflate" body, until its form (zlib or raw) is known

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
        return initialised;
    }
};

BodyDecoder::BodyDecoder(const QByteArray& contentEncoding) : m_encoding(normalised(contentEncoding)) {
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

BodyDecoder::~BodyDecoder() = default;

void BodyDecoder::feed(const char* data, qsizetype size) {
    if (size <= 0 || m_state != State::reading)
        return;
    m_received += size;
    if (!m_compressed) {
        m_body.append(data, size);
        return;
    }
    Stream& s = *m_stream;
    if (!s.initialised) {
        // "deflate" is meant as a zlib stream, but some servers send raw deflate data: the first two
        // bytes tell which (a zlib header is a multiple of 31 with method 8).
        s.pending.append(data, size);
        if (s.pending.size() < 2)
            return;
        const auto b0 = static_cast<unsigned char>(s.pending[0]);
        const auto b1 = static_cast<unsigned char>(s.pending[1]);
        const bool zlibHeader = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
        if (!s.init(zlibHeader ? 15 : -15)) {
            m_state = State::corrupt;
            return;
        }
        const QByteArray first = std::exchange(s.pending, QByteArray());
        inflateSome(first.constData(), first.size());
        return;
    }
    inflateSome(data, size);
}

void BodyDecoder::inflateSome(const char* data, qsizetype size) {
    Stream& s = *m_stream;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.z.avail_in = uInt(size);
    while (m_state == State::reading) {
        if (s.ended) {
            // Another gzip member may follow; anything else after the end is ignored.
            if (s.z.avail_in == 0 || m_encoding == "deflate" || inflateReset(&s.z) != Z_OK)
                break;
            s.ended = false;
        }
        // Into the room made already, where there is enough of it; else a step more.
        const qsizetype used = m_body.size();
        const qsizetype spare = m_body.capacity() - used - m_roomPastEnd;
        const qsizetype allowed = qsizetype(std::max(kBombCheckFrom, kMaxRatio * m_received)) - used + 1;
        const qsizetype step = std::max(kOutputStep, std::min({spare, allowed, kLargestStep}));
        m_body.resize(used + step);
        s.z.next_out = reinterpret_cast<Bytef*>(m_body.data() + used);
        s.z.avail_out = uInt(step);
        const int rc = inflate(&s.z, Z_NO_FLUSH);
        const bool outputFull = s.z.avail_out == 0;
        m_body.resize(used + (step - qsizetype(s.z.avail_out)));
        if (m_body.size() > kBombCheckFrom && m_body.size() > kMaxRatio * m_received) {
            m_state = State::tooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            s.ended = true;
            continue;
        }
        if (rc == Z_BUF_ERROR)
            break;  // no progress without more input
        if (rc != Z_OK) {
            m_state = State::corrupt;
            break;
        }
        if (!outputFull && s.z.avail_in == 0)
            break;  // everything given was used; what is held back comes with the next piece
    }
    if (m_state != State::reading)
        m_body.clear();
}

BodyDecoder::State BodyDecoder::finish() {
    if (m_state != State::reading)
        return m_state;
    if (!m_compressed)
        return m_state = State::complete;
    if (m_received == 0)  // nothing at all: an empty body, whatever its header says
        return m_state = State::complete;
    if (!m_stream->initialised || !m_stream->ended) {
        m_body.clear();
        return m_state = State::cutShort;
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
        expected = std::min({expected, std::max(kBombCheckFrom, kMaxRatio * whole.size()), kMostRoomAtOnce});
    }
    if (expected > 0) {
        m_body.reserve(qsizetype(expected) + m_roomPastEnd);
        memory::adviseHugePages(m_body.constData(), size_t(m_body.capacity()));
    }
}

QString BodyDecoder::problem() const {
    switch (m_state) {
    case State::cutShort: return QStringLiteral("The connection closed before the whole reply arrived.");
    case State::corrupt: return QStringLiteral("The reply could not be decompressed.");
    case State::tooLarge: return QStringLiteral("The reply expands far beyond its size when decompressed; it was not read.");
    case State::unsupported:
        return QStringLiteral("The reply uses an encoding this program cannot read (%1).").arg(QString::fromLatin1(m_encoding));
    case State::reading:
    case State::complete: break;
    }
    return {};
}

}  // namespace quillmoor::Http
