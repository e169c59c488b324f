// The value rule of the log's redaction rule: the known secrets found by their value (as it is,
// encoded or split), whatever surrounds them.
#include "platform/LogRedactionValues.h"
#include "platform/LogRedactionReferenceTable.h"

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

// ---- the decoder: the text as its encodings are read, stage after stage ----

// The first bytes of an encoding the decoder reads: a percent-encoding, an HTML character reference,
// a JSON or byte escape.
constexpr std::array<bool, 256> kEncodingLeads = [] {
    std::array<bool, 256> table{};
    table['%'] = table['&'] = table['\\'] = true;
    return table;
}();

// The first byte at `p` or after it that may begin an encoding ("%", "&", "\\"); `n` when none. Eight
// bytes at a time: most of a text is none.
qsizetype nextEncodingLead(const char* s, qsizetype p, qsizetype n) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto holds = [](std::uint64_t bytes, std::uint8_t b) {
        const std::uint64_t x = bytes ^ (kOnes * b);
        return ((x - kOnes) & ~x & kHighs) != 0;
    };
    for (; p + 8 <= n; p += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, s + p, 8);
        if (holds(bytes, '%') || holds(bytes, '&') || holds(bytes, '\\'))
            break;
    }
    while (p < n && !kEncodingLeads[std::uint8_t(s[p])])
        ++p;
    return p;
}

// The escape at `p` (a backslash that no backslash escapes) as one stage of the decoder reads it: a
// JSON escape ("\"", "\/", "\n", "\u00e4", a surrogate pair), a byte escape as Python and C print
// bytes ("\xc3"), "\'"; a count of 0 for any other (the backslash stays: "\&#117;0021" is a "u"
// written as a reference after it, read by the next stage).
Escape valueEscapeAt(const char* s, qsizetype p, qsizetype n) {
    constexpr Escape kNone{{}, 0, 1};
    if (p + 1 >= n)
        return kNone;
    switch (s[p + 1]) {
    case 'x':
        if (p + 3 < n && isHex(s[p + 2]) && isHex(s[p + 3]))
            return Escape{{char(hexValue(s[p + 2]) * 16 + hexValue(s[p + 3]))}, 1, 4};
        return kNone;
    case 'u':
        if (p + 5 >= n || !isHex(s[p + 2]) || !isHex(s[p + 3]) || !isHex(s[p + 4]) || !isHex(s[p + 5]))
            return kNone;
        return escapeAt(s, p, n);
    case '"':
    case '/':
    case '\'':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't': return escapeAt(s, p, n);
    default: return kNone;
    }
}

// The encoding at `p` as one stage of the decoder reads it, when one stands there (else a count of
// 0): "%XX" (encoded once or more: "%2541" is "A", as two stages would read it), an HTML character
// reference (numeric or named, "&excl;", "&auml"), an escaped backslash or an escape. A backslash or
// an "&" percent-encoded more than once is read one level only ("%255c" is "%5c"): an escape or a
// reference of another kind may stand between its levels, written over the escape that backslash
// begins ("%255c%5cu0078" is "\\u0078" read at once, where "%5c\u0078" was written).
Escape encodingOf(const char* s, qsizetype p, qsizetype n) {
    switch (s[p]) {
    case '%':
        if (const Decoded decoded = percentAt(s, p, n); decoded.length > 0) {
            if (decoded.length > 3 && (decoded.byte == '\\' || decoded.byte == '&'))
                return Escape{{'%'}, 1, 3};  // (the level over it wrote "%25")
            return Escape{{char(decoded.byte)}, 1, decoded.length};
        }
        break;
    case '&': return htmlReferenceAt(s, p, n);
    case '\\':
        if (p + 1 < n && s[p + 1] == '\\')
            return Escape{{'\\'}, 1, 2};
        return valueEscapeAt(s, p, n);
    default: break;
    }
    return Escape{{}, 0, 1};
}

// Whether `c` would go on with the reference at `s` read without its semicolon: a digit after "&#5",
// a hexadecimal digit after "&#x5", a letter or a digit after "&not" ("&notin;"), or the semicolon
// itself.
bool goesOnWith(const char* s, char c) {
    if (c == ';')
        return true;
    if (s[1] != '#')
        return isAlnum(c);
    return lower(s[2]) == 'x' ? isHex(c) : isDigit(c);
}

// Where the start of a reference at `p` (an "&": "&", "&#", "&#x5", "&ex") ends.
qsizetype referenceStartEnd(const char* s, qsizetype p, qsizetype n) {
    qsizetype q = p + 1;
    if (q < n && s[q] == '#') {
        ++q;
        if (q < n && lower(s[q]) == 'x')
            ++q;
    }
    while (q < n && isAlnum(s[q]) && q - p <= kLongestReferenceName + 2)
        ++q;
    return q;
}

// The start of a reference at `p` (an "&") whose next character an encoding stands in ("&#\u0035",
// "&#x%33", "&ex\u0063l;", "&%2355"): where that encoding begins; 0 when none stands there.
qsizetype partialReferenceEnd(const char* s, qsizetype p, qsizetype n) {
    const qsizetype q = referenceStartEnd(s, p, n);
    return q < n && (s[q] == '%' || s[q] == '\\') ? q : 0;
}

// A reference a stage leaves as it stands (or the start of one whose next character an encoding
// stands in), while what follows it may still go on with it once read: its rest as the stage reads it
// (bytes that go on with it; after a "%" or a backslash, the few bytes of the encoding that sign may
// begin). A reference met while one is open is left as it stands too when what it gives might go on
// with the open one ("&#X7\x38&#57" is "&#X78&#57" after the stage, not "&#X789"; "&#x\u00330&#51" is
// "&#x30&#51", not "&#x303"), unless it is of the level over the open one (forEachDecodingStep).
class OpenReference {
public:
    // The reference [reference, reference + end - at) at `at`, its own text ending at `end`.
    void open(const char* reference, qsizetype at, qsizetype end, bool inner) {
        m_end = end;
        m_pending = 0;
        m_inner = inner;
        m_kind = Kind::ampersand;
        for (qsizetype i = 1; i < end - at && m_kind != Kind::none; ++i)
            m_kind = after(reference[i]);
    }
    // Whether one is open at `p`, past its own text.
    bool isOpenAt(qsizetype p) const { return m_kind != Kind::none && p >= m_end; }
    qsizetype end() const { return m_end; }
    // Whether its "&" is one an HTML reference gave.
    bool inner() const { return m_inner; }
    // Whether `c`, given next, might go on with it.
    bool goesOn(char c) const {
        return m_pending > 0 || c == ';' || c == '%' || c == '\\' || after(c) != Kind::none;
    }
    // The bytes given next, past its own text.
    void given(const char* bytes, qsizetype count) {
        for (qsizetype i = 0; i < count && m_kind != Kind::none; ++i) {
            const char c = bytes[i];
            if (m_pending > 0)
                --m_pending;
            else if (c == '%' || c == '\\')
                m_pending = kLongestAfterSign;
            else
                m_kind = after(c);
        }
    }

private:
    // What it is so far: "&", "&#", "&#5", "&#x5", "&not"; none once it has ended.
    enum class Kind { none, ampersand, number, decimal, hex, named };
    Kind after(char c) const {
        switch (m_kind) {
        case Kind::ampersand: return c == '#' ? Kind::number : isAlnum(c) ? Kind::named : Kind::none;
        case Kind::number: return isDigit(c) ? Kind::decimal : lower(c) == 'x' ? Kind::hex : Kind::none;
        case Kind::decimal: return isDigit(c) ? Kind::decimal : Kind::none;
        case Kind::hex: return isHex(c) ? Kind::hex : Kind::none;
        case Kind::named: return isAlnum(c) ? Kind::named : Kind::none;
        case Kind::none: break;
        }
        return Kind::none;
    }

    static constexpr int kLongestAfterSign = 5;  // "u0035" of "\u0035"
    Kind m_kind = Kind::none;
    qsizetype m_end = 0;
    int m_pending = 0;
    bool m_inner = false;
};

// Where a view holds an "&" that an HTML reference gave at an earlier stage ("&amp;", "&#38;"), in
// order: the "&" of a reference of a level under the references around it.
using InnerAmpersands = std::vector<qsizetype>;

// A reference that a line break stands within ("&ex⏎cl;", "&#3\r\n3;"), at `p` (an "&"): the
// character it gives, how far its first part reaches (`first`), its line break and its rest up to
// its ";" (`length` in all); a count of 0 when none stands there. Only one that ends in ";" is read
// so: a reference without it ends at the line break.
struct SplitReference {
    Escape escape;
    qsizetype first;
    qsizetype lineBreak;
};
SplitReference splitReferenceAt(const char* s, qsizetype p, qsizetype n) {
    constexpr SplitReference kNone{Escape{{}, 0, 0}, 0, 0};
    constexpr qsizetype kLongest = kLongestReferenceName + 1;  // (its name, or "#x" and its digits)
    const auto isNamePart = [](char c) { return isAlnum(c) || c == '#'; };
    qsizetype q = p + 1;
    while (q < n && isNamePart(s[q]) && q - p <= kLongest)
        ++q;
    const qsizetype br = q < n && s[q] != '\\' ? lineBreakLength(s, q, n) : 0;
    if (br == 0)
        return kNone;
    qsizetype end = q + br;
    while (end < n && isNamePart(s[end]) && end - br - p <= kLongest)
        ++end;
    if (end >= n || s[end] != ';' || end - br - p > kLongest)
        return kNone;
    char joined[2 * kLongest + 4];
    const qsizetype firstLength = q - p;
    std::memcpy(joined, s + p, size_t(firstLength));
    std::memcpy(joined + firstLength, s + q + br, size_t(end + 1 - q - br));
    const qsizetype joinedLength = end + 1 - p - br;
    const Escape escape = htmlReferenceAt(joined, 0, joinedLength);
    if (escape.count == 0 || escape.length != joinedLength)
        return kNone;
    SplitReference split{escape, firstLength, br};
    split.escape.length = end + 1 - p;
    return split;
}

// One stage of the decoder over `in`: calls step(from, length, decoded, out, outLength) for each
// stretch of `in` in order, what it gives placed at `out` of the stage's output (`decoded` null for a
// stretch taken as it stands, `length` == `outLength`); a false from `step` ends it. Returns whether
// anything was decoded.
//
// What one stage reads is what one level of each encoding wrote, wherever it stands: an encoding
// another one wrote over in part is read once that one is. So a reference read without its
// semicolon right before a percent-encoding or an escape that gives what would go on with it, or a
// "%" or a backslash that may begin such an encoding, is left for a later stage (it may be its own
// rest, encoded: "&#5\x35\x3b" is "&#55;" once the byte escapes are read, not "&#5"; "&#5\\x35" once
// the escaped backslash is read too); before anything else it ends where HTML ends it, so that a
// run of them ("&#90&#113&#55") is read in one stage (no writer writes a reference over another's
// rest without writing its "&" too). Its "&" an HTML reference gave, such a reference is of a level
// under the references around it whose "&" nothing gave: where one of these follows it (read late,
// its characters written over, "&amp;#55&#\x783\x42;" is "&#55&#x3B;" after one stage), that one is
// read first, and what it gives goes on with it. A run of backslashes whose last one escapes nothing
// yet is left for a later stage too ("\\\x&#x37;8" is "\\\x78" once the reference is read: its escaped
// backslash read before would pair with that escape's backslash). A reference a line break stands
// within gives its character before the break, and its rest after the break gives nothing, so that
// a value split there is read as split ("Zq7&ex⏎cl;p…" is "Zq7!⏎p…").
//
// `inner`: where `in` holds an "&" an HTML reference gave; the same of its output is added to
// `innerOut` when given.
template <typename Step>
bool forEachDecodingStep(QByteArrayView in, const InnerAmpersands& inner, InnerAmpersands* innerOut,
                         Step&& step) {
    const char* s = in.data();
    const qsizetype n = in.size();
    bool decodedAny = false;
    qsizetype out = 0;
    qsizetype p = 0;
    OpenReference left;
    size_t nextInner = 0;  // the first of `inner` at `p` or after it
    const auto isInner = [&](qsizetype at) {
        const auto it = std::lower_bound(inner.begin() + qsizetype(nextInner), inner.end(), at);
        return it != inner.end() && *it == at;
    };
    // The stretch [p, p + length) as it stands, or as `escape` gives it (an HTML reference's when
    // `reference`).
    const auto take = [&](qsizetype length, const Escape* escape, bool reference = false) {
        const qsizetype count = escape ? qsizetype(escape->count) : length;
        decodedAny = decodedAny || escape;
        if (!step(p, length, escape ? escape->bytes : nullptr, out, count))
            return false;
        if (escape && left.isOpenAt(p))
            left.given(escape->bytes, escape->count);
        else if (!escape && left.isOpenAt(p + length - 1))
            left.given(s + std::max(p, left.end()), p + length - std::max(p, left.end()));
        if (innerOut && escape && reference) {
            for (int i = 0; i < escape->count; ++i)
                if (escape->bytes[i] == '&')
                    innerOut->push_back(out + i);
        }
        for (; nextInner < inner.size() && inner[nextInner] < p + length; ++nextInner)
            if (innerOut && !escape)
                innerOut->push_back(out + inner[nextInner] - p);
        out += count;
        p += length;
        return true;
    };
    while (p < n) {
        const qsizetype plain = nextEncodingLead(s, p, n);
        if (plain > p) {
            if (!take(plain - p, nullptr))
                return decodedAny;
            continue;
        }
        if (s[p] == '\\') {
            qsizetype last = p;
            while (last + 1 < n && s[last + 1] == '\\')
                ++last;
            const bool odd = (last - p) % 2 == 0;
            const Escape escape = odd ? valueEscapeAt(s, last, n) : Escape{{}, 0, 0};
            if (odd && escape.count == 0) {
                if (!take(last + 1 - p, nullptr))
                    return decodedAny;
                continue;
            }
            static constexpr Escape kBackslash{{'\\'}, 1, 2};
            while (p + 1 < last + (odd ? 0 : 1))
                if (!take(2, &kBackslash))
                    return decodedAny;
            if (odd && !take(escape.length, &escape))
                return decodedAny;
            continue;
        }
        const Escape escape = encodingOf(s, p, n);
        const qsizetype after = p + escape.length;
        // (A line break may stand within a reference only where none is read, or one without its ";"
        // ends right before it.)
        if (s[p] == '&' && (escape.count == 0 || (s[after - 1] != ';' && lineBreakLength(s, after, n) > 0))) {
            if (const SplitReference split = splitReferenceAt(s, p, n); split.escape.count > 0) {
                static constexpr Escape kRest{{}, 0, 0};
                const qsizetype rest = split.escape.length - split.first - split.lineBreak;
                if (!take(split.first, &split.escape, true) || !take(split.lineBreak, nullptr) ||
                    !take(rest, &kRest))
                    return decodedAny;
                continue;
            }
        }
        const bool reference = s[p] == '&';
        bool deferred = false;
        if (reference && escape.count > 0) {
            // (What a reference of the level over an open one gives is that one's rest.)
            if (left.isOpenAt(p) && !(left.inner() && !isInner(p)))
                deferred = left.goesOn(escape.bytes[0]);
            if (!deferred && s[after - 1] != ';' && after < n) {
                if (s[after] == '%' || s[after] == '\\') {
                    const Escape next = encodingOf(s, after, n);
                    const char c = next.bytes[0];
                    deferred = next.count > 0 && (goesOnWith(s + p, c) || c == '%' || c == '\\');
                } else if (s[after] == '&' && isInner(p) && !isInner(after)) {
                    const Escape next = encodingOf(s, after, n);
                    deferred = next.count > 0 ? goesOnWith(s + p, next.bytes[0])
                                              : partialReferenceEnd(s, after, n) > 0;
                }
            }
        }
        if (deferred) {
            left.open(s + p, p, after, isInner(p));
        } else if (reference && escape.count == 0) {
            // (The start of one whose "&" an HTML reference gave may go on with what the references of
            // the level over it give: "&amp;#&#x78;2e" is "&#x2e" after one stage.)
            qsizetype end = partialReferenceEnd(s, p, n);
            if (end == 0 && isInner(p)) {
                end = referenceStartEnd(s, p, n);
                end = end < n && s[end] == '&' && !isInner(end) ? end : 0;
            }
            if (end > 0)
                left.open(s + p, p, end, isInner(p));
        }
        if (!(escape.count > 0 && !deferred ? take(escape.length, &escape, reference) : take(1, nullptr)))
            return decodedAny;
    }
    return decodedAny;
}

// `in` with its encodings read once into `out`; false (and `out` of no use) when it holds none.
// `inner` and `innerOut`: where `in` and `out` hold an "&" an HTML reference gave.
bool decodeOnce(QByteArrayView in, const InnerAmpersands& inner, QByteArray& out, InnerAmpersands& innerOut) {
    bool started = false;  // (nothing is copied before the first encoding read: most texts hold none)
    innerOut.clear();
    return forEachDecodingStep(in, inner, &innerOut, [&](qsizetype from, qsizetype length, const char* decoded,
                                                         qsizetype at, qsizetype count) {
        if (!started) {
            if (!decoded)
                return true;
            // (A reference may give a byte more than it takes, "&nGt;": room is made as it is needed.)
            out.resize(in.size() + 16);
            std::memcpy(out.data(), in.data(), size_t(from));  // all as it stands before it: `at` is `from`
            started = true;
        }
        if (at + count > out.size())
            out.resize(std::max(out.size() * 2, at + count));
        std::memcpy(out.data() + at, decoded ? decoded : in.data() + from, size_t(count));
        if (from + length == in.size())
            out.truncate(at + count);
        return true;
    });
}

// A position in a stage's output to be placed where it stands in the stage's input: a stretch's
// first byte (`end` false) goes where what gave that byte begins, a stretch's end (`end` true) where
// what gave the byte before it ends. So a stretch placed back holds whole encodings only; one that
// begins after a line break within a reference begins with the reference's rest.
struct ViewPosition {
    qsizetype* at;
    bool end;
    qsizetype byte() const { return end ? *at - 1 : *at; }
};

void placeInInput(QByteArrayView in, const InnerAmpersands& inner, std::vector<ViewPosition>& positions) {
    std::sort(positions.begin(), positions.end(), [](const ViewPosition& a, const ViewPosition& b) { return a.byte() < b.byte(); });
    size_t next = 0;
    qsizetype rest = -1;  // where the rest of a reference after its line break begins, right before
    forEachDecodingStep(in, inner, nullptr, [&](qsizetype from, qsizetype length, const char* decoded, qsizetype at,
                                                qsizetype count) {
        if (count == 0) {
            rest = from;
            return true;
        }
        for (; next < positions.size() && positions[next].byte() < at + count; ++next) {
            ViewPosition& position = positions[next];
            if (rest >= 0 && !position.end && position.byte() == at)
                *position.at = rest;
            else if (decoded)
                *position.at = position.end ? from + length : from;
            else
                *position.at = from + (position.byte() - at) + (position.end ? 1 : 0);
        }
        rest = -1;
        return next < positions.size();
    });
}

// The views of a text the value rule reads: the text as it stands, then as each stage of the decoder
// leaves it, for as long as a stage reads something, kMostStages at most (an encoding within an
// encoding within …: "%2526excl%253B" is "&excl;" after one stage, "!" after two). Every view costs
// one pass; what is found in one is placed back in the text.
class DecodedViews {
public:
    explicit DecodedViews(QByteArrayView text) : m_text(text), m_current(text) {}

    QByteArrayView current() const { return m_current; }

    // The next view; false (the view staying) when the decoder reads nothing more, or read as often
    // as it may.
    bool next() {
        if (m_stage == kMostStages || !decodeOnce(m_current, m_viewInner, m_next, m_nextInner))
            return false;
        std::swap(m_previous, m_view);
        std::swap(m_view, m_next);
        std::swap(m_previousInner, m_viewInner);
        std::swap(m_viewInner, m_nextInner);
        m_current = m_view;
        ++m_stage;
        return true;
    }

    // Positions in the current view placed in the text.
    void placeInText(std::vector<ViewPosition>& positions) const {
        if (m_stage == 0 || positions.empty())
            return;
        if (m_stage == 1)
            placeInInput(m_text, {}, positions);
        else
            placeInInput(m_previous, m_previousInner, positions);
        if (m_stage == 1)
            return;
        // The views before the previous one are made again (only texts encoded three times or more,
        // and holding a known value so, come here).
        QByteArray view;
        QByteArray next;
        InnerAmpersands viewInner;
        InnerAmpersands nextInner;
        for (int stage = m_stage - 2; stage >= 0; --stage) {
            QByteArrayView input = m_text;
            viewInner.clear();
            for (int k = 0; k < stage; ++k) {
                decodeOnce(input, viewInner, next, nextInner);
                std::swap(view, next);
                std::swap(viewInner, nextInner);
                input = view;
            }
            placeInInput(input, viewInner, positions);
        }
    }

private:
    QByteArrayView m_text;
    QByteArrayView m_current;
    QByteArray m_view;      // the current view (from the first stage on)
    QByteArray m_previous;  // the one before it (from the second stage on)
    QByteArray m_next;
    InnerAmpersands m_viewInner;  // where each holds an "&" an HTML reference gave
    InnerAmpersands m_previousInner;
    InnerAmpersands m_nextInner;
    int m_stage = 0;
};

// Where `needle` ends when it stands at `p` (its blanks written as "+" too); -1 when it does not
// stand there.
qsizetype matchAt(const char* s, qsizetype n, qsizetype p, QByteArrayView needle) {
    if (n - p < needle.size())
        return -1;
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char c = s[p + i];
        if (c != needle[i] && !(c == '+' && needle[i] == ' '))
            return -1;
    }
    return p + needle.size();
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

}  // namespace

SecretValues::SecretValues(const QList<QByteArray>& values)
    : m_pairs(std::make_unique<PairSet>()), m_firstPartEnds(std::make_unique<PairSet>()) {
    m_pairs->fill(0);
    m_firstPartEnds->fill(0);
    const auto known = [&](const QByteArray& bytes) {
        return std::any_of(m_values.begin(), m_values.end(), [&](const Value& v) { return v.bytes == bytes; });
    };
    // A value and, when it is found in a decoded view, the form it has there.
    const auto add = [&](const QByteArray& bytes, bool withBase64) {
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
        if (!withBase64)
            return;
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
    };
    for (const QByteArray& bytes : values) {
        if (bytes.size() < 2 || m_values.size() > 0xFFFF - kMostStages || known(bytes))
            continue;
        add(bytes, true);
        // A value that holds an encoding of its own ("%20", "\u00e9", "&amp;", a backslash) is read
        // by the decoder together with what a writer wrote over its other characters ("&amp;" for its
        // "&"): in the views of such a text it stands as the decoder leaves it, stage after stage.
        DecodedViews views(bytes);
        while (views.next()) {
            const QByteArray decoded = views.current().toByteArray();
            if (decoded.size() >= kShortestFragment && !known(decoded))
                add(decoded, false);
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
}

void SecretValues::find(QByteArrayView text, Edits& edits, StreamState* stream) const {
    StreamState alone;
    StreamState& state = stream ? *stream : alone;
    if (m_needles.empty() || text.isEmpty()) {
        // The lines of an empty text still pass.
        if (!state.open.empty())
            fragments(text.data(), text.size(), edits, state, {}, 0);
        return;
    }
    // Each view of the text (as it stands, then as each stage of the decoder leaves it) is searched
    // for the needles; what is found is placed back in the text. A needle read from the letter of an
    // escape ("\n" + "abc" for "nabc") takes its backslash (not one of the needle found before it).
    DecodedViews views(text);
    Edits found;
    std::vector<ViewPosition> positions;
    const auto placeInText = [&](qsizetype& from, qsizetype& to) {
        positions.push_back(ViewPosition{&from, false});
        positions.push_back(ViewPosition{&to, true});
    };
    for (;;) {
        const QByteArrayView view = views.current();
        found.clear();
        needles(view.data(), view.size(), found);
        positions.clear();
        for (Edit& edit : found)
            placeInText(edit.from, edit.to);
        views.placeInText(positions);
        qsizetype matched = 0;
        for (Edit& edit : found) {
            qsizetype from = edit.from;
            while (from > matched && text[from - 1] == '\\')
                --from;
            if ((edit.from - from) % 2 == 1)
                edit.from = from;
            matched = edit.to;
            edits.push_back(std::move(edit));
        }
        if (!views.next())
            break;
    }
    // A value split over lines is read in the last view: its parts as the lines hold them once every
    // encoding is read ("Zq7&excl;p&auml;⏎ssw…").
    const QByteArrayView view = views.current();
    std::vector<LineEnd> ends;
    qsizetype lastLineStart = 0;
    lineEnds(view.data(), view.size(), ends, lastLineStart);
    found.clear();
    fragments(view.data(), view.size(), found, state, ends, lastLineStart);
    positions.clear();
    for (Edit& edit : found)
        placeInText(edit.from, edit.to);
    for (OpenRest& open : state.open)
        for (SplitPart& part : open.parts)
            if (part.text == state.text)  // (those of earlier texts are where they stand already)
                placeInText(part.from, part.to);
    views.placeInText(positions);
    for (Edit& edit : found)
        edits.push_back(std::move(edit));
}

// The needles in [s, s + n) (edits of it, in order), and the line ends in it where a first part may
// end, and where its last line begins.
void SecretValues::needles(const char* s, qsizetype n, Edits& found) const {
    // Pairs are looked up at every other byte: a needle that begins at `x` holds a pair of the set
    // at `x` (when even) or `x + 1`; the positions around a pair found are tried in turn.
    const PairSet& pairs = *m_pairs;
    qsizetype tried = 0;  // every position before it is tried
    // Tries position `p`: a needle that begins there; where it ends, or -1.
    const auto tryAt = [&](qsizetype p) -> qsizetype {
        for (const std::uint16_t index : m_byFirst[std::uint8_t(s[p])]) {
            const qsizetype end = matchAt(s, n, p, m_needles[index]);
            if (end < 0)
                continue;
            found.push_back(Edit{p, end, QByteArray::fromRawData(kRedacted.data(), kRedacted.size())});
            return end;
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
}

// The line ends in [s, s + n) where a first part may end (after two bytes a first part ends in), and
// where the last line begins.
void SecretValues::lineEnds(const char* s, qsizetype n, std::vector<LineEnd>& ends, qsizetype& lastLineStart) const {
    qsizetype lineStart = 0;
    for (qsizetype p = 0; p < n; ++p) {
        if (!kLineBreakLeads[std::uint8_t(s[p])])
            continue;
        const qsizetype br = lineBreakAt(s, n, p);
        if (br == 0)
            continue;
        if (p - lineStart >= kShortestFragment && hasPair(*m_firstPartEnds, std::uint8_t(s[p - 2]), std::uint8_t(s[p - 1])))
            ends.push_back(LineEnd{p, lineStart});
        lineStart = p + br;
        p += br - 1;
    }
    lastLineStart = lineStart;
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
            const qsizetype end = matchAt(s, n, at, it->rest);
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
