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

qsizetype lineBreakAt(const char* s, qsizetype n, qsizetype p) { return lineBreakLength(s, p, n); }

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

}  // namespace

SecretValues::SecretValues(const QList<QByteArray>& values)
    : m_pairs(std::make_unique<PairSet>()), m_firstPartEnds(std::make_unique<PairSet>()) {
    m_pairs->fill(0);
    m_firstPartEnds->fill(0);
    for (const QByteArray& value : values) {
        if (value.size() < 2 || std::find(m_values.begin(), m_values.end(), value) != m_values.end())
            continue;
        m_values.push_back(value);
        for (qsizetype m = kShortestFragment; m < value.size(); ++m)
            setPair(*m_firstPartEnds, std::uint8_t(value[m - 2]), std::uint8_t(value[m - 1]));
        m_needles.push_back(value);
        for (int offset = 0; offset < 3; ++offset) {
            const QByteArray core = base64Core(value, offset);
            if (core.size() < kShortestBase64)
                continue;
            QByteArray urlSafe = core;
            urlSafe.replace('+', '-').replace('/', '_');
            for (const QByteArray& needle : {core, urlSafe})
                if (std::none_of(m_needles.begin(), m_needles.end(), [&](const QByteArray& n) { return n == needle; }))
                    m_needles.push_back(needle);
        }
    }
    for (size_t i = 0; i < m_needles.size(); ++i) {
        const QByteArray& bytes = m_needles[i];
        m_byFirst[std::uint8_t(bytes[0])].push_back(std::uint16_t(i));
        for (qsizetype k = 0; k < 2; ++k)  // (needles hold four bytes or more)
            setNeedlePair(*m_pairs, std::uint8_t(bytes[k]), std::uint8_t(bytes[k + 1]));
    }
    if (!m_needles.empty()) {
        // Any pair that holds an encoding's first byte (a needle's byte may be encoded) or a line
        // break's (looked for in the same pass, for the parts of a split value).
        for (unsigned b = 0; b < 256; ++b) {
            for (unsigned lead = 0; lead < 256; ++lead) {
                if (kLineBreakLeads[lead] || lead == '%') {
                    setPair(*m_pairs, std::uint8_t(lead), std::uint8_t(b));
                    setPair(*m_pairs, std::uint8_t(b), std::uint8_t(lead));
                }
            }
        }
    }
}

// Where `needle` ends when it stands at `p`, its bytes as they are or encoded: "%XX", "+" for a
// space, a JSON escape ("\/", "\"", "\n", "\u00e9", a surrogate pair) escaped once or more; -1 when
// it does not stand there.
qsizetype SecretValues::matchAt(const char* s, qsizetype n, qsizetype p, QByteArrayView needle) const {
    qsizetype q = p;
    qsizetype i = 0;
    while (i < needle.size()) {
        if (q >= n)
            return -1;
        const char c = s[q];
        const char want = needle[i];
        if (c == want) {
            ++q;
            ++i;
            continue;
        }
        if (c == '%') {
            if (q + 2 >= n || !isHex(s[q + 1]) || !isHex(s[q + 2]) || char(hexValue(s[q + 1]) * 16 + hexValue(s[q + 2])) != want)
                return -1;
            q += 3;
            ++i;
            continue;
        }
        if (c == '+' && want == ' ') {
            ++q;
            ++i;
            continue;
        }
        if (c != '\\')
            return -1;
        // An escape, escaped once or more ("\\\"" in a JSON text within a JSON text): read from
        // the last backslash of its run.
        qsizetype e = q;
        while (e + 1 < n && s[e + 1] == '\\')
            ++e;
        const Escape escape = escapeAt(s, e, n);
        if (escape.count == 0 || i + escape.count > needle.size() ||
            std::memcmp(needle.data() + i, escape.bytes, size_t(escape.count)) != 0)
            return -1;
        i += escape.count;
        q = e + escape.length;
    }
    return q;
}

void SecretValues::find(QByteArrayView text, Edits& edits, std::vector<OpenRest>* rests) const {
    const char* s = text.data();
    const qsizetype n = text.size();
    if (m_needles.empty() || n < 1)
        return;
    // Pairs are looked up at every other byte: a needle that begins at `x` holds a pair of the set
    // at `x` (when even) or `x + 1`, or an encoding's or a line break's byte in either; the
    // positions around a pair found are tried in turn.
    const PairSet& pairs = *m_pairs;
    std::vector<qsizetype> lineBreaks;
    qsizetype tried = 0;  // every position before it is tried
    // Tries position `p`: a line break, or a needle that begins there; where the needle ends, or -1.
    const auto tryAt = [&](qsizetype p) -> qsizetype {
        // The first byte a needle would begin with here: as it is, or read through an encoding.
        const std::uint8_t raw = std::uint8_t(s[p]);
        if (kLineBreakLeads[raw] && lineBreakAt(s, n, p) > 0)
            lineBreaks.push_back(p);
        if (m_byFirst[raw].empty() && raw != '%' && raw != '\\' && raw != '+')
            return -1;
        std::uint8_t decoded = raw;
        if (raw == '%' && p + 2 < n && isHex(s[p + 1]) && isHex(s[p + 2])) {
            decoded = std::uint8_t(hexValue(s[p + 1]) * 16 + hexValue(s[p + 2]));
        } else if (raw == '\\') {
            qsizetype e = p;
            while (e + 1 < n && s[e + 1] == '\\')
                ++e;
            const char next = e + 1 < n ? s[e + 1] : 0;
            if (next == '"' || next == '/') {
                decoded = std::uint8_t(next);
            } else {
                const Escape escape = escapeAt(s, e, n);
                if (escape.count > 0)
                    decoded = std::uint8_t(escape.bytes[0]);
            }
        } else if (raw == '+') {
            decoded = ' ';
        }
        for (const std::uint8_t first : {raw, decoded}) {
            for (const std::uint16_t index : m_byFirst[first]) {
                const qsizetype end = matchAt(s, n, p, m_needles[index]);
                if (end < 0)
                    continue;
                // A needle read from the letter of an escape ("\n" + "abc" for "nabc") takes its
                // backslash.
                qsizetype from = p;
                while (from > 0 && s[from - 1] == '\\')
                    --from;
                if ((p - from) % 2 == 0)
                    from = p;
                edits.push_back(Edit{from, end, QByteArray::fromRawData(kRedacted.data(), kRedacted.size())});
                return end;
            }
            if (decoded == raw)
                break;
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
    fragments(s, n, edits, rests, lineBreaks);
}

// The parts of a split value: its first part ending a line, and its rest beginning a word of the
// line after it (or of the next text, through `rests`).
void SecretValues::fragments(const char* s, qsizetype n, Edits& edits, std::vector<OpenRest>* rests,
                             const std::vector<qsizetype>& lineBreaks) const {
    const auto hide = [&](qsizetype from, qsizetype to) {
        edits.push_back(Edit{from, to, QByteArray::fromRawData(kRedacted.data(), kRedacted.size())});
    };
    // The rests of the values whose first parts ended a line before.
    std::vector<OpenRest> open = rests ? std::move(*rests) : std::vector<OpenRest>();
    // Its first part: the value's first bytes (kShortestFragment or more) before the line's end, not
    // within a longer word; its rest is looked for on the next line.
    const auto lineEnd = [&](qsizetype end) {
        std::erase_if(open, [](OpenRest& o) { return --o.linesLeft <= 0; });
        // Most lines end in no two bytes that end a first part.
        if (end < kShortestFragment || !hasPair(*m_firstPartEnds, std::uint8_t(s[end - 2]), std::uint8_t(s[end - 1])))
            return;
        for (const QByteArray& value : m_values) {
            for (qsizetype m = std::min(value.size() - 1, end); m >= kShortestFragment; --m) {
                const qsizetype from = end - m;
                if (s[from] == value[0] && std::memcmp(s + from, value.data(), size_t(m)) == 0 &&
                    (from == 0 || !isAlnum(s[from - 1]) || !isAlnum(value[0]))) {
                    // A word of letters alone, less than half the value ("portrait" of
                    // "portrait-admin-2026"), ends many an ordinary line: only its rest is looked for.
                    const QByteArrayView part(s + from, m);
                    if (2 * m >= value.size() || !std::all_of(part.begin(), part.end(), isLetter))
                        hide(from, end);
                    const QByteArray rest = value.sliced(m);
                    std::erase_if(open, [&](const OpenRest& o) { return o.rest == rest; });
                    open.push_back(OpenRest{rest, rest.size() >= kShortestFragment ? kLinesOpen : 1});
                    break;
                }
            }
        }
    };
    // Its rest, beginning a word.
    const auto wordStart = [&](qsizetype at) {
        for (const OpenRest& o : open) {
            if (const qsizetype end = matchAt(s, n, at, o.rest); end >= 0) {
                hide(at, end);
                return;
            }
        }
    };
    if (!open.empty())
        wordStart(0);
    size_t nextBreak = 0;
    for (qsizetype q = 0; q < n; ++q) {
        if (open.empty()) {
            // While no rest is open, only the line breaks matter (found by the pass for the needles).
            while (nextBreak < lineBreaks.size() && lineBreaks[nextBreak] < q)
                ++nextBreak;
            if (nextBreak == lineBreaks.size())
                break;
            q = lineBreaks[nextBreak];
        }
        const std::uint8_t b = std::uint8_t(s[q]);
        if (!kBoundaries[b] && !kLineBreakLeads[b])
            continue;
        const bool lead = b == 0xC2 || b == 0xE2;
        const qsizetype br = lineBreakAt(s, n, q);
        if (br > 0)
            lineEnd(q);
        if (open.empty() || (lead && br == 0))
            continue;
        const qsizetype word = wordAfter(s, n, q);
        if (word > q && word < n)
            wordStart(word);
    }
    lineEnd(n);
    if (rests)
        *rests = std::move(open);
}

}  // namespace quillmoor::log::redaction
