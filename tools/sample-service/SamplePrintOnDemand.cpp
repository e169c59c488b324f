/*
 * Builds the fixed print-on-demand sample list. A seeded QRandomGenerator supplies the age jitter,
 * the update times and the status of old orders. Names, item types, prices and whether each
 * optional key is present, empty or null follow from the index i by modular arithmetic. Orders are
 * generated oldest first and reversed at the end, so "POD-1048" leads the list. The repeat and
 * reply helpers wrap such lists in the service's wire form.
 */
#include "SamplePrintOnDemand.h"

#include "SampleRepeat.h"

#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace quillmoor::sample {

namespace {

constexpr std::array kFirstNames{"Avery", "Briony", "Caspian", "Delphine", "Ezra",   "Fenna",  "Gideon", "Hollis",
                                 "Imogen", "Jasper", "Kestrel", "Linnea",  "Mireille", "Nico", "Orla",   "Perrin"};
constexpr std::array kLastNames{"Ashcombe", "Brindlewood", "Copperfield", "Dunmore", "Ellery",  "Fairhollow",
                                "Greyling", "Hawthorne",   "Ivesdale",    "Juniper", "Kettering", "Larkspur"};
constexpr std::array kItemTypes{"Canvas", "T-Shirt", "Phone Case", "Mug",      "Hoodie",
                                "Poster", "Tote Bag", "Cushion",   "Notebook", "Custom"};
constexpr std::array kCustomTypes{"Pet Bandana", "Ceramic Coaster"};
constexpr std::array kStatuses{"Order Generated", "Tracking ID Added", "Out for Delivery", "Delivered"};
constexpr std::array kCouriers{"Swiftwing Parcels", "Lantern Courier", "Harbourline Post"};
constexpr std::array kNotes{"Please gift wrap.", "Use the second photo for the print.",
                            "Customer asked for a matte finish.", "Leave with the neighbour if nobody is home."};
// Prices in cents, turned into text by money; order i takes entry (3i) mod 10.
constexpr std::array kPricesCents{2499, 3450, 4999, 1899, 5900, 2200, 7999, 3999, 1500, 6450};
constexpr std::array kShippingCents{0, 499, 750, 999};

// Expects non-negative cents: 2499 gives "24.99", 1500 gives "15.00", 5 gives "0.05".
QString money(int cents) {
    const QString fraction = QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    return QString::number(cents / 100) + u'.' + fraction;
}

QString rfc3339(const QDateTime& t, bool withFraction) {
    return t.toUTC().toString(withFraction ? Qt::ISODateWithMs : Qt::ISODate);
}

}  // namespace

QJsonArray makeSamplePrintOnDemandOrders(const QDateTime& now, const QString& siteRoot) {
    constexpr int count = 48;
    QRandomGenerator rng(0x90D0'2026u);
    const QDateTime end = now.toUTC();
    QList<QJsonObject> orders;
    orders.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Oldest first while generating; spread evenly over about 210 days with some jitter.
        const qint64 ageSeconds = qint64(count - i) * 210 * 86400 / count - qint64(rng.bounded(36000));
        const QDateTime created = end.addSecs(-ageSeconds);
        // Orders older than three weeks are mostly delivered; the newest cycle through every status.
        const bool old = ageSeconds > 21 * 86400;
        // Old orders are delivered 8 in 10 times and otherwise take one of the first three
        // statuses. Only the four newest (i = 44 to 47) are recent, and i mod 4 gives them one
        // status each.
        const int statusIndex = old ? (rng.bounded(10) < 8 ? 3 : int(rng.bounded(3))) : i % 4;
        const QString status = QString::fromLatin1(kStatuses[size_t(statusIndex)]);

        // Fulfilment takes a few days; recent orders are still in progress.
        qint64 updatedAfter = qint64(rng.bounded(6 * 3600)) + qint64(statusIndex) * 86400 * (1 + int(rng.bounded(3)));
        QDateTime updated = created.addSecs(updatedAfter);
        if (updated > end)
            updated = end;

        const QString firstName = QString::fromLatin1(kFirstNames[size_t(i) % kFirstNames.size()]);
        // Steps of 7 over the 12 surnames pair them with the 16 first names in shifting
        // combinations.
        const QString lastName = QString::fromLatin1(kLastNames[size_t(i * 7 + 3) % kLastNames.size()]);
        const QString orderID = QStringLiteral("POD-%1").arg(1001 + i);
        QString itemType = QString::fromLatin1(kItemTypes[size_t(i) % kItemTypes.size()]);
        // Orders 19 and 39 take the two custom type texts, at index 19/20 = 0 and 39/20 = 1.
        if (i == 19 || i == 39)
            itemType = QString::fromLatin1(kCustomTypes[size_t(i / 20)]);

        QJsonObject o;
        // "66b" plus 21 zero-padded hex digits gives a 24-character id.
        o.insert(u"id", QStringLiteral("66b%1").arg(0xa1c000 + i * 37, 21, 16, QLatin1Char('0')));
        o.insert(u"orderID", orderID);
        o.insert(u"userName", QString(firstName + u' ' + lastName));
        // In each cycle of nine, i mod 9 = 4 sends a null e-mail, 7 leaves it out, and the others
        // send a lower-case address.
        if (i % 9 == 4)
            o.insert(u"email", QJsonValue::Null);
        else if (i % 9 != 7)
            o.insert(u"email", QString((firstName + u'.' + lastName).toLower() + QStringLiteral("@mail.example")));
        o.insert(u"itemType", itemType);
        // Tracking data appears from "Tracking ID Added" on. Earlier orders send both keys as null
        // when i is even and omit them when i is odd.
        if (statusIndex >= 1) {
            o.insert(u"trackingNumber", QStringLiteral("QT%1").arg(48'120'000 + i * 1373));
            o.insert(u"courierName", QString::fromLatin1(kCouriers[size_t(i) % kCouriers.size()]));
        } else if (i % 2 == 0) {
            o.insert(u"trackingNumber", QJsonValue::Null);
            o.insert(u"courierName", QJsonValue::Null);
        }
        // Due 6–10 days after creation; every third order's text carries milliseconds.
        o.insert(u"estimatedDelivery", rfc3339(created.addDays(6 + i % 5), i % 3 == 0));
        o.insert(u"status", status);
        if (i % 4 == 1)
            o.insert(u"notes", QString::fromLatin1(kNotes[size_t(i / 4) % kNotes.size()]));
        else if (i % 4 == 2)
            o.insert(u"notes", QString());
        else if (i % 4 == 3)
            o.insert(u"notes", QJsonValue::Null);
        o.insert(u"createdAt", rfc3339(created, i % 2 == 0));
        o.insert(u"updatedAt", rfc3339(updated, i % 3 != 1));
        o.insert(u"price", money(kPricesCents[size_t(i * 3) % kPricesCents.size()]));
        o.insert(u"shippingCharge", money(kShippingCents[size_t(i) % kShippingCents.size()]));
        // null when i mod 6 = 5, otherwise missing when i mod 11 = 10, otherwise a numbered image
        // named after i + 1.
        if (i % 6 == 5)
            o.insert(u"imageURL", QJsonValue::Null);
        else if (i % 11 != 10)
            o.insert(u"imageURL", QString(siteRoot + QStringLiteral("/uploads/sample/pod-%1.png").arg(i + 1, 3, 10, QLatin1Char('0'))));
        orders.append(o);
    }
    QJsonArray newestFirst;
    for (auto it = orders.crbegin(); it != orders.crend(); ++it)
        newestFirst.append(*it);
    return newestFirst;
}

QJsonArray repeatPrintOnDemandOrders(const QJsonArray& base, int count) {
    return repeatRecords(base, count, [](QJsonObject& order, int i) {
        // Twenty-one hex digits after "66c" keep the 24-character id form, and numbers from 100000
        // stay apart from POD-1001 to POD-1048.
        order.insert(u"id", QStringLiteral("66c%1").arg(i, 21, 16, QLatin1Char('0')));
        order.insert(u"orderID", QStringLiteral("POD-%1").arg(100000 + i));
    });
}

QJsonObject makePrintOnDemandListReply(const QJsonArray& orders) {
    return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), orders}};
}

QJsonObject makePrintOnDemandSingleReply(const QJsonObject& order) {
    return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), order}};
}

}  // namespace quillmoor::sample
