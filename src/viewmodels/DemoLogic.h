#pragma once
// The plain rules of the demo mode's screens, without any widget: the search predicate, the status
// colours and symbols, the tabs, the list filters and status chips, the user marks and texts, the
// print-order timeline, and the geometry of the sales tab's bars and column chart.

#include "records/Color.h"
#include "viewmodels/DemoData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quillmoor {

// --- Search -----------------------------------------------------------------------------------

// Containment of `search` in the primary text, then in the secondary one, without regard to case
// under the user's locale (foldForSearch, as the other searches). The search text is used as typed
// (not trimmed); callers keep every element for an empty search.
bool matchesDemoSearch(QStringView primary, QStringView secondary, QStringView search);
bool matchesDemoSearch(const DemoUser& user, QStringView search);        // name, then e-mail address
bool matchesDemoSearch(const DemoOrder& order, QStringView search);      // order number, then customer
bool matchesDemoSearch(const DemoPODOrder& order, QStringView search);   // order number, then buyer

// --- Status marks (exact, case-sensitive comparisons; unknown texts take the last row) ---------

Color demoOrderStatusColor(QStringView status);  // Active purple, Ongoing pink, Completed green, else red
Color demoOrderStatusColor(const DemoOrder& order);
QString demoOrderStatusIcon(QStringView status);
Color demoPODStatusColor(QStringView status);  // Order Generated purple, Tracking ID Added pink,
                                               // Out for Delivery #A78BFA, else green
QString demoPODStatusIcon(QStringView status);
// The lilac of the print-orders tab and the "Out for Delivery" status.
Color demoLilac();

// --- Tabs ---------------------------------------------------------------------------------------

enum class DemoTab { users, orders, pod, sales };

QList<DemoTab> allDemoTabs();
QString rawValue(DemoTab tab);  // "Users", "Orders", "Print Orders", "Sales"
// Exactly the four titles (case-sensitive, whole text); nullopt for any other text.
std::optional<DemoTab> demoTabFromRaw(QStringView text);
QString demoTabIcon(DemoTab tab);
Color demoTabColor(DemoTab tab);

// --- Lists ----------------------------------------------------------------------------------------

// The status chips that follow "All" on the orders and print-orders tabs.
QStringList demoOrderStatuses();
QStringList demoPODStatuses();

// The chip rule: choosing the selected status again returns to All (nullopt).
std::optional<QString> toggledDemoStatusFilter(const std::optional<QString>& current, const QString& chosen);

// Filtered lists in list order: an exact status match when a filter is set, then the search.
QList<DemoUser> filterDemoUsers(const QList<DemoUser>& users, const QString& search);
QList<DemoOrder> filterDemoOrders(const QList<DemoOrder>& orders, const std::optional<QString>& status,
                                  const QString& search);
QList<DemoPODOrder> filterDemoPODOrders(const QList<DemoPODOrder>& orders, const std::optional<QString>& status,
                                        const QString& search);

// "8 users", "5 orders" (no singular form).
QString demoCountText(qsizetype count, QStringView noun);

// --- Users ----------------------------------------------------------------------------------------

bool isDemoArtist(const DemoUser& user);  // role exactly "Artist"
Color demoUserRoleColor(const DemoUser& user);
Color demoUserStatusColor(const DemoUser& user);
QString demoUserRoleIcon(const DemoUser& user);
QString demoUserStatusText(const DemoUser& user);       // "Active" / "Blocked"
QString demoUserAccountStateText(const DemoUser& user);  // the block switch's description
// The text before the first at sign (the whole address without one).
QString demoEmailHandle(QStringView email);
// The skills joined with " · "; empty for none.
QString demoSkillsText(const QStringList& skills);
// The first character of the name (a whole user-perceived character), or nothing.
QString demoInitial(QStringView name);
// The artist card is shown for an artist with an art style.
bool showsDemoArtistProfile(const DemoUser& user);

// --- Orders ---------------------------------------------------------------------------------------

// "$%.0f" of a stored amount.
QString demoDollars(double amount);
// "£" followed by the stored text.
QString demoPounds(const QString& amount);
// The item at `index`, or nullptr outside the list.
const DemoOrderItem* demoItemAt(const DemoOrder& order, int index);

// --- Print-order timeline ---------------------------------------------------------------------

QStringList demoTimelineSteps();  // the four statuses in order
// Position of the first step equal to `status`; 0 when none is.
int demoTimelineStepIndex(QStringView status);
// The text before the first space ("Order", "Tracking", "Out", "Delivered").
QString demoTimelineStepLabel(QStringView step);
struct DemoTimelineStep {
    QString status;  // the step's status text
    QString label;   // its first word
    QString icon;
    Color color;
    bool done = false;     // at or before the order's step
    bool current = false;  // the order's step
};
// The four steps for an order in `status`. The connector after step i is coloured (in the colour of
// step i + 1) exactly when step i is done.
QList<DemoTimelineStep> demoTimeline(QStringView status);

// The stored courier or tracking text, or "Not set" when it is empty.
QString demoOrNotSet(const QString& text);

// --- Sales geometry -----------------------------------------------------------------------------

// The largest value, or 1 when there is none, the largest is not above 0, or it is not finite.
double demoScaleMaximum(const QList<double>& values);
// value / maximum within 0…1; 0 for a value that is not finite.
double demoBarFraction(double value, double maximum);

struct DemoColumn {
    double x = 0.0;       // left edge
    double width = 0.0;
    double height = 0.0;  // column height (at least 4)
};

struct DemoColumnLayout {
    QList<DemoColumn> columns;
    QList<double> guideLines;  // y positions from the top: 0, H/4, H/2, 3H/4
    double gap = 0.0;
};

// Columns take 55 % of the width, the n + 1 gaps share the rest; a column is (value / max) of 80 %
// of the height, at least 4 high. No columns for an empty list (only the guide lines).
DemoColumnLayout demoColumnLayout(const QList<double>& values, double width, double height);

}  // namespace quillmoor
