#include "records/WireText.h"

#include <QTimeZone>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string_view>

namespace quillmoor::wire {

namespace {

bool digits(QStringView s, qsizetype from, qsizetype count, int& out) {
    if (from + count > s.size())
        return false;
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + int(c - u'0');
    }
    out = v;
    return true;
}

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// The years a wire date may have in UTC: four digits, and no year 0.
bool inWireYearRange(const QDateTime& utc) { return utc.isValid() && utc.date().year() >= 1 && utc.date().year() <= 9999; }

bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

bool isWhitespaceOrNewline(QChar c) {
    if (isBlank(c))
        return true;
    switch (c.unicode()) {
    case u'\n': case u'\r': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

template <typename Pred>
QString trimBy(QStringView text, Pred pred) {
    qsizetype b = 0, e = text.size();
    while (b < e && pred(text[b]))
        ++b;
    while (e > b && pred(text[e - 1]))
        --e;
    return text.mid(b, e - b).toString();
}

}  // namespace

std::optional<QDateTime> parseRfc3339(QStringView s) {
    // yyyy-mm-ddThh:mm:ss[.f+](Z|±hh:mm)
    int year, month, day, hour, minute, second;
    if (!digits(s, 0, 4, year) || s.size() < 20 || s[4] != u'-' || !digits(s, 5, 2, month) || s[7] != u'-' ||
        !digits(s, 8, 2, day) || (s[10] != u'T' && s[10] != u't') || !digits(s, 11, 2, hour) || s[13] != u':' ||
        !digits(s, 14, 2, minute) || s[16] != u':' || !digits(s, 17, 2, second))
        return std::nullopt;
    qsizetype i = 19;
    int msec = 0;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        const qsizetype start = i;
        int scale = 100;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            msec += scale * int(s[i].unicode() - u'0');
            scale /= 10;
            ++i;
        }
        if (i == start)
            return std::nullopt;
    }
    if (i >= s.size())
        return std::nullopt;
    int offsetSeconds = 0;
    if (s[i] == u'Z' || s[i] == u'z') {
        ++i;
    } else if (s[i] == u'+' || s[i] == u'-') {
        int oh, om;
        if (!digits(s, i + 1, 2, oh) || i + 3 >= s.size() || s[i + 3] != u':' || !digits(s, i + 4, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (s[i] == u'-' ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    QDateTime dt(date, QTime(hour, minute, second, msec), QTimeZone(offsetSeconds));
    if (!dt.isValid())
        return std::nullopt;
    QDateTime utc = dt.toUTC();
    if (!inWireYearRange(utc))
        return std::nullopt;
    return utc;
}

QString isoUtcString(const QDateTime& dateTime) {
    const QDateTime utc = dateTime.toUTC();
    if (!inWireYearRange(utc))
        return QString();
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString shortestDecimal(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Shortest round-trip digits. Plain decimal notation for every integral value within ±2^54 and
    // for magnitudes from 1e-4 up; exponential notation ("1e+21", "1e-05") outside that range. A
    // decimal text always keeps a fractional digit ("30" -> "30.0").
    std::array<char, 400> buf{};
    auto [sciEnd, sciEc] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    const std::string_view scientific(buf.data(), std::size_t(sciEnd - buf.data()));
    const auto ePos = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + ePos + 1 + (scientific[ePos + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    if (value != 0.0 && (exponent < -4 || std::fabs(value) > 0x1.0p54))
        return QString::fromLatin1(scientific.data(), qsizetype(scientific.size()));
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf.data(), end - buf.data());
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString fixed(double value, int precision) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, precision);
    return QString::fromLatin1(buf.data(), end - buf.data());
}

QString dollars(double value, int precision) { return QStringLiteral("$") + fixed(value, precision); }

std::optional<double> parseNumber(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    // strtod skips leading white space; the rule does not.
    if (std::isspace(static_cast<unsigned char>(begin[0])))
        return std::nullopt;
    char* end = nullptr;
    const double v = strtod_l(begin, &end, cLocale());
    if (end != begin + utf8.size() || end == begin)
        return std::nullopt;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

QString trimBlanks(QStringView text) { return trimBy(text, isBlank); }

QString trimWhitespace(QStringView text) { return trimBy(text, isWhitespaceOrNewline); }

}  // namespace quillmoor::wire
