/*
 * Builds overlong texts with no break between words and writes them into one record of a sample
 * list. repeated fills a string by cycling a pattern, and the three long-text functions build on
 * it. changed applies an edit to one object of a copied array and puts it back. Each with-function
 * picks its record and sets its texts through changed.
 */
#include "SampleLongValues.h"

#include <QJsonObject>

namespace quillmoor::sample {

namespace {

// `length` characters of `cycle` repeated, the first one in capitals.
QString repeated(QStringView cycle, qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = cycle[i % cycle.size()];
    text[0] = text[0].toUpper();
    return text;
}

// `array` with the object at `index` changed by `change` (nothing when there is none).
template <typename Change>
QJsonArray changed(QJsonArray array, qsizetype index, Change change) {
    // An index outside the array, as in an empty list, leaves the array as it came in.
    if (index < 0 || index >= array.size())
        return array;
    QJsonObject object = array.at(index).toObject();
    change(object);
    // The object is a copy, so the edit reaches the array only by replacing the element.
    array.replace(index, object);
    return array;
}

}  // namespace

QString longEmail() {
    const QString domain = QStringLiteral("@portraits.quillmoor.example");
    // The domain has 28 characters, so the local part has 65: two runs of the cycle and then
    // "maximiliana.fairw". toLower undoes the capital that repeated puts first.
    return repeated(u"maximiliana.fairweather.", 93 - domain.size()).toLower() + domain;
}

// "QT" and 198 more characters make 200; the first of them is a digit, so the capital rule changes
// nothing.
QString longTrackingNumber() { return QStringLiteral("QT") + repeated(u"4812073965ZX", 198); }

QString longName() { return repeated(u"abcdefghijklmnopqrstuvwxyz", 1000); }

QJsonArray withLongUserValues(QJsonArray users) {
    // The search starts at index 1, past the first record, and matches "artist" in any case. With
    // no artist, artist ends equal to the size and changed returns the list untouched.
    qsizetype artist = 1;
    while (artist < users.size() &&
           users.at(artist).toObject().value(u"RoleType").toString().compare(u"artist", Qt::CaseInsensitive) != 0)
        ++artist;
    return changed(std::move(users), artist, [](QJsonObject& user) {
        user.insert(u"Name", longName());
        user.insert(u"email", longEmail());
        user.insert(u"phone", longTrackingNumber());
        user.insert(u"location", longName());
        user.insert(u"date_of_birth", longTrackingNumber());
        user.insert(u"bio", longName());
        user.insert(u"art_style", longName());
        user.insert(u"skill", QJsonArray{longName(), QStringLiteral("Oil")});
    });
}

QJsonArray withLongOrderValues(QJsonArray orders) {
    return changed(std::move(orders), 0, [](QJsonObject& order) {
        order.insert(u"Order_ID", longTrackingNumber());
        // Every item of the first order gets the long texts, not only its first item.
        QJsonArray items = order.value(u"items").toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            item.insert(u"name", longName());
            item.insert(u"petname", longName());
            item.insert(u"artist_additional_notes", longName());
            item.insert(u"background_additional_notes", longName());
            items.replace(i, item);
        }
        order.insert(u"items", items);
    });
}

QJsonArray withLongPrintOnDemandValues(QJsonArray orders) {
    return changed(std::move(orders), 0, [](QJsonObject& order) {
        order.insert(u"orderID", QString(QStringLiteral("POD-") + longTrackingNumber()));
        order.insert(u"userName", longName());
        order.insert(u"email", longEmail());
        order.insert(u"trackingNumber", longTrackingNumber());
        order.insert(u"courierName", longName());
        order.insert(u"itemType", longName());
        order.insert(u"notes", longName());
    });
}

QJsonArray withLongItemValues(QJsonArray items) {
    return changed(std::move(items), 0, [](QJsonObject& item) { item.insert(u"name", longName()); });
}

}  // namespace quillmoor::sample
