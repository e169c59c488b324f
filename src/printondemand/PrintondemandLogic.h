#pragma once
// The rules of the print-on-demand screens, free of widgets: how a status is presented and what
// follows it, the order list's search and status filter with its count text and content state, the
// refresh guard, the tracking rule, the item-type rules, the amount rule of the forms, the product
// image address with its cache-busting stamp, and the add-order form's validation.

#include "records/Color.h"
#include "records/PrintondemandItemType.h"
#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringMatcher>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

namespace quillmoor::printondemand {

// Title (the status's own text), symbol name and colour of a status, the same on every screen.
struct StatusStyle {
    QString title;
    QString icon;
    Color color;
};
StatusStyle statusStyle(PrintondemandOrderStatus status);
// The following status in fulfilment order; `delivered` has none.
std::optional<PrintondemandOrderStatus> nextStatus(PrintondemandOrderStatus status);
// "Advance to " + the next status's title; empty for `delivered`.
QString advanceTitle(PrintondemandOrderStatus status);

// Position of `current` among `steps` compared by text; 0 when it is not among them.
int stepIndex(const QList<PrintondemandOrderStatus>& steps, PrintondemandOrderStatus current);

// "1 order", "0 orders", "25 orders".
QString countText(qsizetype count);

// Both ends trimmed of tabs and Unicode space separators (line breaks stay), then tested.
bool isBlank(const QString& text);
// Tracking data is complete: tracking number and courier name both non-blank.
bool hasTracking(const QString& trackingNumber, const QString& courierName);
// The label of the type, or the trimmed custom text for `custom`.
QString resolvedItemType(PrintondemandItemType type, const QString& customText);
// The edit form's choice for a stored item type: the type with exactly that label, else `custom`
// with the stored text as custom text ("Custom" itself gives `custom` with an empty text).
struct ItemTypeChoice {
    PrintondemandItemType type;
    QString customText;
};
ItemTypeChoice itemTypeChoice(const QString& stored);
// The symbol of the stored item type's label, "tag" for a free text.
QString itemTypeIcon(const QString& stored);

// The amount rule of prices and shipping charges: trimmed as above, then the whole text is one
// finite floating-point literal in the C locale, of a size the screens can show (wire::parseAmount).
bool isAmount(const QString& text);

// The content of the order list below its bars.
enum class ContentState { loading, empty, list };
ContentState contentState(bool isLoading, bool hasOrders, bool hasDisplayedOrders);

// What the detail sheet offers under its cards.
enum class AdvanceArea { none, trackingHint, button };
AdvanceArea advanceArea(const PrintondemandOrder& order);

// The list's search and status filter over keys folded once per load: one linear scan per change, over
// the rows shown before it when the change can only narrow them (a search that grows around the previous
// one, the same status), since no other order can match.
class OrderListFilter {
public:
    OrderListFilter() = default;
    // The list and its keys go to the background worker to be freed there.
    ~OrderListFilter();
    OrderListFilter(const OrderListFilter&) = delete;
    OrderListFilter& operator=(const OrderListFilter&) = delete;

    // The list replaced, and its keys, are freed on the background worker.
    void setOrders(const QList<PrintondemandOrder>& orders);
    // The text exactly as typed (not trimmed).
    void setSearchText(const QString& text);
    const QString& searchText() const { return m_searchText; }
    void setSelectedStatus(std::optional<PrintondemandOrderStatus> status);
    const std::optional<PrintondemandOrderStatus>& selectedStatus() const { return m_selected; }
    // A status chip: choosing the chosen one returns to "All".
    void toggleStatus(PrintondemandOrderStatus status);
    void clearFilters();
    bool filtersActive() const { return !m_searchText.isEmpty() || m_selected.has_value(); }

    // Positions in the orders of the displayed ones, in order.
    const std::vector<int>& displayed() const { return m_displayed; }
    bool matches(int index) const;

private:
    // Scans every order, or only those shown now when `narrowing`.
    void refilter(bool narrowing = false);
    void foldKeys();

    QList<PrintondemandOrder> m_orders;  // shared with the caller's list, not copied
    // Each order's order number, customer, e-mail, courier and tracking number, case-folded and joined by
    // a separator into one key (one search per order); all the keys in one text, order after order, the
    // i-th from m_keyStarts[i] to m_keyStarts[i + 1]. Kept in one block, a scan reads memory in order:
    // 10,000 keys each in an allocation of its own made every search wait on the memory for each key.
    // Empty until a search needs them.
    QString m_keyText;
    std::vector<qsizetype> m_keyStarts;
    QString m_searchText;
    QString m_foldedSearch;
    QStringMatcher m_matcher;  // m_foldedSearch
    std::optional<PrintondemandOrderStatus> m_selected;
    std::vector<int> m_displayed;
};

// The refresh button's guard: one refresh at a time.
class RefreshGuard {
public:
    // False (and nothing changes) while a refresh runs.
    bool begin();
    void end() { m_running = false; }
    bool isRefreshing() const { return m_running; }

private:
    bool m_running = false;
};

// Seconds since 1970 (UTC), taken once per run the first time it is asked for.
qint64 cacheBustStamp();
// The product image address with one "_t" query item holding the stamp (earlier "_t" items
// removed, other items kept in order); nullopt for an absent, empty or unparseable text and for an
// address that is not http or https.
std::optional<QUrl> makeDisplayURL(const std::optional<QString>& text, qint64 stamp = cacheBustStamp());

// The add-order form's values and its validation.
struct AddOrderValues {
    QString orderID;
    QString userName;
    QString email;
    QString price;
    QString shippingCharge;
    QString trackingNumber;
    QString courierName;
    QString notes;
    PrintondemandItemType itemType = PrintondemandItemType::canvas;
    QString customItemType;
    bool hasImage = false;

    bool orderIDError() const { return isBlank(orderID); }
    bool userNameError() const { return isBlank(userName); }
    bool emailError() const { return isBlank(email); }
    bool priceError() const { return !isAmount(price); }
    bool shippingError() const { return !isAmount(shippingCharge); }
    bool customTypeError() const { return itemType == PrintondemandItemType::custom && isBlank(customItemType); }
    bool isValid() const;
    // The validation banner's lines, in order.
    QStringList errors() const;
};

}  // namespace quillmoor::printondemand
