/*
 * Widget-free text and number helpers for the dashboard. Every function is a pure function of its
 * arguments, with two exceptions. The clock greeting reads the calendar's hour. abbreviatedDate
 * keeps one ICU formatter per thread.
 */
#include "dashboard/DashboardLogic.h"

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/WireText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillmoor::dashboard {

// Hours outside 0–23, negative or 24 and above, fall through to evening.
QString greetingText(int hour) {
    if (hour >= 0 && hour < 12)
        return QStringLiteral("Good morning");
    if (hour >= 12 && hour < 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString greetingText(const Clock& clock) {
    return greetingText(Calendar::current().component(Calendar::Component::hour, clock.now()));
}

int adaptiveColumns(double width, double minimum, double spacing) {
    // The negated comparisons also catch NaN. A zero, negative or NaN width or minimum, or an
    // infinite width, gives one column.
    if (!(width > 0.0) || !(minimum > 0.0) || !std::isfinite(width))
        return 1;
    // n columns need n·minimum + (n−1)·spacing ≤ width; adding one spacing to both sides gives
    // this floor. Example: width 700, minimum 160, spacing 20 gives floor(720 / 180) = 4.
    const double fit = std::floor((width + spacing) / (minimum + spacing));
    // The cap keeps a huge ratio in range before the conversion to int.
    return int(std::clamp(fit, 1.0, 10000.0));
}

double barFraction(double revenue, double largest) {
    if (!std::isfinite(revenue) || !std::isfinite(largest) || !(largest > 0.0))
        return 0.0;
    // A negative revenue gives 0; a revenue above the largest gives 1.
    return std::clamp(revenue / largest, 0.0, 1.0);
}

QString inProgressText(qint64 inProgress) { return QString::number(inProgress) + QStringLiteral(" in progress"); }

QString deliveryRateText(double rate) {
    if (!std::isfinite(rate))
        return QStringLiteral("0% rate");
    return wire::fixed(rate * 100.0, 0) + QStringLiteral("% rate");
}

QString fulfillDaysText(double days) {
    if (!std::isfinite(days))
        return QStringLiteral("\u2014");
    return wire::fixed(days, 1) + QLatin1Char('d');
}

QString artistInitials(const QString& name) {
    QString initials;
    int words = 0;
    // Runs of spaces are skipped, so "  Ada  Lovelace" gives "AL". The counter stops at the third
    // word. An empty or all-space name gives an empty string.
    for (const QStringView word : QStringView(name).split(u' ', Qt::SkipEmptyParts)) {
        if (words++ == 2)
            break;
        // The first user-perceived character: a surrogate pair stays whole.
        initials += word.left(word.first().isHighSurrogate() && word.size() > 1 ? 2 : 1);
    }
    return initials;
}

// Example: 12345 becomes 12.345, written as "$12.3k".
QString artistRevenueText(double revenue) { return QLatin1Char('$') + wire::fixed(revenue / 1000.0, 1) + QLatin1Char('k'); }

QString ratingText(double rating) { return wire::fixed(rating, 1); }

QString completedOrdersText(qint64 completed) { return QString::number(completed) + QStringLiteral(" done"); }

QString abbreviatedDate(const QDateTime& instant) {
    // One formatter per locale, rebuilt when the default locale changes.
    static thread_local std::unique_ptr<icu::DateFormat> formatter;
    static thread_local std::string formatterLocale;
    const icu::Locale& locale = icu::Locale::getDefault();
    // The cached formatter is replaced only when the default locale's name differs from the one it
    // was built for.
    if (!formatter || formatterLocale != locale.getName()) {
        formatter.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
        formatterLocale = locale.getName();
    }
    // A failed formatter creation or an invalid instant gives an empty string.
    if (!formatter || !instant.isValid())
        return QString();
    icu::UnicodeString out;
    formatter->format(UDate(double(instant.toMSecsSinceEpoch())), out);
    // ICU's UTF-16 buffer is copied unit for unit into the QString.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace quillmoor::dashboard
