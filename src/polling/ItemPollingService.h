#pragma once
// Watches the shop catalogue every 300 s. The state of an item is "<name>-<price>-<discount>"
// (numbers in their shortest decimal form), so a new display image or download file raises
// nothing. Announces new, removed and changed items, one notice each, then posts
// "polling.items.didUpdate". See ChangePoller for the shared scheme.
//
// Notices ("name" quoted where shown so):
//   new item          "New item added 🛍️"     "\"<name>\" has been added to the catalogue."      true  "item-new-<id>"
//   removed item      "Item removed 🗑️"       "\"<name>\" has been removed from the catalogue."  false "item-removed-<id>"
//   name changed      "Item renamed ✏️"       "\"<old>\" → \"<new>\""                             true
//   price changed     "Price updated ⬆️|⬇️"   "<name>: $<old> → $<new>" (two decimals)            true
//   discount changed  "Discount updated 🏷️"   "<name>: <old>% → <new>%" (whole parts)             true
//   several or none   "Item updated 🛍️"       "\"<name>\" has been updated."                      true
//   changes use id "item-change-<id>-<seconds since 1970>". A discount that is not finite gets the
//   "Item updated 🛍️" notice.
// Notifications:
//   "polling.items.didUpdate" "items" (QList<QuillmoorItemDTO>, as fetched), "newItemIDs",
//                             "removedItemIDs", "changedItemIDs" (QStringList)
//   "polling.items.didError"  "error" (ItemAPIError)
//
// The fetch is ItemAPIService::fetchItems on a client of the poller's own, made from the shared
// configuration for each run, so that stop() can abort a fetch in flight.

#include "polling/ChangePoller.h"
#include "records/QuillmoorItemDTO.h"

#include <QHash>
#include <QList>

#include <qcoro/qcorotask.h>

namespace quillmoor {

class ItemAPIService;

// What changed about one item between two polls.
struct ItemPollingChangeType {
    enum class Kind { nameChanged, priceChanged, discountChanged, multipleFieldsChanged };
    Kind kind = Kind::multipleFieldsChanged;
    QString fromName, toName;         // nameChanged
    double fromValue = 0, toValue = 0;  // priceChanged, discountChanged

    // Exactly one of name (text), price, discount (numbers) differing gives that kind; two or
    // more, or none, give multipleFieldsChanged.
    static ItemPollingChangeType between(const QuillmoorItemDTO& previous, const QuillmoorItemDTO& current);
};

class ItemPollingService final : public ChangePoller {
    Q_OBJECT
public:
    static constexpr const char* didUpdateNotification = "polling.items.didUpdate";
    static constexpr const char* didFailNotification = "polling.items.didError";
    static constexpr std::chrono::seconds defaultInterval{300};

    explicit ItemPollingService(PollerServices services = {}, QObject* parent = nullptr);
    ~ItemPollingService() override;

    static ItemPollingService& shared();

    static QString stateText(const QuillmoorItemDTO& item);

    // Title (before the "✅ " the notice manager adds) and body of the notice of one changed item.
    struct ChangeNotice {
        QString title;
        QString body;
    };
    static ChangeNotice changeNotice(const QuillmoorItemDTO& current, const ItemPollingChangeType& change);

    const QHash<QString, QuillmoorItemDTO>& lastKnownItems() const { return *m_items; }

protected:
    void poll(Ticket ticket) override;
    void forgetSnapshots() override;

private:
    QCoro::Task<> fetch(Ticket ticket);
    ItemAPIService* runService();
    // Posts the notices and the update notification of a non-empty diff; m_items still holds the
    // previous records.
    void announceChanges(const QList<QuillmoorItemDTO>& items, const SnapshotDiff& diff,
                         const QHash<QString, QuillmoorItemDTO>& records);
    void notifyItemChange(const QuillmoorItemDTO& item, const ItemPollingChangeType& change);

    RecordTable<QuillmoorItemDTO> m_items = emptyTable<QuillmoorItemDTO>();
    QPointer<ItemAPIService> m_service;  // a child of the run context
};

}  // namespace quillmoor
