#pragma once
// The four fulfilment statuses of a print-on-demand order. The raw value is the display text and
// the wire text; the declaration order is the fulfilment order.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillmoor {

enum class PrintondemandOrderStatus {
    orderGenerated,   // "Order Generated"
    trackingIDAdded,  // "Tracking ID Added"
    outForDelivery,   // "Out for Delivery"
    delivered,        // "Delivered"
};

QString rawValue(PrintondemandOrderStatus status);

// Exactly one of the four display texts (whole text, case and spaces as shown); nullopt otherwise.
template <typename E>
std::optional<E> fromRaw(QStringView text);
template <>
std::optional<PrintondemandOrderStatus> fromRaw<PrintondemandOrderStatus>(QStringView text);

// The four statuses in fulfilment order.
template <typename E>
const QList<E>& allCases();
template <>
const QList<PrintondemandOrderStatus>& allCases<PrintondemandOrderStatus>();

// The status at the next position; `delivered` has none.
std::optional<PrintondemandOrderStatus> successor(PrintondemandOrderStatus status);

// Hashes the display text (equal statuses have equal texts).
size_t qHash(PrintondemandOrderStatus status, size_t seed = 0) noexcept;

}  // namespace quillmoor
