/*
 * Builds the demo's fixed sample records from a table of eight fictional people numbered 1 to 8,
 * plus helpers that turn literal text into users, order items, orders and print orders. Orders and
 * print orders name a person by number and copy that person's name and address from the table, so
 * one table feeds every list. The process-wide lists are built once, on their first read. Dates
 * count from the sample clock's "now", which is read under a mutex so that a test can swap the
 * clock before the lists are built.
 */
#include "viewmodels/DemoData.h"

#include "platform/Clock.h"

#include <QMutex>

namespace quillmoor {

namespace {

struct Person {
    const char16_t* name;
    const char16_t* email;
};

// Users 1 to 8 of the sample list; orders, print orders and the sales lists refer to them.
constexpr Person kPeople[] = {
    {u"Clara Whitfield", u"clara@example.com"},  {u"Kenji Morales", u"kenji@example.com"},
    {u"Isabel Fontaine", u"isabel@example.com"}, {u"Oliver Bennett", u"oliver@example.com"},
    {u"Priya Raman", u"priya@example.com"},      {u"Tomasz Nowak", u"tomasz@example.com"},
    {u"Mei Tanaka", u"mei@example.com"},         {u"Lucas Ferreira", u"lucas@example.com"},
};

// Takes a 1-based number from 1 to 8, matching the numbers the users are built with in
// makeDemoUsers.
QString personName(int user) { return QString::fromUtf16(kPeople[user - 1].name); }
QString personEmail(int user) { return QString::fromUtf16(kPeople[user - 1].email); }

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Each call draws a fresh random id, so two calls with the same number give users with different
// ids. The optional artist fields stay absent unless they are passed.
DemoUser user(int number, const char16_t* phone, const char16_t* location, const char16_t* role, bool active,
              bool restricted, std::optional<QString> bio = std::nullopt,
              std::optional<QString> artStyle = std::nullopt, std::optional<QStringList> skills = std::nullopt) {
    DemoUser u;
    u.id = QUuid::createUuid();
    u.name = personName(number);
    u.email = personEmail(number);
    u.phone = s(phone);
    u.location = s(location);
    u.role = s(role);
    u.isActive = active;
    u.isRestricted = restricted;
    u.bio = std::move(bio);
    u.artStyle = std::move(artStyle);
    u.skills = std::move(skills);
    return u;
}

DemoOrderItem item(const char16_t* itemID, const char16_t* pet, int pets, const char16_t* style,
                   const char16_t* background, const char16_t* notes, double price, const char16_t* status) {
    DemoOrderItem i;
    i.id = QUuid::createUuid();
    i.itemID = s(itemID);
    i.petName = s(pet);
    i.numberOfPets = pets;
    i.artStyle = s(style);
    i.background = s(background);
    i.notes = s(notes);
    i.price = price;
    i.copyright = 20;
    i.status = s(status);
    return i;
}

// The customer number picks both the name and the e-mail address, so they agree with the sample
// user of that number.
DemoOrder order(const char16_t* orderID, int customer, const char16_t* status, double total, const QDateTime& date,
                QList<DemoOrderItem> items) {
    DemoOrder o;
    o.id = QUuid::createUuid();
    o.orderID = s(orderID);
    o.customer = personName(customer);
    o.email = personEmail(customer);
    o.status = s(status);
    o.total = total;
    o.date = date;
    o.items = std::move(items);
    return o;
}

// Price and shipping are kept as the given text and not parsed. Courier and tracking may be empty.
DemoPODOrder podOrder(const char16_t* orderID, int buyer, const char16_t* itemType, const char16_t* status,
                      const char16_t* courier, const char16_t* tracking, const char16_t* price,
                      const char16_t* shipping, const char16_t* notes, const QDateTime& estDelivery,
                      const QDateTime& updatedAt) {
    DemoPODOrder o;
    o.id = QUuid::createUuid();
    o.orderID = s(orderID);
    o.userName = personName(buyer);
    o.email = personEmail(buyer);
    o.itemType = s(itemType);
    o.status = s(status);
    o.courierName = s(courier);
    o.trackingNo = s(tracking);
    o.price = s(price);
    o.shipping = s(shipping);
    o.notes = s(notes);
    o.estDelivery = estDelivery;
    o.updatedAt = updatedAt;
    return o;
}

// Calendar arithmetic in the local time zone: whole days keep the clock time, hours are hours.
QDateTime daysFrom(const QDateTime& now, int days) { return now.toLocalTime().addDays(days); }
// Hours are added as seconds, so hoursFrom(now, -6) is exactly six hours earlier even across a
// clock change. daysFrom instead keeps the wall-clock time.
QDateTime hoursFrom(const QDateTime& now, int hours) { return now.toLocalTime().addSecs(qint64(hours) * 3600); }

// A function-local static, so the mutex exists before its first use, whichever list asks first.
QMutex& clockMutex() {
    static QMutex mutex;
    return mutex;
}

// Returned by reference so setDemoSampleClock can replace the pointer in place. It starts as the
// system clock.
std::shared_ptr<const Clock>& sampleClock() {
    static std::shared_ptr<const Clock> clock = Clock::system();
    return clock;
}

QDateTime sampleNow() {
    // Holding the lock while reading keeps a concurrent setDemoSampleClock from swapping the clock
    // during the call.
    QMutexLocker lock(&clockMutex());
    return sampleClock()->now();
}

}  // namespace

void setDemoSampleClock(std::shared_ptr<const Clock> clock) {
    QMutexLocker lock(&clockMutex());
    // A null clock restores the system clock, so sampleNow always has one to read.
    sampleClock() = clock ? std::move(clock) : Clock::system();
}

// Users carry no date, so this list needs no clock. Art styles and skill lists are given only to
// artists; user 3 is the restricted artist with no bio.
QList<DemoUser> makeDemoUsers() {
    return {
        user(1, u"+44 117 496 0123", u"Bristol, UK", u"Artist", true, false,
             s(u"Soft watercolour portraits with airy, glowing washes."), s(u"Watercolour"),
             QStringList{s(u"Watercolour"), s(u"Pencil Sketch"), s(u"Digital")}),
        user(2, u"+1 415 555 0162", u"San Francisco, USA", u"Artist", true, false,
             s(u"Bold digital pop art in bright, punchy colour blocks."), s(u"Digital Pop"),
             QStringList{s(u"Digital"), s(u"Illustration"), s(u"Anime")}),
        user(3, u"+33 1 99 00 12 34", u"Paris, France", u"Artist", true, true, std::nullopt, s(u"Oil Painting"),
             QStringList{s(u"Oil"), s(u"Canvas"), s(u"Realism")}),
        user(4, u"+44 20 7946 0321", u"London, UK", u"Customer", true, false),
        user(5, u"+61 2 5550 4477", u"Sydney, Australia", u"Customer", true, false),
        user(6, u"+48 22 555 01 23", u"Warsaw, Poland", u"Customer", false, false),
        user(7, u"+81 3 5550 8841", u"Tokyo, Japan", u"Artist", true, false,
             s(u"Minimal ink portraits built from a few confident strokes."), s(u"Ink / Sumi-e"),
             QStringList{s(u"Ink"), s(u"Calligraphy"), s(u"Minimalism")}),
        user(8, u"+1 312 555 0199", u"Chicago, USA", u"Customer", true, false),
    };
}

// Every date counts back from `now`: ORD-4812 is 6 hours back and the rest are 2 to 21 days back.
// Totals are stored as given, not summed from the items; ORD-4821 holds 189 against items of 89
// and 80.
QList<DemoOrder> makeDemoOrders(const QDateTime& now) {
    return {
        order(u"ORD-4821", 4, u"Active", 189, daysFrom(now, -2),
              {item(u"ITM-4821-01", u"Mochi", 1, u"Watercolour", u"Pastel Clouds",
                    u"Please make the eyes extra sparkly!", 89, u"Active"),
               item(u"ITM-4821-02", u"Biscuit", 2, u"Watercolour", u"Solid Cream", u"Two golden retrievers, siblings.",
                    80, u"Pending")}),
        order(u"ORD-4756", 5, u"Ongoing", 129, daysFrom(now, -5),
              {item(u"ITM-4756-01", u"Luna", 1, u"Digital Pop", u"Galaxy Purple", u"Black cat, green eyes.", 109,
                    u"Ongoing")}),
        order(u"ORD-4690", 8, u"Completed", 248, daysFrom(now, -14),
              {item(u"ITM-4690-01", u"Pepper", 1, u"Oil Painting", u"Forest Green", u"Dachshund with a red collar.",
                    119, u"Completed"),
               item(u"ITM-4690-02", u"Daisy", 1, u"Oil Painting", u"Autumn Leaves", u"Tabby cat, very fluffy.", 109,
                    u"Completed")}),
        order(u"ORD-4633", 6, u"Cancelled", 99, daysFrom(now, -21),
              {item(u"ITM-4633-01", u"Thor", 1, u"Ink / Sumi-e", u"White", u"", 79, u"Cancelled")}),
        order(u"ORD-4812", 3, u"Active", 139, hoursFrom(now, -6),
              {item(u"ITM-4812-01", u"Noodle", 3, u"Watercolour", u"Floral Pink", u"Three rabbits, very cute.", 119,
                    u"Pending")}),
    };
}

// Estimated delivery may lie ahead of `now` (POD-1038 is one day on) or behind it. Every updatedAt
// lies in the past.
QList<DemoPODOrder> makeDemoPODOrders(const QDateTime& now) {
    return {
        podOrder(u"POD-1042", 5, u"Canvas", u"Delivered", u"FedEx", u"FX780234900US", u"45.00", u"6.99",
                 u"12\u00D716 canvas print, glossy finish.", daysFrom(now, -3), daysFrom(now, -3)),
        podOrder(u"POD-1038", 4, u"Mug", u"Out for Delivery", u"UPS", u"1Z9988W30306780925", u"22.00", u"4.99",
                 u"White ceramic mug, 11oz.", daysFrom(now, 1), hoursFrom(now, -4)),
        podOrder(u"POD-1031", 8, u"Poster", u"Tracking ID Added", u"DHL", u"1234567890", u"18.00", u"5.50",
                 u"A3 poster, matte.", daysFrom(now, 4), daysFrom(now, -1)),
        podOrder(u"POD-1025", 7, u"T-Shirt", u"Order Generated", u"", u"", u"35.00", u"7.99", u"Size M, white tee.",
                 daysFrom(now, 7), hoursFrom(now, -1)),
        podOrder(u"POD-1019", 6, u"Canvas", u"Delivered", u"FedEx", u"FX780001234US", u"45.00", u"6.99", u"",
                 daysFrom(now, -10), daysFrom(now, -9)),
    };
}

// Function-local statics: the first reader builds the list, concurrent first readers wait for it.
const QList<DemoUser>& demoUsers() {
    // Built without reading the clock, so setDemoSampleClock has no effect on this list.
    static const QList<DemoUser> list = makeDemoUsers();
    return list;
}

const QList<DemoOrder>& demoOrders() {
    // sampleNow is read once, at the first call. Every later call returns the same list with the
    // same dates.
    static const QList<DemoOrder> list = makeDemoOrders(sampleNow());
    return list;
}

const QList<DemoPODOrder>& demoPODOrders() {
    static const QList<DemoPODOrder> list = makeDemoPODOrders(sampleNow());
    return list;
}

const DemoSalesFigures& demoSalesFigures() {
    // The lambda runs once to fill the static. The four totals come from the struct's defaults;
    // only the ranked lists are set here.
    static const DemoSalesFigures figures = [] {
        DemoSalesFigures f;
        f.monthlyData = {{s(u"Oct"), 1420}, {s(u"Nov"), 1890}, {s(u"Dec"), 3100},
                         {s(u"Jan"), 2640}, {s(u"Feb"), 1780}, {s(u"Mar"), 1650}};
        // The names come from the people table, so each ranked entry matches the sample user of
        // that number.
        f.topCustomers = {{personName(5), 890}, {personName(4), 710}, {personName(8), 640},
                          {personName(7), 510}, {personName(6), 240}};
        f.artistRevenue = {{personName(1), 4320}, {personName(2), 3190}, {personName(7), 2640}, {personName(3), 2330}};
        return f;
    }();
    return figures;
}

}  // namespace quillmoor
