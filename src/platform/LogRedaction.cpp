#include "platform/LogRedaction.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace quillmoor::log {

namespace {

constexpr QByteArrayView kRedacted("<redacted>");
constexpr QByteArrayView kRedactedText("\"<redacted>\"");

// A longer run of name characters before "=" or ":" is no name (a base64 blob, say).
constexpr qsizetype kLongestName = 64;
// Names up to this length are remembered by the pass that met them (a list repeats the same few).
constexpr qsizetype kCachedName = 48;
// Containers tracked for name/value pairs; deeper ones are only counted.
constexpr qsizetype kDeepestTracked = 256;

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLower(c) || isUpper(c); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlnum(char c) { return isLetter(c) || isDigit(c); }
// The characters of a name in plain text: "api_key", "X-Proxy-Key", "user.password".
constexpr bool isNameChar(char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.'; }
constexpr bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool equalsNoCase(QByteArrayView a, std::string_view lowerCase) {
    if (a.size() != qsizetype(lowerCase.size()))
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lowerCase[size_t(i)])
            return false;
    return true;
}

bool equalsOneOf(QByteArrayView word, std::initializer_list<std::string_view> lowerCase) {
    return std::any_of(lowerCase.begin(), lowerCase.end(), [&](std::string_view w) { return equalsNoCase(word, w); });
}

// Whether one of the words of `name` is `word` (lower case). Words end at anything but letters and
// digits, between a small letter and a capital ("otpCode"), before the capital that begins a word
// after an acronym ("OTPCode") and between letters and digits ("otp2").
bool hasWord(QByteArrayView name, std::string_view word) {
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
                if (equalsNoCase(name.sliced(start, i - start), word))
                    return true;
                start = -1;
            }
        }
        if (alnum && start < 0)
            start = i;
    }
    return false;
}

// What a member's name says about its value.
struct NameKind {
    bool secret = false;
    bool pairName = false;   // "name" of a name/value pair
    bool pairValue = false;  // "value" of a name/value pair
};

// The text between a JSON text's quotes with its escapes read (as far as names need: a "\u" escape
// becomes the UTF-8 of its code unit).
QVarLengthArray<char, 64> unescaped(QByteArrayView raw) {
    QVarLengthArray<char, 64> out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            out.append(c);
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        case 'r': out.append('\r'); break;
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'u': {
            unsigned unit = 0;
            bool ok = i + 4 < raw.size();
            for (qsizetype k = 1; ok && k <= 4; ++k) {
                const char h = raw[i + k];
                const int digit = isDigit(h) ? h - '0' : (lower(h) >= 'a' && lower(h) <= 'f') ? lower(h) - 'a' + 10 : -1;
                ok = digit >= 0;
                unit = unit * 16 + unsigned(std::max(digit, 0));
            }
            if (!ok) {
                out.append(e);
                break;
            }
            i += 4;
            if (unit < 0x80) {
                out.append(char(unit));
            } else if (unit < 0x800) {
                out.append(char(0xC0 | (unit >> 6)));
                out.append(char(0x80 | (unit & 0x3F)));
            } else {
                out.append(char(0xE0 | (unit >> 12)));
                out.append(char(0x80 | ((unit >> 6) & 0x3F)));
                out.append(char(0x80 | (unit & 0x3F)));
            }
            break;
        }
        default: out.append(e); break;
        }
    }
    return out;
}

NameKind classify(QByteArrayView raw) {
    const bool escaped = std::memchr(raw.data(), '\\', size_t(raw.size())) != nullptr;
    QVarLengthArray<char, 64> decoded;
    QByteArrayView name = raw;
    if (escaped) {
        decoded = unescaped(raw);
        name = QByteArrayView(decoded.data(), decoded.size());
    }
    NameKind kind;
    kind.secret = isSecretName(name);
    kind.pairName = equalsOneOf(name, {"name", "key", "header", "field"});
    kind.pairValue = equalsNoCase(name, "value");
    return kind;
}

// The names one pass has met, by their bytes as written.
class NameCache {
public:
    NameKind kindOf(QByteArrayView raw) {
        if (raw.size() > kCachedName)
            return classify(raw);
        if (!m_entries)
            m_entries = std::make_unique<std::array<Entry, 64>>();  // most lines have no names at all
        std::uint32_t hash = 2166136261u;
        for (const char c : raw)
            hash = (hash ^ std::uint8_t(c)) * 16777619u;
        for (std::uint32_t probe = 0; probe < 4; ++probe) {
            Entry& entry = (*m_entries)[(hash + probe) % m_entries->size()];
            if (entry.length < 0) {
                entry.length = raw.size();
                std::memcpy(entry.bytes, raw.data(), size_t(raw.size()));
                entry.kind = classify(raw);
                return entry.kind;
            }
            if (QByteArrayView(entry.bytes, entry.length) == raw)
                return entry.kind;
        }
        return classify(raw);
    }

private:
    struct Entry {
        qsizetype length = -1;
        char bytes[kCachedName];
        NameKind kind;
    };
    std::unique_ptr<std::array<Entry, 64>> m_entries;
};

// What a byte starts, outside JSON texts (kOutside) and inside them (kInside).
enum class Role : std::uint8_t { plain, quote, openObject, openArray, closeObject, closeArray, sign, blank, backslash, lineEnd };

constexpr std::array<Role, 256> roles(bool inside) {
    std::array<Role, 256> table{};
    table['"'] = Role::quote;
    table[':'] = Role::sign;
    table['='] = Role::sign;
    table[' '] = Role::blank;
    table['\t'] = Role::blank;
    table['\r'] = Role::blank;
    table['\n'] = inside ? Role::lineEnd : Role::blank;
    table['\\'] = Role::backslash;
    if (!inside) {
        table['{'] = Role::openObject;
        table['['] = Role::openArray;
        table['}'] = Role::closeObject;
        table[']'] = Role::closeArray;
    }
    return table;
}
constexpr std::array<Role, 256> kOutside = roles(false);
constexpr std::array<Role, 256> kInside = roles(true);

constexpr std::array<bool, 256> byteSet(std::string_view bytes) {
    std::array<bool, 256> table{};
    for (const char c : bytes)
        table[std::uint8_t(c)] = true;
    return table;
}
// Where a value after "name=" or "name:" ends (a backslash ends it unless it escapes "/" or "\").
constexpr std::array<bool, 256> kValueEnd = byteSet(" \t\r\n,;&\"')]}<>");
// Where an address's authority ends.
constexpr std::array<bool, 256> kAuthorityEnd = byteSet("/\\?#\"'<>`{}|^[] \t\r\n");

// The last letter of "bearer", "password", "passwd", "pwd" and "passphrase": a blank after anything
// else needs no look back.
constexpr std::array<bool, 256> kWordEndsBeforeBlank = byteSet("rRdDeE");

class Redactor {
public:
    explicit Redactor(QByteArrayView text) : s(text.data()), n(text.size()) {}

    std::optional<QByteArray> run() {
        qsizetype i = 0;
        while (i < n) {
            i = plainRun(i, kOutside);
            if (i >= n)
                break;
            switch (kOutside[std::uint8_t(s[i])]) {
            case Role::plain:
            case Role::lineEnd: ++i; break;
            case Role::quote: i = text(i); break;
            case Role::openObject: open(true); ++i; break;
            case Role::openArray: open(false); ++i; break;
            case Role::closeObject: close(true, i); ++i; break;
            case Role::closeArray: close(false, i); ++i; break;
            case Role::sign: i = afterSign(i, 0, false); break;
            case Role::blank: i = afterBlank(i, i + 1, 0, false); break;
            case Role::backslash: i = escapedBlank(i) ? afterBlank(i, i + 2, 0, false) : i + 1; break;
            }
        }
        if (!m_edited)
            return std::nullopt;
        m_out.append(s + m_copied, n - m_copied);
        return std::move(m_out);
    }

private:
    struct Frame {
        bool object = false;
        bool secretPair = false;        // its "name" names a secret: its "value" goes
        qsizetype valueFrom = -1;       // its "value" in the output, once written
        qsizetype valueTo = -1;
        qsizetype valueTextAt = -1;     // its "value" is the JSON text starting here, not yet read
        bool valueIsContainer = false;  // its "value" is the container just opened inside it
    };

    // Past the bytes that start nothing (most of them), from `p`.
    qsizetype plainRun(qsizetype p, const std::array<Role, 256>& roles) const {
        while (p + 4 <= n) {
            if (roles[std::uint8_t(s[p])] != Role::plain)
                return p;
            if (roles[std::uint8_t(s[p + 1])] != Role::plain)
                return p + 1;
            if (roles[std::uint8_t(s[p + 2])] != Role::plain)
                return p + 2;
            if (roles[std::uint8_t(s[p + 3])] != Role::plain)
                return p + 3;
            p += 4;
        }
        while (p < n && roles[std::uint8_t(s[p])] == Role::plain)
            ++p;
        return p;
    }

    // ---- output: the input up to m_copied has been written to m_out (once anything was) ----

    qsizetype written(qsizetype p) const { return m_out.size() + (p - m_copied); }

    void writeUpTo(qsizetype p) {
        if (!m_writing) {
            m_writing = true;
            m_out.reserve(n + 64);
        }
        m_out.append(s + m_copied, p - m_copied);
        m_copied = p;
    }

    void replace(qsizetype from, qsizetype to, QByteArrayView with) {
        Q_ASSERT(from >= m_copied && to >= from);
        if (QByteArrayView(s + from, to - from) == with)
            return;
        writeUpTo(from);
        m_out.append(with);
        m_copied = to;
        m_edited = true;
    }

    // Replaces what was written at [from, to) of the output, while the input is read up to `p`.
    void replaceWritten(qsizetype from, qsizetype to, qsizetype p, QByteArrayView with) {
        writeUpTo(p);
        if (QByteArrayView(m_out).sliced(from, to - from) == with)
            return;
        m_out.replace(from, to - from, with);
        m_edited = true;
    }

    // ---- JSON ----

    void open(bool object) {
        if (m_frames.size() >= kDeepestTracked || m_untracked > 0)
            ++m_untracked;
        else
            m_frames.append(Frame{object});
    }

    void close(bool object, qsizetype at) {
        if (m_untracked > 0) {
            --m_untracked;
            return;
        }
        if (m_frames.isEmpty() || m_frames.back().object != object)
            return;  // not JSON: left as it is
        m_frames.removeLast();
        if (!m_frames.isEmpty() && m_frames.back().valueIsContainer) {
            m_frames.back().valueIsContainer = false;
            m_frames.back().valueTo = written(at + 1);
        }
    }

    Frame* currentObject() {
        if (m_untracked > 0 || m_frames.isEmpty() || !m_frames.back().object)
            return nullptr;
        return &m_frames.back();
    }

    // The end of the JSON text starting at `quote` (after its closing quote; the end when there is none).
    qsizetype textEnd(qsizetype quote) const {
        qsizetype i = quote + 1;
        while (i < n) {
            if (s[i] == '\\')
                i += 2;
            else if (s[i] == '"')
                return i + 1;
            else
                ++i;
        }
        return n;
    }

    // The end of the JSON value starting at `v`, whatever its kind; the end when it is cut short.
    qsizetype valueEnd(qsizetype v) const {
        const char c = s[v];
        if (c == '"')
            return textEnd(v);
        if (c == '{' || c == '[') {
            qsizetype depth = 0;
            qsizetype i = v;
            while (i < n) {
                const char d = s[i];
                if (d == '"') {
                    i = textEnd(i);
                    continue;
                }
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return i + 1;
                ++i;
            }
            return n;
        }
        qsizetype i = v;
        while (i < n && s[i] != ',' && s[i] != '}' && s[i] != ']' && !isJsonSpace(s[i]))
            ++i;
        return i;
    }

    // A JSON text (or a member's name) starting at the quote `quote`: plain-text secrets inside it go;
    // a name followed by ":" decides about its value. Returns where reading goes on.
    qsizetype text(qsizetype quote) {
        const qsizetype from = quote + 1;
        // A member's name is left as it is: what was hidden inside it is put back once it shows to be one.
        const qsizetype outBefore = m_out.size();
        const qsizetype copiedBefore = m_copied;
        const bool editedBefore = m_edited;
        qsizetype p = from;
        bool closed = false;
        bool lineEnd = false;  // a JSON text never holds a raw line break: this one ends there
        while (p < n && !closed && !lineEnd) {
            p = plainRun(p, kInside);
            if (p >= n)
                break;
            switch (kInside[std::uint8_t(s[p])]) {
            case Role::quote: closed = true; break;
            case Role::lineEnd: lineEnd = true; break;
            case Role::sign: p = afterSign(p, from, true); break;
            case Role::blank: p = afterBlank(p, p + 1, from, true); break;
            case Role::backslash: p = escapedBlank(p) ? afterBlank(p, p + 2, from, true) : std::min(p + 2, n); break;
            default: ++p; break;
            }
        }
        const qsizetype end = closed ? p + 1 : p;
        qsizetype colon = end;
        while (closed && colon < n && isJsonSpace(s[colon]))
            ++colon;
        const bool name = closed && colon < n && s[colon] == ':';
        if (name && m_copied != copiedBefore) {
            m_out.truncate(outBefore);
            m_copied = copiedBefore;
            m_edited = editedBefore;
        }
        if (!m_frames.isEmpty() && m_untracked == 0 && m_frames.back().valueTextAt == quote) {
            m_frames.back().valueTextAt = -1;
            m_frames.back().valueTo = written(end);
        }
        return name ? member(from, p, colon) : end;
    }

    // The member named by the text [nameFrom, nameTo) whose ":" is at `colon`.
    qsizetype member(qsizetype nameFrom, qsizetype nameTo, qsizetype colon) {
        const NameKind kind = m_names.kindOf(QByteArrayView(s + nameFrom, nameTo - nameFrom));
        qsizetype v = colon + 1;
        while (v < n && isJsonSpace(s[v]))
            ++v;
        if (v >= n)
            return v;
        Frame* frame = currentObject();
        if (frame && kind.pairName && s[v] == '"') {
            const qsizetype end = textEnd(v);
            const qsizetype to = end > v + 1 && s[end - 1] == '"' && end - 1 > v ? end - 1 : end;
            if (m_names.kindOf(QByteArrayView(s + v + 1, to - (v + 1))).secret) {
                frame->secretPair = true;
                if (frame->valueTo >= 0)  // its "value" came first
                    replaceWritten(frame->valueFrom, frame->valueTo, v, kRedactedText);
            }
        }
        if (kind.secret || (kind.pairValue && frame && frame->secretPair)) {
            const qsizetype end = valueEnd(v);
            replace(v, end, kRedactedText);
            return end;
        }
        if (kind.pairValue && frame) {
            // Remembered where it is written, in case its "name" comes after it.
            frame->valueFrom = written(v);
            frame->valueTo = -1;
            frame->valueTextAt = -1;
            frame->valueIsContainer = false;
            if (s[v] == '"') {
                frame->valueTextAt = v;
            } else if (s[v] == '{' || s[v] == '[') {
                frame->valueIsContainer = m_frames.size() < kDeepestTracked;
            } else {
                const qsizetype end = valueEnd(v);
                frame->valueTo = written(end);
                return end;  // a number or a literal
            }
        }
        return v;
    }

    // ---- plain text (anywhere; `inside`: within a JSON text that began at `from`) ----

    bool escapedBlank(qsizetype p) const {
        return p + 1 < n && (s[p + 1] == 't' || s[p + 1] == 'n' || s[p + 1] == 'r');
    }

    // Past blanks (and escaped ones); line breaks too when `lineBreaks`, though never the raw line
    // break that ends a JSON text.
    qsizetype skipBlanks(qsizetype p, bool inside, bool lineBreaks) const {
        while (p < n) {
            const char c = s[p];
            if (c == ' ' || c == '\t' || (lineBreaks && c == '\r') || (lineBreaks && c == '\n' && !inside)) {
                ++p;
            } else if (c == '\\' && escapedBlank(p) && (lineBreaks || s[p + 1] == 't')) {
                p += 2;
            } else {
                break;
            }
        }
        return p;
    }

    // The name just before the sign at `sign` ("token=", "api_key :", "\"token\":" inside a text,
    // "'token':"), or nothing.
    QByteArrayView nameBefore(qsizetype sign, qsizetype from) const {
        qsizetype end = sign;
        while (end > from && (s[end - 1] == ' ' || s[end - 1] == '\t'))
            --end;
        if (end > from && (s[end - 1] == '"' || s[end - 1] == '\'')) {
            --end;
            if (end > from && s[end - 1] == '\\')
                --end;
        }
        qsizetype begin = end;
        while (begin > from && isNameChar(s[begin - 1])) {
            --begin;
            if (end - begin > kLongestName)
                return {};
        }
        return QByteArrayView(s + begin, end - begin);
    }

    // "=" or ":" at `sign`: an address's user info, or the value after a secret name.
    qsizetype afterSign(qsizetype sign, qsizetype from, bool inside) {
        if (s[sign] == ':') {
            if (const qsizetype after = userInfo(sign); after >= 0)
                return after;
        }
        // Not remembered: the words before signs are too many and too varied ("10:05", "page=2").
        const QByteArrayView name = nameBefore(sign, from);
        if (!name.isEmpty() && isSecretName(name))
            return value(sign + 1, inside);
        return sign + 1;
    }

    // "://" (or ":\/\/" inside a JSON text) at `colon`: the user info of the address goes. -1 when
    // this is no address.
    qsizetype userInfo(qsizetype colon) {
        qsizetype from;
        if (colon + 2 < n && s[colon + 1] == '/' && s[colon + 2] == '/')
            from = colon + 3;
        else if (colon + 4 < n && s[colon + 1] == '\\' && s[colon + 2] == '/' && s[colon + 3] == '\\' && s[colon + 4] == '/')
            from = colon + 5;
        else
            return -1;
        qsizetype at = -1;
        qsizetype end = from;
        while (end < n && !kAuthorityEnd[std::uint8_t(s[end])]) {
            if (s[end] == '@')
                at = end;
            ++end;
        }
        if (at <= from)
            return from;
        replace(from, at, kRedacted);
        return at + 1;
    }

    // A blank at `blank` (reading goes on at `next`): after "Bearer" its token goes, after
    // "password" (and its kin) the next word.
    qsizetype afterBlank(qsizetype blank, qsizetype next, qsizetype from, bool inside) {
        if (blank == from || !kWordEndsBeforeBlank[std::uint8_t(s[blank - 1])])
            return next;
        qsizetype begin = blank;
        while (begin > from && isLetter(s[begin - 1]) && blank - begin <= 10)
            --begin;
        if (begin > from && isAlnum(s[begin - 1]))
            return next;  // the end of a longer word
        if (begin > from && s[begin - 1] == '\\' && begin < blank)
            ++begin;  // after an escape inside a JSON text: "\tBearer"
        const QByteArrayView word(s + begin, blank - begin);
        if (equalsNoCase(word, "bearer"))
            return token(skipBlanks(next, inside, true));
        if (!equalsOneOf(word, {"password", "passwd", "pwd", "passphrase"}))
            return next;
        qsizetype at = skipBlanks(next, inside, false);
        // "password is …", "password was …"
        qsizetype w = at;
        while (w < n && isLetter(s[w]))
            ++w;
        if (w < n && (s[w] == ' ' || s[w] == '\t') && equalsOneOf(QByteArrayView(s + at, w - at), {"is", "was"}))
            at = skipBlanks(w, inside, false);
        if (at < n && (s[at] == ':' || s[at] == '='))
            return at;  // "password : …": the sign's own rule
        return value(at, inside);
    }

    // A bearer token at `at` (base64url and base64 characters, "/" escaped or not, "=" padding).
    qsizetype token(qsizetype at) {
        qsizetype end = at;
        while (end < n) {
            const char c = s[end];
            if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/') {
                ++end;
            } else if (c == '\\' && end + 1 < n && (s[end + 1] == '/' || s[end + 1] == '\\')) {
                end += 2;
            } else {
                break;
            }
        }
        while (end < n && s[end] == '=')
            ++end;
        if (end > at)
            replace(at, end, kRedacted);
        return end;
    }

    // The value of a secret name, after its sign: a quoted value's inside, else up to the first
    // blank or separator. An authorization scheme before it stays ("Basic <redacted>").
    qsizetype value(qsizetype p, bool inside) {
        qsizetype at = skipBlanks(p, inside, false);
        if (at >= n)
            return at;
        at = afterScheme(at, inside);
        const char c = s[at];
        if (c == '"')
            return inside ? at : quotedValue(at + 1, '"', inside);  // inside: the text's own end
        if (c == '\'')
            return quotedValue(at + 1, '\'', inside);
        if (c == '\\' && at + 1 < n && s[at + 1] == '"')
            return escapedQuotedValue(at + 2);
        if (c == '=')
            return at;
        qsizetype end = at;
        while (end < n) {
            const char d = s[end];
            if (d == '\\') {
                if (end + 1 < n && (s[end + 1] == '/' || s[end + 1] == '\\')) {
                    end += 2;
                    continue;
                }
                break;
            }
            if (kValueEnd[std::uint8_t(d)])
                break;
            ++end;
        }
        end = std::min(end, n);
        if (end == at || equalsOneOf(QByteArrayView(s + at, end - at), {"nil", "null"}))
            return end;
        replace(at, end, kRedacted);
        return end;
    }

    // After "Basic ", "Bearer ", "Digest ", "Token ", "Negotiate " or "ApiKey " at `at`: where its
    // credentials begin; else `at`.
    qsizetype afterScheme(qsizetype at, bool inside) const {
        qsizetype end = at;
        while (end < n && isLetter(s[end]) && end - at <= 10)
            ++end;
        if (!equalsOneOf(QByteArrayView(s + at, end - at), {"basic", "bearer", "digest", "token", "negotiate", "apikey"}))
            return at;
        const qsizetype credentials = skipBlanks(end, inside, false);
        return credentials == end || credentials >= n ? at : credentials;
    }

    qsizetype quotedValue(qsizetype from, char quote, bool inside) {
        qsizetype end = from;
        while (end < n && s[end] != quote && s[end] != '\n' && !(inside && s[end] == '"'))
            end += inside && s[end] == '\\' ? 2 : 1;  // an escape inside a JSON text stays whole
        end = std::min(end, n);
        if (end > from)
            replace(from, end, kRedacted);
        return end < n && s[end] == quote ? end + 1 : end;
    }

    // A value quoted by escaped quotes inside a JSON text (a JSON text within a text).
    qsizetype escapedQuotedValue(qsizetype from) {
        qsizetype end = from;
        while (end < n) {
            if (s[end] == '\\') {
                if (end + 1 < n && s[end + 1] == '"')
                    break;
                end += 2;
                continue;
            }
            if (s[end] == '"' || s[end] == '\n')
                break;
            ++end;
        }
        end = std::min(end, n);
        if (end > from)
            replace(from, end, kRedacted);
        return end + 1 < n && s[end] == '\\' && s[end + 1] == '"' ? end + 2 : end;
    }

    const char* s;
    qsizetype n;
    QByteArray m_out;
    qsizetype m_copied = 0;
    bool m_writing = false;
    bool m_edited = false;
    QVarLengthArray<Frame, 16> m_frames;
    qsizetype m_untracked = 0;
    NameCache m_names;
};

}  // namespace

bool isSecretName(QByteArrayView name) {
    // Every secret name holds at least three letters: most words before a sign ("10:05") hold fewer.
    qsizetype letters = 0;
    for (qsizetype i = 0; i < name.size() && letters < 3; ++i)
        letters += isLetter(name[i]);
    if (letters < 3)
        return false;
    // One pass: at each letter, the parts that begin with it.
    const qsizetype n = name.size();
    const auto at = [&](qsizetype i, std::string_view part) {
        if (n - i < qsizetype(part.size()))
            return false;
        for (size_t k = 0; k < part.size(); ++k)
            if (lower(name[i + qsizetype(k)]) != part[k])
                return false;
        return true;
    };
    bool otp = false;
    for (qsizetype i = 0; i + 2 < n; ++i) {
        switch (lower(name[i])) {
        case 'a':
            if (at(i, "auth"))
                return true;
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
        case 'k':
            if (at(i, "key"))
                return true;
            break;
        case 'o':
            otp = otp || at(i, "otp");
            break;
        case 'p':
            if (at(i, "pwd") || at(i, "passwd") || at(i, "password") || at(i, "passphrase"))
                return true;
            break;
        case 's':
            if (at(i, "session") || at(i, "secret") || at(i, "signature"))
                return true;
            break;
        case 't':
            if (at(i, "token"))
                return true;
            break;
        default: break;
        }
    }
    return otp && (hasWord(name, "otp") || hasWord(name, "totp"));
}

std::optional<QByteArray> redacted(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    return Redactor(text).run();
}

QString redactedText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (std::optional<QByteArray> out = redacted(utf8))
        return QString::fromUtf8(*out);
    return text;
}

}  // namespace quillmoor::log
