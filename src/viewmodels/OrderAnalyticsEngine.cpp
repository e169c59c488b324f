/*
 * Computes dashboard figures from orders. Each non-null Order is flattened once into a Row holding
 * the email, status, creation time in milliseconds, artist id and total, and every query then
 * reads only m_rows. Aggregations map each key to a position in a vector, so groups keep their
 * first-appearance order and the sorts are stable. Date-based queries go through m_calendar with
 * PeriodLookup and DateFormatter. The forecast reads the current time from m_clock, which defaults
 * to the system clock.
 */
#include "viewmodels/OrderAnalyticsEngine.h"

#include "records/Order.h"
#include "records/Theme.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace quillmoor {

namespace {

// Palette index of a value: a hash that stays the same for the same value (unseeded, so it is the
// same in every run too), modulo the palette's size.
qsizetype paletteIndex(size_t hash) { return qsizetype(hash % 6U); }

// Without an '@' the whole text is the local part; "a@b" gives "a".
QString localPart(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? email : email.left(at);
}

// The first user-perceived character's code units: one, or a surrogate pair.
QString firstCharacter(QStringView text) {
    if (text.isEmpty())
        return QString();
    // A well-formed surrogate pair returns both units; an unpaired surrogate returns just itself.
    const qsizetype length = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
    return text.left(length).toString();
}

// Index 0 is Sunday, matching the calendar's weekday components 1 to 7 minus one.
constexpr std::array<const char16_t*, 7> kWeekdayLabels{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

}  // namespace

OrderAnalyticsEngine::OrderAnalyticsEngine(QList<std::shared_ptr<Order>> orders, std::shared_ptr<const Clock> clock,
                                           Calendar calendar)
    : m_orders(std::move(orders)), m_clock(clock ? std::move(clock) : Clock::system()), m_calendar(std::move(calendar)) {
    // Space is reserved for every order, but null ones are skipped, so m_rows can end up shorter
    // than m_orders.
    m_rows.reserve(size_t(m_orders.size()));
    for (const std::shared_ptr<Order>& order : std::as_const(m_orders))
        if (order)
            m_rows.push_back(rowOf(*order));
}

OrderAnalyticsEngine::Row OrderAnalyticsEngine::rowOf(const Order& order) {
    const QDateTime created = order.createdAt();
    // An invalid creation date becomes 0 ms, the epoch, so such orders fall in the epoch's month
    // and day.
    return Row{order.customerEmail(), order.status(), created.isValid() ? created.toMSecsSinceEpoch() : 0,
               order.artistID(), order.totalPrice()};
}

OrderAnalyticsEngine::OrderAnalyticsEngine(std::vector<Row> rows, std::shared_ptr<const Clock> clock, Calendar calendar)
    : m_rows(std::move(rows)), m_clock(clock ? std::move(clock) : Clock::system()), m_calendar(std::move(calendar)) {}

const QList<Color>& OrderAnalyticsEngine::palette() {
    // Six colours, matching the modulus in paletteIndex; the list is built once, on first call.
    static const QList<Color> colors{Theme::green(), Theme::purple(), Theme::pink(), Theme::amber(),
                                     Color::fromHex(u"#B06EFF"), Color::fromHex(u"#4F9EFF")};
    return colors;
}

qint64 OrderAnalyticsEngine::nowMsecs(const Clock& clock) {
    const QDateTime now = clock.now();
    // An invalid clock time falls back to the real current time.
    return now.isValid() ? now.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

double OrderAnalyticsEngine::totalRevenue() const {
    double total = 0.0;
    for (const Row& row : m_rows)
        total += row.total;
    return total;
}

qint64 OrderAnalyticsEngine::uniqueCustomerCount() const {
    QSet<QString> emails;
    emails.reserve(qsizetype(m_rows.size()));
    for (const Row& row : m_rows)
        emails.insert(row.email);
    // Emails are compared exactly, so differences in case or spacing count as separate customers.
    return emails.size();
}

QList<MonthlyRevenue> OrderAnalyticsEngine::monthlyRevenue(bool isProjected) const {
    DateFormatter formatter(m_calendar, QStringLiteral("MMM"));
    // Sorted by date; equal dates keep list order (the position is the second key).
    std::vector<std::pair<qint64, size_t>> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        sorted.emplace_back(m_rows[i].createdAt, i);
    std::sort(sorted.begin(), sorted.end());

    // The label of an instant depends only on its month: label each month once.
    PeriodLookup months(m_calendar, Calendar::Unit::month);
    QHash<qint64, QString> labelOfMonth;
    QHash<QString, qsizetype> entryOfLabel;
    QList<QString> labels;
    QList<double> sums;
    for (const auto& [createdAt, index] : sorted) {
        const double total = m_rows[index].total;
        const qint64 month = months.startOf(createdAt);
        auto label = labelOfMonth.constFind(month);
        if (label == labelOfMonth.cend())
            label = labelOfMonth.insert(month, formatter.formatMsecs(createdAt));
        // Entries are merged by label, not by month. Because the label is only the month
        // abbreviation, January of two different years sums into one entry, at the first January's
        // position.
        const auto entry = entryOfLabel.constFind(*label);
        if (entry != entryOfLabel.cend()) {
            sums[*entry] += total;
        } else {
            // Rows arrive in time order, so the output is ordered by each label's first
            // occurrence.
            entryOfLabel.insert(*label, labels.size());
            labels.append(*label);
            sums.append(total);
        }
    }
    QList<MonthlyRevenue> result;
    result.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        result.append(MonthlyRevenue(labels[i], sums[i], isProjected));
    return result;
}

QList<WeeklyRevenue> OrderAnalyticsEngine::weeklyRevenue() const {
    PeriodLookup days(m_calendar, Calendar::Unit::day);
    QHash<qint64, int> weekdayOfDay;
    std::array<double, 7> sums{};
    std::array<bool, 7> seen{};
    for (const Row& row : m_rows) {
        const qint64 day = days.startOf(row.createdAt);
        auto weekday = weekdayOfDay.constFind(day);
        if (weekday == weekdayOfDay.cend()) {
            // The weekday comes from m_calendar for the instant read as UTC. The clamp keeps an
            // out-of-range component inside the seven slots.
            const int value = m_calendar.component(Calendar::Component::weekday,
                                                   QDateTime::fromMSecsSinceEpoch(row.createdAt, QTimeZone::utc()));
            weekday = weekdayOfDay.insert(day, std::clamp(value, 1, 7) - 1);
        }
        sums[size_t(*weekday)] += row.total;
        seen[size_t(*weekday)] = true;
    }
    QList<WeeklyRevenue> result;
    // Monday first, Sunday last.
    for (size_t i = 1; i <= 7; ++i) {
        // i from 1 to 7 gives slots 1 to 6 and then 0, so Monday to Saturday come first and Sunday
        // last.
        const size_t weekday = i % 7;
        // Weekdays with no orders are left out, not shown as zero.
        if (seen[weekday])
            result.append(WeeklyRevenue(QString::fromUtf16(kWeekdayLabels[weekday]), sums[weekday]));
    }
    return result;
}

QList<RevenueCategory> OrderAnalyticsEngine::revenueByCategory() const {
    const double total = totalRevenue();
    // The negated test also returns empty when the total is NaN, not only when it is zero or
    // negative.
    if (!(total > 0.0))
        return {};
    double completed = 0.0;
    double active = 0.0;
    double ongoing = 0.0;
    for (const Row& row : m_rows) {
        switch (row.status) {
        case OrderStatus::completed:
            completed += row.total;
            break;
        case OrderStatus::active:
            active += row.total;
            break;
        case OrderStatus::ongoing:
            ongoing += row.total;
            break;
        case OrderStatus::cancelled:
            break;
        }
    }
    // Other holds what the three sums miss, here the cancelled totals. For example, a total of 100
    // with 50 completed, 20 active and 10 ongoing leaves 20.
    const double other = ((total - completed) - active) - ongoing;
    const std::array<RevenueCategory, 4> rows{
        RevenueCategory(QStringLiteral("Completed"), completed / total * 100.0, Theme::green()),
        RevenueCategory(QStringLiteral("Active"), active / total * 100.0, Theme::purple()),
        RevenueCategory(QStringLiteral("Ongoing"), ongoing / total * 100.0, Theme::amber()),
        RevenueCategory(QStringLiteral("Other"), other / total * 100.0, Theme::pink()),
    };
    QList<RevenueCategory> result;
    for (const RevenueCategory& row : rows) {
        // Shares of zero or less are left out, so the list holds between zero and four entries.
        if (row.value() > 0.0)
            result.append(row);
    }
    return result;
}

QString OrderAnalyticsEngine::customerName(const QString& email) {
    const QString local = localPart(email);
    QString name;
    name.reserve(local.size());
    bool startOfWord = true;
    qsizetype i = 0;
    while (i < local.size()) {
        const qsizetype length =
            i + 1 < local.size() && local[i].isHighSurrogate() && local[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = local.mid(i, length);
        // Only whitespace in a single code unit starts a new word, not dots or other separators,
        // so "john.doe" becomes "John.doe".
        if (length == 1 && local[i].isSpace()) {
            name += character;
            startOfWord = true;
        } else {
            name += startOfWord ? character.toUpper() : character.toLower();
            startOfWord = false;
        }
        i += length;
    }
    return name;
}

QString OrderAnalyticsEngine::avatarInitials(const QString& email) {
    const QString local = localPart(email);
    // Only the first two dot-separated pieces count, and empty pieces add nothing: "ann.b.c" gives
    // "AB" and ".x" gives "X".
    const QList<QStringView> pieces = QStringView(local).split(u'.');
    QString initials;
    for (qsizetype i = 0; i < pieces.size() && i < 2; ++i) {
        if (!pieces[i].isEmpty())
            initials += firstCharacter(pieces[i]).toUpper();
    }
    return initials;
}

QList<TopCustomer> OrderAnalyticsEngine::topCustomers(qsizetype limit) const {
    struct Group {
        // Points at the email inside m_rows, which is not changed while this function runs.
        const QString* email;
        qint64 orders = 0;
        double revenue = 0.0;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> groupOfEmail;
    for (const Row& row : m_rows) {
        auto found = groupOfEmail.constFind(row.email);
        if (found == groupOfEmail.cend()) {
            found = groupOfEmail.insert(row.email, groups.size());
            groups.push_back(Group{&row.email});
        }
        Group& group = groups[*found];
        group.orders += 1;
        group.revenue += row.total;
    }
    // Groups in order of first appearance; equal revenues keep that order.
    std::vector<size_t> ranking(groups.size());
    std::iota(ranking.begin(), ranking.end(), size_t(0));
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&](size_t a, size_t b) { return groups[a].revenue > groups[b].revenue; });
    // A negative limit counts as 0, and a limit above the number of groups returns every group.
    const size_t count = std::min(ranking.size(), size_t(std::max<qsizetype>(limit, 0)));
    QList<TopCustomer> result;
    result.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i) {
        const Group& group = groups[ranking[i]];
        result.append(TopCustomer(customerName(*group.email), group.orders, group.revenue,
                                  avatarInitials(*group.email), palette()[paletteIndex(::qHash(*group.email, 0))]));
    }
    return result;
}

QList<ArtistPerformance> OrderAnalyticsEngine::artistPerformance() const {
    struct Group {
        qint64 artistID;
        qint64 orders = 0;
        qint64 completed = 0;
        double revenue = 0.0;
    };
    std::vector<Group> groups;
    QHash<qint64, size_t> groupOfArtist;
    for (const Row& row : m_rows) {
        auto found = groupOfArtist.constFind(row.artistID);
        if (found == groupOfArtist.cend()) {
            found = groupOfArtist.insert(row.artistID, groups.size());
            groups.push_back(Group{row.artistID});
        }
        Group& group = groups[*found];
        group.orders += 1;
        group.revenue += row.total;
        if (row.status == OrderStatus::completed)
            group.completed += 1;
    }
    // Groups can be moved here because the hash of positions is no longer read after grouping.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.revenue > b.revenue; });
    QList<ArtistPerformance> result;
    result.reserve(qsizetype(groups.size()));
    for (const Group& group : groups) {
        // Every group holds at least one order.
        const double rating = std::min(double(group.completed) / double(group.orders) + 4.0, 5.0);
        result.append(ArtistPerformance(QStringLiteral("Artist #") + QString::number(group.artistID), group.completed,
                                        group.revenue, rating, palette()[paletteIndex(::qHash(group.artistID, 0))]));
    }
    return result;
}

QList<MonthlyRevenue> OrderAnalyticsEngine::revenueForecast(double growthRate) const {
    QList<MonthlyRevenue> result = monthlyRevenue(false);
    // Growth starts from the last monthly entry's revenue. With no rows the list is empty and the
    // base is the total, 0.
    const double base = result.isEmpty() ? totalRevenue() : result.constLast().revenue();
    DateFormatter formatter(m_calendar, QStringLiteral("MMM"));
    for (int i = 1; i <= 3; ++i) {
        // Months are counted from now, not from the last month with data. A month the calendar
        // cannot add is skipped.
        const std::optional<qint64> date = m_calendar.addingMsecs(Calendar::Unit::month, i, nowMsecs(*m_clock));
        if (!date)
            continue;
        // Example: a base of 1000 at a rate of 0.1 gives 1100, 1210 and 1331.
        result.append(MonthlyRevenue(formatter.formatMsecs(*date), base * std::pow(1.0 + growthRate, i), true));
    }
    return result;
}

}  // namespace quillmoor
