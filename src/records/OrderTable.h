#pragma once
// The order list of one reply as plain values, and the rows the order screens read.
//
// OrderTable holds every order and item of a reply in three flat blocks (orders, items, and the
// UTF-8 bytes of every text), built in one pass on the background worker: no object per order or
// per item, nothing to free but the three blocks. It never changes once built, so any thread may
// read it.
//
// OrderRows is the list the view model publishes: the rows of a table, or a list of Order objects
// made elsewhere. An Order for a row is made from the table when it is first asked for (opening an
// order, a status change, orders()) and is the same object from then on; once made, the row reads
// from it, so a change made in place shows in the list. Rows live on the main thread; a replaced
// list hands its table and its made orders to the background worker to be destroyed there.

#include "records/Order.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace quillmoor {

struct OrderTable {
    // A text in `text`: `size` UTF-8 bytes from `offset`. Empty means absent for the optional texts.
    struct Text {
        quint32 offset = 0;
        quint32 size = 0;
    };

    struct Item {
        Text petName;
        Text artistNotes;
        Text backgroundNotes;
        std::array<Text, 5> images;  // petimg1…petimg4, custombackgroundimg
        Text artworkImg;
        Text artworkFile;
        qint64 numberOfPets = 0;
        double price = 0.0;
        double copyrightFees = 0.0;
        qint64 artistID = 0;
        qint64 endDate = 0;  // ms since the epoch, UTC
        bool hasArtistID = false;
        bool hasEndDate = false;
        ItemStatus status = ItemStatus::pending;
        ArtStyle artStyle = ArtStyle::custom;
        BackgroundStyle backgroundStyle = BackgroundStyle::custom;
    };

    struct Order {
        Text orderID;
        qint64 userID = 0;
        qint64 artistID = 0;
        qint64 startDate = 0;  // ms since the epoch, UTC
        qint64 endDate = 0;
        bool hasStartDate = false;
        bool hasEndDate = false;
        OrderStatus status = OrderStatus::active;
        quint32 firstItem = 0;  // index into `items`
        quint32 itemCount = 0;
        double totalPrice = 0.0;  // Order::totalPrice() of the made order
    };

    std::vector<Order> orders;
    std::vector<Item> items;
    // The current time of the conversion: the dates of an order without its own, and (when valid,
    // else the time of the conversion) every item's createdAt.
    QDateTime now;
    QDateTime itemCreatedAt;

    // Room for `bytes` bytes of text before add() has to move what it holds (room never written
    // costs no memory: large blocks are mapped on first touch).
    void reserveText(std::size_t bytes);
    Text add(std::string_view utf8);
    QString string(Text t) const { return QString::fromUtf8(m_text.get() + t.offset, t.size); }
    std::optional<QString> optionalString(Text t) const {
        return t.size ? std::optional<QString>(string(t)) : std::nullopt;
    }

    // Row i's createdAt as the made order shows it.
    QDateTime createdAt(std::size_t i) const;
    // A new Order with its items for row i (items "<orderID>-ITM-<n>", customer "Customer #<userID>").
    OrderPtr makeOrder(std::size_t i) const;

private:
    std::unique_ptr<char[]> m_text;
    std::size_t m_textSize = 0;
    std::size_t m_textCapacity = 0;
};

// "Customer #<userID>".
QString customerNameOf(qint64 userID);
// "<prefix><position>": the id of an order's item, prefix "<orderID>-ITM-", position from 1.
QString orderItemID(const QString& prefix, qsizetype position);

class OrderRows {
public:
    OrderRows() = default;
    explicit OrderRows(std::shared_ptr<const OrderTable> table);
    explicit OrderRows(QList<OrderPtr> orders);
    ~OrderRows();
    OrderRows(const OrderRows&) = delete;
    OrderRows& operator=(const OrderRows&) = delete;

    qsizetype size() const { return m_orders.size(); }
    bool isEmpty() const { return m_orders.isEmpty(); }

    // The order of row i, made the first time it is asked for. Null for a row out of range (or a
    // null entry of a given list).
    OrderPtr order(qsizetype i) const;
    // Every order, each made when not made yet.
    const QList<OrderPtr>& all() const;
    // The order of row i when it has been made (or given), else null; never makes one.
    OrderPtr made(qsizetype i) const { return i >= 0 && i < m_orders.size() ? m_orders.at(i) : nullptr; }
    // Row i shows `order` from now on (an order the program holds in place of the one read).
    void replace(qsizetype i, OrderPtr order);

    // What the list shows of row i, read from the made order when there is one.
    struct Summary {
        QString orderID;
        QString customerName;
        OrderStatus status = OrderStatus::active;
        QDateTime createdAt;
        double totalPrice = 0.0;
    };
    Summary summary(qsizetype i) const;
    QString orderID(qsizetype i) const;
    QString customerName(qsizetype i) const;
    OrderStatus status(qsizetype i) const;
    // Whether row i holds an order (false only for a null entry of a given list).
    bool hasOrder(qsizetype i) const;
    // How many orders have each status, indexed by OrderStatus.
    std::array<qsizetype, 4> statusCounts() const;

private:
    const OrderTable::Order* tableRow(qsizetype i) const;
    // A field of row i: from the made order when there is one, else from the table, else `none`.
    template <typename FromMade, typename FromTable, typename T>
    T read(qsizetype i, FromMade fromMade, FromTable fromTable, T none) const {
        if (i < 0 || i >= m_orders.size())
            return none;
        if (const Order* made = m_orders.at(i).get())
            return fromMade(*made);
        const OrderTable::Order* row = tableRow(i);
        return row ? fromTable(*row) : none;
    }

    std::shared_ptr<const OrderTable> m_table;
    // One entry per row: the made order, or null while only the table has it.
    mutable QList<OrderPtr> m_orders;
    mutable bool m_allMade = true;
};

}  // namespace quillmoor
