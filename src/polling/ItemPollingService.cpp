/*
 * Watches the catalogue for the shared ChangePoller scheme. Each poll fetches the items through an
 * API client owned by the current run, reduces each item to its numeric id as text and a
 * "name-price-discount" state, and passes the outcome to finishFetch with m_items as the record
 * table. When a diff is announced, m_items still holds the previous poll's records and `records`
 * holds the new ones. Removed names and before/after values come from m_items, and names of new
 * items come from `records`. changeNotice turns one item's change into a title and a body.
 */
#include "polling/ItemPollingService.h"

#include "api/ItemAPIService.h"
#include "records/ItemAPIError.h"
#include "records/WireText.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>

namespace quillmoor {

namespace {

QString quoted(const QString& text) {
    return u'"' + wire::isolated(text) + u'"';
}

// The whole part of a finite percentage: 12.9 -> "12", -0.5 -> "0".
QString wholePart(double value) {
    // Adding 0.0 turns the -0.0 that trunc gives for -0.5 into +0.0, so it prints "0" rather than
    // "-0".
    return wire::fixed(std::trunc(value) + 0.0, 0);
}

}  // namespace

ItemPollingChangeType ItemPollingChangeType::between(const QuillmoorItemDTO& previous,
                                                     const QuillmoorItemDTO& current) {
    const bool name = previous.name != current.name;
    const bool price = previous.price != current.price;
    const bool discount = previous.discount != current.discount;
    ItemPollingChangeType change;
    // A kind is picked only when exactly one field differs: a new name and a new price sum to 2,
    // so the default multipleFieldsChanged is returned.
    if (int(name) + int(price) + int(discount) != 1)
        return change;
    if (name) {
        change.kind = Kind::nameChanged;
        change.fromName = previous.name;
        change.toName = current.name;
    } else if (price) {
        change.kind = Kind::priceChanged;
        change.fromValue = previous.price;
        change.toValue = current.price;
    } else {
        change.kind = Kind::discountChanged;
        change.fromValue = previous.discount;
        change.toValue = current.discount;
    }
    return change;
}

ItemPollingService::ItemPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[Item Polling]"), QStringLiteral(" items."), defaultInterval, FirstPoll::Deferred,
                   std::move(services), parent) {}

ItemPollingService::~ItemPollingService() {
    background::disposeLater(std::move(m_items));
}

ItemPollingService& ItemPollingService::shared() {
    // The lambda runs once, on the first call. Moving the poller to the application's thread makes
    // that thread handle its timer and queued work, whichever thread called first.
    static ItemPollingService* poller = [] {
        auto* p = new ItemPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

QString ItemPollingService::stateText(const QuillmoorItemDTO& item) {
    return item.name + u'-' + wire::shortestDecimal(item.price) + u'-' + wire::shortestDecimal(item.discount);
}

ItemAPIService* ItemPollingService::runService() {
    // A new client is made when there is none or the run context has changed since the last start.
    // Because it is the context's child, stop() destroys it along with any fetch in flight, and
    // the QPointer then reads null.
    if (!m_service || m_service->parent() != runContext())
        m_service = new ItemAPIService(services().config, &notices(), nullptr, &network(), runContext());
    return m_service;
}

void ItemPollingService::poll(Ticket ticket) {
    fetch(ticket);
}

QCoro::Task<> ItemPollingService::fetch(Ticket ticket) {
    // The poller may be destroyed while the fetch is awaited, so `self` is checked before anything
    // touches it afterwards.
    QPointer<ItemPollingService> self(this);
    std::optional<QList<QuillmoorItemDTO>> items;
    FetchFailure failure;
    try {
        QCoro::Task<QList<QuillmoorItemDTO>> fetching = runService()->fetchItems();
        items = co_await fetching;
    } catch (...) {
        // An ItemAPIError is described by its own description and posted as itself. Any other
        // std::exception is described by what().
        failure = FetchFailure::from<ItemAPIError>(std::current_exception());
    }
    // If the poller is gone, the outcome is dropped. Passing &m_items makes finishWithList keep
    // the new records as a table.
    if (self)
        self->finishFetch(ticket, std::move(items), failure, didFailNotification, &self->m_items,
                          [](const QuillmoorItemDTO& item) { return QString::number(item.id); }, &stateText,
                          [self](const QList<QuillmoorItemDTO>& fetched, const SnapshotDiff& diff, const PollSnapshot&,
                                 const QHash<QString, QuillmoorItemDTO>& records) {
                              self->announceChanges(fetched, diff, records);
                          });
}

void ItemPollingService::forgetSnapshots() {
    background::disposeLater(std::exchange(m_items, emptyTable<QuillmoorItemDTO>()));
}

void ItemPollingService::announceChanges(const QList<QuillmoorItemDTO>& items, const SnapshotDiff& diff,
                                         const QHash<QString, QuillmoorItemDTO>& records) {
    // New items are looked up in the new records. An id missing there yields an empty name.
    for (const QString& id : diff.added)
        postNotice(QStringLiteral("New item added 🛍️"),
                   quoted(records.value(id).name) + QStringLiteral(" has been added to the catalogue."), true,
                   QStringLiteral("item-new-") + id);
    for (const QString& id : diff.removed) {
        // A removed item is absent from the new records, so its name comes from the previous
        // table, or the id stands in when that table lacks it.
        const auto stored = m_items->constFind(id);
        const QString name = stored != m_items->constEnd() ? stored->name : id;
        postNotice(QStringLiteral("Item removed 🗑️"), quoted(name) + QStringLiteral(" has been removed from the catalogue."),
                   false, QStringLiteral("item-removed-") + id);
    }
    for (const QString& id : diff.changed) {
        const auto previous = m_items->constFind(id);
        const auto now = records.constFind(id);
        // A changed id missing from either table gets no notice of its own, but it is still listed
        // in the update notification.
        if (previous != m_items->constEnd() && now != records.constEnd())
            notifyItemChange(*now, ItemPollingChangeType::between(*previous, *now));
    }
    postNotification(QString::fromLatin1(didUpdateNotification),
                     {{QStringLiteral("items"), QVariant::fromValue(items)},
                      {QStringLiteral("newItemIDs"), diff.added},
                      {QStringLiteral("removedItemIDs"), diff.removed},
                      {QStringLiteral("changedItemIDs"), diff.changed}});
}

void ItemPollingService::notifyItemChange(const QuillmoorItemDTO& item, const ItemPollingChangeType& change) {
    const ChangeNotice notice = changeNotice(item, change);
    // The seconds suffix gives repeated changes to one item distinct identifiers, unless they fall
    // within the same second.
    postNotice(notice.title, notice.body, true,
               QStringLiteral("item-change-") + QString::number(item.id) + u'-' + nowSeconds());
}

ItemPollingService::ChangeNotice ItemPollingService::changeNotice(const QuillmoorItemDTO& item,
                                                                  const ItemPollingChangeType& change) {
    using K = ItemPollingChangeType::Kind;
    const QString arrow = QStringLiteral(" → ");
    K kind = change.kind;
    // A non-finite discount on either side cannot print as a percentage, so it falls back to the
    // generic notice.
    if (kind == K::discountChanged && !(std::isfinite(change.fromValue) && std::isfinite(change.toValue)))
        kind = K::multipleFieldsChanged;

    switch (kind) {
    case K::nameChanged:
        return {QStringLiteral("Item renamed ✏️"), quoted(change.fromName) + arrow + quoted(change.toName)};
    case K::priceChanged:
        // The up arrow shows for a rise, the down arrow for a fall.
        return {QStringLiteral("Price updated ") +
                    (change.toValue >= change.fromValue ? QStringLiteral("⬆️") : QStringLiteral("⬇️")),
                wire::isolated(item.name) + QStringLiteral(": ") + wire::dollars(change.fromValue, 2) + arrow +
                    wire::dollars(change.toValue, 2)};
    case K::discountChanged:
        return {QStringLiteral("Discount updated 🏷️"), wire::isolated(item.name) + QStringLiteral(": ") + wholePart(change.fromValue) +
                                                           QStringLiteral("% → ") + wholePart(change.toValue) + u'%'};
    // Falls out of the switch to the generic "updated" notice below.
    case K::multipleFieldsChanged:
        break;
    }
    return {QStringLiteral("Item updated 🛍️"), quoted(item.name) + QStringLiteral(" has been updated.")};
}

}  // namespace quillmoor

#include "moc_ItemPollingService.cpp"
