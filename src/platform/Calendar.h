#pragma once
// The user's calendar, on ICU: calendar system, first weekday and week numbering of a locale, in a
// time zone. Date arithmetic carries into the larger units (31 January + 1 month = the last day of
// February; 31 December + 1 day = 1 January of the next year); nothing wraps.
//
//   Calendar::current()     the default locale of ICU (the user's locale; tests set it) and the
//                           system time zone, read at the call
//   startOf(unit, t)        the first instant of the year / month / week / day that holds t
//   adding(unit, n, t)      t moved by n units, wall-clock time kept where it exists
//   component(c, t)         one calendar field of t (month 1–12, weekday 1 = Sunday … 7)
//
// DateFormatter formats with a fixed pattern ("MMM", "EEE d", "MMM yy", "yyyy") in the calendar's
// locale and time zone; PeriodLookup answers startOf() for many instants quickly.
//
// A Calendar is a value (copies are independent) and is used from one thread at a time.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quillmoor {

class Calendar {
public:
    enum class Unit { year, month, weekOfYear, day };
    enum class Component { era, year, month, day, weekday, weekOfYear, weekBasedYear, hour, minute, second };

    static Calendar current();
    // localeId: an ICU locale ("en_US", "de_DE", "th_TH@calendar=buddhist"); timeZoneId: an IANA zone
    // ("UTC", "Europe/Berlin"), empty for the system time zone.
    explicit Calendar(const QString& localeId, const QString& timeZoneId = QString());
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&& other) noexcept;
    Calendar& operator=(Calendar&& other) noexcept;
    ~Calendar();

    QString localeId() const;
    QString timeZoneId() const;
    // 1 = Sunday … 7 = Saturday.
    int firstWeekday() const;
    // Days of the new year that week 1 must hold (1 in en_US, 4 under the ISO rule).
    int minimumDaysInFirstWeek() const;

    int component(Component component, const QDateTime& instant) const;

    // The start of the period that holds the instant: 1 January 00:00, the 1st of the month 00:00,
    // the first weekday of the week (by firstWeekday()) at 00:00, or the day's first instant (after
    // a daylight-saving gap at midnight, the first instant that exists). Falls back to the start of
    // the day, then to the instant itself, should the calendar fail.
    QDateTime startOf(Unit unit, const QDateTime& instant) const;
    // nullopt when the calendar cannot form the date.
    std::optional<QDateTime> adding(Unit unit, int amount, const QDateTime& instant) const;

    // The same on milliseconds since the epoch, for bulk work.
    qint64 startOfMsecs(Unit unit, qint64 msecs) const;
    std::optional<qint64> addingMsecs(Unit unit, int amount, qint64 msecs) const;

    // One-off formatting with a fixed pattern (see DateFormatter).
    QString format(const QDateTime& instant, const QString& pattern) const;

private:
    friend class DateFormatter;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Formats instants with one fixed date pattern (ICU/CLDR pattern letters, e.g. "MMM", "EEE d",
// "MMM yy", "yyyy") in the locale, calendar system and time zone of a calendar. Used from one thread
// at a time.
class DateFormatter {
public:
    DateFormatter(const Calendar& calendar, const QString& pattern);
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;
    ~DateFormatter();

    QString format(const QDateTime& instant) const;
    QString formatMsecs(qint64 msecs) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Calendar::startOfMsecs() for many instants: remembers each period met as an interval [start, end)
// and answers later instants inside it by binary search.
class PeriodLookup {
public:
    PeriodLookup(const Calendar& calendar, Calendar::Unit unit);

    qint64 startOf(qint64 msecs);

private:
    struct Interval {
        qint64 start;
        qint64 end;
    };
    Calendar m_calendar;
    Calendar::Unit m_unit;
    std::vector<Interval> m_intervals;  // sorted, disjoint
    size_t m_last = 0;                  // the interval that answered last
};

}  // namespace quillmoor
