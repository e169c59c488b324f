#pragma once
// The small decisions of the sales dashboard's own views, kept free of widgets so they are tested
// without drawing: greeting by hour, grid columns, bar fractions and the print-on-demand and artist
// texts. Numbers are written with wire::fixed (C locale, the C library's rounding).

#include <QDateTime>
#include <QString>

#include <algorithm>

namespace quillmoor {
class Clock;
struct PODKPIs;
}

namespace quillmoor::dashboard {

// How far the page's content stands from its sides (the toolkit's standard inset): the page pads its
// elements by as much, and the header pads itself by as much.
constexpr int kPageInset = 20;

// "Good morning" for hours 0–11, "Good afternoon" for 12–16, "Good evening" for 17–23.
QString greetingText(int hour);
// The greeting for the current hour of `clock` in the user's calendar and time zone.
QString greetingText(const Clock& clock);

// Columns of an adaptive grid: as many as fit `width` with each at least `minimum` wide and
// `spacing` apart, at least one.
int adaptiveColumns(double width, double minimum, double spacing);

// A ranked row's bar: revenue / largest, clamped to [0, 1]; 0 when the largest is not above 0 or
// either value is not finite.
double barFraction(double revenue, double largest);

// The largest revenue of a ranked list, or 1.0 for an empty list.
template <typename List>
double largestRevenue(const List& list) {
    if (list.isEmpty())
        return 1.0;
    double best = list.first().revenue();
    for (const auto& item : list)
        best = std::max(best, item.revenue());
    return best;
}

// Print-on-demand KPI texts.
QString inProgressText(qint64 inProgress);  // "3 in progress"
QString deliveryRateText(double rate);      // "%.0f%% rate" of rate × 100; "0% rate" when not finite
QString fulfillDaysText(double days);       // "%.1fd"; "—" when not finite

// Artist row texts.
QString artistInitials(const QString& name);     // first characters of the first two words
QString artistRevenueText(double revenue);       // "$" + "%.1fk" of revenue / 1000
QString ratingText(double rating);               // "%.1f"
QString completedOrdersText(qint64 completed);   // "7 done"

// The print-on-demand row's date: the locale's abbreviated date style, no time ("Mar 4, 2026").
QString abbreviatedDate(const QDateTime& instant);

}  // namespace quillmoor::dashboard
