/*
 * Turns colour text such as "#f80" or "80ff0000" into a Color. The text is trimmed to its
 * alphanumeric core, and that core is scanned as one hexadecimal number. The core's length in
 * graphemes then picks how the number is split into channels.
 */
#include "records/Color.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <limits>

namespace quillmoor {

namespace {

// Letters, marks and numbers count as alphanumeric. Punctuation, symbols and separators such as
// "#", spaces and line breaks do not, so those are what the trim removes.
bool isAlphanumeric(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
    }
}

// Code point starting at i (a lone surrogate stands for itself); `width` receives its length in UTF-16 units.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype& width) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    width = 1;
    return c.unicode();
}

// Code point ending just before `end`.
char32_t codePointBefore(QStringView s, qsizetype end, qsizetype& width) {
    const QChar c = s[end - 1];
    if (c.isLowSurrogate() && end - 2 >= 0 && s[end - 2].isHighSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(s[end - 2], c);
    }
    width = 1;
    return c.unicode();
}

// Both ends move by whole code points, so a surrogate pair is never split. Text with no
// alphanumeric character shrinks to an empty view, which later gives opaque black.
QStringView trimNonAlphanumerics(QStringView s) {
    qsizetype begin = 0, end = s.size(), width = 0;
    while (begin < end && !isAlphanumeric(codePointAt(s, begin, width)))
        begin += width;
    while (end > begin && !isAlphanumeric(codePointBefore(s, end, width)))
        end -= width;
    return s.mid(begin, end - begin);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads hex digits from the start: optional 0x/0X prefix, stops at the first non-digit, saturates
// at the largest 64-bit value on overflow, 0 when no digit is read.
std::uint64_t scanHex(QStringView s) {
    qsizetype i = 0;
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads 0, because the x
    // stops the scan.
    if (s.size() >= 3 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X') && hexDigit(s[2]) >= 0)
        i = 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0)
            break;
        // A value above max >> 4 would lose its top bits in the shift, as with a seventeenth digit
        // after a non-zero leading one.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            overflow = true;
        value = (value << 4) | std::uint64_t(d);
    }
    return overflow ? std::numeric_limits<std::uint64_t>::max() : value;
}

qsizetype graphemeCount(QStringView s) {
    if (s.isEmpty())
        return 0;
    // The finder needs an owning string that outlives it.
    const QString text = s.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

}  // namespace

Color Color::fromHex(QStringView text) {
    const QStringView trimmed = trimNonAlphanumerics(text);
    const std::uint64_t v = scanHex(trimmed);
    std::uint64_t a = 255, r = 0, g = 0, b = 0;
    // The count is of the trimmed text, not of the digits read. "12g456" has six characters, but
    // the scan stops at g, so v = 0x12, giving r = 0, g = 0, b = 0x12.
    switch (graphemeCount(trimmed)) {
    case 3:
        // Each short digit is doubled, so 0xf becomes 0xff. For "f80": r = 15 × 17 = 255, g = 8 ×
        // 17 = 136, b = 0.
        r = (v >> 8) * 17;
        g = ((v >> 4) & 15) * 17;
        b = (v & 15) * 17;
        break;
    case 6:
        r = v >> 16;
        g = (v >> 8) & 255;
        b = v & 255;
        break;
    case 8:
        // Alpha comes first: "80ff0000" gives a = 128, so opacity 128 / 255 ≈ 0.50, with pure red.
        a = v >> 24;
        r = (v >> 16) & 255;
        g = (v >> 8) & 255;
        b = v & 255;
        break;
    default: break;
    }
    return Color{double(r) / 255.0, double(g) / 255.0, double(b) / 255.0, double(a) / 255.0};
}

}  // namespace quillmoor
