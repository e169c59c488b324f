#pragma once
// The demo mode's sample records and lists. The demo shows the kinds of screens of the application
// over this fixed data and talks to nothing: nothing here is decoded, sent or stored, and the records
// share nothing with the domain records (statuses, roles, styles and print-order amounts are plain
// text).
//
// Each list is built on its first read and the same list is returned for the life of the process:
// fresh random identifiers, and dates relative to the moment of that first read (calendar
// arithmetic in the local time zone: "2 days ago" keeps the clock time). The clock the lists read
// "now" from can be replaced before the first read (tests pin it).
//
// The personal values of the eight sample users are fictional: names with a family name, addresses
// at the documentation domain "example.com" made of the first name in lower case, telephone numbers
// in fictional ranges. Orders and print orders repeat a user's name and address verbatim, and the
// sales tab's ranked lists name the same people.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace quillmoor {

class Clock;

struct DemoUser {
    QUuid id;
    QString name;
    QString email;
    QString phone;
    QString location;  // "City, Country"
    QString role;      // "Artist" or "Customer"
    bool isActive = true;
    bool isRestricted = false;
    std::optional<QString> bio;            // artists only, may be absent
    std::optional<QString> artStyle;       // absent for customers
    std::optional<QStringList> skills;     // three per artist; absent for customers
};

struct DemoOrderItem {
    QUuid id;
    QString itemID;  // "ITM-4821-01"
    QString petName;
    int numberOfPets = 1;
    QString artStyle;
    QString background;
    QString notes;  // may be empty
    double price = 0.0;
    double copyright = 0.0;
    QString status;  // "Active", "Pending", "Ongoing", "Completed", "Cancelled"
};

struct DemoOrder {
    QUuid id;
    QString orderID;  // "ORD-4821"
    QString customer;
    QString email;
    QString status;  // "Active", "Ongoing", "Completed", "Cancelled"
    double total = 0.0;  // stored, not derived from the items
    QDateTime date;
    QList<DemoOrderItem> items;
};

struct DemoPODOrder {
    QUuid id;
    QString orderID;  // "POD-1042"
    QString userName;
    QString email;
    QString itemType;  // "Canvas", "Mug", "Poster", "T-Shirt"
    QString status;    // "Order Generated", "Tracking ID Added", "Out for Delivery", "Delivered"
    QString courierName;  // empty while none is assigned
    QString trackingNo;   // empty while none is assigned
    QString price;        // "45.00", no currency sign
    QString shipping;     // same form as price
    QString notes;        // may be empty
    QDateTime estDelivery;
    QDateTime updatedAt;
};

// The process-wide sample lists (8 users, 5 orders with 7 items, 5 print orders), built once.
const QList<DemoUser>& demoUsers();
const QList<DemoOrder>& demoOrders();
const QList<DemoPODOrder>& demoPODOrders();

// The clock the lists above read on their first read (the system clock unless replaced). Has no
// effect on a list that was already built.
void setDemoSampleClock(std::shared_ptr<const Clock> clock);

// Fresh lists relative to `now` (what the process-wide lists hold, built from their clock).
QList<DemoUser> makeDemoUsers();
QList<DemoOrder> makeDemoOrders(const QDateTime& now);
QList<DemoPODOrder> makeDemoPODOrders(const QDateTime& now);

// The fixed figures of the demo's sales tab.
struct DemoNamedValue {
    QString name;  // a month label, or a sample user's display name
    double value = 0.0;
};

struct DemoSalesFigures {
    double totalRevenue = 12480.0;
    int totalOrders = 94;
    double avgOrder = 132.8;
    int customers = 61;
    QList<DemoNamedValue> monthlyData;    // six months, oldest first
    QList<DemoNamedValue> topCustomers;   // highest spend first
    QList<DemoNamedValue> artistRevenue;  // highest revenue first
};

const DemoSalesFigures& demoSalesFigures();

}  // namespace quillmoor
