#pragma once
// The conversion of the order list reply into the rows of the order list view model, built to run
// on the background worker and to hand the main thread a list that is ready to show.
//
// One pass over the parsed JSON fills an OrderTable straight from the document: no wire records in
// between and no object per order or item, dates read from their fixed form into instants, status
// and style texts matched in place, and the console lines of the conversion written into one UTF-8
// block. The Order objects are made from the table on the main thread, one at a time, when asked
// for (OrderRows).
// Whenever the reply is not of the plain shape (a missing key, a value of another type, a date that
// does not parse, a repeated key, an integer written as 5.0), the reply is decoded the strict way
// into wire records instead: that throws the decoder's own JsonError, or converts the records order
// by order with the same rules. Either way the result is the same.
//
// Orders the strict path makes off the main thread are moved to the main thread before build()
// returns; the shared pointers hand their destruction back to the worker (Order::create).

#include "records/Order.h"
#include "records/OrderTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace quillmoor {

struct APIOrder;
struct OrderListResponse;

// The console lines of the order conversion, written the way OrderViewModel::logOrderEvent writes
// one: "<emoji> [<local time>] [<operation>] <message>".
namespace orderlog {
// The local time of day in the locale's medium time style ("1:02:03 PM" in en_US).
QString timeText();
QString line(const QString& operation, const QString& message, const QString& emoji);
}  // namespace orderlog

// The order status of a service text, ignoring case ("Canceled" too): OrderViewModel::mapStatus
// without its warning. nullopt for any other text.
std::optional<OrderStatus> orderStatusOfText(QStringView text);
std::optional<OrderStatus> orderStatusOfText(std::string_view utf8);

struct BuiltOrderList {
    // The rows of a plain reply are a table (no Order made yet); those of any other shape, the
    // orders the strict decoder's records gave.
    std::shared_ptr<OrderRows> rows;
    QByteArray log;  // the conversion's console lines, UTF-8, each ended by a line feed
};

class OrderListBuilder {
public:
    // `now` stands for the current time: createdAt of every item, and the dates of an order that has
    // none of its own.
    explicit OrderListBuilder(QDateTime now);

    // Parses and converts a whole reply body. Throws JsonError exactly as OrderListResponse::fromJson
    // does, for the same bodies. The body is let go once parsed, before the rows are built (freed
    // then when it was moved in).
    BuiltOrderList build(QByteArray body) const;
    // Converts decoded wire records, in reply order.
    BuiltOrderList build(const OrderListResponse& reply) const;
    // One order of the wire records; its console lines are appended to `log`.
    OrderPtr makeOrder(const APIOrder& apiOrder, QByteArray& log) const;

private:
    QDateTime m_now;
};

}  // namespace quillmoor
