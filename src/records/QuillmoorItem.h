#pragma once
// A catalogue item in memory, identified by `id`. Equality compares all seven fields in order
// (prices and discounts numerically: 0.0 == -0.0, NaN equals nothing; optionals equal when both
// are empty or both hold equal values); qHash agrees with it (a zero hashes alike whatever its
// sign; an optional adds a presence marker, then its value).

#include <QMetaType>
#include <QString>

#include <optional>

namespace quillmoor {

struct QuillmoorItem {
    qint64 id = 0;
    QString name;
    double price = 0;     // list price in the shop's currency
    double discount = 0;  // percentage taken off the price (30 means 30 %)
    std::optional<QString> fileURL;     // download file address
    std::optional<QString> imgURL;      // display image address
    std::optional<qint64> itemImageID;  // the service's image record, carried unchanged

    friend bool operator==(const QuillmoorItem& a, const QuillmoorItem& b);
    friend bool operator!=(const QuillmoorItem& a, const QuillmoorItem& b) { return !(a == b); }
};

size_t qHash(const QuillmoorItem& item, size_t seed = 0) noexcept;

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::QuillmoorItem)
