#pragma once
// A print-on-demand order in memory: what the view model keeps, the screens show and edit, and the
// analytics read. Identified by `id`; `orderID` (the business's order number) keys the update
// calls and list replacement. Prices stay decimal text throughout. No equality is defined.

#include "records/PrintondemandOrderStatus.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quillmoor {

struct PrintondemandOrderDTO;

struct PrintondemandOrder {
    QString id;
    QString orderID;
    QString userName;
    QString email;            // empty when the service sent none
    QString itemType;         // a PrintondemandItemType label, or the custom text
    QString trackingNumber;   // empty when none
    QString courierName;      // empty when none
    QDateTime estimatedDelivery;
    PrintondemandOrderStatus status = PrintondemandOrderStatus::orderGenerated;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString notes;            // empty when none
    QString price;            // decimal text without currency, empty when none
    QString shippingCharge;   // decimal text, empty when none
    std::optional<QString> productImageURL;

    // Converts a wire record; never fails. Missing texts become "", a missing item type "Canvas",
    // a missing or unknown status `orderGenerated`. Each date is read as RFC 3339 (with, then
    // without fractional seconds); a missing or unreadable date becomes `now`.
    static PrintondemandOrder fromDto(const PrintondemandOrderDTO& dto, const QDateTime& now);
    // As above with the current time.
    static PrintondemandOrder fromDto(const PrintondemandOrderDTO& dto);
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::PrintondemandOrder)
