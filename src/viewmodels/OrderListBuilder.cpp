/*
 * Turns a fetched order-list body into the rows the order list shows, and writes console lines as
 * it goes. The fast path reads one order at a time from the body through JsonListReader.
 * PlainConversion files each order's keys into slots and writes flat order and item rows into an
 * OrderTable, copying the kept texts into the table's text storage. Any deviation from the plain
 * shape (a duplicate key, a wrong type, an unparsable date) throws NotPlain. build then discards
 * everything made so far, log included, decodes the body strictly into an OrderListResponse, and
 * makes Order objects through makeOrder. Both paths write the same line shapes through LineWriter
 * into the result's log. They share orderlog::timeText's per-thread cache.
 */
#include "viewmodels/OrderListBuilder.h"

#include "platform/HugePages.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "records/WireText.h"

#include <QCoreApplication>
#include <QThread>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <string>

namespace quillmoor {

// ---- console lines ----

namespace orderlog {

// Formatted at most once per second of wall time (the conversion of a long list writes thousands).
QString timeText() {
    // Holds the formatter for the current locale, plus the text of the last whole second that was
    // formatted.
    struct Cache {
        std::unique_ptr<icu::DateFormat> format;
        std::string localeName;
        qint64 second = -1;
        QString text;
    };
    // Each thread has its own cache, so no locking is needed.
    thread_local Cache cache;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 second = now.toSecsSinceEpoch();
    const char* locale = icu::Locale::getDefault().getName();
    // The cached text is reused only within the same whole second and under the same default
    // locale.
    if (cache.format && second == cache.second && cache.localeName == locale)
        return cache.text;
    // The ICU formatter is rebuilt only on a locale change. A new second alone just formats again.
    if (!cache.format || cache.localeName != locale) {
        cache.format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium));
        cache.localeName = locale;
    }
    // Without a formatter, the local time is formatted as HH:mm:ss. Nothing is cached in that
    // case, so every call formats again.
    if (!cache.format)
        return now.toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
    icu::UnicodeString out;
    cache.format->format(UDate(now.toMSecsSinceEpoch()), out);
    cache.second = second;
    cache.text = QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    return cache.text;
}

QString line(const QString& operation, const QString& message, const QString& emoji) {
    // The line shape is "<emoji> [<time>] [<operation>] <message>". LineWriter writes the same
    // shape in UTF-8.
    return emoji + QStringLiteral(" [") + timeText() + QStringLiteral("] [") + operation + QStringLiteral("] ") +
           message;
}

}  // namespace orderlog

namespace {

void append(QByteArray& out, std::string_view text) { out.append(text.data(), qsizetype(text.size())); }

void appendNumber(QByteArray& out, qint64 value) {
    // 24 characters hold any qint64 in decimal: at most 19 digits and a sign.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end - digits);
}

// The raw value of an order status in UTF-8, made once.
const QByteArray& rawUtf8(OrderStatus status) {
    // Has one entry per status in allCases, indexed by the enum's integer value. The table is
    // filled once, on first use.
    static const std::array<QByteArray, 4> texts = [] {
        std::array<QByteArray, 4> t;
        for (const OrderStatus s : allCases<OrderStatus>())
            t[std::size_t(s)] = rawValue(s).toUtf8();
        return t;
    }();
    return texts[std::size_t(status)];
}

// Writes the conversion's lines in the shape of orderlog::line(), straight into UTF-8.
class LineWriter {
public:
    explicit LineWriter(QByteArray& out) : m_out(out) {}

    // Writes the prefix only. The caller appends the message and then calls end(), which adds the
    // newline.
    void begin(std::string_view emoji, std::string_view operation) {
        refreshTime();
        append(m_out, emoji);
        m_out.append(" [", 2);
        m_out.append(m_time);
        m_out.append("] [", 3);
        append(m_out, operation);
        m_out.append("] ", 2);
    }
    QByteArray& out() { return m_out; }
    void end() { m_out.append('\n'); }

    // "⚠️ … [mapStatus] ⚠️ Unknown status '<text>' — defaulting to .active"
    void unknownStatus(std::string_view text) {
        begin("⚠️", "mapStatus");
        append(m_out, "⚠️ Unknown status '");
        append(m_out, text);
        append(m_out, "' — defaulting to .active");
        end();
    }
    // "📦 … [makeOrder] 📦 <orderID> | status=<text>→<raw value> | items=<count>"
    void madeOrder(std::string_view orderID, std::string_view statusText, OrderStatus status, qsizetype items) {
        begin("📦", "makeOrder");
        append(m_out, "📦 ");
        append(m_out, orderID);
        append(m_out, " | status=");
        append(m_out, statusText);
        append(m_out, "→");
        m_out.append(rawUtf8(status));
        append(m_out, " | items=");
        appendNumber(m_out, items);
        end();
    }

private:
    // Refreshes the cached time text only when the whole second changes.
    void refreshTime() {
        // The coarse clock is enough for a text with whole seconds, at a fraction of the cost.
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        // An empty m_time forces the first call to fetch the text, whatever the coarse clock says.
        if (now.tv_sec != m_second || m_time.isEmpty()) {
            m_second = now.tv_sec;
            // timeText keeps its own per-second cache. This one saves even that call and the UTF-8
            // conversion for each line.
            m_time = orderlog::timeText().toUtf8();
        }
    }

    // This is the caller's buffer. It must outlive the writer.
    QByteArray& m_out;
    QByteArray m_time;
    time_t m_second = -1;
};

// ---- the one-pass conversion ----

// Thrown inside the one-pass conversion when the reply is not of the plain shape: the strict
// decoder then takes over.
struct NotPlain {};

using Slot = std::optional<JsonValue>;

// Files each member of interest under its key's index; a key given twice is not plain.
template <std::size_t N, typename KeyOf>
void gather(const JsonObject& object, std::array<Slot, N>& slots, KeyOf keyOf) {
    // Keys the mapping does not know (index -1) are skipped. A known key seen twice, as in
    // {"ID":1,"ID":2}, throws NotPlain.
    for (const JsonObject::Member member : object) {
        const int key = keyOf(member.key);
        if (key < 0)
            continue;
        if (slots[std::size_t(key)])
            throw NotPlain{};
        slots[std::size_t(key)] = member.value;
    }
}

// A missing member and a JSON null are both treated as absent.
bool absent(const Slot& slot) { return !slot || slot->isNull(); }

// A required text: a missing member, a null or a non-string throws NotPlain.
std::string_view text(const Slot& slot) {
    std::string_view s;
    if (!slot || !slot->get(s))
        throw NotPlain{};
    return s;
}

// A missing member or a null gives nullopt. Any other non-string still throws.
std::optional<std::string_view> optText(const Slot& slot) {
    if (absent(slot))
        return std::nullopt;
    return text(slot);
}

// A missing member, or any value getInt64 refuses, throws NotPlain.
qint64 integer(const Slot& slot) {
    qint64 v = 0;
    if (!slot || !slot->getInt64(v))
        throw NotPlain{};
    return v;
}

std::optional<qint64> optInteger(const Slot& slot) {
    if (absent(slot))
        return std::nullopt;
    return integer(slot);
}

double number(const Slot& slot) {
    double v = 0;
    if (!slot || !slot->getDouble(v))
        throw NotPlain{};
    return v;
}

JsonObject object(const std::optional<JsonValue>& value) {
    if (!value || !value->isObject())
        throw NotPlain{};
    return value->toObject();
}

JsonArray array(const Slot& slot) {
    if (!slot || !slot->isArray())
        throw NotPlain{};
    return slot->toArray();
}

// An absent date gives nullopt. A present text that does not parse as RFC 3339 throws, so the
// strict decoder decides how to handle it.
std::optional<qint64> date(const Slot& slot) {
    const auto s = optText(slot);
    if (!s)
        return std::nullopt;
    const auto msecs = wire::parseRfc3339Msecs(*s);
    if (!msecs)
        throw NotPlain{};
    return msecs;
}

// The enumerators index the slot array, and oCount is its size.
enum OrderKey { oID, oOrderID, oItems, oStartDate, oEndDate, oUserID, oItemURLs, oArtistID, oStatus, oPaymentIntent, oCount };

int orderKey(std::string_view k) {
    // Dispatches on key length first so each key needs at most two comparisons. Matching is
    // case-sensitive: "Order_ID" (length 8) maps to oOrderID, but "order_id" gives -1 and is
    // skipped.
    switch (k.size()) {
    case 2: return k == "ID" ? oID : -1;
    case 5: return k == "items" ? oItems : -1;
    case 6: return k == "Status" ? oStatus : -1;
    case 7: return k == "User_ID" ? oUserID : -1;
    case 8: return k == "Order_ID" ? oOrderID : k == "end_date" ? oEndDate : -1;
    case 9: return k == "item_urls" ? oItemURLs : k == "Artist_ID" ? oArtistID : -1;
    case 10: return k == "start_date" ? oStartDate : -1;
    case 14: return k == "payment_intent" ? oPaymentIntent : -1;
    default: return -1;
    }
}

enum ItemKey {
    iName, iUrls, iPrice, iPetName, iUserID, iArtStyle, iItemURLs, iPetQuantity, iAdditionalFee, iBackgroundStyle,
    iArtistNotes, iBackgroundNotes, iStatus, iArtistID, iEndDate, iCount
};

int itemKey(std::string_view k) {
    switch (k.size()) {
    case 4: return k == "name" ? iName : k == "urls" ? iUrls : -1;
    case 5: return k == "price" ? iPrice : -1;
    case 6: return k == "status" ? iStatus : -1;
    case 7: return k == "petname" ? iPetName : k == "user_ID" ? iUserID : -1;
    case 8: return k == "end_date" ? iEndDate : -1;
    case 9: return k == "art_style" ? iArtStyle : k == "item_urls" ? iItemURLs : k == "artist_id" ? iArtistID : -1;
    case 12: return k == "pet_quantity" ? iPetQuantity : -1;
    case 14: return k == "additional_fee" ? iAdditionalFee : -1;
    case 16: return k == "background_style" ? iBackgroundStyle : -1;
    case 23: return k == "artist_additional_notes" ? iArtistNotes : -1;
    case 27: return k == "background_additional_notes" ? iBackgroundNotes : -1;
    default: return -1;
    }
}

// "petimg1" to "petimg4" map to 0 to 3, and "custombackgroundimg" maps to 4. These are the five
// indexes of the item's image slots.
int imageKey(std::string_view k) {
    if (k.size() == 7 && k.substr(0, 6) == "petimg" && k[6] >= '1' && k[6] <= '4')
        return k[6] - '1';
    return k == "custombackgroundimg" ? 4 : -1;
}

int linkKey(std::string_view k) { return k == "img_url" ? 0 : k == "file_url" ? 1 : -1; }

struct Link {
    std::string_view img;
    std::string_view file;
};

// An "item_urls" list, checked whole; only its first entry is ever used.
struct LinkList {
    bool hasFirst = false;
    Link first;
};

// An absent or null list gives hasFirst false, and so does an empty array. Every entry must be an
// object with string img_url and file_url, or NotPlain is thrown. Entries after the first are
// checked and then dropped.
LinkList linkList(const Slot& slot) {
    LinkList list;
    if (absent(slot))
        return list;
    for (const JsonValue entry : array(slot)) {
        std::array<Slot, 2> fields;
        gather(object(entry), fields, linkKey);
        const Link link{text(fields[0]), text(fields[1])};
        if (!list.hasFirst) {
            list.first = link;
            list.hasFirst = true;
        }
    }
    return list;
}

// The main thread when the conversion runs on another one (the records move there), else null.
QThread* mainThreadIfElsewhere() {
    const QCoreApplication* app = QCoreApplication::instance();
    // Returns null when there is no application object, or when the conversion already runs on the
    // application's thread.
    return app && QThread::currentThread() != app->thread() ? app->thread() : nullptr;
}

class PlainConversion {
public:
    PlainConversion(OrderTable& table, LineWriter& log) : m_table(table), m_log(log) {}

    // Used when the body is handed in whole. The root must be an object whose "Orders" member is
    // an array. Its other members are ignored.
    void orders(const JsonValue& root, qsizetype bodySize) {
        std::array<Slot, 1> top;
        gather(object(root), top, [](std::string_view k) { return k == "Orders" ? 0 : -1; });
        const JsonArray list = array(top[0]);
        begin(list.size(), bodySize);
        for (const JsonValue order : list)
            this->order(order);
    }

    // For the orders handed in one at a time: makes room for `count` of them.
    void begin(std::size_t count, qsizetype bodySize) {
        // Room enough that no block has to move while it fills: the texts kept are a part of the
        // body, and an order's items take up more of it than the order's own keys. Room that is
        // never written costs no memory (large blocks are mapped on first touch).
        m_table.orders.reserve(count);
        // Reserves at least 16 items, otherwise one item per 256 bytes of body. A 1 MiB body
        // reserves 4096.
        m_table.items.reserve(std::max<std::size_t>(16, std::size_t(bodySize) / 256));
        // The advice covers the whole reserved capacity, not only the used part.
        memory::adviseHugePages(m_table.orders.data(), m_table.orders.capacity() * sizeof(OrderTable::Order));
        memory::adviseHugePages(m_table.items.data(), m_table.items.capacity() * sizeof(OrderTable::Item));
        m_table.reserveText(std::size_t(bodySize));
        // Reserves 96 bytes of log per order. This matters because every order writes at least one
        // madeOrder line.
        m_log.out().reserve(qsizetype(count) * 96);
    }

    // Fields are read in a fixed order, and the first missing or ill-typed one throws. Rows pushed
    // by earlier orders stay in the table, but build discards the table on NotPlain.
    void order(const JsonValue& value) {
        std::array<Slot, oCount> s;
        gather(object(value), s, orderKey);
        integer(s[oID]);
        const std::string_view orderID = text(s[oOrderID]);
        const JsonArray items = array(s[oItems]);
        const std::optional<qint64> start = date(s[oStartDate]);
        const std::optional<qint64> end = date(s[oEndDate]);
        const qint64 userID = integer(s[oUserID]);
        const LinkList links = linkList(s[oItemURLs]);
        const qint64 artistID = integer(s[oArtistID]);
        const std::string_view statusText = text(s[oStatus]);
        optText(s[oPaymentIntent]);

        OrderTable::Order row;
        row.orderID = m_table.add(orderID);
        row.userID = userID;
        const std::optional<OrderStatus> status = orderStatusOfText(statusText);
        // An unknown status is logged and then filed as active, the same as in makeOrder.
        if (!status)
            m_log.unknownStatus(statusText);
        row.status = status.value_or(OrderStatus::active);
        row.artistID = artistID;
        row.hasStartDate = start.has_value();
        row.startDate = start.value_or(0);
        row.hasEndDate = end.has_value();
        row.endDate = end.value_or(0);
        // An order's items are contiguous in the table, starting at firstItem.
        row.firstItem = quint32(m_table.items.size());
        // Holds a reference to links, which lives until the end of this call and so outlasts every
        // item call.
        SharedArtwork orderArtwork{links, false, {}, {}};
        // The sum the made order gives: price + fee per item, in list order.
        for (const JsonValue item : items) {
            // The reference returned by item() is read before the next push_back can move the
            // block.
            const OrderTable::Item& added = this->item(item, orderArtwork);
            // The total is price + fee per item. An order without items keeps the row's initial
            // total.
            row.totalPrice += added.price + added.copyrightFees;
        }
        row.itemCount = quint32(m_table.items.size() - row.firstItem);
        m_table.orders.push_back(row);
        // The line is written after the row is filed, using the status text as received and the
        // status it was mapped to.
        m_log.madeOrder(orderID, statusText, row.status, row.itemCount);
    }

private:
    // The order's own artwork link, kept once for all the items that fall back on it: every text
    // kept is then a distinct part of the body, and the body's size is room enough for all.
    struct SharedArtwork {
        // The order's own "item_urls" list. An item falls back on it when its own list has no
        // entry.
        const LinkList& links;
        bool kept = false;
        OrderTable::Text img;
        OrderTable::Text file;
    };

    const OrderTable::Item& item(const JsonValue& value, SharedArtwork& orderArtwork) {
        const LinkList& orderLinks = orderArtwork.links;
        std::array<Slot, iCount> s;
        gather(object(value), s, itemKey);
        std::array<Slot, 5> images;
        text(s[iName]);
        // "urls" must be an object. Its five image keys are gathered under the same duplicate
        // rule, and unknown keys are skipped.
        gather(object(s[iUrls]), images, imageKey);

        OrderTable::Item f;
        f.price = number(s[iPrice]);
        f.petName = m_table.add(text(s[iPetName]));
        integer(s[iUserID]);
        const std::string_view artStyle = text(s[iArtStyle]);
        const LinkList ownLinks = linkList(s[iItemURLs]);
        f.numberOfPets = integer(s[iPetQuantity]);
        f.copyrightFees = number(s[iAdditionalFee]);
        const std::string_view backgroundStyle = text(s[iBackgroundStyle]);
        f.artistNotes = m_table.add(text(s[iArtistNotes]));
        f.backgroundNotes = m_table.add(text(s[iBackgroundNotes]));
        const std::optional<std::string_view> status = optText(s[iStatus]);
        const std::optional<qint64> artistID = optInteger(s[iArtistID]);
        f.hasArtistID = artistID.has_value();
        f.artistID = artistID.value_or(0);
        const std::optional<std::string_view> endDate = optText(s[iEndDate]);

        // The same rules as OrderItem::fromApiItem.
        const Link* artwork = ownLinks.hasFirst ? &ownLinks.first : orderLinks.hasFirst ? &orderLinks.first : nullptr;
        // A given status is matched ignoring case, and an unknown one becomes pending. Without a
        // status, an item with artwork counts as completed and one without counts as pending.
        if (status)
            f.status = itemStatusIgnoringCase(*status).value_or(ItemStatus::pending);
        else
            f.status = artwork ? ItemStatus::completed : ItemStatus::pending;
        // Unlike the order's dates, an empty or unparsable item end date does not throw.
        // hasEndDate simply stays false.
        if (endDate && !endDate->empty())
            if (const auto msecs = wire::parseRfc3339Msecs(*endDate)) {
                f.hasEndDate = true;
                f.endDate = *msecs;
            }
        // Style texts that match no raw value fall back to custom.
        f.artStyle = fromRawUtf8<ArtStyle>(artStyle).value_or(ArtStyle::custom);
        f.backgroundStyle = fromRawUtf8<BackgroundStyle>(backgroundStyle).value_or(BackgroundStyle::custom);
        // Absent and empty texts alike stay empty: an empty text is no image.
        for (std::size_t k = 0; k < images.size(); ++k)
            if (const auto image = optText(images[k]))
                f.images[k] = m_table.add(*image);
        // A pointer comparison tells the item's own link, which is stored per item, from the
        // order's link.
        if (artwork == &ownLinks.first) {
            f.artworkImg = m_table.add(artwork->img);
            f.artworkFile = m_table.add(artwork->file);
        } else if (artwork) {
            // The order's link is added to the table only on the first item that falls back on it.
            // Later items share the same texts.
            if (!orderArtwork.kept) {
                orderArtwork.img = m_table.add(artwork->img);
                orderArtwork.file = m_table.add(artwork->file);
                orderArtwork.kept = true;
            }
            f.artworkImg = orderArtwork.img;
            f.artworkFile = orderArtwork.file;
        }
        m_table.items.push_back(f);
        // Returns the pushed item so order() can add its price and fee.
        return m_table.items.back();
    }

    OrderTable& m_table;
    LineWriter& m_log;
};

// Built on a worker, the records move to the main thread before they are handed over.
void moveToMainThread(const QList<OrderPtr>& orders) {
    // Does nothing when the records were already made on the main thread.
    QThread* main = mainThreadIfElsewhere();
    if (!main)
        return;
    for (const OrderPtr& order : orders) {
        order->moveToThread(main);
        // Items are separate objects, so each must be moved as well as its order.
        for (const OrderItemPtr& item : order->items())
            item->moveToThread(main);
    }
}

template <typename Text>
std::optional<OrderStatus> orderStatusOf(const Text& text) {
    if (equalsIgnoringAsciiCase(text, "active"))
        return OrderStatus::active;
    if (equalsIgnoringAsciiCase(text, "ongoing"))
        return OrderStatus::ongoing;
    if (equalsIgnoringAsciiCase(text, "completed"))
        return OrderStatus::completed;
    if (equalsIgnoringAsciiCase(text, "cancelled") || equalsIgnoringAsciiCase(text, "canceled"))
        return OrderStatus::cancelled;
    return std::nullopt;
}

}  // namespace

std::optional<OrderStatus> orderStatusOfText(QStringView text) { return orderStatusOf(text); }
std::optional<OrderStatus> orderStatusOfText(std::string_view utf8) { return orderStatusOf(utf8); }

OrderListBuilder::OrderListBuilder(QDateTime now) : m_now(std::move(now)) {}

BuiltOrderList OrderListBuilder::build(QByteArray body) const {
    const qsizetype bodySize = body.size();
    BuiltOrderList built;
    try {
        auto table = std::make_shared<OrderTable>();
        table->now = m_now;
        // Falls back to the current UTC time when no valid now was given.
        table->itemCreatedAt = m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc();
        LineWriter log(built.log);
        PlainConversion conversion(*table, log);
        // One order at a time straight from the body: no parsed document of the whole list.
        JsonListReader::visit(
            body, "Orders", [&](qsizetype count) { conversion.begin(std::size_t(count), bodySize); },
            [&](const JsonValue& order, qsizetype) { conversion.order(order); },
            [&](const JsonValue& root) { conversion.orders(root, bodySize); });
        built.rows = std::make_shared<OrderRows>(std::move(table));
    } catch (const NotPlain&) {
        built = {};
        const OrderListResponse reply = OrderListResponse::fromBody(body);
        // The body is released before the orders are made, so it is not held while they are built.
        body = QByteArray();
        return build(reply);
    }
    return built;
}

BuiltOrderList OrderListBuilder::build(const OrderListResponse& reply) const {
    BuiltOrderList built;
    QList<OrderPtr> orders;
    orders.reserve(reply.orders.size());
    for (const APIOrder& apiOrder : reply.orders)
        orders.append(makeOrder(apiOrder, built.log));
    // The records are moved to the main thread before the rows take them over.
    moveToMainThread(orders);
    built.rows = std::make_shared<OrderRows>(std::move(orders));
    return built;
}

OrderPtr OrderListBuilder::makeOrder(const APIOrder& apiOrder, QByteArray& log) const {
    LineWriter lines(log);
    const QByteArray statusText = apiOrder.status.toUtf8();
    Order::Fields fields;
    fields.orderID = apiOrder.orderID;
    // The customer name is derived from the user ID through customerNameOf.
    fields.customerName = customerNameOf(apiOrder.userID);
    const std::optional<OrderStatus> status = orderStatusOfText(QStringView(apiOrder.status));
    if (!status)
        lines.unknownStatus(std::string_view(statusText.constData(), size_t(statusText.size())));
    fields.status = status.value_or(OrderStatus::active);
    // createdAt and updatedAt fall back to the builder's now. startDate and endDate keep their
    // absence.
    fields.createdAt = apiOrder.startDate.value_or(m_now);
    fields.updatedAt = apiOrder.endDate.value_or(m_now);
    fields.artistID = apiOrder.artistID;
    fields.startDate = apiOrder.startDate;
    fields.endDate = apiOrder.endDate;
    fields.items.reserve(apiOrder.items.size());
    // Each item ID is made from "<orderID>-ITM-" and the item's 1-based position, which is passed
    // to orderItemID.
    const QString prefix = apiOrder.orderID + QStringLiteral("-ITM-");
    for (qsizetype i = 0; i < apiOrder.items.size(); ++i)
        fields.items.append(
            OrderItem::fromApiItem(apiOrder.items.at(i), orderItemID(prefix, i + 1), apiOrder.itemURLs, m_now));
    // The count is taken before fields is moved into the order.
    const qsizetype count = fields.items.size();
    OrderPtr order = Order::create(std::move(fields));
    const QByteArray orderID = apiOrder.orderID.toUtf8();
    // Logs the status of the order as made, matching the fast path's madeOrder line.
    lines.madeOrder(std::string_view(orderID.constData(), size_t(orderID.size())),
                    std::string_view(statusText.constData(), size_t(statusText.size())), order->status(), count);
    return order;
}

}  // namespace quillmoor
