// The HTML character references the log's redaction rule reads (LogRedactionReader.h): numeric ones
// and HTML's named ones (LogRedactionReferenceTable).
#include "platform/LogRedactionReader.h"
#include "platform/LogRedactionReferenceTable.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace quillmoor::log::redaction {

namespace {

Escape bytesOf(std::string_view utf8, qsizetype length) {
    Escape out{{}, int(utf8.size()), length};
    std::copy(utf8.begin(), utf8.end(), out.bytes);
    return out;
}

}  // namespace

// Reads from `p`, the byte after an "&", and every result's length counts from `p`; kNone, with a
// count and a length of 0, stands for no reference.
Escape referenceAfterAmpersand(const char* s, qsizetype p, qsizetype to, bool strict) {
    constexpr Escape kNone{{}, 0, 0};
    if (p >= to)
        return kNone;
    // A numeric reference takes seven digits at most; a longer run, zero, a code past U+10FFFF or
    // a surrogate gives none. For example, "#x5A;" gives "Z" with a length of 5.
    if (s[p] == '#') {
        const bool hex = p + 1 < to && (s[p + 1] == 'x' || s[p + 1] == 'X');
        qsizetype q = p + (hex ? 2 : 1);
        const qsizetype digitsFrom = q;
        char32_t code = 0;
        while (q < to && (hex ? isHex(s[q]) : isDigit(s[q])) && q - digitsFrom < 8) {
            code = code * (hex ? 16 : 10) + char32_t(hexValue(s[q]));
            ++q;
        }
        if (q == digitsFrom || q - digitsFrom >= 8 || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return kNone;
        if (q < to && s[q] == ';')
            ++q;
        return utf8Of(code, q - p);
    }
    // The run of letters and digits stops one byte past the longest name, so a run that long can
    // be no name with its semicolon.
    qsizetype end = p;
    while (end < to && isAlnum(s[end]) && end - p <= kLongestReferenceName)
        ++end;
    if (end == p)
        return kNone;
    // A name with its semicolon takes the semicolon too: "excl;" takes 5 bytes.
    if (end < to && s[end] == ';' && end - p <= kLongestReferenceName) {
        if (const NamedReference* r = namedReference(std::string_view(s + p, size_t(end - p))))
            return bytesOf(r->utf8, end + 1 - p);
    }
    // The longest of the names HTML reads without a semicolon that begins the run ("&notit;" is "¬it;").
    for (qsizetype length = std::min(end - p, kLongestReferenceWithoutSemicolon); length >= 2; --length) {
        const NamedReference* r = namedReference(std::string_view(s + p, size_t(length)));
        if (!r || !r->withoutSemicolon)
            continue;
        const qsizetype after = p + length;
        // Under `strict`, the longest such name before a letter, a digit or "=" gives none, and no
        // shorter name is tried.
        if (strict && after < to && (isAlnum(s[after]) || s[after] == '='))
            return kNone;
        return bytesOf(r->utf8, length);
    }
    return kNone;
}

Escape htmlReferenceAt(const char* s, qsizetype p, qsizetype to, bool strict) {
    if (p >= to || s[p] != '&')
        return Escape{{}, 0, 0};
    Escape escape = referenceAfterAmpersand(s, p + 1, to, strict);
    // The "&" is counted too; a count of 0 keeps its length of 0.
    if (escape.count > 0)
        ++escape.length;
    return escape;
}

}  // namespace quillmoor::log::redaction
