// The value rule of the log's redaction rule: the known secrets found by their value (as it is,
// encoded or split), whatever surrounds them.
#include "platform/LogRedactionValues.h"

#include <algorithm>
#include <cstring>

namespace quillmoor::log::redaction {

namespace {

// The shortest base64 text of a value's own bytes worth looking for: shorter ones stand in too many
// ordinary texts.
constexpr qsizetype kShortestBase64 = 6;

void setPair(PairSet& bits, std::uint8_t a, std::uint8_t b) {
    const unsigned k = unsigned(a) | (unsigned(b) << 8);
    bits[k >> 6] |= std::uint64_t(1) << (k & 63);
}

[[gnu::always_inline]] inline bool hasPair(const PairSet& bits, std::uint8_t a, std::uint8_t b) {
    const unsigned k = unsigned(a) | (unsigned(b) << 8);
    return (bits[k >> 6] >> (k & 63)) & 1;
}

// The pairs that stand in a text for the bytes `a`, `b` of a needle, as they are or "+" for a
// blank (an encoding's "%" and "\\" are in every pair looked for).
void setNeedlePair(PairSet& bits, std::uint8_t a, std::uint8_t b) {
    setPair(bits, a, b);
    if (b == ' ')
        setPair(bits, a, '+');
    if (a == ' ')
        setPair(bits, '+', b);
    if (a == ' ' && b == ' ')
        setPair(bits, '+', '+');
}

// The characters of the base64 text of `value` (lying `offset` bytes past a group's start) that
// encode its bytes alone, in the standard alphabet.
QByteArray base64Core(const QByteArray& value, int offset) {
    const QByteArray encoded = QByteArray(QByteArray(offset, '\0') + value).toBase64(QByteArray::OmitTrailingEquals);
    const qsizetype first = (8 * offset + 5) / 6;
    const qsizetype last = (8 * (offset + value.size())) / 6;
    return last > first ? encoded.mid(first, last - first) : QByteArray();
}

// The bytes a line ends at ("\n", "\r", VT, FF, NUL; NEL, U+2028 and U+2029 end in 0x85, 0xA8, 0xA9)
// and those that end a word before another (a blank, a quote, a sign, a bracket, a backslash that
// begins an escape).
constexpr std::array<bool, 256> kBoundaries = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \t\n\r\v\f\"'=:>([{,;&?|\\"))
        table[std::uint8_t(c)] = true;
    table[0] = true;
    table[0x85] = table[0xA8] = table[0xA9] = true;
    return table;
}();

// The bytes a line break begins with (raw, or escaped as in a JSON text).
constexpr std::array<bool, 256> kLineBreakLeads = [] {
    std::array<bool, 256> table{};
    for (const std::uint8_t c : {'\n', '\r', '\v', '\f', '\\', '\0', '\xC2', '\xE2'})
        table[c] = true;
    return table;
}();

// The first bytes of what may stand for another byte: a percent-encoding, an HTML reference, a JSON
// escape, "+" for a space.
constexpr bool isEncodingLead(std::uint8_t b) { return b == '%' || b == '&' || b == '\\' || b == '+'; }

qsizetype lineBreakAt(const char* s, qsizetype n, qsizetype p) { return lineBreakLength(s, p, n); }

// The last backslash of the run of them that holds `q`: each run is read to its end once, however
// many of its bytes ask (a needle is tried at each of them).
class BackslashRuns {
public:
    BackslashRuns(const char* s, qsizetype n) : s(s), n(n) {}

    qsizetype lastOf(qsizetype q) {
        if (q >= m_from && q <= m_last)
            return m_last;
        qsizetype e = q;
        while (e + 1 < n && s[e + 1] == '\\') {
            ++e;
            if (e == m_from) {  // the run asked before: its end is known
                e = m_last;
                break;
            }
        }
        m_from = q;
        m_last = e;
        return e;
    }

private:
    const char* s;
    qsizetype n;
    qsizetype m_from = -1;
    qsizetype m_last = -2;
};

// The escape at `e` (a backslash) as the value rule reads it: a JSON escape; a byte escape "\xNN", as
// Python and C print bytes ("b'p\xc3\xa4ss'"); an "&" escaped in a JSON text ("\u0026", as some JSON
// writers escape it) and the HTML reference after it, as one.
Escape valueEscapeAt(const char* s, qsizetype e, qsizetype n) {
    if (e + 3 < n && s[e + 1] == 'x' && isHex(s[e + 2]) && isHex(s[e + 3]))
        return Escape{{char(hexValue(s[e + 2]) * 16 + hexValue(s[e + 3]))}, 1, 4};
    const Escape escape = escapeAt(s, e, n);
    if (escape.count == 1 && escape.bytes[0] == '&' && escape.length == 6) {
        Escape reference = referenceAfterAmpersand(s, e + 6, n);
        if (reference.count > 0) {
            reference.length += 6;
            return reference;
        }
    }
    return escape;
}


// Where a word begins after the boundary at `q`: past a line break, an escape or the byte; -1 when
// the byte at `q` ends no word.
qsizetype wordAfter(const char* s, qsizetype n, qsizetype q) {
    if (const qsizetype br = lineBreakAt(s, n, q))
        return q + br;
    if (s[q] == '\\') {
        if (q + 1 < n && (s[q + 1] == 't' || s[q + 1] == '"' || s[q + 1] == '\''))
            return q + 2;
        return -1;
    }
    return q + 1;
}

// Where `needle` ends when it stands at `p`, its bytes as they are or encoded: "%XX" (encoded once
// or more), "+" for a space, an HTML reference, a JSON escape ("\/", "\"", "\n", "\u00e9", a
// surrogate pair) escaped once or more; -1 when it does not stand there.
qsizetype matchFrom(const char* s, qsizetype n, qsizetype p, QByteArrayView needle, BackslashRuns& runs,
                    bool referenceFirst) {
    qsizetype q = p;
    qsizetype i = 0;
    while (i < needle.size()) {
        if (q >= n)
            return -1;
        const char c = s[q];
        const char want = needle[i];
        if (c == want && !(c == '&' && referenceFirst && htmlReferenceAt(s, q, n).count > 0)) {
            ++q;
            ++i;
            continue;
        }
        switch (c) {
        case '%': {
            const Decoded decoded = percentAt(s, q, n);
            if (decoded.length == 0 || !(char(decoded.byte) == want || (decoded.byte == '+' && want == ' ')))
                return -1;
            q += decoded.length;
            ++i;
            continue;
        }
        case '+':
            if (want != ' ')
                return -1;
            ++q;
            ++i;
            continue;
        case '&':
        case '\\': {
            // An escape, escaped once or more ("\\\"" in a JSON text within a JSON text): read from
            // the last backslash of its run.
            const qsizetype e = c == '&' ? q : runs.lastOf(q);
            const Escape escape = c == '&' ? htmlReferenceAt(s, q, n) : valueEscapeAt(s, e, n);
            if (escape.count == 0 || i + escape.count > needle.size() ||
                std::memcmp(needle.data() + i, escape.bytes, size_t(escape.count)) != 0)
                return -1;
            i += escape.count;
            q = e + escape.length;
            continue;
        }
        default: return -1;
        }
    }
    return q;
}

// A value that holds "&" is tried as written too where a reference stands ("a&amp;b" as it is).
qsizetype matchAt(const char* s, qsizetype n, qsizetype p, QByteArrayView needle, BackslashRuns& runs) {
    const qsizetype end = matchFrom(s, n, p, needle, runs, true);
    return end >= 0 || !needle.contains('&') ? end : matchFrom(s, n, p, needle, runs, false);
}

}  // namespace

SecretValues::SecretValues(const QList<QByteArray>& values)
    : m_pairs(std::make_unique<PairSet>()), m_firstPartEnds(std::make_unique<PairSet>()) {
    m_pairs->fill(0);
    m_firstPartEnds->fill(0);
    for (const QByteArray& bytes : values) {
        if (bytes.size() < 2 || m_values.size() > 0xFFFF ||
            std::any_of(m_values.begin(), m_values.end(), [&](const Value& v) { return v.bytes == bytes; }))
            continue;
        Value value{bytes, std::vector<std::uint32_t>(size_t(bytes.size()), 0)};
        for (qsizetype i = 1, k = 0; i < bytes.size(); ++i) {
            while (k > 0 && bytes[i] != bytes[k])
                k = value.borders[size_t(k - 1)];
            if (bytes[i] == bytes[k])
                ++k;
            value.borders[size_t(i)] = std::uint32_t(k);
        }
        const std::uint32_t index = std::uint32_t(m_values.size());
        for (qsizetype m = kShortestFragment; m < bytes.size(); ++m) {
            const std::uint8_t a = std::uint8_t(bytes[m - 2]);
            const std::uint8_t b = std::uint8_t(bytes[m - 1]);
            setPair(*m_firstPartEnds, a, b);
            m_partEnds.push_back((std::uint32_t(a) | std::uint32_t(b) << 8) << 16 | index);
        }
        m_values.push_back(std::move(value));
        m_needles.push_back(bytes);
        for (int offset = 0; offset < 3; ++offset) {
            const QByteArray core = base64Core(bytes, offset);
            if (core.size() < kShortestBase64)
                continue;
            QByteArray urlSafe = core;
            urlSafe.replace('+', '-').replace('/', '_');
            for (const QByteArray& needle : {core, urlSafe})
                if (std::none_of(m_needles.begin(), m_needles.end(), [&](const QByteArray& n) { return n == needle; }))
                    m_needles.push_back(needle);
        }
    }
    std::sort(m_partEnds.begin(), m_partEnds.end());
    m_partEnds.erase(std::unique(m_partEnds.begin(), m_partEnds.end()), m_partEnds.end());
    for (size_t i = 0; i < m_needles.size(); ++i) {
        const QByteArray& bytes = m_needles[i];
        m_byFirst[std::uint8_t(bytes[0])].push_back(std::uint16_t(i));
        for (qsizetype k = 0; k < 2; ++k)  // (needles hold four bytes or more)
            setNeedlePair(*m_pairs, std::uint8_t(bytes[k]), std::uint8_t(bytes[k + 1]));
    }
    if (!m_needles.empty()) {
        // Any pair that holds an encoding's first byte (a needle's byte may be encoded) or a line
        // break's (looked for in the same pass, for the parts of a split value).
        for (unsigned lead = 0; lead < 256; ++lead) {
            if (!kLineBreakLeads[lead] && lead != '%' && lead != '&')
                continue;
            for (unsigned b = 0; b < 256; ++b) {
                setPair(*m_pairs, std::uint8_t(lead), std::uint8_t(b));
                setPair(*m_pairs, std::uint8_t(b), std::uint8_t(lead));
            }
        }
    }
}

void SecretValues::find(QByteArrayView text, Edits& edits, StreamState* stream) const {
    const char* s = text.data();
    const qsizetype n = text.size();
    StreamState alone;
    StreamState& state = stream ? *stream : alone;
    if (m_needles.empty() || n < 1) {
        // The lines of an empty text still pass.
        if (!state.open.empty())
            fragments(s, n, edits, state, {}, 0);
        return;
    }
    // Pairs are looked up at every other byte: a needle that begins at `x` holds a pair of the set
    // at `x` (when even) or `x + 1`, or an encoding's or a line break's byte in either; the
    // positions around a pair found are tried in turn.
    const PairSet& pairs = *m_pairs;
    BackslashRuns runs(s, n);
    // The line ends where a first part may end (the pass for the needles meets every line break),
    // and where the last line begins.
    std::vector<LineEnd> ends;
    qsizetype lineStart = 0;
    qsizetype tried = 0;    // every position before it is tried
    qsizetype matched = 0;  // where the last needle found ends
    // Tries position `p`: a line break, or a needle that begins there; where the needle ends, or -1.
    const auto tryAt = [&](qsizetype p) -> qsizetype {
        // The first byte a needle would begin with here: as it is, or read through an encoding.
        const std::uint8_t raw = std::uint8_t(s[p]);
        if (kLineBreakLeads[raw]) {
            if (const qsizetype br = lineBreakAt(s, n, p); br > 0) {
                if (p - lineStart >= kShortestFragment && hasPair(*m_firstPartEnds, std::uint8_t(s[p - 2]), std::uint8_t(s[p - 1])))
                    ends.push_back(LineEnd{p, lineStart});
                lineStart = std::max(lineStart, p + br);
            }
        }
        if (m_byFirst[raw].empty() && !isEncodingLead(raw))
            return -1;
        std::uint8_t decoded = raw;
        if (raw == '%') {
            if (const Decoded d = percentAt(s, p, n); d.length > 0)
                decoded = d.byte == '+' ? ' ' : d.byte;
        } else if (raw == '&') {
            if (const Escape escape = htmlReferenceAt(s, p, n); escape.count > 0)
                decoded = std::uint8_t(escape.bytes[0]);
        } else if (raw == '\\') {
            const Escape escape = valueEscapeAt(s, runs.lastOf(p), n);
            if (escape.count > 0)
                decoded = std::uint8_t(escape.bytes[0]);
        } else if (raw == '+') {
            decoded = ' ';
        }
        std::array<std::uint8_t, 3> firsts{raw};
        size_t count = 1;
        if (decoded != raw)
            firsts[count++] = decoded;
        if (raw == '%' && decoded == ' ')
            firsts[count++] = '+';  // ("%2B": a "+" as often as a space)
        for (size_t k = 0; k < count; ++k) {
            const std::uint8_t first = firsts[k];
            for (const std::uint16_t index : m_byFirst[first]) {
                const qsizetype end = matchAt(s, n, p, m_needles[index], runs);
                if (end < 0)
                    continue;
                // A needle read from the letter of an escape ("\n" + "abc" for "nabc") takes its
                // backslash (not one of the needle found before it).
                qsizetype from = p;
                while (from > matched && s[from - 1] == '\\')
                    --from;
                if ((p - from) % 2 == 0)
                    from = p;
                edits.push_back(Edit{from, end, QByteArray::fromRawData(kRedacted.data(), kRedacted.size())});
                matched = end;
                return end;
            }
        }
        return -1;
    };
    for (qsizetype p = 0; p + 1 < n; p += 2) {
        if (!hasPair(pairs, std::uint8_t(s[p]), std::uint8_t(s[p + 1])))
            continue;
        for (qsizetype at = std::max(p - 1, tried); at <= p + 1 && at < n; ++at) {
            const qsizetype end = tryAt(at);
            tried = end > 0 ? end : at + 1;
            if (end > 0)
                break;
        }
        if (tried > p + 3)
            p = ((tried - 1) & ~qsizetype(1)) - 2;
    }
    if (n % 2 == 1 && tried < n)
        tryAt(n - 1);
    fragments(s, n, edits, state, ends, lineStart);
}

// The longest first part of `value` that ends the line [lineStart, end) (kShortestFragment bytes or
// more, shorter than the value, not within a longer word); 0 when none. Read over no more of the
// line than the value's length, each byte once.
qsizetype SecretValues::longestFirstPart(const Value& value, const char* s, qsizetype lineStart, qsizetype end) const {
    const QByteArray& v = value.bytes;
    const qsizetype from = std::max(lineStart, end - (v.size() - 1));
    qsizetype k = 0;  // the longest prefix of the value that ends what is read
    for (qsizetype i = from; i < end; ++i) {
        while (k > 0 && s[i] != v[k])
            k = value.borders[size_t(k - 1)];
        if (s[i] == v[k])
            ++k;
    }
    for (; k >= kShortestFragment; k = value.borders[size_t(k - 1)]) {
        const qsizetype begin = end - k;
        if (begin == 0 || !isAlnum(s[begin - 1]) || !isAlnum(v[0]))
            return k;
    }
    return 0;
}

// The parts of a split value: its first part ending a line, the lines that hold its next parts, and
// its rest beginning a word of a line after them (or of a later text of the stream).
void SecretValues::fragments(const char* s, qsizetype n, Edits& edits, StreamState& stream,
                             const std::vector<LineEnd>& ends, qsizetype lastLineStart) const {
    std::vector<OpenRest>& open = stream.open;
    const std::uint64_t current = stream.text;
    BackslashRuns runs(s, n);
    const auto hide = [&](qsizetype from, qsizetype to) {
        edits.push_back(Edit{from, to, QByteArray::fromRawData(kRedacted.data(), kRedacted.size())});
    };
    const auto openRest = [&](OpenRest rest) {
        std::erase_if(open, [&](const OpenRest& o) { return o.rest == rest.rest; });
        open.push_back(std::move(rest));
        if (open.size() > kMostOpen)
            open.erase(open.begin());
    };
    const auto linesFor = [](const QByteArray& rest) { return rest.size() >= kShortestFragment ? kLinesOpen : 1; };
    qsizetype lineStart = 0;
    // The line [lineStart, end) ends: a line that holds nothing but the next part of a rest open in
    // it (after its blanks) leaves the part after it open; the rests are looked for one line fewer;
    // a line that ends in a value's first part opens its rest. (A rest of a few bytes is open for one
    // line only, and that line may hold its next part: "…5!X⏎z/⏎w".)
    const auto lineEnd = [&](qsizetype end) {
        qsizetype content = lineStart;
        while (content < end && (s[content] == ' ' || s[content] == '\t'))
            ++content;
        const qsizetype length = end - content;
        std::vector<OpenRest> further;
        for (const OpenRest& o : open) {
            if (length > 0 && length < o.rest.size() && std::memcmp(s + content, o.rest.constData(), size_t(length)) == 0) {
                OpenRest next{o.rest.sliced(length), 0, o.endsWord, o.parts};
                next.linesLeft = linesFor(next.rest);
                next.parts.push_back(SplitPart{current, content, end});
                further.push_back(std::move(next));
            }
        }
        std::erase_if(open, [](OpenRest& o) { return --o.linesLeft <= 0; });
        for (OpenRest& next : further)
            openRest(std::move(next));
        // Most lines end in no two bytes that end a first part.
        if (end - lineStart < kShortestFragment ||
            !hasPair(*m_firstPartEnds, std::uint8_t(s[end - 2]), std::uint8_t(s[end - 1])))
            return;
        const std::uint32_t pair = std::uint32_t(std::uint8_t(s[end - 2])) | std::uint32_t(std::uint8_t(s[end - 1])) << 8;
        const auto first = std::lower_bound(m_partEnds.begin(), m_partEnds.end(), pair << 16);
        for (auto it = first; it != m_partEnds.end() && (*it >> 16) == pair; ++it) {
            const Value& value = m_values[*it & 0xFFFF];
            if (const qsizetype m = longestFirstPart(value, s, lineStart, end); m > 0) {
                const QByteArray rest = value.bytes.sliced(m);
                openRest(OpenRest{rest, linesFor(rest), isAlnum(value.bytes.back()), {SplitPart{current, end - m, end}}});
            }
        }
    };
    // Its rest, beginning a word (and ending one, where the value ends in a letter or a digit): it
    // goes, and every part before it.
    const auto wordStart = [&](qsizetype at) {
        for (auto it = open.begin(); it != open.end(); ++it) {
            const qsizetype end = matchAt(s, n, at, it->rest, runs);
            if (end < 0 || (it->endsWord && end < n && isAlnum(s[end])))
                continue;
            hide(at, end);
            for (const SplitPart& part : it->parts) {
                if (part.text == current)
                    hide(part.from, part.to);
                else
                    stream.found.push_back(part);
            }
            // Done with, and so is every rest that began with the same first part.
            const SplitPart head = it->parts.front();
            std::erase_if(open, [&](const OpenRest& o) {
                return o.parts.front().text == head.text && o.parts.front().from == head.from;
            });
            return;
        }
    };
    if (!open.empty() && n > 0)
        wordStart(0);
    size_t nextEnd = 0;
    for (qsizetype q = 0; q < n; ++q) {
        if (open.empty()) {
            // While no rest is open, only the line ends where a first part may end matter (found by
            // the pass for the needles).
            while (nextEnd < ends.size() && ends[nextEnd].at < q)
                ++nextEnd;
            if (nextEnd == ends.size()) {
                lineStart = std::max(lineStart, lastLineStart);
                break;
            }
            q = ends[nextEnd].at;
            lineStart = ends[nextEnd].lineStart;
        }
        const std::uint8_t b = std::uint8_t(s[q]);
        if (!kBoundaries[b] && !kLineBreakLeads[b])
            continue;
        const bool lead = b == 0xC2 || b == 0xE2;
        const qsizetype br = lineBreakAt(s, n, q);
        if (br > 0) {
            lineEnd(q);
            lineStart = q + br;
        }
        if (!open.empty() && !(lead && br == 0)) {
            const qsizetype word = wordAfter(s, n, q);
            if (word > q && word < n)
                wordStart(word);
        }
        if (br > 0)
            q += br - 1;  // ("\r\n" is one line's end)
    }
    lineEnd(n);
}

}  // namespace quillmoor::log::redaction
