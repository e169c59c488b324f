// The ICU calendar layer: locale week rules, period starts, date arithmetic that carries,
// fixed-pattern labels, and the bulk period lookup against the one-by-one answer.
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QTest>

namespace tst_analytics_calendar {

using namespace quillmoor;

namespace {
QDateTime utc(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }
}  // namespace

class TestAnalyticsCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, because several tests switch the default locale and the next one
    // expects en_US.
    void init() { test::useEnglishUSLocale(); }

    void currentFollowsTheDefaultLocale() {
        // current() reads the default locale on each call. firstWeekday uses ICU numbering, where
        // 1 is Sunday (en_US) and 2 is Monday (de_DE); a minimum of four days is the ISO
        // first-week rule.
        QCOMPARE(Calendar::current().localeId(), u"en_US");
        QCOMPARE(Calendar::current().firstWeekday(), 1);
        test::useLocale("de_DE");
        QCOMPARE(Calendar::current().firstWeekday(), 2);
        QCOMPARE(Calendar::current().minimumDaysInFirstWeek(), 4);
        QCOMPARE(Calendar::current().timeZoneId(), u"UTC");  // TZ=UTC
    }

    void weekNumbering_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("weekYear");
        QTest::addColumn<QString>("weekStart");
        // In en_US the week holding 1 January is week 1, so Friday 1 Jan 2027 falls in the week
        // starting Sunday 27 Dec 2026. In de_DE that Monday-to-Sunday week holds only three days
        // of 2027, fewer than four, so it is week 53 of 2026. Monday 30 Dec 2024 starts a week
        // with five days in 2025, so it is week 1 of 2025.
        QTest::newRow("en_US 1 Jan 2027") << "en_US" << "2027-01-01T12:00:00Z" << 1 << 2027 << "2026-12-27T00:00:00Z";
        QTest::newRow("de_DE 1 Jan 2027") << "de_DE" << "2027-01-01T12:00:00Z" << 53 << 2026 << "2026-12-28T00:00:00Z";
        QTest::newRow("de_DE 30 Dec 2024") << "de_DE" << "2024-12-30T00:00:00Z" << 1 << 2025 << "2024-12-30T00:00:00Z";
        // In en_US a Sunday begins its own week, so 9 March 2025 is its own week start, in week
        // 11.
        QTest::newRow("en_US Sunday") << "en_US" << "2025-03-09T00:00:00Z" << 11 << 2025 << "2025-03-09T00:00:00Z";
    }
    void weekNumbering() {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(int, week);
        QFETCH(int, weekYear);
        QFETCH(QString, weekStart);
        const Calendar calendar(locale, QStringLiteral("UTC"));
        QCOMPARE(calendar.component(Calendar::Component::weekOfYear, utc(date)), week);
        QCOMPARE(calendar.component(Calendar::Component::weekBasedYear, utc(date)), weekYear);
        QCOMPARE(calendar.startOf(Calendar::Unit::weekOfYear, utc(date)), utc(weekStart));
    }

    void periodStarts() {
        // Berlin is UTC+2 in July and UTC+1 in January. Local midnights are therefore 22:00Z the
        // day before for the day, the Sunday 13 July week start and 1 July, and 23:00Z on 31 Dec
        // for the year.
        const Calendar calendar(QStringLiteral("en_US"), QStringLiteral("Europe/Berlin"));
        const QDateTime t = utc(QStringLiteral("2025-07-16T21:30:00Z"));  // 23:30 on Wednesday 16 July in Berlin
        QCOMPARE(calendar.startOf(Calendar::Unit::day, t), utc(QStringLiteral("2025-07-15T22:00:00Z")));
        QCOMPARE(calendar.startOf(Calendar::Unit::weekOfYear, t), utc(QStringLiteral("2025-07-12T22:00:00Z")));
        QCOMPARE(calendar.startOf(Calendar::Unit::month, t), utc(QStringLiteral("2025-06-30T22:00:00Z")));
        QCOMPARE(calendar.startOf(Calendar::Unit::year, t), utc(QStringLiteral("2024-12-31T23:00:00Z")));
        // Components are read in local time: 23:30 on Wednesday gives day 16 and weekday 4,
        // counting Sunday as 1.
        QCOMPARE(calendar.component(Calendar::Component::day, t), 16);
        QCOMPARE(calendar.component(Calendar::Component::month, t), 7);
        QCOMPARE(calendar.component(Calendar::Component::weekday, t), 4);
        // Midnight skipped by daylight saving (São Paulo, 4 November 2018): the day starts at 01:00.
        const Calendar saoPaulo(QStringLiteral("pt_BR"), QStringLiteral("America/Sao_Paulo"));
        // Clocks jumped from 00:00 at UTC−3 to 01:00 at UTC−2, and 01:00 at UTC−2 is 03:00Z.
        QCOMPARE(saoPaulo.startOf(Calendar::Unit::day, utc(QStringLiteral("2018-11-04T15:00:00Z"))),
                 utc(QStringLiteral("2018-11-04T03:00:00Z")));
    }

    void arithmeticCarries_data() {
        QTest::addColumn<Calendar::Unit>("unit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Overflowing days clamp to the month's last day: 31 Jan + 1 month gives 28 Feb 2025, and
        // 29 Feb 2024 − 1 year gives 28 Feb 2023. Months and weeks carry across year ends.
        QTest::newRow("31 Jan + 1 month") << Calendar::Unit::month << 1 << "2025-01-31T10:00:00Z" << "2025-02-28T10:00:00Z";
        QTest::newRow("Nov + 3 months") << Calendar::Unit::month << 3 << "2024-11-15T00:00:00Z" << "2025-02-15T00:00:00Z";
        QTest::newRow("Mar − 5 months") << Calendar::Unit::month << -5 << "2025-03-01T00:00:00Z" << "2024-10-01T00:00:00Z";
        QTest::newRow("31 Dec + 1 day") << Calendar::Unit::day << 1 << "2024-12-31T08:00:00Z" << "2025-01-01T08:00:00Z";
        QTest::newRow("29 Feb − 1 year") << Calendar::Unit::year << -1 << "2024-02-29T00:00:00Z" << "2023-02-28T00:00:00Z";
        QTest::newRow("week across the year") << Calendar::Unit::weekOfYear << 1 << "2024-12-29T00:00:00Z" << "2025-01-05T00:00:00Z";
    }
    void arithmeticCarries() {
        QFETCH(Calendar::Unit, unit);
        QFETCH(int, amount);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // adding returns an optional, so comparing with an engaged one also checks that the call
        // did not fail.
        QCOMPARE(Calendar::current().adding(unit, amount, utc(from)), std::optional<QDateTime>(utc(to)));
    }

    // A day keeps its wall-clock time across a daylight-saving change.
    void arithmeticKeepsWallTime() {
        const Calendar calendar(QStringLiteral("de_DE"), QStringLiteral("Europe/Berlin"));
        // 23:00Z on 29 March is midnight CET, and the clocks go forward that night. One day later
        // is midnight CEST, which is 22:00Z on the 30th, only 23 hours on.
        QCOMPARE(calendar.adding(Calendar::Unit::day, 1, utc(QStringLiteral("2025-03-29T23:00:00Z"))),
                 std::optional<QDateTime>(utc(QStringLiteral("2025-03-30T22:00:00Z"))));
    }

    void labels() {
        const QDateTime t = utc(QStringLiteral("2025-03-15T12:00:00Z"));
        const Calendar calendar = Calendar::current();
        // These are ICU date patterns: MMM is the abbreviated month, EEE the abbreviated weekday,
        // and yy the two-digit year.
        QCOMPARE(calendar.format(t, QStringLiteral("MMM")), u"Mar");
        QCOMPARE(calendar.format(t, QStringLiteral("EEE d")), u"Sat 15");
        QCOMPARE(calendar.format(t, QStringLiteral("MMM yy")), u"Mar 25");
        QCOMPARE(calendar.format(t, QStringLiteral("yyyy")), u"2025");
        const Calendar berlin(QStringLiteral("de_DE"), QStringLiteral("Europe/Berlin"));
        // 23:30Z on 28 February is 00:30 on 1 March in Berlin, so the label shows that the zone is
        // applied before formatting.
        QCOMPARE(berlin.format(utc(QStringLiteral("2025-02-28T23:30:00Z")), QStringLiteral("MMM")), u"März");
        QCOMPARE(berlin.format(t, QStringLiteral("EEE d")), u"Sa. 15");
    }

    void lookupAgreesWithCalendar_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("locale");
        // Besides UTC, these zones have had daylight saving in both hemispheres.
        QTest::newRow("UTC") << "UTC" << "en_US";
        QTest::newRow("Berlin") << "Europe/Berlin" << "de_DE";
        QTest::newRow("Sao Paulo") << "America/Sao_Paulo" << "pt_BR";
        QTest::newRow("Auckland") << "Pacific/Auckland" << "en_NZ";
    }
    void lookupAgreesWithCalendar() {
        QFETCH(QString, zone);
        QFETCH(QString, locale);
        const Calendar calendar(locale, zone);
        // A fixed seed makes the 4000 sample times per unit the same on every run.
        QRandomGenerator random(7);
        const qint64 from = utc(QStringLiteral("2016-01-01T00:00:00Z")).toMSecsSinceEpoch();
        // Roughly ten years in milliseconds from the start of 2016; bounded(double) picks an
        // offset in [0, span).
        const qint64 span = qint64(10) * 366 * 86400 * 1000;
        for (Calendar::Unit unit :
             {Calendar::Unit::day, Calendar::Unit::weekOfYear, Calendar::Unit::month, Calendar::Unit::year}) {
            PeriodLookup lookup(calendar, unit);
            for (int i = 0; i < 4000; ++i) {
                const qint64 t = from + qint64(random.bounded(double(span)));
                // At every sampled instant, the bulk lookup must match the one-by-one calendar
                // answer exactly.
                QCOMPARE(lookup.startOf(t), calendar.startOfMsecs(unit, t));
            }
        }
    }

    void fixedClock() {
        FixedClock clock(utc(QStringLiteral("2025-03-15T12:00:00Z")));
        QCOMPARE(clock.now(), utc(QStringLiteral("2025-03-15T12:00:00Z")));
        // advance takes milliseconds, so 1000 moves the clock one second.
        clock.advance(1000);
        QCOMPARE(clock.now(), utc(QStringLiteral("2025-03-15T12:00:01Z")));
        // The system clock is only checked to within five seconds of Qt's current UTC time.
        QVERIFY(qAbs(Clock::system()->now().msecsTo(QDateTime::currentDateTimeUtc())) < 5000);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestAnalyticsCalendar)
}  // namespace tst_analytics_calendar

#include "tst_analytics_calendar.moc"
