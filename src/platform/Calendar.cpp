/*
 * Wraps an ICU calendar, locale and time zone behind Calendar, converting between QDateTime
 * milliseconds and ICU's UDate. Field lookups, period starts and additions all set the one owned
 * ICU calendar's time and read it back, so even const calls change its state. DateFormatter pairs
 * an ICU SimpleDateFormat for a pattern with a Calendar's locale and calendar. PeriodLookup
 * remembers the periods it has computed in a sorted vector, so repeated lookups for nearby
 * instants skip ICU.
 */
#include "platform/Calendar.h"

#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace quillmoor {

namespace {

QString toQString(const icu::UnicodeString& text) {
    // ICU strings are UTF-16 like QString, so the buffer is copied as QChars without conversion.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

// Tries the given id, then the system zone id when that is empty. An id ICU does not know yields
// its unknown zone, which is rejected and deleted, leaving ICU's host detection as the last
// resort. The caller owns the returned zone.
icu::TimeZone* makeTimeZone(const QString& id) {
    QString zoneId = id;
    if (zoneId.isEmpty())
        zoneId = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    if (!zoneId.isEmpty()) {
        icu::TimeZone* zone = icu::TimeZone::createTimeZone(toUnicode(zoneId));
        if (zone && *zone != icu::TimeZone::getUnknown())
            return zone;
        delete zone;
    }
    return icu::TimeZone::detectHostTimeZone();
}

std::unique_ptr<icu::Calendar> makeCalendar(const icu::Locale& locale, const QString& timeZoneId) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's createInstance with a zone pointer takes ownership of that zone, so the fallback with
    // the root locale builds a fresh zone instead of reusing the first.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(makeTimeZone(timeZoneId), locale, status));
    if (U_FAILURE(status) || !calendar) {
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(makeTimeZone(timeZoneId), icu::Locale::getRoot(), status));
    }
    Q_ASSERT(calendar);
    // Lenient, so out-of-range field values roll over into neighbouring fields instead of making
    // getTime fail.
    calendar->setLenient(true);
    // Midnight that is skipped by a daylight-saving change resolves to the first instant that exists;
    // a repeated midnight resolves to its first occurrence.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

// Day, and any value not listed, maps to the day of the month by falling out of the switch.
UCalendarDateFields fieldOf(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::year:
        return UCAL_YEAR;
    case Calendar::Unit::month:
        return UCAL_MONTH;
    case Calendar::Unit::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case Calendar::Unit::day:
        break;
    }
    return UCAL_DATE;
}

// Second, and any value not listed, falls through to UCAL_SECOND.
UCalendarDateFields fieldOf(Calendar::Component component) {
    switch (component) {
    case Calendar::Component::era:
        return UCAL_ERA;
    case Calendar::Component::year:
        return UCAL_YEAR;
    case Calendar::Component::month:
        return UCAL_MONTH;
    case Calendar::Component::day:
        return UCAL_DATE;
    case Calendar::Component::weekday:
        return UCAL_DAY_OF_WEEK;
    case Calendar::Component::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case Calendar::Component::weekBasedYear:
        return UCAL_YEAR_WOY;
    case Calendar::Component::hour:
        return UCAL_HOUR_OF_DAY;
    case Calendar::Component::minute:
        return UCAL_MINUTE;
    case Calendar::Component::second:
        break;
    }
    return UCAL_SECOND;
}

// Clears only the fields below the day; the date fields stay, and ICU recomputes the instant on
// the next getTime.
void zeroTimeOfDay(icu::Calendar& calendar) {
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

// Null on ICU failure. The calendar is left set to the returned midnight, which the week case
// reads the weekday from.
std::optional<UDate> startOfDay(icu::Calendar& calendar, UDate instant) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(instant, status);
    zeroTimeOfDay(calendar);
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return result;
}

std::optional<UDate> startOfPeriod(icu::Calendar& calendar, Calendar::Unit unit, UDate instant) {
    UErrorCode status = U_ZERO_ERROR;
    switch (unit) {
    case Calendar::Unit::day:
        return startOfDay(calendar, instant);
    case Calendar::Unit::month:
        calendar.setTime(instant, status);
        calendar.set(UCAL_DATE, 1);
        zeroTimeOfDay(calendar);
        break;
    case Calendar::Unit::year:
        calendar.setTime(instant, status);
        calendar.set(UCAL_DAY_OF_YEAR, 1);
        zeroTimeOfDay(calendar);
        break;
    case Calendar::Unit::weekOfYear: {
        const std::optional<UDate> day = startOfDay(calendar, instant);
        if (!day)
            return std::nullopt;
        const int weekday = calendar.get(UCAL_DAY_OF_WEEK, status);
        const int first = calendar.getFirstDayOfWeek(status);
        // Days back to the locale's first weekday. For example, Thursday (5) with weeks starting
        // Monday (2) gives (5-2+7)%7 = 3, and Sunday (1) with a Monday start gives 6.
        const int back = (weekday - first + 7) % 7;
        if (back == 0)
            return day;
        calendar.setTime(*day, status);
        calendar.add(UCAL_DATE, -back, status);
        const UDate shifted = calendar.getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Midnight is taken again after the shift, since the day reached may have a different
        // midnight, such as one skipped by a daylight-saving change.
        return startOfDay(calendar, shifted);
    }
    }
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return result;
}

// An invalid QDateTime counts as the epoch.
qint64 toMsecs(const QDateTime& instant) { return instant.isValid() ? instant.toMSecsSinceEpoch() : 0; }

// Results come back in UTC; the instant is the same whatever zone the calendar used.
QDateTime fromMsecs(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()); }

}  // namespace

struct Calendar::Impl {
    icu::Locale locale;
    QString timeZoneId;
    std::unique_ptr<icu::Calendar> calendar;
};

Calendar Calendar::current() {
    return Calendar(QString::fromLatin1(icu::Locale::getDefault().getName()));
}

Calendar::Calendar(const QString& localeId, const QString& timeZoneId)
    : d(std::make_unique<Impl>()) {
    d->locale = icu::Locale::createCanonical(localeId.toLatin1().constData());
    d->calendar = makeCalendar(d->locale, timeZoneId);
    icu::UnicodeString zone;
    d->calendar->getTimeZone().getID(zone);
    // Keeps the id of the zone actually chosen after the fallbacks, not the one requested.
    d->timeZoneId = toQString(zone);
}

Calendar::Calendar(const Calendar& other)
    : d(std::make_unique<Impl>()) {
    *this = other;
}

// Clones the ICU calendar so copies never share its mutable state. d is re-created because a
// moved-from Calendar holds none.
Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        if (!d)
            d = std::make_unique<Impl>();
        d->locale = other.d->locale;
        d->timeZoneId = other.d->timeZoneId;
        d->calendar.reset(other.d->calendar->clone());
    }
    return *this;
}

// A moved-from Calendar has a null d; only assigning to it or destroying it remains valid.
Calendar::Calendar(Calendar&& other) noexcept = default;
Calendar& Calendar::operator=(Calendar&& other) noexcept = default;
Calendar::~Calendar() = default;

QString Calendar::localeId() const { return QString::fromLatin1(d->locale.getName()); }

QString Calendar::timeZoneId() const { return d->timeZoneId; }

int Calendar::firstWeekday() const {
    UErrorCode status = U_ZERO_ERROR;
    const int day = d->calendar->getFirstDayOfWeek(status);
    // Falls back to 1, ICU's Sunday, when the lookup fails.
    return U_FAILURE(status) ? 1 : day;
}

int Calendar::minimumDaysInFirstWeek() const { return d->calendar->getMinimalDaysInFirstWeek(); }

int Calendar::component(Component component, const QDateTime& instant) const {
    UErrorCode status = U_ZERO_ERROR;
    d->calendar->setTime(UDate(toMsecs(instant)), status);
    int value = d->calendar->get(fieldOf(component), status);
    if (U_FAILURE(status))
        return 0;
    if (component == Component::month)
        value += 1;  // ICU counts months from 0
    return value;
}

QDateTime Calendar::startOf(Unit unit, const QDateTime& instant) const {
    return fromMsecs(startOfMsecs(unit, toMsecs(instant)));
}

std::optional<QDateTime> Calendar::adding(Unit unit, int amount, const QDateTime& instant) const {
    const std::optional<qint64> result = addingMsecs(unit, amount, toMsecs(instant));
    if (!result)
        return std::nullopt;
    return fromMsecs(*result);
}

qint64 Calendar::startOfMsecs(Unit unit, qint64 msecs) const {
    std::optional<UDate> start = startOfPeriod(*d->calendar, unit, UDate(msecs));
    if (!start)
        start = startOfDay(*d->calendar, UDate(msecs));
    // A failed period start falls back to the day's start, and failing that to the instant itself,
    // so a value is always returned.
    return start ? qint64(*start) : msecs;
}

std::optional<qint64> Calendar::addingMsecs(Unit unit, int amount, qint64 msecs) const {
    UErrorCode status = U_ZERO_ERROR;
    d->calendar->setTime(UDate(msecs), status);
    d->calendar->add(fieldOf(unit), amount, status);
    const UDate result = d->calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return qint64(result);
}

QString Calendar::format(const QDateTime& instant, const QString& pattern) const {
    return DateFormatter(*this, pattern).format(instant);
}

struct DateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(const Calendar& calendar, const QString& pattern)
    : d(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    d->format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), calendar.d->locale, status);
    // On a bad pattern the formatter stays without a format, and formatMsecs then returns an empty
    // string.
    if (U_FAILURE(status)) {
        d->format.reset();
        return;
    }
    // ICU's setCalendar copies the calendar, so later queries on the Calendar do not move the
    // formatter's.
    d->format->setCalendar(*calendar.d->calendar);
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::format(const QDateTime& instant) const { return formatMsecs(toMsecs(instant)); }

QString DateFormatter::formatMsecs(qint64 msecs) const {
    if (!d->format)
        return QString();
    icu::UnicodeString text;
    d->format->format(UDate(msecs), text);
    return toQString(text);
}

PeriodLookup::PeriodLookup(const Calendar& calendar, Calendar::Unit unit)
    : m_calendar(calendar), m_unit(unit) {}

// Checks the interval that answered last, then binary-searches the sorted, non-overlapping
// intervals by start; only a miss reaches ICU.
qint64 PeriodLookup::startOf(qint64 msecs) {
    if (m_last < m_intervals.size() && m_intervals[m_last].start <= msecs && msecs < m_intervals[m_last].end)
        return m_intervals[m_last].start;
    auto next = std::upper_bound(m_intervals.begin(), m_intervals.end(), msecs,
                                 [](qint64 value, const Interval& interval) { return value < interval.start; });
    if (next != m_intervals.begin()) {
        const Interval& candidate = *(next - 1);
        if (msecs < candidate.end) {
            m_last = size_t(next - 1 - m_intervals.begin());
            return candidate.start;
        }
    }
    const qint64 start = m_calendar.startOfMsecs(m_unit, msecs);
    // The exclusive end is the start of the period one unit later, so a period starting March 1
    // ends at April 1.
    const std::optional<qint64> following = m_calendar.addingMsecs(m_unit, 1, start);
    // If the addition fails, the start is returned without being remembered.
    if (!following)
        return start;
    const qint64 end = m_calendar.startOfMsecs(m_unit, *following);
    // Remember only a well-formed period that holds the instant and meets no other.
    if (start <= msecs && msecs < end) {
        const bool clearOfPrevious = next == m_intervals.begin() || (next - 1)->end <= start;
        const bool clearOfNext = next == m_intervals.end() || end <= next->start;
        // Inserting before `next` keeps the vector sorted by start, which the upper_bound search
        // relies on.
        if (clearOfPrevious && clearOfNext)
            m_intervals.insert(next, Interval{start, end});
    }
    return start;
}

}  // namespace quillmoor
