#include "platform/LogRedaction.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmoor::log {

namespace {

constexpr QByteArrayView kRedacted("<redacted>");
constexpr QByteArrayView kRedactedText("\"<redacted>\"");
// A JSON text within a JSON text within …: deeper than this, a text is read as it stands.
constexpr int kDeepestText = 16;

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLower(c) || isUpper(c); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlnum(char c) { return isLetter(c) || isDigit(c); }
constexpr bool isHex(char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }
// The characters of a name in plain text: "api_key", "X-Proxy-Key". A dot ends a name: in
// "auth.example.org:8443" the name before the colon is "org", and in "user.password=" "password".
constexpr bool isNameChar(char c) { return isAlnum(c) || c == '_' || c == '-'; }
constexpr bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

bool equalsNoCase(QByteArrayView a, std::string_view lowerCase) {
    if (a.size() != qsizetype(lowerCase.size()))
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lowerCase[size_t(i)])
            return false;
    return true;
}

bool startsWithNoCase(QByteArrayView a, std::string_view lowerCase) {
    return a.size() >= qsizetype(lowerCase.size()) && equalsNoCase(a.first(qsizetype(lowerCase.size())), lowerCase);
}

bool endsWithNoCase(QByteArrayView a, std::string_view lowerCase) {
    return a.size() >= qsizetype(lowerCase.size()) && equalsNoCase(a.last(qsizetype(lowerCase.size())), lowerCase);
}

bool equalsOneOf(QByteArrayView word, std::initializer_list<std::string_view> lowerCase) {
    for (const std::string_view w : lowerCase)
        if (qsizetype(w.size()) == word.size() && equalsNoCase(word, w))
            return true;
    return false;
}

// ---- names ----

// Calls `f` with each word of `name` until it returns true. Words end at anything but letters and
// digits, between a small letter and a capital ("apiKey"), before the capital that begins a word
// after an acronym ("APIKey") and between letters and digits ("otp2").
template <typename F>
bool anyWord(QByteArrayView name, F f) {
    const qsizetype n = name.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool alnum = i < n && isAlnum(name[i]);
        if (start >= 0) {
            bool ends = !alnum;
            if (alnum) {
                const char a = name[i - 1];
                const char b = name[i];
                ends = (isLower(a) && isUpper(b)) || (isUpper(a) && isUpper(b) && i + 1 < n && isLower(name[i + 1])) ||
                       isDigit(a) != isDigit(b);
            }
            if (ends) {
                if (f(name.sliced(start, i - start)))
                    return true;
                start = -1;
            }
        }
        if (alnum && start < 0)
            start = i;
    }
    return false;
}

// What, written before "key" in one word, makes a key of it ("apikey", "privatekey"): "monkey",
// "turkey" and "hockey" stay words.
bool isKeyKind(QByteArrayView prefix) {
    return equalsOneOf(prefix, {"api", "access", "private", "priv", "proxy", "signing", "sign", "master", "license",
                                "licence", "pass", "client", "app", "consumer", "shared", "hmac", "enc", "encryption",
                                "crypt", "crypto", "subscription", "account", "admin", "service", "server", "security",
                                "ssh", "gpg", "pgp", "aes", "rsa", "root", "user", "webhook", "partner", "merchant"});
}

// The words that name a secret by themselves, where as part of a longer word they would often not.
bool isSecretWord(QByteArrayView w) {
    if (equalsOneOf(w, {"key", "keys", "sig", "sigs", "otp", "totp", "auth"}))
        return true;
    // "authtoken", "authn", "oauth"; "author", "authority" are words.
    if ((startsWithNoCase(w, "auth") && !startsWithNoCase(w, "author")) || endsWithNoCase(w, "auth"))
        return true;
    const qsizetype key = endsWithNoCase(w, "key") ? 3 : endsWithNoCase(w, "keys") ? 4 : 0;
    return key > 0 && isKeyKind(w.first(w.size() - key));
}

bool isCookieName(QByteArrayView name) { return endsWithNoCase(name, "cookie") || endsWithNoCase(name, "cookies"); }

// What a JSON member's name says about its value.
struct NameKind {
    bool secret = false;
    bool pairName = false;   // "name" of a name/value pair
    bool pairValue = false;  // "value" of a name/value pair
};

NameKind classify(QByteArrayView name) {
    NameKind kind;
    kind.secret = isSecretName(name);
    kind.pairName = equalsOneOf(name, {"name", "key", "header", "field"});
    kind.pairValue = equalsNoCase(name, "value");
    return kind;
}

// The names one reading has met (a list repeats the same few thousands of times), by their bytes as
// written; names up to 48 bytes.
class NameCache {
public:
    NameKind kindOf(QByteArrayView raw) {
        const qsizetype n = raw.size();
        if (n > kLongest || n < 1)
            return classify(raw);
        // Its length and its first and last eight bytes pick its place (they overlap, or the head
        // holds it all, when it is shorter), and tell it whole up to 16 bytes.
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (n >= 8) {
            std::memcpy(&head, raw.data(), 8);
            std::memcpy(&tail, raw.data() + n - 8, 8);
        } else {
            for (qsizetype i = 0; i < n; ++i)
                head |= std::uint64_t(std::uint8_t(raw[i])) << (8 * i);
        }
        const std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ std::uint64_t(n);
        if (!m_entries)
            m_entries = std::make_unique<std::array<Entry, 256>>();  // most lines hold no JSON names
        Entry& entry = (*m_entries)[(hash >> 56) & 255];
        if (entry.length != n || entry.head != head || entry.tail != tail ||
            (n > 16 && std::memcmp(entry.middle, raw.data() + 8, size_t(n - 16)) != 0)) {
            entry.length = n;
            entry.head = head;
            entry.tail = tail;
            if (n > 16)
                std::memcpy(entry.middle, raw.data() + 8, size_t(n - 16));
            entry.kind = classify(raw);
        }
        return entry.kind;
    }

private:
    static constexpr qsizetype kLongest = 48;
    struct Entry {
        qsizetype length = -1;
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        char middle[kLongest - 16];
        NameKind kind;
    };
    std::unique_ptr<std::array<Entry, 256>> m_entries;
};

// ---- bytes ----

constexpr std::array<bool, 256> byteSet(std::string_view bytes) {
    std::array<bool, 256> table{};
    for (const char c : bytes)
        table[std::uint8_t(c)] = true;
    return table;
}
// The bytes at which a rule of plain text may begin (the lead bytes of Unicode spaces among them)…
constexpr std::array<bool, 256> kPlainTriggers = byteSet("=:% \t\r\n\\\xC2\xE1\xE2\xE3");
// … and, where JSON values are looked for, those that begin an object or an array.
constexpr std::array<bool, 256> kTextTriggers = byteSet("=:% \t\r\n\\\xC2\xE1\xE2\xE3{[");
// Where a value after "name=" or "name:" ends (a backslash ends it unless it escapes "/" or "\").
constexpr std::array<bool, 256> kValueEnd = byteSet(" \t\r\n,;&\"')]}");
// The same bytes percent-encoded end it too ("token%3Dv%26page%3D2").
constexpr std::array<bool, 256> kEncodedValueEnd = byteSet(" ,;&\"')]}\r\n");
// Where an address's authority ends.
constexpr std::array<bool, 256> kAuthorityEnd = byteSet("/\\?#\"'`{}|^[] \t\r\n");
// What a bearer token is made of (base64url and base64; "=" only as its padding).
constexpr std::array<bool, 256> kTokenChar = byteSet(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~+/");

int hexValue(char c) { return isDigit(c) ? c - '0' : lower(c) - 'a' + 10; }

// An edit of the text being read: [from, to) becomes `with`.
struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray with;
};
using Edits = std::vector<Edit>;

QByteArray literal(QByteArrayView text) { return QByteArray::fromRawData(text.data(), text.size()); }

// `text` written inside a JSON text: quotes, backslashes and control characters escaped.
QByteArray jsonEscaped(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.append('\\');
            out.append(c);
        } else if (std::uint8_t(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(kHex[std::uint8_t(c) >> 4]);
            out.append(kHex[std::uint8_t(c) & 0xF]);
        } else {
            out.append(c);
        }
    }
    return out;
}

// Orders the edits and drops those inside another one (a hidden value's own inner edits).
void settle(Edits& edits) {
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
    qsizetype end = 0;
    qsizetype kept = 0;
    for (Edit& edit : edits) {
        if (edit.from < end)
            continue;
        end = edit.to;
        if (&edits[size_t(kept)] != &edit)
            edits[size_t(kept)] = std::move(edit);
        ++kept;
    }
    edits.resize(size_t(kept));
}

// Where the JSON text's content from `p` holds its next quote or backslash; `to` when none does.
qsizetype quoteOrBackslash(const char* s, qsizetype p, qsizetype to) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (p + 16 <= to) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < to && s[p] != '"' && s[p] != '\\')
        ++p;
    return p;
}

// One byte or escape of a JSON text's content, as a JSON reader reads it.
struct Escape {
    char bytes[4];
    int count;         // bytes it gives (0 for a lone backslash at the end of a text cut short)
    qsizetype length;  // bytes it takes as written
};

// The escape at `p` (a backslash) of a JSON text's content ending at `to`: "\n" and its kin, "\uXXXX"
// (a surrogate pair as one character, a lone surrogate as U+FFFD), any other escaped byte as itself
// ("\"", "\\", "\/").
Escape escapeAt(const char* s, qsizetype p, qsizetype to) {
    if (p + 1 >= to)
        return Escape{{}, 0, to - p};
    const auto unit = [&](qsizetype at) -> int {  // the code unit of "\uXXXX" at `at`, or -1
        if (at + 6 > to || s[at] != '\\' || s[at + 1] != 'u')
            return -1;
        int value = 0;
        for (qsizetype k = 2; k < 6; ++k) {
            if (!isHex(s[at + k]))
                return -1;
            value = value * 16 + hexValue(s[at + k]);
        }
        return value;
    };
    const char e = s[p + 1];
    switch (e) {
    case 'n': return Escape{{'\n'}, 1, 2};
    case 't': return Escape{{'\t'}, 1, 2};
    case 'r': return Escape{{'\r'}, 1, 2};
    case 'b': return Escape{{'\b'}, 1, 2};
    case 'f': return Escape{{'\f'}, 1, 2};
    case 'u': break;
    default: return Escape{{e}, 1, 2};
    }
    char32_t code = 0;
    qsizetype length = 6;
    if (const int first = unit(p); first < 0) {
        return Escape{{'u'}, 1, 2};
    } else if (first >= 0xD800 && first < 0xDC00) {
        const int low = unit(p + 6);
        if (low >= 0xDC00 && low < 0xE000) {
            code = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
            length = 12;
        } else {
            code = 0xFFFD;
        }
    } else {
        code = first >= 0xDC00 && first < 0xE000 ? 0xFFFD : char32_t(first);
    }
    Escape out{{}, 0, length};
    const auto put = [&](unsigned byte) { out.bytes[out.count++] = char(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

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

// ---- the rule ----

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
            m_edits.push_back(Edit{from, to, literal(with)});
    }

    // How far back a rule may look from where it stands: not into what has gone already (the word
    // before a hidden value is no name for what follows it).
    qsizetype lookBackTo(const Span& r) const { return std::max(r.from, m_hiddenTo); }

    bool startsWith(qsizetype p, const Span& r, QByteArrayView what) const {
        return r.to - p >= what.size() && QByteArrayView(s + p, what.size()) == what;
    }

    // ---- plain text ----

    // Whether the backslash at `p` escapes a slash or a backslash: a rule may hide the two together.
    // Any other escape ends what a rule hides (a hidden backslash would leave a quote unescaped).
    bool escapesItself(qsizetype p, const Span& r) const {
        return p + 1 < r.to && (s[p + 1] == '/' || s[p + 1] == '\\');
    }

    // The plain rules over [from, to); JSON values met in it are read as JSON when `json`.
    void text(qsizetype from, qsizetype to, bool json) {
        const Span r{from, to};
        const std::array<bool, 256>& triggers = json ? kTextTriggers : kPlainTriggers;
        // Where objects and arrays begin that a failed reading found still open where it failed: read
        // again, they would fail at the same byte (so no byte is read as JSON many times over). The
        // ones that closed before it are read again, as values of their own.
        std::vector<qsizetype> failed;  // a heap, the first at its front
        qsizetype p = from;
        while (p < to) {
            while (p + 4 <= to) {
                if (triggers[std::uint8_t(s[p])])
                    break;
                if (triggers[std::uint8_t(s[p + 1])]) {
                    p += 1;
                    break;
                }
                if (triggers[std::uint8_t(s[p + 2])]) {
                    p += 2;
                    break;
                }
                if (triggers[std::uint8_t(s[p + 3])]) {
                    p += 3;
                    break;
                }
                p += 4;
            }
            while (p < to && !triggers[std::uint8_t(s[p])])
                ++p;
            if (p >= to)
                break;
            switch (s[p]) {
            case '{':
            case '[': {
                bool known = false;
                while (!failed.empty() && failed.front() <= p) {
                    known = known || failed.front() == p;
                    std::pop_heap(failed.begin(), failed.end(), std::greater<>());
                    failed.pop_back();
                }
                if (known) {
                    ++p;
                    break;
                }
                const JsonEnd read = jsonValue(p, to, Reading::judge, &failed);
                p = read.whole ? read.end : p + 1;  // else read as text
                break;
            }
            case '=': p = afterSign(p, 1, false, r); break;
            case ':': p = afterColon(p, r); break;
            case '%': p = afterPercent(p, r); break;
            default: {
                const qsizetype length = blankAt(p, r);
                p = length > 0 ? afterBlank(p, p + length, r) : p + 1;
                break;
            }
            }
        }
    }

    // The length of the blank at `p`: a space, tab or line break, a no-break or other Unicode space,
    // an escaped tab or line break ("\t" inside a JSON text read as it stands), "%20"; 0 when none.
    qsizetype blankAt(qsizetype p, const Span& r) const {
        const auto at = [&](qsizetype k) { return p + k < r.to ? std::uint8_t(s[p + k]) : 0; };
        switch (at(0)) {
        case ' ':
        case '\t':
        case '\r':
        case '\n': return 1;
        case '\\': return at(1) == 't' || at(1) == 'n' || at(1) == 'r' ? 2 : 0;
        case '%': return at(1) == '2' && at(2) == '0' ? 3 : 0;
        case 0xC2: return at(1) == 0xA0 ? 2 : 0;                          // U+00A0
        case 0xE1: return at(1) == 0x9A && at(2) == 0x80 ? 3 : 0;         // U+1680
        case 0xE2:                                                        // U+2000–U+200A, U+202F, U+205F
            if (at(1) == 0x80)
                return (at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xAF ? 3 : 0;
            return at(1) == 0x81 && at(2) == 0x9F ? 3 : 0;
        case 0xE3: return at(1) == 0x80 && at(2) == 0x80 ? 3 : 0;         // U+3000
        default: return 0;
        }
    }

    qsizetype skipBlanks(qsizetype p, const Span& r, bool lineBreaks) const {
        while (p < r.to) {
            const qsizetype length = blankAt(p, r);
            const bool lineBreak = isLineBreak(s[p]) || (length == 2 && s[p] == '\\' && s[p + 1] != 't');
            if (length == 0 || (lineBreak && !lineBreaks))
                break;
            p += length;
        }
        return p;
    }

    // The word of letters that ends at `end` and begins a word (nothing alphanumeric before it; an
    // escaped tab or line break counts as a blank). Empty when longer than `longest`.
    QByteArrayView wordBefore(qsizetype end, const Span& r, qsizetype longest) const {
        const qsizetype from = lookBackTo(r);
        qsizetype begin = end;
        while (begin > from && isLetter(s[begin - 1]) && end - begin <= longest)
            --begin;
        if (end - begin > longest)
            return {};
        if (begin > from && isAlnum(s[begin - 1])) {
            // "\tBearer": the escape's letter is no part of the word.
            const char letter = s[begin - 1];
            if (!(begin - 1 > from && s[begin - 2] == '\\' && (letter == 't' || letter == 'n' || letter == 'r')))
                return {};
        }
        return QByteArrayView(s + begin, end - begin);
    }

    // A blank at `blank`, reading going on at `next`: after "Bearer" its token goes, after "password"
    // (and its kin) the next word.
    qsizetype afterBlank(qsizetype blank, qsizetype next, const Span& r) {
        if (blank <= lookBackTo(r))
            return next;
        const char last = lower(s[blank - 1]);
        if (last != 'r' && last != 'd' && last != 'e')
            return next;
        const QByteArrayView word = wordBefore(blank, r, 10);
        if (word.size() != 3 && word.size() != 6 && word.size() != 8 && word.size() != 10)
            return next;
        if (equalsNoCase(word, "bearer"))
            return bearerToken(skipBlanks(next, r, true), r, isUpper(word[0]));
        if (!equalsOneOf(word, {"password", "passwd", "pwd", "passphrase"}))
            return next;
        qsizetype at = skipBlanks(next, r, false);
        // "password is …", "password was …"
        qsizetype w = at;
        while (w < r.to && isLetter(s[w]))
            ++w;
        if (w < r.to && (s[w] == ' ' || s[w] == '\t') && equalsOneOf(QByteArrayView(s + at, w - at), {"is", "was"}))
            at = skipBlanks(w, r, false);
        if (at < r.to && (s[at] == ':' || s[at] == '='))
            return at;  // "password : …": the sign's own rule
        return value(at, false, r);
    }

    // A token after "Bearer", at `at`: quoted or bare. After "Bearer" as an authorization scheme is
    // written (capital B) it always goes; after "bearer" in running text only when it looks like a
    // credential, so that "ring bearer Max" stays.
    qsizetype bearerToken(qsizetype at, const Span& r, bool scheme) {
        if (at >= r.to)
            return at;
        if (startsWith(at, r, kRedacted))
            return at + kRedacted.size();
        const char c = s[at];
        if (c == '"' || c == '\'')
            return quoted(at + 1, c, r);
        if (c == '\\' && at + 1 < r.to && s[at + 1] == '"')
            return escapedQuoted(at + 2, r);
        qsizetype end = at;
        bool digitOrSign = false;
        bool innerCapital = false;
        while (end < r.to) {
            const char d = s[end];
            if (kTokenChar[std::uint8_t(d)]) {
                digitOrSign = digitOrSign || !isLetter(d);
                innerCapital = innerCapital || (end > at && isUpper(d));
                ++end;
            } else if (d == '\\' && escapesItself(end, r)) {
                digitOrSign = true;
                end += 2;
            } else {
                break;
            }
        }
        while (end < r.to && s[end] == '=')
            ++end;
        if (end == at)
            return at;
        if (scheme || digitOrSign || innerCapital || end - at >= 16)
            hide(at, end, kRedacted);
        return end;
    }

    // The name just before the sign at `sign`: "token=", "api_key :", "\"token\":", "'token':",
    // "%22token%22". Empty when there is none.
    QByteArrayView nameBefore(qsizetype sign, const Span& r) const {
        const qsizetype from = lookBackTo(r);
        qsizetype end = sign;
        while (end > from && (s[end - 1] == ' ' || s[end - 1] == '\t'))
            --end;
        if (end > from && (s[end - 1] == '"' || s[end - 1] == '\'')) {
            --end;
            if (end > from && s[end - 1] == '\\')
                --end;
        } else if (end - 3 >= from && s[end - 3] == '%' && s[end - 2] == '2' && (s[end - 1] == '2' || s[end - 1] == '7')) {
            end -= 3;  // "%22token%22%3A…"
        }
        qsizetype begin = end;
        while (begin > from && isNameChar(s[begin - 1]))
            --begin;
        return QByteArrayView(s + begin, end - begin);
    }

    // "=" (or its encoding, `length` bytes) at `sign`: the value after a secret name goes.
    qsizetype afterSign(qsizetype sign, qsizetype length, bool colon, const Span& r) {
        const QByteArrayView name = nameBefore(sign, r);
        if (name.isEmpty() || !isSecretName(name))
            return sign + length;
        if (isCookieName(name))
            return cookies(sign + length, colon, r);
        return value(sign + length, colon, r);
    }

    qsizetype afterColon(qsizetype colon, const Span& r) {
        // "scheme://": the address's user info goes, and its host and port are no name and value.
        qsizetype from = -1;
        if (colon + 2 < r.to && s[colon + 1] == '/' && s[colon + 2] == '/')
            from = colon + 3;
        else if (startsWith(colon + 1, r, "\\/\\/"))
            from = colon + 5;
        if (from < 0)
            return afterSign(colon, 1, true, r);
        qsizetype at = -1;
        qsizetype end = from;
        while (end < r.to && !kAuthorityEnd[std::uint8_t(s[end])]) {
            if (s[end] == '@')
                at = end;
            ++end;
        }
        if (at > from)
            hide(from, at, kRedacted);
        return end;
    }

    qsizetype afterPercent(qsizetype p, const Span& r) {
        if (p + 2 >= r.to)
            return p + 1;
        const char a = s[p + 1];
        const char b = lower(s[p + 2]);
        if (a == '3' && (b == 'd' || b == 'a'))  // "%3D" "=", "%3A" ":"
            return afterSign(p, 3, b == 'a', r);
        if (a == '2' && b == '0')
            return afterBlank(p, p + 3, r);
        return p + 1;
    }

    // The value of a secret name, after its sign at `p`: a quoted value's inside; the texts and
    // numbers of a JSON object or array; else up to the first blank or separator (percent-encoded
    // too). After a colon, a value may stand on the next line. An authorization scheme before it
    // stays ("Basic <redacted>").
    qsizetype value(qsizetype p, bool colon, const Span& r) {
        qsizetype at = skipBlanks(p, r, false);
        if (colon && at < r.to && isLineBreak(s[at])) {
            at += s[at] == '\r' && at + 1 < r.to && s[at + 1] == '\n' ? 2 : 1;
            at = skipBlanks(at, r, false);
        }
        if (at >= r.to)
            return at;
        at = afterScheme(at, r);
        const char c = s[at];
        if (c == '"' || c == '\'')
            return quoted(at + 1, c, r);
        if (c == '\\' && at + 1 < r.to && s[at + 1] == '"')
            return escapedQuoted(at + 2, r);
        if (c == '{' || c == '[') {
            // Its texts and numbers go as far as it reads as JSON; from where it stops, a bare value.
            const JsonEnd read = jsonValue(at, r.to, Reading::hideAll);
            if (read.whole)
                return read.end;
            at = read.end;
        }
        if (startsWith(at, r, kRedacted))
            return at + kRedacted.size();
        const auto encoded = [&](qsizetype at) {  // the byte "%XX" at `at` stands for, or 0
            return at + 2 < r.to && s[at] == '%' && isHex(s[at + 1]) && isHex(s[at + 2])
                       ? std::uint8_t(hexValue(s[at + 1]) * 16 + hexValue(s[at + 2]))
                       : std::uint8_t(0);
        };
        if (encoded(at) == '"' || encoded(at) == '\'')
            at += 3;  // "token%3D%22…%22"
        qsizetype end = at;
        while (end < r.to) {
            const char d = s[end];
            if (d == '\\') {
                if (!escapesItself(end, r))
                    break;
                end += 2;
                continue;
            }
            if (kValueEnd[std::uint8_t(d)])
                break;
            if (kEncodedValueEnd[encoded(end)])
                break;
            ++end;
        }
        if (end == at || equalsOneOf(QByteArrayView(s + at, end - at), {"nil", "null"}))
            return end;
        hide(at, end, kRedacted);
        return end;
    }

    // After "Basic ", "Bearer ", "Digest " and the like at `at`: where its credentials begin; else `at`.
    qsizetype afterScheme(qsizetype at, const Span& r) const {
        qsizetype end = at;
        while (end < r.to && isLetter(s[end]) && end - at <= 10)
            ++end;
        if (!equalsOneOf(QByteArrayView(s + at, end - at),
                         {"basic", "bearer", "digest", "token", "negotiate", "apikey", "ntlm"}))
            return at;
        const qsizetype credentials = skipBlanks(end, r, false);
        return credentials == end || credentials >= r.to ? at : credentials;
    }

    // A value quoted by `quote`, from `from`: it ends at its quote, at a double quote (never reaching
    // past a JSON text's end), or at the end of its line.
    qsizetype quoted(qsizetype from, char quote, const Span& r) {
        qsizetype end = from;
        while (end < r.to && s[end] != quote && s[end] != '"' && !isLineBreak(s[end]) &&
               (s[end] != '\\' || escapesItself(end, r)))
            end += s[end] == '\\' ? 2 : 1;
        hide(from, end, kRedacted);
        return end < r.to && s[end] == quote ? end + 1 : end;
    }

    // A value quoted by escaped quotes (a JSON text within a text read as it stands).
    qsizetype escapedQuoted(qsizetype from, const Span& r) {
        qsizetype end = from;
        while (end < r.to && s[end] != '"' && !isLineBreak(s[end])) {
            if (s[end] == '\\') {
                if (end + 1 < r.to && s[end + 1] == '"')
                    break;
                end = std::min(end + 2, r.to);
                continue;
            }
            ++end;
        }
        hide(from, end, kRedacted);
        return end + 1 < r.to && s[end] == '\\' && s[end + 1] == '"' ? end + 2 : end;
    }

    // The value of a "Cookie:" or "Set-Cookie:" line: every cookie's value goes, to the line's end;
    // the attributes of a cookie being set stay ("Path=/", "HttpOnly"). A double quote outside a
    // quoted value, or a backslash escaping anything but a slash or a backslash, ends it (the rest is
    // read as any text).
    qsizetype cookies(qsizetype p, bool colon, const Span& r) {
        qsizetype q = skipBlanks(p, r, false);
        if (q >= r.to || s[q] == '"' || s[q] == '\'' || startsWith(q, r, "\\\"") || isLineBreak(s[q]))
            return value(p, colon, r);  // quoted as a whole, or on the next line
        const auto trimmedEnd = [&](qsizetype from, qsizetype to) {
            while (to > from && (s[to - 1] == ' ' || s[to - 1] == '\t'))
                --to;
            return to;
        };
        const auto stopsAt = [&](qsizetype at) {
            return at >= r.to || isLineBreak(s[at]) || s[at] == '"' || (s[at] == '\\' && !escapesItself(at, r));
        };
        // Past the bytes that are not `c` (nor a stop).
        const auto past = [&](qsizetype at, char c1, char c2) {
            while (!stopsAt(at) && s[at] != c1 && s[at] != c2)
                at += s[at] == '\\' ? 2 : 1;
            return at;
        };
        for (;;) {
            const qsizetype nameFrom = q;
            q = past(q, ';', '=');
            const QByteArrayView name(s + nameFrom, trimmedEnd(nameFrom, q) - nameFrom);
            if (!stopsAt(q) && s[q] == '=') {
                const bool attribute =
                    equalsOneOf(name, {"path", "domain", "expires", "max-age", "samesite", "priority", "version", "comment"});
                q = skipBlanks(q + 1, r, false);
                qsizetype valueFrom = q;
                if (q < r.to && s[q] == '"') {  // a quoted value keeps its quotes
                    valueFrom = ++q;
                    q = past(q, '"', '"');
                    if (!attribute)
                        hide(valueFrom, q, kRedacted);
                    if (q >= r.to || s[q] != '"')
                        return q;
                    valueFrom = ++q;
                }
                q = past(q, ';', ';');
                if (!attribute)
                    hide(valueFrom, trimmedEnd(valueFrom, q), kRedacted);
            } else if (!equalsOneOf(name, {"secure", "httponly", "partitioned"})) {
                hide(nameFrom, nameFrom + name.size(), kRedacted);
            }
            if (stopsAt(q))
                return q;
            q = skipBlanks(q + 1, r, false);  // past the ";"
        }
    }

    // ---- JSON ----

    struct JsonEnd {
        bool whole;     // a JSON value, complete or cut short by the end of the text
        qsizetype end;  // where it ends; where it stopped being JSON when it is none
    };

    struct Frame {
        qsizetype start = 0;
        bool object = false;
        bool hidden = false;       // within a value that goes whole: nothing inside is examined
        // objects: what the member being read is, and whether a pair's name names a secret
        NameKind member;
        qsizetype pairNamesFrom = 0;   // its texts that may name a pair's secret, in pairNames
        qsizetype pairValuesFrom = 0;  // its "value" members, in pairValues
        // arrays: a pair as ["X-Proxy-Key", "…"]
        int count = 0;
        Text first{-1, -1, false};  // its first element, when a text
        Span second{-1, -1};
    };

    // How a JSON value is read: judged, its edits kept only when it is JSON; or, as the value of a
    // secret name in plain text, every text (names too) and number in it hidden as far as it reads as
    // JSON, its quotes and brackets kept: what surrounds it reads as before, and nothing inside is
    // left for another reading to find, whichever way it reads it.
    enum class Reading { judge, hideAll };

    // The JSON value starting at `start` (an object or an array), read whole. When it fails to read
    // (judged), the beginnings of the objects and arrays it holds that were still open go to `failed`.
    JsonEnd jsonValue(const qsizetype start, const qsizetype to, const Reading reading,
                      std::vector<qsizetype>* failed = nullptr) {
        const bool examine = reading == Reading::judge;
        const bool hideAll = reading == Reading::hideAll;
        const size_t editsBefore = m_edits.size();
        const qsizetype hiddenBefore = m_hiddenTo;
        QVarLengthArray<Frame, 16> frames;
        // The open objects' texts under "name" (and its kin), and their "value" members: whether a
        // name names a secret is asked only of objects that have a value (most have none).
        QVarLengthArray<Text, 4> pairNames;
        QVarLengthArray<Span, 4> pairValues;
        enum class Want { value, firstValue, key, firstKey, colon, next };
        Want want = Want::value;
        qsizetype p = start;

        const auto examined = [&] {
            if (!examine || frames.isEmpty())
                return examine;
            const Frame& f = frames.back();
            return !f.hidden && !(f.object && f.member.secret);
        };
        // A value [from, to) was read: what its container makes of it.
        // A value [from, end) was read (a text's content: `text`): what its container makes of it.
        const auto done = [&](qsizetype from, qsizetype end, const Text& text) {
            want = Want::next;
            if (frames.isEmpty())
                return;
            Frame& f = frames.back();
            if (f.object) {
                if (examine && !f.hidden) {
                    if (f.member.secret)
                        hide(from, end, kRedactedText);
                    else if (f.member.pairValue)
                        pairValues.append(Span{from, end});
                    if (f.member.pairName && text.from >= 0)
                        pairNames.append(text);
                }
                f.member = NameKind{};
            } else {
                f.count = std::min(f.count + 1, 3);
                if (f.count == 1)
                    f.first = text;
                else if (f.count == 2)
                    f.second = Span{from, end};
            }
        };
        constexpr Text kNoText{-1, -1, false};
        const auto close = [&](qsizetype end) {
            const Frame f = frames.back();
            frames.removeLast();
            if (examine && !f.hidden) {
                const auto named = [&](const Text& name) { return namesSecret(name); };
                if (f.object && f.pairValuesFrom < pairValues.size() &&
                    std::any_of(pairNames.begin() + f.pairNamesFrom, pairNames.end(), named))
                    for (qsizetype i = f.pairValuesFrom; i < pairValues.size(); ++i)
                        hide(pairValues[i].from, pairValues[i].to, kRedactedText);
                if (!f.object && f.count == 2 && f.first.from >= 0 && namesSecret(f.first))
                    hide(f.second.from, f.second.to, kRedactedText);
            }
            pairNames.resize(f.pairNamesFrom);
            pairValues.resize(f.pairValuesFrom);
            done(f.start, end, kNoText);
        };
        const auto cutShort = [&] {
            while (!frames.isEmpty())
                close(to);
            return JsonEnd{true, to};
        };
        const auto invalid = [&](qsizetype at) {
            if (hideAll)
                return JsonEnd{false, at};
            m_edits.resize(editsBefore);
            m_hiddenTo = hiddenBefore;
            if (failed) {
                for (qsizetype i = 1; i < frames.size(); ++i) {
                    failed->push_back(frames[i].start);
                    std::push_heap(failed->begin(), failed->end(), std::greater<>());
                }
            }
            return JsonEnd{false, at};
        };

        for (;;) {
            while (p < to && isJsonSpace(s[p]))
                ++p;
            if (p >= to)
                return cutShort();
            const char c = s[p];
            if ((want == Want::firstValue && c == ']') || (want == Want::firstKey && c == '}')) {
                close(p + 1);  // an empty array or object
                ++p;
                want = Want::next;
            } else switch (want) {
            case Want::firstValue:
            case Want::value: {
                if (c == '{' || c == '[') {
                    Frame f;
                    f.start = p;
                    f.object = c == '{';
                    f.hidden = !examined();
                    f.pairNamesFrom = pairNames.size();
                    f.pairValuesFrom = pairValues.size();
                    frames.append(f);
                    want = f.object ? Want::firstKey : Want::firstValue;
                    ++p;
                    break;
                }
                if (c == '"') {
                    const String text = string(p, to);
                    const Text content{p + 1, text.closed ? text.end - 1 : text.end, text.escaped};
                    if (hideAll)
                        hide(content.from, content.to, kRedacted);
                    else if (examined())
                        judgeText(content);
                    done(p, text.end, content);
                    if (!text.closed)
                        return cutShort();
                    p = text.end;
                    break;
                }
                const qsizetype end = scalarEnd(p, to);
                if (end < 0)
                    return invalid(p);
                if (hideAll)
                    hide(p, end, kRedacted);
                done(p, end, kNoText);
                p = end;
                break;
            }
            case Want::firstKey:
            case Want::key: {
                if (c != '"')
                    return invalid(p);
                const String key = string(p, to);
                if (hideAll)
                    hide(p + 1, key.closed ? key.end - 1 : key.end, kRedacted);
                if (!key.closed)
                    return cutShort();
                if (examine && !frames.back().hidden)
                    frames.back().member = nameKind(p + 1, key.end - 1, key.escaped);
                p = key.end;
                want = Want::colon;
                break;
            }
            case Want::colon:
                if (c != ':')
                    return invalid(p);
                ++p;
                want = Want::value;
                break;
            case Want::next:
                if (frames.isEmpty())
                    return JsonEnd{true, p};
                if (c == ',') {
                    want = frames.back().object ? Want::key : Want::value;
                    ++p;
                    break;
                }
                if (c == (frames.back().object ? '}' : ']')) {
                    close(p + 1);
                    ++p;
                    if (frames.isEmpty())
                        return JsonEnd{true, p};
                    break;
                }
                return invalid(p);
            }
            if (want == Want::next && frames.isEmpty())
                return JsonEnd{true, p};
        }
    }

    struct String {
        qsizetype end;  // after its closing quote; the text's end when it has none
        bool closed;
        bool escaped;   // holds a backslash
    };

    // The JSON text whose opening quote is at `quote`. Any byte but a quote or a backslash may stand
    // in it as it is (a raw line break too, as servers send it).
    String string(qsizetype quote, qsizetype to) const {
        qsizetype p = quote + 1;
        bool escaped = false;
        for (;;) {
            p = quoteOrBackslash(s, p, to);
            if (p >= to)
                return String{to, false, escaped};
            if (s[p] == '"')
                return String{p + 1, true, escaped};
            escaped = true;
            p += 2;
            if (p > to)
                return String{to, false, true};
        }
    }

    // A number, true, false or null at `p`: where it ends; -1 when there is none. A literal cut short
    // by the end of the text counts as one.
    qsizetype scalarEnd(qsizetype p, qsizetype to) const {
        const char c = s[p];
        if (c == '-' || c == '.' || isDigit(c)) {
            qsizetype end = p;
            bool digits = false;
            while (end < to && (isDigit(s[end]) || s[end] == '-' || s[end] == '+' || s[end] == '.' || lower(s[end]) == 'e')) {
                digits = digits || isDigit(s[end]);
                ++end;
            }
            return digits || end == to ? end : -1;
        }
        for (const std::string_view word : {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
            const qsizetype length = std::min(qsizetype(word.size()), to - p);
            if (QByteArrayView(s + p, length) == QByteArrayView(word.data(), length))
                return length == qsizetype(word.size()) || p + length == to ? p + length : -1;
        }
        return -1;
    }

    NameKind nameKind(qsizetype from, qsizetype to, bool escaped) {
        if (!escaped)
            return m_names.kindOf(QByteArrayView(s + from, to - from));
        QByteArray& name = m_shared.text(m_depth + 1);
        unescapeInto(name, from, to);
        return classify(name);
    }

    // The content of a JSON text: its secrets go (read once unescaped when it holds escapes, so that
    // a JSON text within it is read as JSON).
    void judgeText(const Text& content) {
        if (!content.escaped || m_depth >= kDeepestText) {
            text(content.from, content.to, false);
            return;
        }
        QByteArray& unescaped = m_shared.text(m_depth + 1);
        unescapeInto(unescaped, content.from, content.to);
        Edits inner;
        Redactor(unescaped, inner, m_shared, m_depth + 1).run();
        if (!inner.empty()) {
            settle(inner);
            placeInRaw(inner, content.from, content.to);
        }
    }

    // Whether the content of a JSON text names a secret.
    bool namesSecret(const Text& content) {
        if (!content.escaped)
            return isSecretName(QByteArrayView(s + content.from, content.to - content.from));
        QByteArray& unescaped = m_shared.text(m_depth + 1);
        unescapeInto(unescaped, content.from, content.to);
        return isSecretName(unescaped);
    }

    // The content [from, to) of a JSON text, its escapes read as a JSON reader reads them.
    void unescapeInto(QByteArray& out, qsizetype from, qsizetype to) const {
        out.resize(to - from);  // an escape never gives more bytes than it takes
        char* w = out.data();
        for (qsizetype p = from; p < to;) {
            const qsizetype plain = quoteOrBackslash(s, p, to);  // (no quote stands unescaped in it)
            std::memcpy(w, s + p, size_t(plain - p));
            w += plain - p;
            p = plain;
            if (p >= to)
                break;
            const char e = p + 1 < to ? s[p + 1] : 0;
            if (e == '"' || e == '\\' || e == '/') {
                *w++ = e;
                p += 2;
                continue;
            }
            const Escape escape = escapeAt(s, p, to);
            std::memcpy(w, escape.bytes, size_t(escape.count));
            w += escape.count;
            p += escape.length;
        }
        out.truncate(w - out.constData());
    }

    // Edits of a JSON text's content [from, to) as read unescaped (ordered, none within another)
    // become edits of the text as written: each place back where the escape it came from begins, each
    // replacement escaped.
    void placeInRaw(const Edits& inner, qsizetype from, qsizetype to) {
        qsizetype raw = from;
        qsizetype read = 0;  // bytes of unescaped content before `raw`
        const auto rawAt = [&](qsizetype target) {
            while (read < target && raw < to) {
                if (s[raw] != '\\') {
                    ++raw;
                    ++read;
                    continue;
                }
                const Escape escape = escapeAt(s, raw, to);
                if (read + escape.count > target)
                    break;  // within the bytes of one escape: where it begins
                read += escape.count;
                raw += escape.length;
            }
            return raw;
        };
        for (const Edit& edit : inner) {
            const qsizetype editFrom = rawAt(edit.from);
            const qsizetype editTo = rawAt(edit.to);
            m_edits.push_back(Edit{editFrom, editTo, jsonEscaped(edit.with)});
            m_hiddenTo = std::max(m_hiddenTo, editTo);
        }
    }

    const char* s;
    qsizetype n;
    Edits& m_edits;
    Shared& m_shared;
    NameCache& m_names;
    int m_depth;
    qsizetype m_hiddenTo = 0;  // the end of the last stretch hidden
};

}  // namespace

bool isSecretName(QByteArrayView name) {
    // Every secret name holds at least three letters: most words before a sign ("10:05") hold fewer.
    qsizetype letters = 0;
    for (qsizetype i = 0; i < name.size() && letters < 3; ++i)
        letters += isLetter(name[i]);
    if (letters < 3)
        return false;
    const qsizetype n = name.size();
    const auto at = [&](qsizetype i, std::string_view part) {
        return n - i >= qsizetype(part.size()) && equalsNoCase(name.sliced(i, qsizetype(part.size())), part);
    };
    const auto before = [&](qsizetype i, std::string_view part) {
        return i >= qsizetype(part.size()) && at(i - qsizetype(part.size()), part);
    };
    // The parts that name a secret wherever they stand; "key", "sig", "otp" and "auth" only as words
    // of their own (isSecretWord).
    bool words = false;
    for (qsizetype i = 0; i + 2 < n; ++i) {
        switch (lower(name[i])) {
        case 'a':
            // "Authorization", "proxyauthorization", "authenticate"; not "unauthorized".
            if ((at(i, "authoriz") || at(i, "authoris") || at(i, "authentic")) && !before(i, "un"))
                return true;
            words = words || at(i, "auth");
            break;
        case 'b':
            if (at(i, "bearer"))
                return true;
            break;
        case 'c':
            if (at(i, "cookie") || at(i, "credential"))
                return true;
            break;
        case 'j':
            if (at(i, "jwt"))
                return true;
            break;
        case 'k': words = words || at(i, "key"); break;
        case 'o': words = words || at(i, "otp"); break;
        case 'p':
            if (at(i, "pwd") || at(i, "passwd") || at(i, "password") || at(i, "passphrase"))
                return true;
            break;
        case 's':
            // Not "secretary", "possession" or "obsession".
            if ((at(i, "session") && !(i > 0 && (lower(name[i - 1]) == 's' || lower(name[i - 1]) == 'b'))) ||
                (at(i, "secret") && !at(i, "secretar")) || at(i, "signature"))
                return true;
            words = words || at(i, "sig");
            break;
        case 't':
            if (at(i, "token"))
                return true;
            words = words || at(i, "totp");
            break;
        default: break;
        }
    }
    return words && anyWord(name, isSecretWord);
}

std::optional<QByteArray> redacted(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    Edits edits;
    Shared shared;
    Redactor(text, edits, shared, 0).run();
    if (edits.empty())
        return std::nullopt;
    settle(edits);
    QByteArray out;
    out.reserve(text.size() + qsizetype(edits.size()) * 12);
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        out.append(text.data() + copied, edit.from - copied);
        out.append(edit.with);
        copied = edit.to;
    }
    out.append(text.data() + copied, text.size() - copied);
    return out;
}

QString redactedText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (std::optional<QByteArray> out = redacted(utf8))
        return QString::fromUtf8(*out);
    return text;
}

}  // namespace quillmoor::log
