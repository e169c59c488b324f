/*
 * Holds and reads the flat order table. Every string is appended to one growable byte block and
 * referenced by offset and size; string() and optionalString() turn those back into QString.
 * makeOrder() turns one table row into an Order with its OrderItems. OrderRows caches each made
 * Order in m_orders on first request, and read() prefers that cached object over the raw row, so
 * changes made in place show in the list. When rows are destroyed, the made orders and the table
 * go to the background worker.
 */
#include "records/OrderTable.h"

#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace quillmoor {

namespace {

// Stored milliseconds are read as UTC; for example, 0 gives 1970-01-01T00:00:00Z.
QDateTime utcDate(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC); }

std::optional<QDateTime> optionalDate(bool present, qint64 msecs) {
    return present ? std::optional<QDateTime>(utcDate(msecs)) : std::nullopt;
}

}  // namespace

// The prefix fills the first 10 bytes and the digits follow it. 40 bytes hold any qint64 with its
// sign. For example, 42 gives "Customer #42", of length 12.
QString customerNameOf(qint64 userID) {
    char text[40] = "Customer #";
    const auto [end, ec] = std::to_chars(text + 10, text + sizeof text, userID);
    return QString::fromLatin1(text, end - text);
}

// 24 bytes hold any qsizetype in decimal, and the reserve makes the result one allocation. For
// example, prefix "A7-ITM-" and position 3 give "A7-ITM-3".
QString orderItemID(const QString& prefix, qsizetype position) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, position);
    QString id;
    id.reserve(prefix.size() + (end - digits));
    id.append(prefix);
    id.append(QLatin1String(digits, end - digits));
    return id;
}

// ---- the table ----

void OrderTable::reserveText(std::size_t bytes) {
    // The block only ever grows; a request no larger than the current capacity does nothing.
    if (bytes <= m_textCapacity)
        return;
    std::unique_ptr<char[]> grown(new char[bytes]);
    memory::adviseHugePagesOfAllocation(grown.get());
    // Only the used bytes are copied. Texts already handed out stay valid because they hold
    // offsets, not pointers.
    if (m_textSize)
        std::memcpy(grown.get(), m_text.get(), m_textSize);
    m_text = std::move(grown);
    m_textCapacity = bytes;
}

OrderTable::Text OrderTable::add(std::string_view utf8) {
    // An empty text is {0, 0} and never touches the block, so an empty text and an absent one read
    // the same through optionalString().
    if (utf8.empty())
        return {};
    // Growth is at least doubling. For example, capacity 100 and size 90 with 30 bytes to add
    // reserve max(120, 200) = 200; the first add of 5 bytes into an empty block reserves max(5, 0)
    // = 5.
    if (utf8.size() > m_textCapacity - m_textSize)
        reserveText(std::max(m_textSize + utf8.size(), 2 * m_textCapacity));
    const Text t{quint32(m_textSize), quint32(utf8.size())};
    std::memcpy(m_text.get() + m_textSize, utf8.data(), utf8.size());
    m_textSize += utf8.size();
    return t;
}

// This repeats makeOrder's createdAt rule so a summary can show it without making the order.
QDateTime OrderTable::createdAt(std::size_t i) const {
    const Order& o = orders[i];
    return o.hasStartDate ? utcDate(o.startDate) : now;
}

// Each call builds a new Order and new items. OrderRows keeps the first one, so a later call for
// the same row would give a different object.
OrderPtr OrderTable::makeOrder(std::size_t i) const {
    const Order& o = orders[i];
    quillmoor::Order::Fields f;
    f.orderID = string(o.orderID);
    f.customerName = customerNameOf(o.userID);
    f.status = o.status;
    f.createdAt = o.hasStartDate ? utcDate(o.startDate) : now;
    // updatedAt comes from the row's end date and falls back to `now` when the row has none.
    f.updatedAt = o.hasEndDate ? utcDate(o.endDate) : now;
    f.artistID = o.artistID;
    f.startDate = optionalDate(o.hasStartDate, o.startDate);
    f.endDate = optionalDate(o.hasEndDate, o.endDate);
    f.items.reserve(o.itemCount);
    const QString prefix = f.orderID + QStringLiteral("-ITM-");
    for (quint32 k = 0; k < o.itemCount; ++k) {
        const Item& item = items[o.firstItem + k];
        OrderItem::Fields g;
        g.itemID = orderItemID(prefix, qsizetype(k) + 1);
        g.petName = string(item.petName);
        g.numberOfPets = item.numberOfPets;
        g.artStyle = item.artStyle;
        g.backgroundStyle = item.backgroundStyle;
        g.artistNotes = string(item.artistNotes);
        g.backgroundNotes = string(item.backgroundNotes);
        g.price = item.price;
        g.copyrightFees = item.copyrightFees;
        // Every item of every row gets the same itemCreatedAt.
        g.createdAt = itemCreatedAt;
        g.status = item.status;
        if (item.hasArtistID)
            g.artistID = item.artistID;
        g.endDate = optionalDate(item.hasEndDate, item.endDate);
        g.petimg1 = optionalString(item.images[0]);
        g.petimg2 = optionalString(item.images[1]);
        g.petimg3 = optionalString(item.images[2]);
        g.petimg4 = optionalString(item.images[3]);
        g.custombackgroundimg = optionalString(item.images[4]);
        g.artworkImgURL = optionalString(item.artworkImg);
        g.artworkFileURL = optionalString(item.artworkFile);
        // create() gives each item the deleter that sends its destruction to the worker.
        f.items.append(OrderItem::create(std::move(g)));
    }
    return quillmoor::Order::create(std::move(f));
}

// ---- the rows ----

OrderRows::OrderRows(std::shared_ptr<const OrderTable> table) : m_table(std::move(table)) {
    // Rows start as null entries and m_allMade is false, so order() makes them on demand. With no
    // table, or an empty one, the list stays empty and m_allMade stays true.
    if (m_table && !m_table->orders.empty()) {
        m_orders.resize(qsizetype(m_table->orders.size()));
        m_allMade = false;
    }
}

// m_allMade stays true here, so order() never tries to make anything, and a null entry of the
// given list stays null.
OrderRows::OrderRows(QList<OrderPtr> orders) : m_orders(std::move(orders)) {}

// The made orders and the table are destroyed on the background worker.
OrderRows::~OrderRows() {
    disposeOrders(std::move(m_orders));
    if (m_table)
        background::disposeLater(std::move(m_table));
}

const OrderTable::Order* OrderRows::tableRow(qsizetype i) const {
    return m_table && i >= 0 && std::size_t(i) < m_table->orders.size() ? &m_table->orders[std::size_t(i)] : nullptr;
}

OrderPtr OrderRows::order(qsizetype i) const {
    if (i < 0 || i >= m_orders.size())
        return nullptr;
    OrderPtr& entry = m_orders[i];
    // The const method fills the mutable cache. The !m_allMade test keeps null entries of a given
    // list null.
    if (!entry && !m_allMade && m_table)
        entry = m_table->makeOrder(std::size_t(i));
    return entry;
}

const QList<OrderPtr>& OrderRows::all() const {
    // After every row has been made once, later calls return the list without walking it.
    if (!m_allMade) {
        for (qsizetype i = 0; i < m_orders.size(); ++i)
            order(i);
        m_allMade = true;
    }
    return m_orders;
}

void OrderRows::replace(qsizetype i, OrderPtr order) {
    if (i < 0 || i >= m_orders.size())
        return;
    // The entry it replaces (a made order, or none) goes with the others on the worker.
    OrderPtr replaced = std::exchange(m_orders[i], std::move(order));
    // Replacing a row that was never made hands nothing to the worker.
    if (replaced)
        disposeOrders(QList<OrderPtr>{std::move(replaced)});
}

bool OrderRows::hasOrder(qsizetype i) const {
    // In a table-backed list, every row in range counts, made or not, because tableRow() finds it.
    return i >= 0 && i < m_orders.size() && (m_orders.at(i) || tableRow(i));
}

OrderRows::Summary OrderRows::summary(qsizetype i) const {
    Summary s;
    s.orderID = orderID(i);
    s.customerName = customerName(i);
    s.status = status(i);
    // The table branch uses OrderTable::createdAt, so an unmade row shows the same date its made
    // order would.
    s.createdAt = read(
        i, [](const Order& o) { return o.createdAt(); },
        [this, i](const OrderTable::Order&) { return m_table->createdAt(std::size_t(i)); }, QDateTime());
    s.totalPrice = read(
        i, [](const Order& o) { return o.totalPrice(); }, [](const OrderTable::Order& row) { return row.totalPrice; },
        0.0);
    return s;
}

QString OrderRows::orderID(qsizetype i) const {
    return read(
        i, [](const Order& o) { return o.orderID(); },
        [this](const OrderTable::Order& row) { return m_table->string(row.orderID); }, QString());
}

QString OrderRows::customerName(qsizetype i) const {
    return read(
        i, [](const Order& o) { return o.customerName(); },
        [](const OrderTable::Order& row) { return customerNameOf(row.userID); }, QString());
}

OrderStatus OrderRows::status(qsizetype i) const {
    return read(
        i, [](const Order& o) { return o.status(); }, [](const OrderTable::Order& row) { return row.status; },
        OrderStatus::active);
}

// status() reads unmade rows from the table, so counting never makes an order.
std::array<qsizetype, 4> OrderRows::statusCounts() const {
    std::array<qsizetype, 4> counts{};
    for (qsizetype i = 0; i < m_orders.size(); ++i)
        if (hasOrder(i))
            ++counts[std::size_t(status(i))];
    return counts;
}

}  // namespace quillmoor
