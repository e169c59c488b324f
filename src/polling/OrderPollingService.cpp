/*
 * Polls the orders endpoint with a GET through requestBody and hands the raw body, or the
 * OrderAPIError, to ChangePoller's finishing helpers. Those helpers compare orders by orderID and
 * status, and let announceOrderChanges post the update and the notices. Each request's Disposable
 * stays in m_subscriptions while it may still run, so abortRequests, which the destructor also
 * calls, can dispose every poll still in flight. Callbacks reach the poller only through a
 * QPointer and do nothing once it is gone.
 */
#include "polling/OrderPollingService.h"

#include "api/OrderAPI.h"
#include "platform/BackgroundWorker.h"
#include "records/ApiOrder.h"

#include <QCoreApplication>

namespace quillmoor {

// Unlike the user and print-on-demand pollers, this one asks ChangePoller for its first poll
// immediately rather than deferred.
OrderPollingService::OrderPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[Order Polling]"), QStringLiteral(" orders."), defaultInterval,
                   FirstPoll::Immediately, std::move(services), parent) {}

OrderPollingService::~OrderPollingService() {
    // Disposes the polls still in flight while m_subscriptions still exists.
    abortRequests();
}

OrderPollingService& OrderPollingService::shared() {
    // Built once, never deleted, and moved to the application's thread if first asked for
    // elsewhere, so its timers and queued slots run there.
    static OrderPollingService* poller = [] {
        auto* p = new OrderPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

void OrderPollingService::poll(Ticket ticket) {
    // Drops finished subscriptions first, so the list holds only live ones instead of growing by
    // one each poll.
    m_subscriptions.removeIf([](const Disposable& subscription) { return subscription.isDisposed(); });
    QPointer<OrderPollingService> self(this);
    const Disposable subscription =
        requestBody(QStringLiteral("/orders"), "GET", std::nullopt, &services().config, &network())
            .subscribe(
                [self, ticket](QByteArray body) {
                    if (self)
                        self->handleBody(ticket, std::move(body));
                },
                [self, ticket](OrderAPIError error) {
                    if (self)
                        self->finishWithFailure(ticket, error.description(), didFailNotification,
                                                QVariant::fromValue(error));
                });
    // A subscription already disposed when subscribe returns needs no aborting and is not kept.
    if (!subscription.isDisposed())
        m_subscriptions.append(subscription);
}

void OrderPollingService::abortRequests() {
    // Empties the member before disposing, so code run by a dispose never sees the list being
    // iterated.
    const QList<Disposable> subscriptions = std::exchange(m_subscriptions, {});
    for (Disposable subscription : subscriptions)
        subscription.dispose();
}

void OrderPollingService::handleBody(const Ticket& ticket, QByteArray body) {
    // Decoded as requestSingle decodes the list; only the identifiers and states outlive the
    // worker's step unless there is something to announce.
    finishWithBody<APIOrder, OrderAPIError>(
        ticket, std::move(body),
        [](const QByteArray& data, const std::function<void(APIOrder)>& each) {
            // Read as requestSingle decodes it, one record at a time straight from the body (no
            // parsed document of the whole list).
            try {
                OrderListResponse::visitBody(data, each);
            } catch (const JsonError& e) {
                // Rethrown as the error type finishWithBody is instantiated with, so a malformed
                // body ends like a failed request.
                throw OrderAPIError::decodingError(e.message());
            }
        },
        didFailNotification, [](const APIOrder& order) { return order.orderID; },
        [](const APIOrder& order) { return order.status; },
        [this](const QList<APIOrder>& fetched, const SnapshotDiff& diff, const PollSnapshot& current) {
            announceOrderChanges(didUpdateNotification, QVariant::fromValue(fetched), diff, current,
                                 {QStringLiteral("New order received 🎉"), QStringLiteral("new-order-"),
                                  QStringLiteral("Order status updated"), QStringLiteral("order-status-")});
        });
}

}  // namespace quillmoor

#include "moc_OrderPollingService.cpp"
