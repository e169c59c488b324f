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
    QByteArray body;
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> fetching = runService()->fetchAllOrdersBody();
        body = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const FetchFailure described = FetchFailure::from<PrintondemandAPIError>(failure);
        self->finishWithFailure(ticket, described.description, didFailNotification, described.error);
        co_return;
    }
    // Decoded on the worker as fetchAllOrders decodes it (the same records and failures); only the identifiers and states outlive
    // the worker's step unless there is something to announce.
    self->finishWithBody<PrintondemandOrderDTO, PrintondemandAPIError>(
        ticket, std::move(body),
        // Read one record at a time straight from the body, as each visit reaches them: neither the
        // whole list nor a parsed document of it is held.
        [](const QByteArray& data, const std::function<void(PrintondemandOrderDTO)>& each) {
            PrintondemandAPIService::visitList(data, each);
        },
        didFailNotification, [](const PrintondemandOrderDTO& order) { return order.orderID; },
        [](const PrintondemandOrderDTO& order) { return order.status.value_or(QString()); },
        [self](const QList<PrintondemandOrderDTO>& fetched, const SnapshotDiff& diff, const PollSnapshot& current) {
            self->announceOrderChanges(didUpdateNotification, QVariant::fromValue(fetched), diff, current,
                                       {QStringLiteral("New print-on-demand order 🖨️"), QStringLiteral("pod-new-"),
                                        QStringLiteral("POD order updated"), QStringLiteral("pod-status-")});
        });
}

}  // namespace quillmoor

#include "moc_PrintOnDemandPollingService.cpp"
