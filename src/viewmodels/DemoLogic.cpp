/*
 * Implements the demo screens' plain rules as free functions over the sample records: search
 * matching, status colour and symbol tables, tab titles, list filtering, user texts, the
 * print-order timeline and the sales chart geometry. Several functions reuse others so their
 * answers stay in step. The print-order chips are the timeline steps, and demoTimeline takes each
 * step's symbol and colour from the same status tables the list rows use. The functions keep no
 * state and build their lists afresh on each call.
 */
#include "viewmodels/DemoLogic.h"

#include "platform/SearchFolding.h"
#include "records/Theme.h"
#include "records/WireText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <type_traits>
#include <cmath>

namespace quillmoor {

bool matchesDemoSearch(QStringView primary, QStringView secondary, QStringView search) {
    // The lists hold a handful of rows: each call folds its texts afresh.
    const QString needle = foldForSearch(search);
    if (foldForSearch(primary).contains(needle))
        return true;
    return foldForSearch(secondary).contains(needle);
}

bool matchesDemoSearch(const DemoUser& user, QStringView search) {
    return matchesDemoSearch(user.name, user.email, search);
}

bool matchesDemoSearch(const DemoOrder& order, QStringView search) {
    return matchesDemoSearch(order.orderID, order.customer, search);
}

bool matchesDemoSearch(const DemoPODOrder& order, QStringView search) {
    return matchesDemoSearch(order.orderID, order.userName, search);
}

Color demoLilac() { return Color::fromHex(u"#A78BFA"); }

// Comparisons are exact: a lower-case "active", or any unknown status, falls through to red like
// Cancelled.
Color demoOrderStatusColor(QStringView status) {
    if (status == u"Active")
        return Theme::purple();
    if (status == u"Ongoing")
        return Theme::pink();
    if (status == u"Completed")
        return Theme::green();
    return Theme::red();
}

Color demoOrderStatusColor(const DemoOrder& order) { return demoOrderStatusColor(order.status); }

QString demoOrderStatusIcon(QStringView status) {
    if (status == u"Active")
        return QStringLiteral("bolt.fill");
    if (status == u"Ongoing")
        return QStringLiteral("arrow.triangle.2.circlepath");
    if (status == u"Completed")
        return QStringLiteral("checkmark.circle.fill");
    return QStringLiteral("xmark.circle.fill");
}

// Delivered and any unknown text both take green.
Color demoPODStatusColor(QStringView status) {
    if (status == u"Order Generated")
        return Theme::purple();
    if (status == u"Tracking ID Added")
        return Theme::pink();
    if (status == u"Out for Delivery")
        return demoLilac();
    return Theme::green();
}

QString demoPODStatusIcon(QStringView status) {
    if (status == u"Order Generated")
        return QStringLiteral("shippingbox");
    if (status == u"Tracking ID Added")
        return QStringLiteral("barcode.viewfinder");
    if (status == u"Out for Delivery")
        return QStringLiteral("truck.box.fill");
    return QStringLiteral("checkmark.circle.fill");
}

QList<DemoTab> allDemoTabs() { return {DemoTab::users, DemoTab::orders, DemoTab::pod, DemoTab::sales}; }

// These texts are both the tab titles and the keys demoTabFromRaw matches, so changing one changes
// both.
QString rawValue(DemoTab tab) {
    switch (tab) {
    case DemoTab::users: return QStringLiteral("Users");
    case DemoTab::orders: return QStringLiteral("Orders");
    case DemoTab::pod: return QStringLiteral("Print Orders");
    case DemoTab::sales: return QStringLiteral("Sales");
    }
    return QString();
}

// Walks the same four tabs and titles, so it inverts rawValue exactly: "Print Orders" gives pod,
// but "print orders" gives nullopt.
std::optional<DemoTab> demoTabFromRaw(QStringView text) {
    for (DemoTab tab : allDemoTabs()) {
        if (rawValue(tab) == text)
            return tab;
    }
    return std::nullopt;
}

QString demoTabIcon(DemoTab tab) {
    switch (tab) {
    case DemoTab::users: return QStringLiteral("person.2.fill");
    case DemoTab::orders: return QStringLiteral("shippingbox.fill");
    case DemoTab::pod: return QStringLiteral("printer.fill");
    case DemoTab::sales: return QStringLiteral("chart.bar.fill");
    }
    return QString();
}

Color demoTabColor(DemoTab tab) {
    switch (tab) {
    case DemoTab::users: return Theme::purple();
    case DemoTab::orders: return Theme::pink();
    case DemoTab::pod: return demoLilac();
    case DemoTab::sales: return Theme::amber();
    }
    return Theme::purple();
}

QStringList demoOrderStatuses() {
    return {QStringLiteral("Active"), QStringLiteral("Ongoing"), QStringLiteral("Completed"),
            QStringLiteral("Cancelled")};
}

// The chips are the timeline steps, so the chips and the timeline share one order.
QStringList demoPODStatuses() { return demoTimelineSteps(); }

// With "Active" current, choosing "Active" clears the filter and choosing "Ongoing" switches to
// it. With no filter set, the chosen status is set.
std::optional<QString> toggledDemoStatusFilter(const std::optional<QString>& current, const QString& chosen) {
    if (current && *current == chosen)
        return std::nullopt;
    return chosen;
}

namespace {

template <typename T>
QList<T> filtered(const QList<T>& list, const std::optional<QString>& status, const QString& search) {
    QList<T> out;
    for (const T& element : list) {
        // Users have no status field, so this test is compiled only for the order types;
        // filterDemoUsers passes nullopt in any case.
        if constexpr (!std::is_same_v<T, DemoUser>) {
            if (status && element.status != *status)
                continue;
        }
        // An empty search keeps every element, leaving the status test alone to decide.
        if (!search.isEmpty() && !matchesDemoSearch(element, search))
            continue;
        out.append(element);
    }
    return out;
}

}  // namespace

QList<DemoUser> filterDemoUsers(const QList<DemoUser>& users, const QString& search) {
    return filtered(users, std::nullopt, search);
}

QList<DemoOrder> filterDemoOrders(const QList<DemoOrder>& orders, const std::optional<QString>& status,
                                  const QString& search) {
    return filtered(orders, status, search);
}

QList<DemoPODOrder> filterDemoPODOrders(const QList<DemoPODOrder>& orders, const std::optional<QString>& status,
                                        const QString& search) {
    return filtered(orders, status, search);
}

// No singular form: a count of 1 with the noun "users" gives "1 users".
QString demoCountText(qsizetype count, QStringView noun) {
    QString text = QString::number(count);
    text += u' ';
    text += noun;
    return text;
}

bool isDemoArtist(const DemoUser& user) { return user.role == u"Artist"; }

Color demoUserRoleColor(const DemoUser& user) { return isDemoArtist(user) ? Theme::purple() : Theme::pink(); }

Color demoUserStatusColor(const DemoUser& user) { return user.isActive ? Theme::green() : Theme::red(); }

QString demoUserRoleIcon(const DemoUser& user) {
    return isDemoArtist(user) ? QStringLiteral("paintbrush.pointed") : QStringLiteral("person");
}

QString demoUserStatusText(const DemoUser& user) {
    return user.isActive ? QStringLiteral("Active") : QStringLiteral("Blocked");
}

QString demoUserAccountStateText(const DemoUser& user) {
    return user.isActive ? QStringLiteral("User can access the platform") : QStringLiteral("User is currently blocked");
}

QString demoEmailHandle(QStringView email) {
    const qsizetype at = email.indexOf(u'@');
    return (at < 0 ? email : email.left(at)).toString();
}

QString demoSkillsText(const QStringList& skills) { return skills.join(QStringLiteral(" \u00B7 ")); }

QString demoInitial(QStringView name) {
    if (name.isEmpty())
        return QString();
    // Grapheme boundaries keep a letter together with its combining marks, or both halves of a
    // surrogate pair, instead of cutting after one UTF-16 unit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name.data(), name.size());
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1).toString();
}

// An artist without an art style gets no artist card, even if it has skills.
bool showsDemoArtistProfile(const DemoUser& user) { return isDemoArtist(user) && user.artStyle.has_value(); }

QString demoDollars(double amount) { return wire::dollars(amount, 0); }

// The stored text is prefixed without parsing: "45.00" gives "£45.00".
QString demoPounds(const QString& amount) { return QStringLiteral("\u00A3") + amount; }

const DemoOrderItem* demoItemAt(const DemoOrder& order, int index) {
    if (index < 0 || index >= order.items.size())
        return nullptr;
    return &order.items[index];
}

QStringList demoTimelineSteps() {
    return {QStringLiteral("Order Generated"), QStringLiteral("Tracking ID Added"), QStringLiteral("Out for Delivery"),
            QStringLiteral("Delivered")};
}

int demoTimelineStepIndex(QStringView status) {
    const QStringList steps = demoTimelineSteps();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] == status)
            return int(i);
    }
    // An unknown status counts as the first step, so its timeline shows only "Order Generated" as
    // done.
    return 0;
}

QString demoTimelineStepLabel(QStringView step) {
    const qsizetype space = step.indexOf(u' ');
    // "Out for Delivery" gives "Out". A step without a space is returned whole.
    return (space < 0 ? step : step.left(space)).toString();
}

QList<DemoTimelineStep> demoTimeline(QStringView status) {
    const int current = demoTimelineStepIndex(status);
    QList<DemoTimelineStep> steps;
    const QStringList texts = demoTimelineSteps();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        DemoTimelineStep step;
        step.status = texts[i];
        step.label = demoTimelineStepLabel(texts[i]);
        step.icon = demoPODStatusIcon(texts[i]);
        step.color = demoPODStatusColor(texts[i]);
        // For "Out for Delivery" (index 2), steps 0 to 2 are done and step 2 is current.
        // "Delivered" marks all four steps done.
        step.done = i <= current;
        step.current = i == current;
        steps.append(step);
    }
    return steps;
}

QString demoOrNotSet(const QString& text) { return text.isEmpty() ? QStringLiteral("Not set") : text; }

double demoScaleMaximum(const QList<double>& values) {
    double maximum = 0.0;
    bool any = false;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        maximum = any ? std::max(maximum, v) : v;
        any = true;
    }
    // Returns 1 for an empty list, for no finite value, or for a maximum of 0 or less, so callers
    // can always divide by the result. For example, {0, -3} gives 1.
    return any && maximum > 0.0 ? maximum : 1.0;
}

double demoBarFraction(double value, double maximum) {
    // A non-finite or non-positive maximum becomes 1. An infinite or NaN value then gives a
    // non-finite fraction, which returns 0, and a negative value clamps to 0.
    if (!std::isfinite(maximum) || maximum <= 0.0)
        maximum = 1.0;
    const double fraction = value / maximum;
    if (!std::isfinite(fraction))
        return 0.0;
    return std::clamp(fraction, 0.0, 1.0);
}

DemoColumnLayout demoColumnLayout(const QList<double>& values, double width, double height) {
    DemoColumnLayout layout;
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    const double h = std::isfinite(height) ? std::max(0.0, height) : 0.0;
    // The guide lines are set even for an empty list: the top and each quarter down, without a
    // line at the bottom.
    layout.guideLines = {0.0, h / 4.0, h / 2.0, h * 3.0 / 4.0};
    const qsizetype n = values.size();
    if (n == 0)
        return layout;
    const double maximum = demoScaleMaximum(values);
    // Example: 6 values across a width of 300 give columns of 50 × 0.55 = 27.5, 165 in all. That
    // leaves 135 for 7 gaps of about 19.3, and the first column starts one gap in.
    const double columnWidth = (w / double(n)) * 0.55;
    layout.gap = (w - columnWidth * double(n)) / double(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        DemoColumn column;
        column.width = columnWidth;
        column.x = layout.gap + double(i) * (columnWidth + layout.gap);
        // Heights use 80% of the chart height and are at least 4, so a zero or negative value
        // still shows a stub. With a maximum of 3100 and a height of 200, the value 1420 gives
        // about 73.3.
        column.height = std::max(demoBarFraction(values[i], maximum) * h * 0.8, 4.0);
        layout.columns.append(column);
    }
    return layout;
}

}  // namespace quillmoor
