/*
 * Holds the widget-free rules of the order detail screen as free functions that keep no state,
 * except the per-thread date formatter cache. Most are tables from an enum value to a text, symbol
 * or colour; any value outside the enum gives an empty string. parseArtistID feeds assignOutcome,
 * which decides only from whether the input parses and from the two flags. The address checks
 * chain together: a text is parsed strictly, its scheme and host are checked, and slotUrl and
 * slotsWithImage use that check for each image slot. shortDate and dateAndTime share one cached
 * ICU formatter per style and thread.
 */
#include "viewmodels/OrderDetailLogic.h"

#include "records/WireText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <string>

namespace quillmoor::orderdetail {

// Completed and cancelled items get an empty list, so the action bar has no buttons. Each list is
// in display order, top to bottom.
QList<ItemAction> actionsFor(ItemStatus status) {
    switch (status) {
    case ItemStatus::pending: return {ItemAction::setActive};
    case ItemStatus::active: return {ItemAction::setOngoing, ItemAction::markComplete, ItemAction::cancelItem};
    case ItemStatus::ongoing: return {ItemAction::markComplete, ItemAction::cancelItem};
    case ItemStatus::completed:
    case ItemStatus::cancelled: break;
    }
    // Reached for completed and cancelled items, and for any value outside the enum.
    return {};
}

QString actionLabel(ItemAction action) {
    switch (action) {
    case ItemAction::setActive: return QStringLiteral("Set Item Active");
    case ItemAction::setOngoing: return QStringLiteral("Set Item Ongoing");
    case ItemAction::markComplete: return QStringLiteral("Mark Item Complete");
    case ItemAction::cancelItem: return QStringLiteral("Cancel This Item");
    }
    return {};
}

QString actionSymbol(ItemAction action) {
    switch (action) {
    case ItemAction::setActive: return QStringLiteral("person.badge.plus");
    case ItemAction::setOngoing: return QStringLiteral("arrow.triangle.2.circlepath");
    case ItemAction::markComplete: return QStringLiteral("checkmark.circle");
    case ItemAction::cancelItem: return QStringLiteral("xmark.circle");
    }
    return {};
}

bool isDestructive(ItemAction action) { return action == ItemAction::cancelItem; }

std::optional<qint64> parseArtistID(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // A single leading sign is skipped. Any later sign counts as a non-digit and is refused.
    qsizetype i = 0;
    bool negative = false;
    if (text.at(0) == u'+' || text.at(0) == u'-') {
        negative = text.at(0) == u'-';
        i = 1;
    }
    // A sign with no digits after it ("+" or "-") is no number.
    if (i >= text.size())
        return std::nullopt;
    // Accumulate towards the negative side, whose range is one larger.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Only the ASCII digits 0-9 pass, so blanks and non-Latin digits are refused. Leading
        // zeros are kept: "007" gives 7, and "-0" gives 0.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = int(c - u'0');
        // Checks that value * 10 - digit does not go below the minimum. For the last digit of
        // "-9223372036854775808": (kMin + 8) / 10 = -922337203685477580, which equals value, so
        // the digit is accepted and value reaches kMin exactly. A final 9 gives
        // -922337203685477579, value is below that, and the text is refused.
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // "9223372036854775808" fills the loop up to kMin, and kMin has no positive counterpart.
    if (value == kMin)
        return std::nullopt;
    return -value;
}

AssignOutcome assignOutcome(bool itemMode, bool hasItem, const QString& input) {
    // An input that does not parse is ignored in every mode. The parsed number itself is not kept
    // here.
    if (!parseArtistID(input))
        return AssignOutcome::ignore;
    if (!itemMode)
        return AssignOutcome::assignOrder;
    return hasItem ? AssignOutcome::assignItem : AssignOutcome::closeOnly;
}

QString assignPrompt(bool itemMode, const std::optional<QString>& itemID) {
    // Only a present item ID goes through wire::isolated. The two fixed fallbacks are used as they
    // stand.
    const QString target =
        !itemMode ? QStringLiteral("this order") : itemID ? wire::isolated(*itemID) : QStringLiteral("this item");
    return QStringLiteral("Enter the Artist ID to assign to ") + target + QStringLiteral(".");
}

QString cancelOrderTitle(const QString& orderID) {
    return QStringLiteral("Cancel Order ") + wire::isolated(orderID) + u'?';
}

QString cancelItemTitle(const std::optional<QString>& itemID) {
    return QStringLiteral("Cancel ") + (itemID ? wire::isolated(*itemID) : QStringLiteral("this item")) + u'?';
}

QString itemCountText(qsizetype itemCount, qsizetype selectedIndex) {
    // Any count of 0 or below gives "0 items" whatever the index. Above 1, the index is not
    // checked against the count: index 1 of 3 gives "2 of 3".
    if (itemCount <= 0)
        return QStringLiteral("0 items");
    if (itemCount == 1)
        return QStringLiteral("1 item");
    return QString::number(selectedIndex + 1) + QStringLiteral(" of ") + QString::number(itemCount);
}

// The number is 1-based: index 4 gives "ITM-5".
QString runningNumber(qsizetype index) { return QStringLiteral("ITM-") + QString::number(index + 1); }

QString statusChipText(qsizetype count, ItemStatus status) {
    return QString::number(count) + u' ' + itemStatusLabel(status);
}

QString doneText(qsizetype done, qsizetype total) {
    return QString::number(done) + u'/' + QString::number(total) + QStringLiteral(" done");
}

OrderItemPtr itemAt(const Order& order, qsizetype index) {
    const auto& items = order.items();
    // A negative index is refused here as well as one past the end. No exception is thrown.
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.at(index);
}

QString orderStatusLabel(OrderStatus status) {
    switch (status) {
    case OrderStatus::active: return QStringLiteral("Order Generated");
    case OrderStatus::ongoing: return QStringLiteral("Order Ongoing");
    case OrderStatus::completed: return QStringLiteral("Completed");
    case OrderStatus::cancelled: return QStringLiteral("Cancelled");
    }
    return {};
}

QString orderStatusSymbol(OrderStatus status) {
    switch (status) {
    case OrderStatus::active: return QStringLiteral("shippingbox");
    case OrderStatus::ongoing: return QStringLiteral("paintbrush");
    case OrderStatus::completed: return QStringLiteral("checkmark.seal.fill");
    case OrderStatus::cancelled: return QStringLiteral("xmark.circle");
    }
    return {};
}

QString itemStatusLabel(ItemStatus status) {
    switch (status) {
    case ItemStatus::pending: return QStringLiteral("Pending");
    case ItemStatus::active: return QStringLiteral("Active");
    case ItemStatus::ongoing: return QStringLiteral("Ongoing");
    case ItemStatus::completed: return QStringLiteral("Completed");
    case ItemStatus::cancelled: return QStringLiteral("Cancelled");
    }
    return {};
}

QString itemStatusSymbol(ItemStatus status) {
    switch (status) {
    case ItemStatus::pending: return QStringLiteral("clock");
    case ItemStatus::active: return QStringLiteral("shippingbox");
    case ItemStatus::ongoing: return QStringLiteral("paintbrush");
    case ItemStatus::completed: return QStringLiteral("checkmark.seal.fill");
    case ItemStatus::cancelled: return QStringLiteral("xmark.circle");
    }
    return {};
}

QString itemStatusHex(ItemStatus status) {
    switch (status) {
    case ItemStatus::pending: return QStringLiteral("#94A3B8");
    case ItemStatus::active: return QStringLiteral("#60A5FA");
    case ItemStatus::ongoing: return QStringLiteral("#FB923C");
    case ItemStatus::completed: return QStringLiteral("#4ADE80");
    case ItemStatus::cancelled: return QStringLiteral("#F87171");
    }
    return {};
}

QString slotName(OrderImageKey key) {
    switch (key) {
    case OrderImageKey::petImg1: return QStringLiteral("Pet 1");
    case OrderImageKey::petImg2: return QStringLiteral("Pet 2");
    case OrderImageKey::petImg3: return QStringLiteral("Pet 3");
    case OrderImageKey::petImg4: return QStringLiteral("Pet 4");
    case OrderImageKey::customBackgroundImg: return QStringLiteral("Custom BG");
    }
    return {};
}

QString slotSymbol(OrderImageKey key) {
    // Every pet slot shares one symbol. Only the custom background slot differs.
    return key == OrderImageKey::customBackgroundImg ? QStringLiteral("photo.artframe") : QStringLiteral("pawprint.fill");
}

std::optional<QUrl> openableUrl(const std::optional<QUrl>& url) {
    // An invalid address, or none at all, opens nothing.
    if (!url || !url->isValid())
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url->host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> openableUrl(const std::optional<QString>& text) {
    // An empty text is refused before any parsing. A non-empty text is parsed in strict mode and
    // then goes through the same scheme and host test.
    if (!text || text->isEmpty())
        return std::nullopt;
    return openableUrl(std::optional<QUrl>(QUrl(*text, QUrl::StrictMode)));
}

std::optional<QUrl> slotUrl(const OrderItem& item, OrderImageKey key) { return openableUrl(item.imageUrl(key)); }

QList<OrderImageKey> slotsWithImage(const OrderItem& item) {
    QList<OrderImageKey> out;
    // Slots are visited in allCases order. A slot counts only when its address passes openableUrl.
    for (OrderImageKey key : allCases<OrderImageKey>())
        if (slotUrl(item, key))
            out.append(key);
    return out;
}

bool showsArtworkCard(const OrderItem& item) {
    // Only presence is checked, not content, so an empty artwork text still shows the card.
    return item.artworkImgURL().has_value() || item.artworkFileURL().has_value();
}

// True only for active and ongoing orders.
bool offersOrderCancel(OrderStatus status) { return status != OrderStatus::completed && status != OrderStatus::cancelled; }

QString money(double amount) { return wire::dollars(amount, 0); }

namespace {

// One formatter per style pair, made again when the default locale or time zone changes.
QString formatWith(icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle, const QDateTime& dateTime) {
    // An invalid date gives an empty text, and the cache is not touched.
    if (!dateTime.isValid())
        return {};
    struct Cached {
        std::unique_ptr<icu::DateFormat> format;
        std::string locale;
        icu::UnicodeString zone;
    };
    // Each thread has its own two formatters: slot 0 for date only, slot 1 for date and time. The
    // slot is chosen by timeStyle alone; both shown callers pass kMedium as the date style.
    thread_local Cached cache[2];
    Cached& c = cache[timeStyle == icu::DateFormat::kNone ? 0 : 1];
    // The default locale name and time zone ID are read on every call. This lets a change to
    // either one be noticed.
    const std::string locale = icu::Locale::getDefault().getName();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString zoneID;
    if (zone)
        zone->getID(zoneID);
    // The formatter is rebuilt only when it is missing or when the locale or zone changed since it
    // was made.
    if (!c.format || c.locale != locale || c.zone != zoneID) {
        c.format.reset(timeStyle == icu::DateFormat::kNone
                           ? icu::DateFormat::createDateInstance(dateStyle)
                           : icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle));
        c.locale = locale;
        c.zone = zoneID;
    }
    // If ICU could not create a formatter, the ISO 8601 text is returned instead.
    if (!c.format)
        return dateTime.toString(Qt::ISODate);
    icu::UnicodeString out;
    c.format->format(UDate(dateTime.toMSecsSinceEpoch()), out);
    // ICU's UTF-16 buffer is copied into the QString using its explicit length.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

QString shortDate(const QDateTime& dateTime) {
    return formatWith(icu::DateFormat::kMedium, icu::DateFormat::kNone, dateTime);
}

QString dateAndTime(const QDateTime& dateTime) {
    return formatWith(icu::DateFormat::kMedium, icu::DateFormat::kShort, dateTime);
}

// Exactly 1.0 zooms in to 2.0. Any scale above 1, such as 1.5, goes back to 1.0.
double doubleClickZoom(double scale) { return scale > 1.0 ? 1.0 : 2.0; }

}  // namespace quillmoor::orderdetail
