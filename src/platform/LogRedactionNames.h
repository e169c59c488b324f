#pragma once
// The secret names of the log's redaction rule (platform/LogRedaction): which names hide their
// value, and the few words the plain rules read around a name. Within the rule's files only.

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace quillmoor::log::redaction {

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLower(c) || isUpper(c); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlnum(char c) { return isLetter(c) || isDigit(c); }
constexpr bool isHex(char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }
constexpr int hexValue(char c) { return isDigit(c) ? c - '0' : lower(c) - 'a' + 10; }
// The characters of a name in plain text: "api_key", "X-Proxy-Key". A dot ends a name: in
// "auth.example.org:8443" the name before the colon is "org", and in "user.password=" "password".
constexpr bool isNameChar(char c) { return isAlnum(c) || c == '_' || c == '-'; }
constexpr bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A line break of one byte: line feed, carriage return, and the vertical tab, form feed and NUL some
// texts break lines with (NEL, U+2028 and U+2029 are told by Redactor::lineBreakAt).
constexpr bool isLineBreak(char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0'; }

inline bool equalsNoCase(QByteArrayView a, std::string_view lowerCase) {
    if (a.size() != qsizetype(lowerCase.size()))
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lowerCase[size_t(i)])
            return false;
    return true;
}

inline bool startsWithNoCase(QByteArrayView a, std::string_view lowerCase) {
    return a.size() >= qsizetype(lowerCase.size()) && equalsNoCase(a.first(qsizetype(lowerCase.size())), lowerCase);
}

inline bool endsWithNoCase(QByteArrayView a, std::string_view lowerCase) {
    return a.size() >= qsizetype(lowerCase.size()) && equalsNoCase(a.last(qsizetype(lowerCase.size())), lowerCase);
}

inline bool equalsOneOf(QByteArrayView word, std::initializer_list<std::string_view> lowerCase) {
    if (word.isEmpty())
        return false;
    const char first = lower(word[0]);
    for (const std::string_view w : lowerCase)
        if (qsizetype(w.size()) == word.size() && w[0] == first && equalsNoCase(word, w))
            return true;
    return false;
}

// "Cookie", "Set-Cookie": every cookie of its value goes.
bool isCookieName(QByteArrayView name);
// "Authorization", "Proxy-Authorization": its value is a scheme and credentials to the line's end.
bool isAuthorizationName(QByteArrayView name);
// A name that labels ordinary things in running text as often as a secret ("Key: A4 print",
// "Tokens: 5 left", "Cookies: 3", a product's code "PW-200: pump housing"): after it and ": ", a
// value that reads as prose stays.
bool isProseLabel(QByteArrayView name);
// A value that holds no credential whatever its name: "true", "none", "null", "disabled" …
bool isNoValue(QByteArrayView word);
// A word of a sentence that follows "password" in a message ("Password reset requested").
bool isOrdinaryWord(QByteArrayView word);
// Whether a word of letters reads as a word of prose ("accepted", "rhythm"), not as letters drawn at
// random ("zqkxwvjmtpla", "bcdfghjk"): it has a vowel and no run of more than five consonants.
bool readsAsWord(QByteArrayView letters);
// A word that makes a secret of the word after it in running text: "password hunter2", "api key v",
// "access token v". `before` is the word before it (empty when none).
bool isSecretBeforeValue(QByteArrayView word, QByteArrayView before);

// What a JSON member's name says about its value.
struct NameKind {
    bool secret = false;
    bool pairName = false;   // "name" of a name/value pair (or "key", "field", "k", "type" …)
    bool pairValue = false;  // "value" of a name/value pair (or "v", "data", "text" …)
};

NameKind classify(QByteArrayView name);

// The names one reading has met (a list repeats the same few thousands of times), by their bytes as
// written; names up to 48 bytes.
class NameCache {
public:
    [[gnu::always_inline]] NameKind kindOf(QByteArrayView raw) {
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

}  // namespace quillmoor::log::redaction
