/*
 * Implements the widget-free print-on-demand rules: how a status looks and what follows it, the
 * tracking and item-type checks, the list's content state, the detail sheet's advance area, the
 * order filter, the refresh guard, the cache-busted image address and the add-order validation.
 * OrderListFilter holds the loaded orders and folds their search keys into one text the first time
 * a non-empty search runs. It rebuilds its list of displayed positions on each change, or prunes
 * the current list when a search can only narrow it. Replaced lists and keys are handed to the
 * background worker to be freed. AddOrderValues checks its fields through isBlank and isAmount, so
 * the form and these rules share one trim rule.
 */
#include "printondemand/PrintondemandLogic.h"

#include "platform/BackgroundWorker.h"
#include "records/Theme.h"
#include "records/WireText.h"

#include <QUrlQuery>

#include <chrono>
#include <tuple>
#include <utility>

namespace quillmoor::printondemand {

StatusStyle statusStyle(PrintondemandOrderStatus status) {
    switch (status) {
    case PrintondemandOrderStatus::orderGenerated:
        return {rawValue(status), QStringLiteral("shippingbox"), Theme::purple()};
    case PrintondemandOrderStatus::trackingIDAdded:
        return {rawValue(status), QStringLiteral("barcode.viewfinder"), Theme::pink()};
    case PrintondemandOrderStatus::outForDelivery:
        return {rawValue(status), QStringLiteral("truck.box"), Color::fromHex(u"#A78BFA")};
    case PrintondemandOrderStatus::delivered:
        return {rawValue(status), QStringLiteral("checkmark.seal.fill"), Theme::green()};
    }
    // Reached only for a value outside the four cases; such a value gets the orderGenerated symbol
    // and colour.
    return {rawValue(status), QStringLiteral("shippingbox"), Theme::purple()};
}

std::optional<PrintondemandOrderStatus> nextStatus(PrintondemandOrderStatus status) { return successor(status); }

QString advanceTitle(PrintondemandOrderStatus status) {
    const auto next = nextStatus(status);
    return next ? QStringLiteral("Advance to ") + rawValue(*next) : QString();
}

// Compares raw texts and returns the first match, so a status not among the steps also gives 0.
// For example, steps orderGenerated, trackingIDAdded, delivered with current outForDelivery give
// 0, the same as orderGenerated.
int stepIndex(const QList<PrintondemandOrderStatus>& steps, PrintondemandOrderStatus current) {
    const QString text = rawValue(current);
    for (int i = 0; i < steps.size(); ++i)
        if (rawValue(steps[i]) == text)
            return i;
    return 0;
}

QString countText(qsizetype count) {
    // A count of 1 gives "1 order"; 0 and 25 take the "s".
    return QString::number(count) + QStringLiteral(" order") + (count == 1 ? QString() : QStringLiteral("s"));
}

bool isBlank(const QString& text) { return wire::trimBlanks(text).isEmpty(); }

bool hasTracking(const QString& trackingNumber, const QString& courierName) {
    return !isBlank(trackingNumber) && !isBlank(courierName);
}

QString resolvedItemType(PrintondemandItemType type, const QString& customText) {
    return type == PrintondemandItemType::custom ? wire::trimBlanks(customText) : rawValue(type);
}

ItemTypeChoice itemTypeChoice(const QString& stored) {
    if (const auto type = fromRaw<PrintondemandItemType>(stored))
        return {*type, QString()};
    // Any text that is not exactly a known label, including trimmed or differently cased variants,
    // is kept as custom text.
    return {PrintondemandItemType::custom, stored};
}

QString itemTypeIcon(const QString& stored) {
    const auto type = fromRaw<PrintondemandItemType>(stored);
    return type ? icon(*type) : QStringLiteral("tag");
}

bool isAmount(const QString& text) { return wire::parseAmount(wire::trimBlanks(text)).has_value(); }

// Loading shows only when there are no orders yet, so a reload keeps the list up. Loading with
// orders but no displayed rows gives empty.
ContentState contentState(bool isLoading, bool hasOrders, bool hasDisplayedOrders) {
    if (isLoading && !hasOrders)
        return ContentState::loading;
    if (!hasDisplayedOrders)
        return ContentState::empty;
    return ContentState::list;
}

AdvanceArea advanceArea(const PrintondemandOrder& order) {
    const auto next = nextStatus(order.status);
    if (!next)
        return AdvanceArea::none;
    // Only the step into trackingIDAdded needs tracking data. An orderGenerated order with a
    // courier but a blank tracking number gets the hint instead of the button.
    if (*next == PrintondemandOrderStatus::trackingIDAdded && !hasTracking(order.trackingNumber, order.courierName))
        return AdvanceArea::trackingHint;
    return AdvanceArea::button;
}

OrderListFilter::~OrderListFilter() {
    // The members are moved into the tuple, so the filter is left empty and the worker frees the
    // data.
    background::disposeLater(std::make_tuple(std::move(m_orders), std::move(m_keyText), std::move(m_keyStarts)));
}

void OrderListFilter::setOrders(const QList<PrintondemandOrder>& orders) {
    // This may hold the last reference to the list replaced (its view model hands its own to the
    // worker): 10,000 orders of texts, not to be freed on the main thread.
    background::disposeLater(std::make_tuple(std::exchange(m_orders, orders), std::exchange(m_keyText, QString()),
                                             std::exchange(m_keyStarts, {})));
    // A new list always gets a full scan, because the old displayed positions index the replaced
    // list.
    refilter();
}

namespace {

// Joins an order's folded keys: a noncharacter, so no text typed in the search field or sent by the
// service holds it, and a search can only match within one key.
constexpr QChar kKeySeparator(0xFFFF);

}  // namespace

void OrderListFilter::foldKeys() {
    // Folded when a search first needs them: a list that opens without one (as it usually does) is
    // shown without folding five texts of each of its orders. (Read through a const list: the caller
    // shares it, and a non-const walk would copy every order.)
    if (!m_keyStarts.empty() || m_orders.isEmpty())
        return;
    qsizetype length = 0;
    for (const PrintondemandOrder& o : std::as_const(m_orders))
        length += o.orderID.size() + o.userName.size() + o.email.size() + o.courierName.size() +
                  o.trackingNumber.size() + 5;
    m_keyText.reserve(length);
    m_keyStarts.reserve(size_t(m_orders.size()) + 1);
    for (const PrintondemandOrder& o : std::as_const(m_orders)) {
        m_keyStarts.push_back(m_keyText.size());
        for (const QString* field : {&o.orderID, &o.userName, &o.email, &o.courierName, &o.trackingNumber})
            m_keyText.append(field->toCaseFolded()).append(kKeySeparator);
    }
    // The closing start makes m_keyStarts one longer than the orders, so key i always ends at
    // m_keyStarts[i + 1], including for the last order.
    m_keyStarts.push_back(m_keyText.size());
}

void OrderListFilter::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    const QString folded = text.toCaseFolded();
    // Every order that holds the longer text holds the shorter one inside it: only the rows shown can stay.
    const bool narrowing = !m_foldedSearch.isEmpty() && folded.contains(m_foldedSearch);
    m_searchText = text;
    m_foldedSearch = folded;
    m_matcher.setPattern(m_foldedSearch);
    refilter(narrowing);
}

void OrderListFilter::setSelectedStatus(std::optional<PrintondemandOrderStatus> status) {
    m_selected = status;
    refilter();
}

void OrderListFilter::toggleStatus(PrintondemandOrderStatus status) {
    // Toggling the chosen status clears it, and toggling another one switches to it.
    setSelectedStatus(m_selected == status ? std::nullopt : std::optional(status));
}

void OrderListFilter::clearFilters() {
    m_searchText.clear();
    m_foldedSearch.clear();
    m_matcher.setPattern(QString());
    m_selected.reset();
    refilter();
}

bool OrderListFilter::matches(int index) const {
    // The status is tested first, so a status mismatch skips the text search. The keys exist
    // whenever m_foldedSearch is non-empty, because refilter folds them before it calls this.
    if (m_selected && m_orders[index].status != *m_selected)
        return false;
    if (m_foldedSearch.isEmpty())
        return true;
    // No key holds the separator, so a search that holds it (never typed, but possible) matches nothing.
    const qsizetype start = m_keyStarts[size_t(index)];
    const QStringView key = QStringView(m_keyText).sliced(start, m_keyStarts[size_t(index) + 1] - start);
    return !m_foldedSearch.contains(kKeySeparator) && m_matcher.indexIn(key) >= 0;
}

void OrderListFilter::refilter(bool narrowing) {
    // An empty search never folds, so a list filtered only by status keeps no keys.
    if (!m_foldedSearch.isEmpty())
        foldKeys();
    if (narrowing) {
        // erase_if keeps the surviving positions in their existing order.
        std::erase_if(m_displayed, [this](int i) { return !matches(i); });
        return;
    }
    m_displayed.clear();
    m_displayed.reserve(size_t(m_orders.size()));
    for (int i = 0; i < int(m_orders.size()); ++i)
        if (matches(i))
            m_displayed.push_back(i);
}

bool RefreshGuard::begin() {
    // Returns true only for the call that starts a refresh. Callers must call end, or every later
    // begin fails.
    if (m_running)
        return false;
    m_running = true;
    return true;
}

qint64 cacheBustStamp() {
    // A function-local static, so it is initialised once and thread-safely. Every address in a run
    // carries the same stamp, while a new run gets a new one.
    static const qint64 stamp = QDateTime::currentSecsSinceEpoch();
    return stamp;
}

std::optional<QUrl> makeDisplayURL(const std::optional<QString>& text, qint64 stamp) {
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative())
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    // For example, "?w=2&_t=5" with stamp 100 becomes "?w=2&_t=100". Items stay fully encoded, so
    // escaped characters are not decoded on the way through.
    QUrlQuery query(parsed);
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
    items.removeIf([](const std::pair<QString, QString>& item) { return item.first == QLatin1String("_t"); });
    items.append({QStringLiteral("_t"), QString::number(stamp)});
    QUrlQuery rebuilt;
    rebuilt.setQueryItems(items);
    QUrl url = parsed;
    url.setQuery(rebuilt.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // If the rebuilt address is invalid, the parsed one is returned without a stamp.
    return url.isValid() ? url : parsed;
}

bool AddOrderValues::isValid() const {
    // Checks the same conditions as errors, so the banner is empty exactly when this is true.
    return hasImage && !orderIDError() && !userNameError() && !emailError() && !priceError() && !shippingError() &&
           !customTypeError();
}

QStringList AddOrderValues::errors() const {
    // The lines follow the form's order: image, order ID, name, email, price, shipping, then
    // custom type.
    QStringList lines;
    if (!hasImage)
        lines << QStringLiteral("A product image is required");
    if (orderIDError())
        lines << QStringLiteral("Order ID is required");
    if (userNameError())
        lines << QStringLiteral("Customer name is required");
    if (emailError())
        lines << QStringLiteral("Email address is required");
    if (priceError())
        lines << QStringLiteral("Price must be a valid number");
    if (shippingError())
        lines << QStringLiteral("Shipping charge must be a valid number");
    if (customTypeError())
        lines << QStringLiteral("Custom item type cannot be empty");
    return lines;
}

}  // namespace quillmoor::printondemand
