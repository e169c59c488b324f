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
        self->finishFetch(ticket, std::move(orders), failure, didFailNotification,
                          static_cast<RecordTable<PrintondemandOrderDTO>*>(nullptr),
                          [](const PrintondemandOrderDTO& order) { return order.orderID; },
                          [](const PrintondemandOrderDTO& order) { return order.status.value_or(QString()); },
                          [self](const QList<PrintondemandOrderDTO>& fetched, const SnapshotDiff& diff,
                                 const PollSnapshot& current, const auto&) {
                              self->announceOrderChanges(
                                  didUpdateNotification, QVariant::fromValue(fetched), diff, current,
                                  {QStringLiteral("New print-on-demand order 🖨️"), QStringLiteral("pod-new-"),
                                   QStringLiteral("POD order updated"), QStringLiteral("pod-status-")});
                          });
}

}  // namespace quillmoor
