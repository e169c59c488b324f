#pragma once
// Watches the print-on-demand orders every 60 s: announces new orders and status changes (the
// status text as the service sends it, the empty text when it sends none), and posts
// "polling.pod.didUpdate" before the notices. Removed orders are counted and listed but not
// announced. See ChangePoller for the shared scheme.
//
// Notices (success true):
//   new order        "New print-on-demand order 🖨️"  body <orderID>               id "pod-new-<orderID>"
//   status changed   "POD order updated"              body "<orderID> → <status>"  id "pod-status-<orderID>"
// Notifications:
//   "polling.pod.didUpdate"  "orders" (QList<PrintondemandOrderDTO>, as fetched), "newOrderIDs",
//                            "removedOrderIDs", "changedOrderIDs" (QStringList)
//   "polling.pod.didError"   "error" (PrintondemandAPIError)
//
// The fetch is PrintondemandAPIService::fetchAllOrders on a client of the poller's own, made from
// the shared configuration for each run, so that stop() can abort a fetch in flight.

#include "polling/ChangePoller.h"
#include "records/PrintondemandOrderDTO.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace quillmoor {

class PrintondemandAPIService;

class PrintOnDemandPollingService final : public ChangePoller {
    Q_OBJECT
public:
    static constexpr const char* didUpdateNotification = "polling.pod.didUpdate";
    static constexpr const char* didFailNotification = "polling.pod.didError";
    static constexpr std::chrono::seconds defaultInterval{60};

    explicit PrintOnDemandPollingService(PollerServices services = {}, QObject* parent = nullptr);
    ~PrintOnDemandPollingService() override;

    static PrintOnDemandPollingService& shared();

protected:
    void poll(Ticket ticket) override;

private:
    QCoro::Task<> fetch(Ticket ticket);
    PrintondemandAPIService* runService();
    QPointer<PrintondemandAPIService> m_service;  // a child of the run context
};

}  // namespace quillmoor
