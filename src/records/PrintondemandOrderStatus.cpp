/*
 * Converts order statuses to and from their display texts and steps each status to the next one.
 * fromRaw searches allCases and compares each rawValue. successor spells out the fulfilment order
 * separately, so allCases and successor have to change together.
 */
#include "records/PrintondemandOrderStatus.h"

#include <QHash>

namespace quillmoor {

QString rawValue(PrintondemandOrderStatus status) {
    switch (status) {
    case PrintondemandOrderStatus::orderGenerated: return QStringLiteral("Order Generated");
    case PrintondemandOrderStatus::trackingIDAdded: return QStringLiteral("Tracking ID Added");
    case PrintondemandOrderStatus::outForDelivery: return QStringLiteral("Out for Delivery");
    case PrintondemandOrderStatus::delivered: return QStringLiteral("Delivered");
    }
    // A fallback for a value outside the four enumerators.
    return QString();
}

template <>
std::optional<PrintondemandOrderStatus> fromRaw<PrintondemandOrderStatus>(QStringView text) {
    // Only an exact match counts: "out for delivery" does not match "Out for Delivery".
    for (const auto status : allCases<PrintondemandOrderStatus>()) {
        if (text == rawValue(status))
            return status;
    }
    return std::nullopt;
}

template <>
const QList<PrintondemandOrderStatus>& allCases<PrintondemandOrderStatus>() {
    static const QList<PrintondemandOrderStatus> all{
        PrintondemandOrderStatus::orderGenerated,
        PrintondemandOrderStatus::trackingIDAdded,
        PrintondemandOrderStatus::outForDelivery,
        PrintondemandOrderStatus::delivered,
    };
    return all;
}

// For example, orderGenerated gives trackingIDAdded, and delivered ends the chain with nullopt.
std::optional<PrintondemandOrderStatus> successor(PrintondemandOrderStatus status) {
    switch (status) {
    case PrintondemandOrderStatus::orderGenerated: return PrintondemandOrderStatus::trackingIDAdded;
    case PrintondemandOrderStatus::trackingIDAdded: return PrintondemandOrderStatus::outForDelivery;
    case PrintondemandOrderStatus::outForDelivery: return PrintondemandOrderStatus::delivered;
    case PrintondemandOrderStatus::delivered: return std::nullopt;
    }
    // An out-of-range value also gives nullopt.
    return std::nullopt;
}

size_t qHash(PrintondemandOrderStatus status, size_t seed) noexcept {
    return qHash(rawValue(status), seed);
}

}  // namespace quillmoor
