/*
 * Implements the print-on-demand view model on top of the order service. Each operation raises
 * isLoading, awaits the service, and checks through a QPointer that the view model still exists
 * before it touches any member. Writes take a ledger moment before sending and close it with
 * writeFailed or writeAnswered. List reads take one too, and applyRead uses the ledger so that a
 * reply never overwrites orders written after it left. Replaced lists and converted records are
 * handed to the background worker to be freed. Failures are logged and turned into errorMessage by
 * fail, which also lowers isLoading.
 */
#include "viewmodels/PrintondemandViewModel.h"

#include "api/PrintondemandAPIService.h"
#include "api/ServiceErrors.h"
#include "platform/BackgroundWorker.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"
#include "records/PrintondemandAPIError.h"
#include "records/WireText.h"

#include <QPointer>
#include <QScopedValueRollback>

namespace quillmoor {

// A null service falls back to the shared instance, so m_service is never null afterwards and
// service() can dereference it without a check.
PrintondemandViewModel::PrintondemandViewModel(PrintondemandAPIService* service, QObject* parent)
    : QObject(parent), m_service(service ? service : &PrintondemandAPIService::shared()) {}

// The held list is moved to the worker, so destroying a long list does not stall the main thread
// during teardown.
PrintondemandViewModel::~PrintondemandViewModel() {
    background::disposeLater(std::move(m_orders));
}

// Returns early on an equal value, so isLoadingChanged fires only on a real change; the error and
// success setters below keep the same rule.
void PrintondemandViewModel::setIsLoading(bool value) {
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void PrintondemandViewModel::setErrorMessage(const std::optional<QString>& value) {
    if (m_errorMessage == value)
        return;
    m_errorMessage = value;
    Q_EMIT errorMessageChanged();
}

void PrintondemandViewModel::setSuccessMessage(const std::optional<QString>& value) {
    if (m_successMessage == value)
        return;
    m_successMessage = value;
    Q_EMIT successMessageChanged();
}

void PrintondemandViewModel::setOrders(const QList<PrintondemandOrder>& orders) {
    // The list replaced goes to the worker: a long one takes milliseconds to free. (`orders` may be
    // m_orders itself.)
    QList<PrintondemandOrder> replaced = m_orders;
    m_orders = orders;
    background::disposeLater(std::move(replaced));
    // Emitted after the swap, so handlers read the new list; when called from applyRead,
    // isApplyingRead() is true at this point.
    Q_EMIT ordersChanged();
}

void PrintondemandViewModel::setOrderAt(qsizetype index, const PrintondemandOrder& order) {
    // Negative or past-the-end indexes are ignored: index 3 on a three-element list changes
    // nothing and emits nothing.
    if (index < 0 || index >= m_orders.size())
        return;
    m_orders[index] = order;
    Q_EMIT ordersChanged();
}

QString PrintondemandViewModel::amountText(const QString& text) {
    // Example: " 12.50 " is sent as "12.50", while "abc" is sent as "0".
    const QString trimmed = wire::trimBlanks(text);
    return wire::parseNumber(trimmed) ? trimmed : QStringLiteral("0");
}

void PrintondemandViewModel::replaceOrder(const PrintondemandOrderDTO& record) {
    // Linear scan that stops at the first match, so a duplicated order number updates only its
    // first copy; ordersChanged is emitted only when a match is found.
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        if (m_orders[i].orderID == record.orderID) {
            m_orders[i] = PrintondemandOrder::fromDto(record);
            Q_EMIT ordersChanged();
            return;
        }
    }
}

// The log gets the detailed description after the prefix, the user sees the plain description;
// successMessage is left as it was.
void PrintondemandViewModel::fail(const char* prefix, std::exception_ptr error) {
    log::line(QString::fromUtf8(prefix) + errors::debugDescription(error));
    setErrorMessage(errors::description(error));
    setIsLoading(false);
}

QCoro::Task<void> PrintondemandViewModel::syncOrders() {
    QPointer<PrintondemandViewModel> self(this);
    setIsLoading(true);
    // The moment is taken before the request leaves, so writes answered during the wait can be
    // recognised when the reply is applied.
    const WriteLedger::Moment read = m_ledger.readSent();
    QList<PrintondemandOrderDTO> records;
    std::exception_ptr failure;
    try {
        records = co_await m_service->fetchAllOrders(background::Urgency::userWaits);
    } catch (...) {
        failure = std::current_exception();
    }
    // The view model may have been destroyed during the await; then nothing, not even the ledger,
    // may be touched.
    if (!self)
        co_return;
    if (failure) {
        // Every readSent is closed with readEnded: here on failure, and in applyRead on both of
        // its paths.
        m_ledger.readEnded(read);
        fail("❌ [VM] syncOrders error: ", failure);
        co_return;
    }
    log::line(QStringLiteral("✅ [VM] Fetched ") + QString::number(records.size()) +
              QStringLiteral(" orders from API"));
    // Converted on the worker, where the records are freed too.
    auto converting = background::onWorker(background::Urgency::userWaits, [records = std::move(records)] {
        QList<PrintondemandOrder> orders;
        orders.reserve(records.size());
        for (const PrintondemandOrderDTO& record : records)
            orders.append(PrintondemandOrder::fromDto(record));
        return orders;
    });
    QList<PrintondemandOrder> orders = co_await converting;
    // Second suspension point, so the view model is checked again before the list is applied.
    if (!self)
        co_return;
    applyRead(std::move(orders), read);
    // isLoading is lowered only after the list is applied, so a view waiting on it already sees
    // the new orders.
    setIsLoading(false);
}

void PrintondemandViewModel::applyRead(QList<PrintondemandOrder> orders, WriteLedger::Moment read) {
    // An outdated reply is discarded whole, and its list is freed on the worker instead of being
    // shown.
    if (m_ledger.outdated(read)) {
        log::line(QStringLiteral("↩︎ [VM] syncOrders: dropped a reply older than the orders shown"));
        m_ledger.readEnded(read);
        background::disposeLater(std::move(orders));
        return;
    }
    // For each order number written since the read left, the shown order replaces the reply's
    // copy. For example, if order A was advanced while the list was in flight, the reply's older
    // status for A gives way to the held answer.
    if (const QSet<QString> written = m_ledger.written(read); !written.isEmpty()) {
        // Only the first shown order per number is held, like replaceOrder. The pointers point
        // into m_orders, so they are used before setOrders replaces that list.
        QHash<QString, const PrintondemandOrder*> held;
        for (const PrintondemandOrder& order : std::as_const(m_orders))
            if (written.contains(order.orderID) && !held.contains(order.orderID))
                held.insert(order.orderID, &order);
        for (PrintondemandOrder& order : orders)
            if (const auto it = held.constFind(order.orderID); it != held.cend())
                order = **it;
    }
    m_ledger.readApplied(read);
    m_ledger.readEnded(read);
    // The flag is true only for the setOrders call below and is restored when the scope ends, so
    // ordersChanged handlers can tell a read from a local change.
    const QScopedValueRollback applying(m_applyingRead, true);
    setOrders(orders);
}

QCoro::Task<bool> PrintondemandViewModel::createOrder(QString orderNumber, QString customerName, QString email,
                                                      QString itemType, QString notes, QString price,
                                                      QString shippingCharge, QString trackingNumber,
                                                      QString courierName, std::optional<QByteArray> image) {
    QPointer<PrintondemandViewModel> self(this);
    // The service outlives this view model (shared, or the caller's): once the image is uploaded the create
    // is sent even when the view model goes away meanwhile, so no uploaded image is left unreferenced.
    PrintondemandAPIService* const service = m_service;
    setIsLoading(true);
    // A new order: a read sent before it is answered is older news than the read that follows it.
    const WriteLedger::Moment write = m_ledger.writeSent(QString());
    std::exception_ptr failure;
    try {
        QString imageURL;
        // The image goes up first, so its URL can go into the create body; without an image,
        // imageURL stays a null QString.
        if (image) {
            imageURL = co_await service->uploadProductImage(*image, orderNumber);
            log::line(QStringLiteral("✅ [POD] Image uploaded: ") + imageURL);
        }
        const QUrl url = PrintondemandAPIService::toURL(service->kBaseURL() + QStringLiteral("/create"));
        const PrintondemandAPIService::Body body{
            {QStringLiteral("orderID"), orderNumber},
            {QStringLiteral("userName"), customerName},
            {QStringLiteral("email"), email},
            {QStringLiteral("itemType"), itemType},
            {QStringLiteral("notes"), notes},
            {QStringLiteral("price"), amountText(price)},
            {QStringLiteral("shipping_charge"), amountText(shippingCharge)},
            {QStringLiteral("trackingNumber"), trackingNumber},
            {QStringLiteral("courierName"), courierName},
            {QStringLiteral("imageURL"), imageURL},
        };
        const QByteArray reply = co_await service->post(url, body);
        // The created record itself is not needed (the list is read afresh below); an answer cut
        // after its 2xx status has none.
        if (!reply.isEmpty())
            PrintondemandAPIService::decodeSingle(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    // When the view model is gone, the result still reports whether the create call succeeded; the
    // ledger and the shown state are left alone.
    if (!self)
        co_return !failure;
    if (failure) {
        // Each writeSent ends in exactly one of writeFailed or writeAnswered while the view model
        // lives.
        m_ledger.writeFailed(write);
        fail("❌ [VM] createOrder error: ", failure);
        co_return false;
    }
    m_ledger.writeAnswered(write);
    // The list is read afresh rather than inserting the created record. If that refresh fails,
    // syncOrders has already set errorMessage, but this call still returns true.
    co_await syncOrders();
    if (!self)
        co_return true;
    setSuccessMessage(QStringLiteral("Order ") + wire::isolated(orderNumber) + QStringLiteral(" created."));
    // Lowered again here, because the awaited refresh already lowered it before the success
    // message was set.
    setIsLoading(false);
    co_return true;
}

QCoro::Task<void> PrintondemandViewModel::updateOrderDetails(PrintondemandOrder order, QString customerName,
                                                             QString email, QString itemType, QString notes,
                                                             QString price, QString shippingCharge,
                                                             QDateTime estimatedDelivery) {
    QPointer<PrintondemandViewModel> self(this);
    setIsLoading(true);
    const WriteLedger::Moment write = m_ledger.writeSent(order.orderID);
    std::optional<PrintondemandOrderDTO> updated;
    std::exception_ptr failure;
    try {
        // When updateURL yields no URL, the call fails with invalidURL before anything is sent,
        // and takes the usual failure path.
        const std::optional<QUrl> url = m_service->updateURL(order.orderID, u"/details");
        if (!url)
            throw PrintondemandAPIError::invalidURL();
        const PrintondemandAPIService::Body body{
            {QStringLiteral("userName"), customerName},
            {QStringLiteral("email"), email},
            {QStringLiteral("itemType"), itemType},
            {QStringLiteral("notes"), notes},
            {QStringLiteral("price"), amountText(price)},
            {QStringLiteral("shipping_charge"), amountText(shippingCharge)},
            {QStringLiteral("estimatedDelivery"), wire::isoUtcString(estimatedDelivery)},
        };
        PrintondemandAPIService* const service = m_service;  // this view model may go during the wait
        const QByteArray reply = co_await service->put(*url, body);
        // The PUT reply is turned into the record for this order number, which then replaces the
        // shown order.
        QCoro::Task<PrintondemandOrderDTO> reading = service->recordAfterWrite(reply, order.orderID);
        updated = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("❌ [VM] updateOrderDetails error: ", failure);
        co_return;
    }
    // The shown order is replaced before the ledger hears the answer, so a read applied later
    // finds that answer in m_orders and keeps it.
    replaceOrder(*updated);
    m_ledger.writeAnswered(write);
    setSuccessMessage(QStringLiteral("Order details updated."));
    setIsLoading(false);
}

QCoro::Task<void> PrintondemandViewModel::updateTracking(PrintondemandOrder order, QString trackingNumber,
                                                         QString courierName) {
    QPointer<PrintondemandViewModel> self(this);
    setIsLoading(true);
    const WriteLedger::Moment write = m_ledger.writeSent(order.orderID);
    std::optional<PrintondemandOrderDTO> updated;
    std::exception_ptr failure;
    try {
        // The service call returns the updated record, which takes the same path as in
        // updateOrderDetails.
        updated = co_await m_service->updateTracking(order.orderID, trackingNumber, courierName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("❌ [VM] updateTracking error: ", failure);
        co_return;
    }
    // Shown order first, then writeAnswered, in the same order as updateOrderDetails.
    replaceOrder(*updated);
    m_ledger.writeAnswered(write);
    setSuccessMessage(QStringLiteral("Tracking updated."));
    setIsLoading(false);
}

QCoro::Task<void> PrintondemandViewModel::advanceStatus(PrintondemandOrder order) {
    QPointer<PrintondemandViewModel> self(this);
    setIsLoading(true);
    const WriteLedger::Moment write = m_ledger.writeSent(order.orderID);
    std::optional<PrintondemandOrderDTO> updated;
    std::exception_ptr failure;
    try {
        // The order's next status is left to the service; the view model only shows the record it
        // returns.
        updated = co_await m_service->advanceStatus(order.orderID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("❌ [VM] advanceStatus error: ", failure);
        co_return;
    }
    replaceOrder(*updated);
    m_ledger.writeAnswered(write);
    // No success message here; only the list and the loading state change.
    setIsLoading(false);
}

QCoro::Task<void> PrintondemandViewModel::setStatus(PrintondemandOrder order, PrintondemandOrderStatus status) {
    QPointer<PrintondemandViewModel> self(this);
    setIsLoading(true);
    const WriteLedger::Moment write = m_ledger.writeSent(order.orderID);
    std::optional<PrintondemandOrderDTO> updated;
    std::exception_ptr failure;
    try {
        // The requested status goes to the service; the shown order changes only from its reply.
        updated = co_await m_service->updateStatus(order.orderID, status);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_ledger.writeFailed(write);
        fail("❌ [VM] setStatus error: ", failure);
        co_return;
    }
    // Shown order first, then writeAnswered; like advanceStatus, this path sets no success
    // message.
    replaceOrder(*updated);
    m_ledger.writeAnswered(write);
    setIsLoading(false);
}

}  // namespace quillmoor

#include "moc_PrintondemandViewModel.cpp"
