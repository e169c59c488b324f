#pragma once
// The rules of the order detail screen, free of widgets: which item actions each item status
// offers, how the assign-artist sheet reads its number and what its confirm button does, the texts
// of the capsules, chips, dialogs and prompts, which addresses may be opened or fetched, the
// status and slot tables, money and date texts, and the zoom step of the image viewer.

#include "records/Order.h"
#include "records/OrderEnums.h"
#include "records/OrderItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillmoor {

namespace orderdetail {

// The buttons of the item action bar.
enum class ItemAction { setActive, setOngoing, markComplete, cancelItem };

// The buttons for an item in `status`, top to bottom. The order's own status plays no part: a
// pending item of a cancelled order still offers "Set Item Active".
QList<ItemAction> actionsFor(ItemStatus status);
QString actionLabel(ItemAction action);  // "Set Item Active", …
QString actionSymbol(ItemAction action);
bool isDestructive(ItemAction action);  // "Cancel This Item" only

// The artist number typed in the assign-artist sheet: an optional "+" or "-" and one or more
// digits 0-9, nothing else (no blanks anywhere), within a signed 64-bit integer.
std::optional<qint64> parseArtistID(const QString& text);

// What the sheet's confirm button does.
enum class AssignOutcome {
    ignore,      // no number: nothing happens, the sheet stays open
    assignItem,  // item mode with a recorded item: setItemActive, then close
    assignOrder, // order mode: setActive, then close
    closeOnly,   // item mode without a recorded item: nothing is sent; close and clear the input
};
AssignOutcome assignOutcome(bool itemMode, bool hasItem, const QString& input);
// "Enter the Artist ID to assign to <itemID | this item | this order>."
QString assignPrompt(bool itemMode, const std::optional<QString>& itemID);

// "Cancel Order <orderID>?" and "Cancel <itemID | this item>?".
QString cancelOrderTitle(const QString& orderID);
QString cancelItemTitle(const std::optional<QString>& itemID);

// The count capsule of the item strip: "0 items", "1 item", "2 of 3".
QString itemCountText(qsizetype itemCount, qsizetype selectedIndex);
// "ITM-1" for index 0.
QString runningNumber(qsizetype index);
// The progress card: "<n> Pending", … and "<done>/<total> done".
QString statusChipText(qsizetype count, ItemStatus status);
QString doneText(qsizetype done, qsizetype total);

// The item at `index`, or nullptr when the index is out of range (negative included).
OrderItemPtr itemAt(const Order& order, qsizetype index);

// Tables of the statuses and image slots.
QString orderStatusLabel(OrderStatus status);   // "Order Generated", "Order Ongoing", "Completed", "Cancelled"
QString orderStatusSymbol(OrderStatus status);  // "shippingbox", "paintbrush", "checkmark.seal.fill", "xmark.circle"
QString itemStatusLabel(ItemStatus status);     // "Pending", "Active", …
QString itemStatusSymbol(ItemStatus status);
QString itemStatusHex(ItemStatus status);       // "#94A3B8", "#60A5FA", "#FB923C", "#4ADE80", "#F87171"
QString slotName(OrderImageKey key);            // "Pet 1" … "Pet 4", "Custom BG"
QString slotSymbol(OrderImageKey key);          // "pawprint.fill", "photo.artframe"

// An address the screens may open or fetch: http or https (any letter case) with a host.
std::optional<QUrl> openableUrl(const std::optional<QString>& text);
std::optional<QUrl> openableUrl(const std::optional<QUrl>& url);
// The slot's address when it may be fetched; slots holding anything else count as without image.
std::optional<QUrl> slotUrl(const OrderItem& item, OrderImageKey key);
// The slots with an address, in slot order, and their number.
QList<OrderImageKey> slotsWithImage(const OrderItem& item);
// The finished-artwork card is shown while either artwork text is present (an empty text counts).
bool showsArtworkCard(const OrderItem& item);
// "Cancel Entire Order" is offered while the order is neither completed nor cancelled.
bool offersOrderCancel(OrderStatus status);

// "$%.0f" (half to even).
QString money(double amount);
// The abbreviated date without time ("Mar 4, 2026"), and with the short time ("Mar 4, 2026, 5:06 AM"),
// in the current locale and time zone.
QString shortDate(const QDateTime& dateTime);
QString dateAndTime(const QDateTime& dateTime);

// Double click in the image viewer: above 1 back to 1, otherwise 2.
double doubleClickZoom(double scale);

}  // namespace orderdetail

}  // namespace quillmoor
