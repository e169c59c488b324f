#include "polling/PrintOnDemandPollingService.h"

#include "api/PrintondemandAPIService.h"
#include "records/PrintondemandAPIError.h"

#include <QCoreApplication>

#include <exception>

namespace quillmoor {

PrintOnDemandPollingService::PrintOnDemandPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[POD Polling]"), QStringLiteral(" orders."), defaultInterval, FirstPoll::Deferred,
                   std::move(services), parent) {}

PrintOnDemandPollingService::~PrintOnDemandPollingService() = default;

PrintOnDemandPollingService& PrintOnDemandPollingService::shared() {
    static PrintOnDemandPollingService* poller = [] {
        auto* p = new PrintOnDemandPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

PrintondemandAPIService* PrintOnDemandPollingService::runService() {
    if (!m_service || m_service->parent() != runContext())
        m_service = new PrintondemandAPIService(services().config, &notices(), nullptr, &network(), runContext());
    return m_service;
}

void PrintOnDemandPollingService::poll(Ticket ticket) {
    fetch(ticket);
}

QCoro::Task<> PrintOnDemandPollingService::fetch(Ticket ticket) {
    QPointer<PrintOnDemandPollingService> self(this);
    std::optional<QList<PrintondemandOrderDTO>> orders;
    FetchFailure failure;
    try {
        QCoro::Task<QList<PrintondemandOrderDTO>> fetching = runService()->fetchAllOrders();
        orders = co_await fetching;
    } catch (...) {
        failure = FetchFailure::from<PrintondemandAPIError>(std::current_exception());
    }
    if (self)
        self->finishFetch(ticket, orders, failure, didFailNotification,
                          [&](const QList<PrintondemandOrderDTO>& fetched) { self->handleFetchedOrders(fetched); });
}

void PrintOnDemandPollingService::forgetSnapshots() {
    m_snapshot = {};
}

void PrintOnDemandPollingService::handleFetchedOrders(const QList<PrintondemandOrderDTO>& orders) {
    applyFetched(
        orders, m_snapshot, nullptr, [](const PrintondemandOrderDTO& order) { return order.orderID; },
        [](const PrintondemandOrderDTO& order) { return order.status.value_or(QString()); },
        [&](const SnapshotDiff& diff, const PollSnapshot& current, const auto&) {
            postNotification(QString::fromLatin1(didUpdateNotification),
                             {{QStringLiteral("orders"), QVariant::fromValue(orders)},
                              {QStringLiteral("newOrderIDs"), diff.added},
                              {QStringLiteral("removedOrderIDs"), diff.removed},
                              {QStringLiteral("changedOrderIDs"), diff.changed}});

            for (const QString& id : diff.added)
                postNotice(QStringLiteral("New print-on-demand order 🖨️"), id, true, QStringLiteral("pod-new-") + id);
            for (const QString& id : diff.changed)
                postNotice(QStringLiteral("POD order updated"),
                           id + QStringLiteral(" → ") + current.states.value(id, QStringLiteral("Unknown")), true,
                           QStringLiteral("pod-status-") + id);
        });
}

}  // namespace quillmoor
