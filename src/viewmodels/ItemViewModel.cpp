/*
 * Implements the item catalogue view model: each public action checks its input, raises a busy
 * flag, awaits ItemAPIService, and checks through a QPointer that the object still exists before
 * it touches any state. Writes register with m_ledger through writeSent and end in writeAnswered
 * or writeFailed; list reads register through readSent, and every path that still has the object
 * releases them with readEnded. applyRead merges a fetched list with the writes made while it was
 * in flight. Failures go through fail, which logs, sets errorMessage and lowers the matching busy
 * flag, while refuse rejects input before any request. Replaced and discarded item lists are
 * handed to background::disposeLater instead of being freed on the calling thread.
 */
#include "viewmodels/ItemViewModel.h"

#include "api/ItemAPIService.h"
#include "api/ServiceErrors.h"
#include "platform/BackgroundWorker.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"
#include "records/QuillmoorItemDTO.h"
#include "records/WireText.h"

#include <QPointer>

#include <cmath>

namespace quillmoor {

// Falls back to the shared service so m_service is never null, which service() relies on because
// it dereferences without a check.
ItemViewModel::ItemViewModel(ItemAPIService* service, QObject* parent)
    : QObject(parent), m_service(service ? service : &ItemAPIService::shared()) {}

ItemViewModel::~ItemViewModel() {
    // The destructor hands the list to the worker as well, so a long list is not freed on this
    // thread.
    background::disposeLater(std::move(m_items));
}

void ItemViewModel::setItems(const QList<QuillmoorItem>& items) {
    if (m_items == items)
        return;
    // The list replaced goes to the worker: a long one takes milliseconds to free.
    QList<QuillmoorItem> replaced = m_items;
    m_items = items;
    background::disposeLater(std::move(replaced));
    Q_EMIT itemsChanged();
}

void ItemViewModel::setIsLoading(bool value) {
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void ItemViewModel::setIsUploadingImage(bool value) {
    if (m_isUploadingImage == value)
        return;
    m_isUploadingImage = value;
    Q_EMIT isUploadingImageChanged();
}

void ItemViewModel::setErrorMessage(const std::optional<QString>& value) {
    if (m_errorMessage == value)
        return;
    m_errorMessage = value;
    Q_EMIT errorMessageChanged();
}

void ItemViewModel::setSuccessMessage(const std::optional<QString>& value) {
    if (m_successMessage == value)
        return;
    m_successMessage = value;
    Q_EMIT successMessageChanged();
}

void ItemViewModel::patch(qint64 id, Field field, const QString& text, double number) {
    for (QuillmoorItem& item : m_items) {
        if (item.id != id)
            continue;
        // Only one argument is used: text for the string fields, number for the numeric ones. That
        // is why callers pass 0 or an empty string for the other.
        switch (field) {
        case Field::name: item.name = text; break;
        case Field::price: item.price = number; break;
        case Field::discount: item.discount = number; break;
        case Field::imgURL: item.imgURL = text; break;
        case Field::fileURL: item.fileURL = text; break;
        }
        // Emits even when the new value equals the old one.
        Q_EMIT itemsChanged();
        return;
    }
}

void ItemViewModel::refuse(const char* operation, const QString& message) {
    log::line(QStringLiteral("❌ [ItemVM] ") + QLatin1String(operation) + QStringLiteral(": ") + message);
    // Only the message is set. The busy flags are left alone because refuse runs before either
    // flag is raised.
    setErrorMessage(message);
}

void ItemViewModel::fail(const char* operation, std::exception_ptr error, bool uploading) {
    // The log gets debugDescription while the user sees description, so the two texts can differ.
    log::line(QStringLiteral("❌ [ItemVM] ") + QLatin1String(operation) + QStringLiteral(": ") +
              errors::debugDescription(error));
    setErrorMessage(errors::description(error));
    // uploading selects the flag to lower: isUploadingImage for replaceUpload, isLoading for every
    // other operation.
    if (uploading)
        setIsUploadingImage(false);
    else
        setIsLoading(false);
}

QCoro::Task<void> ItemViewModel::syncItems(QObject* visit) {
    // self becomes null if the view model is destroyed while suspended, and each resume checks it
    // before touching members.
    QPointer<ItemViewModel> self(this);
    // visitGuard becomes null when the visit object is destroyed, which is how a screen that left
    // is told apart from the load being cancelled for another reason.
    const QPointer<QObject> visitGuard(visit);
    setIsLoading(true);
    // The moment is taken before the request so applyRead can tell which writes happened while the
    // read was in flight.
    const WriteLedger::Moment read = m_ledger.readSent();
    QList<QuillmoorItemDTO> records;
    std::exception_ptr failure;
    try {
        // Exceptions are captured instead of propagated so the task never throws. The captured
        // exception is looked at only after the self check.
        records = co_await m_service->fetchItems(background::Urgency::userWaits, visit);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the view model gone nothing may be touched, not even the ledger, so the coroutine just
    // ends.
    if (!self)
        co_return;
    // Both tests are needed: when visit is null, visitGuard is null too, and that must not count
    // as a cancelled visit.
    if (visit && !visitGuard) {
        // The visit ended: its request was aborted, which is no failure to show.
        log::line(QStringLiteral("⏹️ [ItemVM] syncItems: cancelled, the screen left"));
        m_ledger.readEnded(read);
        setIsLoading(false);
        co_return;
    }
    if (failure) {
        m_ledger.readEnded(read);
        fail("syncItems", failure);
        co_return;
    }
    log::line(QStringLiteral("✅ [ItemVM] Fetched ") + QString::number(records.size()) + QStringLiteral(" items"));
    // Converted on the worker, where the records are freed too.
    auto converting = background::onWorker(background::Urgency::userWaits, [records = std::move(records)] {
        QList<QuillmoorItem> items;
        // Each record yields exactly one item, so reserving the record count gives a single
        // allocation.
        items.reserve(records.size());
        for (const QuillmoorItemDTO& record : records)
            items.append(record.toItem());
        return items;
    });
    // The view model can be destroyed during conversion, so self is checked again after the await.
    QList<QuillmoorItem> items = co_await converting;
    if (!self)
        co_return;
    // applyRead releases the read moment itself, so no readEnded call is needed here.
    applyRead(std::move(items), read);
    setIsLoading(false);
}

void ItemViewModel::applyRead(QList<QuillmoorItem> items, WriteLedger::Moment read) {
    // A reply older than one already applied is discarded whole. Its list is freed on the worker
    // and the read is released.
    if (m_ledger.outdated(read)) {
        log::line(QStringLiteral("↩︎ [ItemVM] syncItems: dropped a reply older than the items shown"));
        m_ledger.readEnded(read);
        background::disposeLater(std::move(items));
        return;
    }
    // Keys are item ids written as decimal strings, the same form the update and delete calls pass
    // to writeSent.
    const QSet<QString> written = m_ledger.written(read);
    const QSet<QString> removed = m_ledger.removed(read);
    if (!written.isEmpty() || !removed.isEmpty()) {
        // held points at the current local entry for each written id. Only the first local entry
        // for an id is taken, matching what patch changes.
        QHash<qint64, const QuillmoorItem*> held;
        for (const QuillmoorItem& item : std::as_const(m_items))
            if (written.contains(QString::number(item.id)) && !held.contains(item.id))
                held.insert(item.id, &item);
        QList<QuillmoorItem> kept;
        kept.reserve(items.size());
        // Worked case: fetched ids 1, 2, 3, with 2 written locally and 3 removed, give kept =
        // [fetched 1, local 2], in fetched order.
        for (QuillmoorItem& item : items) {
            const QString key = QString::number(item.id);
            if (removed.contains(key))
                continue;
            const auto it = held.constFind(item.id);
            // A held entry is copied from m_items and a fetched one is moved. A written id with no
            // local entry passes through as fetched.
            kept.append(it != held.cend() ? **it : std::move(item));
        }
        // std::exchange puts kept in items and sends the unfiltered list to the worker to be
        // freed.
        background::disposeLater(std::exchange(items, std::move(kept)));
    }
    // readApplied is reached only for a reply that was not outdated, and it runs before readEnded.
    m_ledger.readApplied(read);
    m_ledger.readEnded(read);
    setItems(items);
    // An equal list is not taken: this one goes to the worker to be freed.
    background::disposeLater(std::move(items));
}

QCoro::Task<bool> ItemViewModel::createItem(QString name, double price, double discount,
                                            std::optional<QByteArray> image, std::optional<QByteArray> file) {
    // A download file travels only beside a display image; dropping it silently would lose it.
    if (file && !image) {
        refuse("createItem", QStringLiteral("Choose a display image to upload a download file."));
        co_return false;
    }
    // std::isfinite rejects NaN and both infinities before any request is made or busy flag
    // raised.
    if (!std::isfinite(price)) {
        refuse("createItem", QStringLiteral("Price must be a finite number."));
        co_return false;
    }
    if (!std::isfinite(discount)) {
        refuse("createItem", QStringLiteral("Discount must be a finite number."));
        co_return false;
    }

    QPointer<ItemViewModel> self(this);
    // The service outlives this view model (shared, or the caller's): once a file is uploaded the create is
    // sent even when the view model goes away meanwhile, so no uploaded file is left unreferenced.
    ItemAPIService* const service = m_service;
    setIsLoading(true);
    // A new item names no record the program holds yet; a read sent before it is answered is older news
    // than the read that follows it.
    const WriteLedger::Moment write = m_ledger.writeSent(QString());
    std::exception_ptr failure;
    try {
        ItemAPIService::UploadedFiles files;
        // Without an image nothing is uploaded, and the body carries the addresses of a
        // default-constructed UploadedFiles.
        if (image) {
            files = co_await service->uploadImages(*image, file, name);
            log::line(QStringLiteral("✅ [Items] imgURL=") + files.imageURL + QStringLiteral("  fileURL=") +
                      files.fileURL);
        }
        const ItemAPIService::Body body{
            {QStringLiteral("name"), name},
            {QStringLiteral("price"), wire::shortestDecimal(price)},
            {QStringLiteral("discount"), wire::shortestDecimal(discount)},
            {QStringLiteral("url"), files.fileURL},
            {QStringLiteral("image_url"), files.imageURL},
        };
        const QUrl url = ItemAPIService::toURL(service->kBaseURL() + QStringLiteral("/create"));
        co_await service->post(url, body);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the view model died, the result still reports whether the create succeeded. The saved
    // service pointer let the create be sent anyway.
    if (!self)
        co_return !failure;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("createItem", failure);
        co_return false;
    }
    // The answer is recorded before the refresh, so the read moment that syncItems takes comes
    // after this write is settled.
    m_ledger.writeAnswered(write);
    // A failed refresh sets its own error and lowers isLoading. createItem still returns true
    // afterwards, because the item was created.
    co_await syncItems();
    if (!self)
        co_return true;
    setSuccessMessage(wire::isolated(name) + QStringLiteral(" created successfully."));
    // syncItems has normally lowered the flag already, in which case this emits nothing.
    setIsLoading(false);
    co_return true;
}

QCoro::Task<void> ItemViewModel::updateField(QuillmoorItem item, Field field, QString text, double number) {
    // Any field other than name and price takes the discount label here and the default branch
    // below.
    const char* operation = field == Field::name    ? "updateName"
                            : field == Field::price ? "updatePrice"
                                                    : "updateDiscount";
    // The name path passes 0 as number, so only the numeric fields are checked for finiteness.
    if (field != Field::name && !std::isfinite(number)) {
        refuse(operation, field == Field::price ? QStringLiteral("Price must be a finite number.")
                                                : QStringLiteral("Discount must be a finite number."));
        co_return;
    }
    QPointer<ItemViewModel> self(this);
    setIsLoading(true);
    // Keyed by the item's id, so a list read in flight keeps the local version of this item.
    const WriteLedger::Moment write = m_ledger.writeSent(QString::number(item.id));
    std::exception_ptr failure;
    try {
        switch (field) {
        case Field::name: co_await m_service->updateName(item.id, text); break;
        case Field::price: co_await m_service->updatePrice(item.id, number); break;
        default: co_await m_service->updateDiscount(item.id, number); break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail(operation, failure);
        co_return;
    }
    // The local entry is patched only after the server accepted the change. Only the id of the
    // item copy is used, so the new value comes from text or number.
    patch(item.id, field, text, number);
    m_ledger.writeAnswered(write);
    setSuccessMessage(field == Field::name    ? QStringLiteral("Name updated.")
                      : field == Field::price ? QStringLiteral("Price updated.")
                                              : QStringLiteral("Discount updated."));
    setIsLoading(false);
}

// These wrappers pick the Field and pass an empty string or 0 for the argument that field ignores.
QCoro::Task<void> ItemViewModel::updateName(QuillmoorItem item, QString name) {
    return updateField(std::move(item), Field::name, std::move(name), 0);
}

QCoro::Task<void> ItemViewModel::updatePrice(QuillmoorItem item, double price) {
    return updateField(std::move(item), Field::price, QString(), price);
}

QCoro::Task<void> ItemViewModel::updateDiscount(QuillmoorItem item, double discount) {
    return updateField(std::move(item), Field::discount, QString(), discount);
}

QCoro::Task<bool> ItemViewModel::replaceUpload(QuillmoorItem item, QByteArray bytes, Field field) {
    const bool image = field == Field::imgURL;
    const char* operation = image ? "updateImgURL" : "updateFileURL";
    QPointer<ItemViewModel> self(this);
    // As in createItem: the update that references the uploaded file is sent even when the view model goes
    // away during the upload.
    ItemAPIService* const service = m_service;
    // Image and file replacement both use isUploadingImage instead of isLoading, which is why fail
    // gets uploading set to true below.
    setIsUploadingImage(true);
    const WriteLedger::Moment write = m_ledger.writeSent(QString::number(item.id));
    QString address;
    std::exception_ptr failure;
    try {
        // Labelled "item" whatever the item is called; the bytes travel in both parts.
        const ItemAPIService::UploadedFiles files =
            co_await service->uploadImages(bytes, std::nullopt, QStringLiteral("item"));
        address = image ? files.imageURL : files.fileURL;
        if (image)
            co_await service->updateImageURL(item.id, address);
        else
            co_await service->updateFileURL(item.id, address);
    } catch (...) {
        failure = std::current_exception();
    }
    // Same rule as in createItem: the outcome is still reported after the view model is gone.
    if (!self)
        co_return !failure;
    if (failure) {
        m_ledger.writeFailed(write);
        fail(operation, failure, true);
        co_return false;
    }
    // Address fields ignore number, hence 0.
    patch(item.id, field, address, 0);
    m_ledger.writeAnswered(write);
    setSuccessMessage(image ? QStringLiteral("Display image updated.") : QStringLiteral("Download file updated."));
    log::line((image ? QStringLiteral("✅ [ItemVM] imgURL : ") : QStringLiteral("✅ [ItemVM] fileURL: ")) + address);
    setIsUploadingImage(false);
    co_return true;
}

QCoro::Task<bool> ItemViewModel::updateImgURL(QuillmoorItem item, QByteArray image) {
    return replaceUpload(std::move(item), std::move(image), Field::imgURL);
}

QCoro::Task<bool> ItemViewModel::updateFileURL(QuillmoorItem item, QByteArray file) {
    return replaceUpload(std::move(item), std::move(file), Field::fileURL);
}

QCoro::Task<void> ItemViewModel::deleteItem(QuillmoorItem item) {
    QPointer<ItemViewModel> self(this);
    setIsLoading(true);
    // The true flag records this write as a removal, so a list read in flight leaves the item out
    // instead of keeping a local copy.
    const WriteLedger::Moment write = m_ledger.writeSent(QString::number(item.id), true);
    std::exception_ptr failure;
    try {
        co_await m_service->deleteItem(item.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("deleteItem", failure);
        co_return;
    }
    // removeIf drops every entry with this id, unlike patch, which changes only the first.
    // itemsChanged is emitted even when nothing matched.
    m_items.removeIf([&](const QuillmoorItem& entry) { return entry.id == item.id; });
    m_ledger.writeAnswered(write);
    Q_EMIT itemsChanged();
    // The name comes from the copy passed in, so it is the name the caller held, not the one in
    // the list.
    setSuccessMessage(wire::isolated(item.name) + QStringLiteral(" deleted."));
    setIsLoading(false);
}

}  // namespace quillmoor

#include "moc_ItemViewModel.cpp"
