#pragma once
// The reading of one text by the log's redaction rule (platform/LogRedaction): one Redactor reads a
// text and collects the edits that hide its secrets. Its plain rules live in LogRedactionPlain.cpp,
// its JSON reader (which keeps the byte positions of what it reads) in LogRedactionJson.cpp. Within
// the rule's files only.

#include "platform/LogRedactionNames.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmoor::log::redaction {

constexpr QByteArrayView kRedacted("<redacted>");
constexpr QByteArrayView kRedactedText("\"<redacted>\"");
// A JSON text within a JSON text within …: deeper than this, a text is read as it stands.
constexpr int kDeepestText = 16;
// Objects and arrays within one another deeper than this are no JSON: read as text.
constexpr qsizetype kDeepestJson = 1024;

// One byte or escape of a JSON text's content, as a JSON reader reads it (or an HTML reference, or a
// byte escape).
struct Escape {
    char bytes[8];
    int count;         // bytes it gives (0 for a lone backslash at the end of a text cut short)
    qsizetype length;  // bytes it takes as written
};

// The escape at `p` (a backslash) of a JSON text's content ending at `to`: "\n" and its kin, "\uXXXX"
// (a surrogate pair as one character, a lone surrogate as U+FFFD), any other escaped byte as itself
// ("\"", "\\", "\/").
Escape escapeAt(const char* s, qsizetype p, qsizetype to);

// A character as an escape that gives its UTF-8 bytes and takes `length` bytes as written.
Escape utf8Of(char32_t code, qsizetype length);

// The HTML character reference at `p` (an ampersand) of a text ending at `to`: numeric, "&#90;",
// "&#x5A;" (its semicolon may be left out), or named by HTML's list ("&excl;", "&period;", "&auml;",
// "&NotEqualTilde;"; the few names HTML reads without their semicolon too, "&auml", "&amp", and the
// longest of them that begins a longer name, "&notit;"); a count of 0 when none stands there.
// `strict`: such a name without its semicolon is none before a letter, a digit or "=", as HTML reads
// an attribute ("?page=2&copy=1"). (LogRedactionReferences.cpp)
Escape htmlReferenceAt(const char* s, qsizetype p, qsizetype to, bool strict = false);
// The same for a reference whose "&" stands before `p` in some other form (a JSON text's "\u0026"): the
// length counts from `p`.
Escape referenceAfterAmpersand(const char* s, qsizetype p, qsizetype to, bool strict = false);

// "%XX" at `p` of a text ending at `to`, encoded once or more ("%2541" for "A"): the byte it stands for
// and its length; a length of 0 when none stands there.
struct Decoded {
    std::uint8_t byte;
    qsizetype length;
};
inline Decoded percentAt(const char* s, qsizetype p, qsizetype to) {
    if (p + 2 >= to || s[p] != '%' || !isHex(s[p + 1]) || !isHex(s[p + 2]))
        return Decoded{0, 0};
    Decoded out{std::uint8_t(hexValue(s[p + 1]) * 16 + hexValue(s[p + 2])), 3};
    while (out.byte == '%' && p + out.length + 1 < to && isHex(s[p + out.length]) && isHex(s[p + out.length + 1])) {
        out.byte = std::uint8_t(hexValue(s[p + out.length]) * 16 + hexValue(s[p + out.length + 1]));
        out.length += 2;
    }
    return out;
}

// The length of the line break at `p` of a text ending at `to`: "\r\n", "\n", "\r", VT, FF, NUL, NEL,
// U+2028, U+2029, or escaped as in a JSON text read as it stands ("\n", "\r\n", "\f", "\u2028" …);
// 0 when none.
inline qsizetype lineBreakLength(const char* s, qsizetype p, qsizetype to) {
    if (p >= to)
        return 0;
    const auto at = [&](qsizetype k) { return p + k < to ? std::uint8_t(s[p + k]) : 0; };
    switch (at(0)) {
    case '\r': return at(1) == '\n' ? 2 : 1;
    case '\n':
    case '\v':
    case '\f':
    case 0: return 1;
    case 0xC2: return at(1) == 0x85 ? 2 : 0;                                   // NEL
    case 0xE2: return at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9) ? 3 : 0;  // U+2028, U+2029
    case '\\': break;
    default: return 0;
    }
    switch (at(1)) {
    case 'n':
    case 'f': return 2;
    case 'r': return at(2) == '\\' && at(3) == 'n' ? 4 : 2;
    case 'u': {
        if (to - p < 6)
            return 0;
        const QByteArrayView code(s + p + 2, 4);
        for (const char* br : {"2028", "2029", "0085", "000b", "000B", "000c", "000C", "0000"})
            if (code == QByteArrayView(br))
                return 6;
        return 0;
    }
    default: return 0;
    }
}

// An edit of the text being read: [from, to) becomes `with`.
struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray with;
};
using Edits = std::vector<Edit>;

// Orders the edits and drops those inside another one (a hidden value's own inner edits).
void settle(Edits& edits);

// What the readings of one text share: the names met, and a buffer for the unescaped JSON texts of
// each depth (reused from text to text).
struct Shared {
    NameCache names;
    std::unique_ptr<std::array<QByteArray, kDeepestText + 2>> texts;  // made when first needed

    QByteArray& text(int depth) {
        if (!texts)
            texts = std::make_unique<std::array<QByteArray, kDeepestText + 2>>();
        return (*texts)[size_t(depth)];
    }
};

// Reads one text (the whole, or a JSON text's content once unescaped) and collects its edits.
class Redactor {
public:
    Redactor(QByteArrayView text, Edits& edits, Shared& shared, int depth)
        : s(text.data()), n(text.size()), m_edits(edits), m_shared(shared), m_names(shared.names), m_depth(depth) {}

    void run() { text(0, n, true); }

private:
    // A stretch of text the plain rules read: they look back no further than `from` and on no
    // further than `to`.
    struct Span {
        qsizetype from;
        qsizetype to;
    };
    // The content of a JSON text as written (between its quotes), and whether it holds escapes.
    struct Text {
        qsizetype from;
        qsizetype to;
        bool escaped;
    };

    void hide(qsizetype from, qsizetype to, QByteArrayView with) {
        if (from >= to)
            return;
        m_hiddenTo = std::max(m_hiddenTo, to);
        if (QByteArrayView(s + from, to - from) != with)
            m_edits.push_back(Edit{from, to, QByteArray::fromRawData(with.data(), with.size())});
        if (m_latestHiddenCount == m_latestHidden.size())
            std::move(m_latestHidden.begin() + 1, m_latestHidden.end(), m_latestHidden.begin());
        else
            ++m_latestHiddenCount;
        m_latestHidden[m_latestHiddenCount - 1] = {from, to};
    }
    // Where the reading at `p` goes on: past a stretch hidden already that holds it (a rule may hide
    // ahead of the reading: an element's value, "name=pw value={\"", read on from the name), which a
    // second reading reads as the "<redacted>" it became; else `p`.
    qsizetype pastHidden(qsizetype p) {
        size_t kept = 0;
        qsizetype past = p;
        for (size_t i = 0; i < m_latestHiddenCount; ++i) {
            if (m_latestHidden[i].second <= p)
                continue;
            if (m_latestHidden[i].first <= p)
                past = std::max(past, m_latestHidden[i].second);
            m_latestHidden[kept++] = m_latestHidden[i];
        }
        m_latestHiddenCount = kept;
        return past;
    }

    // How far back a rule may look from where it stands: not into what has gone already (the word
    // before a hidden value is no name for what follows it).
    qsizetype lookBackTo(const Span& r) const { return std::max(r.from, m_hiddenTo); }

    bool startsWith(qsizetype p, const Span& r, QByteArrayView what) const {
        return r.to - p >= what.size() && QByteArrayView(s + p, what.size()) == what;
    }

    // ---- plain text (LogRedactionPlain.cpp) ----
    // (The small helpers that the loops call for every byte or member are inline, defined in the one
    // file that calls them.)
    void text(qsizetype from, qsizetype to, bool json);
    inline bool escapesItself(qsizetype p, const Span& r) const;
    [[gnu::always_inline]] inline qsizetype blankAt(qsizetype p, const Span& r) const;
    inline qsizetype lineBreakAt(qsizetype p, const Span& r) const;
    inline qsizetype skipBlanks(qsizetype p, const Span& r, bool lineBreaks) const;
    qsizetype nextLineContent(qsizetype p, const Span& r) const;
    qsizetype foldedLine(qsizetype p, const Span& r) const;
    bool isLabelAt(qsizetype p, const Span& r) const;
    inline QByteArrayView wordBefore(qsizetype end, const Span& r, qsizetype longest) const;
    qsizetype afterBlank(qsizetype blank, qsizetype next, const Span& r);
    qsizetype commandWordEnd(qsizetype at, const Span& r) const;
    qsizetype commandPassword(qsizetype at, qsizetype end, const Span& r);
    qsizetype passwordOption(qsizetype at, const Span& r);
    qsizetype htpasswdPassword(qsizetype next, const Span& r);
    bool isValueWord(qsizetype begin, const Span& r) const;
    qsizetype bareValue(qsizetype next, const Span& r);
    bool secretIdentifierBefore(qsizetype blank, const Span& r) const;
    qsizetype signBetweenBlanks(qsizetype at, const Span& r) const;
    qsizetype afterTag(qsizetype at, const Span& r);
    void cellAfterName(qsizetype at, const Span& r);
    qsizetype tagAt(qsizetype p, const Span& r, bool closing, bool anyName) const;
    qsizetype pastTags(qsizetype p, const Span& r, bool lineBreaks) const;
    bool inStartTag(qsizetype p, const Span& r) const;
    qsizetype elementStart(qsizetype p, qsizetype from, qsizetype longest) const;
    qsizetype elementEnd(qsizetype p, qsizetype longest, const Span& r) const;
    qsizetype closingTagsBefore(qsizetype end, const Span& r) const;
    qsizetype elementContent(qsizetype at, const Span& r, bool cell = false);
    qsizetype attributePair(qsizetype sign, QByteArrayView attribute, const Span& r);
    qsizetype multipartValue(qsizetype from, const Span& r);
    qsizetype htmlQuoteAt(qsizetype p, const Span& r) const;
    qsizetype htmlQuoted(qsizetype from, const Span& r);
    qsizetype afterAmpersand(qsizetype p, qsizetype from, const Span& r);
    void placeReferencesInRaw(const Edits& inner, QByteArrayView decoded, qsizetype from, qsizetype to);
    qsizetype bearerToken(qsizetype at, const Span& r, bool scheme);
    QByteArrayView nameBefore(qsizetype sign, const Span& r, QByteArray& decoded) const;
    qsizetype afterSign(qsizetype sign, qsizetype length, bool colon, const Span& r);
    bool readsAsProse(qsizetype p, QByteArrayView name, const Span& r) const;
    qsizetype afterColon(qsizetype colon, const Span& r);
    qsizetype commandLineUser(qsizetype colon, const Span& r);
    qsizetype afterAt(qsizetype at, const Span& r);
    qsizetype userInfo(qsizetype from, const Span& r);
    qsizetype afterPercent(qsizetype p, const Span& r);
    qsizetype valueStart(qsizetype p, const Span& r) const;
    qsizetype value(qsizetype p, const Span& r);
    qsizetype valueAt(qsizetype at, const Span& r);
    qsizetype valueAndFolds(qsizetype at, const Span& r);
    qsizetype authorization(qsizetype p, const Span& r);
    qsizetype credentialsToLineEnd(qsizetype at, const Span& r);
    qsizetype foldedLines(qsizetype end, const Span& r);
    qsizetype afterScheme(qsizetype at, const Span& r) const;
    qsizetype quoted(qsizetype from, char quote, const Span& r);
    inline qsizetype keptEscape(qsizetype p, const Span& r) const;
    qsizetype escapedQuoted(qsizetype from, const Span& r);
    qsizetype cookies(qsizetype p, const Span& r);
    qsizetype cookieLine(qsizetype q, const Span& r);

    // ---- JSON (LogRedactionJson.cpp) ----
    struct JsonEnd {
        bool whole;     // a JSON value, complete or cut short by the end of the text
        qsizetype end;  // where it ends; where it stopped being JSON when it is none
    };
    // How a JSON value is read: judged, its edits kept only when it is JSON; or, as the value of a
    // secret name in plain text, every text (names too) and number in it hidden as far as it reads as
    // JSON, its quotes and brackets kept: what surrounds it reads as before, and nothing inside is
    // left for another reading to find, whichever way it reads it.
    enum class Reading { judge, hideAll };
    struct String {
        qsizetype end;  // after its closing quote; the text's end when it has none
        bool closed;
        bool escaped;   // holds a backslash
    };

    JsonEnd jsonValue(qsizetype start, qsizetype to, Reading reading, std::vector<qsizetype>* failed = nullptr);
    struct Frame;
    [[gnu::always_inline]] inline String string(qsizetype quote, qsizetype to) const;
    [[gnu::always_inline]] inline qsizetype scalarEnd(qsizetype p, qsizetype to) const;
    inline bool isLiteral(qsizetype from, qsizetype to) const;
    [[gnu::always_inline]] inline NameKind nameKind(qsizetype from, qsizetype to, bool escaped);
    void judgeText(const Text& content);
    Edits readDeeper(const QByteArray& text, bool referencesRead);
    bool namesSecret(const Text& content);
    void unescapeInto(QByteArray& out, qsizetype from, qsizetype to) const;
    void placeInRaw(const Edits& inner, qsizetype from, qsizetype to);

    const char* s;
    qsizetype n;
    Edits& m_edits;
    Shared& m_shared;
    NameCache& m_names;
    int m_depth;
    bool m_referencesRead = false;  // the text is one read with its HTML references read: not again
    bool m_valueInMarkup = false;   // the value looked for stands among tags: it ends at the next one
    qsizetype m_hiddenTo = 0;  // the end of the last stretch hidden
    // The latest stretches hidden that the reading has not passed yet.
    std::array<std::pair<qsizetype, qsizetype>, 8> m_latestHidden{};
    size_t m_latestHiddenCount = 0;
    // The last element whose attributes were read, to the "<" or ">" that ends it.
    qsizetype m_elementFrom = -1;
    qsizetype m_elementTo = -1;
    // The last "@" whose address was looked back for, where that look ended, and the stretch read:
    // a run of them is looked back over once.
    qsizetype m_lastAt = -1;
    qsizetype m_lastAtBegin = -1;
    qsizetype m_lastAtSpan = -1;
};

// The small readers every rule file calls, inline where they are called.

// Whether the backslash at `p` escapes a slash or a backslash: a rule may hide the two together.
// (With byte escapes, keptEscape.) Any other escape ends what a rule hides (a hidden backslash would
// leave a quote unescaped).
inline bool Redactor::escapesItself(qsizetype p, const Span& r) const {
    return p + 1 < r.to && (s[p + 1] == '/' || s[p + 1] == '\\');
}

// The length of the escape at `p` (a backslash) that a value may hold and a rule hide whole: "\/",
// "\\" and a byte escape, "\xc3"; 0 for any other.
inline qsizetype Redactor::keptEscape(qsizetype p, const Span& r) const {
    if (escapesItself(p, r))
        return 2;
    return p + 3 < r.to && s[p + 1] == 'x' && isHex(s[p + 2]) && isHex(s[p + 3]) ? 4 : 0;
}

// The length of the blank at `p`: a space, tab or line break, a no-break or other Unicode space,
// an escaped tab or line break ("\t" inside a JSON text read as it stands), "%20"; 0 when none.
inline qsizetype Redactor::blankAt(qsizetype p, const Span& r) const {
    const auto at = [&](qsizetype k) { return p + k < r.to ? std::uint8_t(s[p + k]) : 0; };
    switch (at(0)) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f': return 1;
    case 0: return p < r.to ? 1 : 0;
    case '\\':
        if (at(1) == 'u')
            return lineBreakAt(p, r);  // "\u2028" and its kin
        return at(1) == 't' || at(1) == 'n' || at(1) == 'r' || at(1) == 'f' ? 2 : 0;
    case '%': return at(1) == '2' && at(2) == '0' ? 3 : 0;
    case 0xC2: return at(1) == 0xA0 || at(1) == 0x85 ? 2 : 0;         // U+00A0, NEL
    case 0xE1: return at(1) == 0x9A && at(2) == 0x80 ? 3 : 0;         // U+1680
    case 0xE2:  // U+2000–U+200A, U+2028, U+2029, U+202F, U+205F
        if (at(1) == 0x80)
            return (at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF ? 3 : 0;
        return at(1) == 0x81 && at(2) == 0x9F ? 3 : 0;
    case 0xE3: return at(1) == 0x80 && at(2) == 0x80 ? 3 : 0;         // U+3000
    default: return 0;
    }
}

// The length of the line break at `p` ("\r\n", "\n", "\r", or escaped as in a JSON text read as it
// stands); 0 when none.
inline qsizetype Redactor::lineBreakAt(qsizetype p, const Span& r) const { return lineBreakLength(s, p, r.to); }

inline qsizetype Redactor::skipBlanks(qsizetype p, const Span& r, bool lineBreaks) const {
    while (p < r.to) {
        const qsizetype length = blankAt(p, r);
        if (length == 0 || (!lineBreaks && lineBreakAt(p, r) > 0))
            break;
        p += length;
    }
    return p;
}

}  // namespace quillmoor::log::redaction
