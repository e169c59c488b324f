#include "records/WireText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <locale.h>
#include <string_view>
#include <vector>

namespace quillmoor::wire {

namespace {

char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return char16_t(static_cast<unsigned char>(c)); }

template <typename View>
bool digits(View s, qsizetype from, qsizetype count, int& out) {
    if (from + count > qsizetype(s.size()))
        return false;
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = unit(s[i]);
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + int(c - u'0');
    }
    out = v;
    return true;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
constexpr qint64 daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// yyyy-mm-ddThh:mm:ss[.f+](Z|±hh:mm) over UTF-16 code units or UTF-8 bytes (every character of
// the form is ASCII, so a text with any other character fails either way).
template <typename View>
std::optional<qint64> rfc3339Msecs(View s) {
    const auto at = [&](qsizetype i) { return unit(s[i]); };
    const qsizetype size = qsizetype(s.size());
    int year, month, day, hour, minute, second;
    if (!digits(s, 0, 4, year) || size < 20 || at(4) != u'-' || !digits(s, 5, 2, month) || at(7) != u'-' ||
        !digits(s, 8, 2, day) || (at(10) != u'T' && at(10) != u't') || !digits(s, 11, 2, hour) || at(13) != u':' ||
        !digits(s, 14, 2, minute) || at(16) != u':' || !digits(s, 17, 2, second))
        return std::nullopt;
    qsizetype i = 19;
    int msec = 0;
    if (i < size && at(i) == u'.') {
        ++i;
        const qsizetype start = i;
        int scale = 100;
        while (i < size && at(i) >= u'0' && at(i) <= u'9') {
            msec += scale * int(at(i) - u'0');
            scale /= 10;
            ++i;
        }
        if (i == start)
            return std::nullopt;
    }
    if (i >= size)
        return std::nullopt;
    int offsetSeconds = 0;
    if (at(i) == u'Z' || at(i) == u'z') {
        ++i;
    } else if (at(i) == u'+' || at(i) == u'-') {
        int oh, om;
        if (!digits(s, i + 1, 2, oh) || i + 3 >= size || at(i + 3) != u':' || !digits(s, i + 4, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (at(i) == u'-' ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != size)
        return std::nullopt;
    // Year 0 does not exist in the calendar; a zone may lie at most 14 hours from UTC.
    static constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        day > kDaysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 59 || offsetSeconds < -14 * 3600 || offsetSeconds > 14 * 3600)
        return std::nullopt;
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // The instant must lie within the years 1…9999 in UTC, so that isoUtcString can write it back.
    static constexpr qint64 kFirstMsecs = daysFromCivil(1, 1, 1) * 86400 * 1000;
    static constexpr qint64 kEndMsecs = daysFromCivil(10000, 1, 1) * 86400 * 1000;
    const qint64 msecs = seconds * 1000 + msec;
    if (msecs < kFirstMsecs || msecs >= kEndMsecs)
        return std::nullopt;
    return msecs;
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

std::optional<qint64> parseRfc3339Msecs(QStringView text) { return rfc3339Msecs(text); }

std::optional<qint64> parseRfc3339Msecs(std::string_view utf8) { return rfc3339Msecs(utf8); }

std::optional<QDateTime> parseRfc3339(QStringView text) {
    if (const auto msecs = rfc3339Msecs(text))
        return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
    return std::nullopt;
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

std::optional<double> parseAmount(QStringView text, double limit) {
    const std::optional<double> value = parseNumber(text);
    if (!value || std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

QString trimBlanks(QStringView text) { return trimBy(text, isBlank); }

QString trimWhitespace(QStringView text) { return trimBy(text, isWhitespaceOrNewline); }

namespace {

constexpr char16_t kLeftToRightEmbedding = 0x202A;
constexpr char16_t kRightToLeftEmbedding = 0x202B;
constexpr char16_t kPopDirectionalFormatting = 0x202C;
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;
constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;
// The first code unit of a right-to-left script (Hebrew); everything below it is left to right or
// neutral, and no direction control lies below it either.
constexpr char16_t kFirstRightToLeft = 0x0590;

// Bidi class B: the bidi algorithm ends a paragraph (and every embedding and isolate) here.
bool endsParagraph(char32_t c) {
    return c == 0x000A || c == 0x000D || (c >= 0x001C && c <= 0x001E) || c == 0x0085 || c == 0x2029;
}

// Whether `c` can change the order in which the text around it is shown.
bool reorders(char32_t c) {
    if (isDirectionControl(c))
        return true;
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN: return true;
    default: return false;
    }
}

char32_t codePointAt(const QString& text, qsizetype i, qsizetype* units) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// A character without a width of its own that stands on the base before it: a combining mark, a format
// character (direction controls, joiners, tags, the soft hyphen, …) or a control other than a tab or a
// line break.
bool stacks(char32_t c) {
    if (c < 0x0300) {
        if (c < 0x20)
            return c != u'\t' && c != 0x0B && c != 0x0C && !endsParagraph(c);
        return (c >= 0x7F && c < 0xA0 && c != 0x85) || c == 0xAD;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control: return true;
    default: return false;
    }
}

}  // namespace

bool isDirectionControl(char32_t c) {
    return (c >= kLeftToRightEmbedding && c <= kRightToLeftOverride) ||
           (c >= kLeftToRightIsolate && c <= kPopDirectionalIsolate);
}

QString bounded(const QString& text, qsizetype limit) {
    limit = std::max<qsizetype>(limit, 1);
    const qsizetype size = text.size();
    // A text within the limit (it has no more code points than code units) with no stack too high is
    // laid out whole.
    if (size <= limit) {
        int stack = 0;
        bool whole = true;
        for (qsizetype i = 0, n = 0; i < size && whole; i += n) {
            if (!stacks(codePointAt(text, i, &n)))
                stack = 0;
            else
                whole = ++stack <= kShownStack;
        }
        if (whole)
            return text;
    }
    QString kept;
    kept.reserve(std::min(size, 2 * limit + 2));
    qsizetype points = 0;
    qsizetype withinLimit = -1;  // code units of the first `limit` code points kept, once there are more
    int stack = 0;
    qsizetype dropped = 0;
    for (qsizetype i = 0, n = 0; i < size; i += n) {
        const char32_t c = codePointAt(text, i, &n);
        if (!stacks(c)) {
            stack = 0;
        } else if (++stack > kShownStack) {
            // Past `limit` dropped characters the rest is not read (a name of 300,000 controls would
            // be read whole on every paint): the text ends here, cut.
            if (++dropped > limit) {
                kept.append(QChar(0x2026));
                return kept;
            }
            continue;
        }
        if (points == limit) {
            // One more, so that the cluster boundary at the limit is judged with what follows it.
            withinLimit = kept.size();
            kept.append(QStringView(text).mid(i, n));
            break;
        }
        kept.append(QStringView(text).mid(i, n));
        ++points;
    }
    if (withinLimit < 0)
        return dropped > 0 ? kept : text;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, kept);
    clusters.setPosition(withinLimit);
    qsizetype cut = clusters.isAtBoundary() ? withinLimit : clusters.toPreviousBoundary();
    if (cut <= 0)
        cut = withinLimit;  // one cluster longer than the limit: cut between two of its code points
    kept.truncate(cut);
    kept.append(QChar(0x2026));
    return kept;
}

QString isolated(const QString& whole, qsizetype limit) {
    const QString text = bounded(whole, limit);
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = units + text.size();
    const char16_t* const first =
        std::find_if(units, end, [](char16_t u) { return u >= kFirstRightToLeft; });
    if (first == end)
        return text;
    bool needed = false;
    for (qsizetype i = first - units, n = 0; i < text.size() && !needed; i += n)
        needed = reorders(codePointAt(text, i, &n));
    if (!needed)
        return text;

    QString shown;
    shown.reserve(text.size() + 8);
    // What the text has opened and not yet closed, innermost last: the closer each one waits for.
    // `openIsolates` counts the isolates among them, so that an isolate closer with none open is
    // dropped at once instead of after a search through every embedding the text left open (a
    // served name of a hundred thousand embeddings and as many isolate closers stays linear).
    std::vector<char16_t> open;
    qsizetype openIsolates = 0;
    bool inIsolate = false;
    const auto closeParagraph = [&] {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            shown.append(QChar(*it));
        open.clear();
        openIsolates = 0;
        shown.append(QChar(kPopDirectionalIsolate));
        inIsolate = false;
    };
    for (qsizetype i = 0, n = 0; i < text.size(); i += n) {
        const char32_t c = codePointAt(text, i, &n);
        if (endsParagraph(c)) {
            if (inIsolate)
                closeParagraph();
            shown.append(text.at(i));
            continue;
        }
        if (!inIsolate) {
            shown.append(QChar(kFirstStrongIsolate));
            inIsolate = true;
        }
        switch (c) {
        case kLeftToRightOverride:
        case kRightToLeftOverride: continue;
        case kLeftToRightEmbedding:
        case kRightToLeftEmbedding: open.push_back(kPopDirectionalFormatting); break;
        case kLeftToRightIsolate:
        case kRightToLeftIsolate:
        case kFirstStrongIsolate:
            open.push_back(kPopDirectionalIsolate);
            ++openIsolates;
            break;
        case kPopDirectionalFormatting:
            // Closes the innermost embedding only when no isolate was opened after it.
            if (open.empty() || open.back() != kPopDirectionalFormatting)
                continue;
            open.pop_back();
            break;
        case kPopDirectionalIsolate:
            // Closes the innermost open isolate and the embeddings opened inside it; each opener is
            // closed once, so the whole text costs no more than its length.
            if (openIsolates == 0)
                continue;
            while (open.back() != kPopDirectionalIsolate) {
                shown.append(QChar(open.back()));
                open.pop_back();
            }
            open.pop_back();
            --openIsolates;
            break;
        default: break;
        }
        shown.append(QStringView(text).mid(i, n));
    }
    if (inIsolate)
        closeParagraph();
    return shown;
}

}  // namespace quillmoor::wire
