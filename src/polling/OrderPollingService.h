#pragma once
// Watches the portrait orders every 30 s: announces new orders and status changes (the order's
// "Status" text as the service sends it), and posts "polling.ordersDidUpdate" before the notices.
// Removed orders are counted and listed but not announced. See ChangePoller for the shared scheme.
//
// Notices (success true):
//   new order        "New order received 🎉"  body <orderID>                   id "new-order-<orderID>"
//   status changed   "Order status updated"   body "<orderID> → <status>"      id "order-status-<orderID>"
// Notifications:
//   "polling.ordersDidUpdate"   "orders" (QList<APIOrder>, as fetched), "newOrderIDs",
//                               "removedOrderIDs", "changedOrderIDs" (QStringList)
//   "polling.didEncounterError" "error" (OrderAPIError)

#include "api/RequestSingle.h"
#include "polling/ChangePoller.h"
#include "records/ApiOrder.h"

#include <QList>

namespace quillmoor {

class OrderAPIError;

class OrderPollingService final : public ChangePoller {
    Q_OBJECT
public:
    static constexpr const char* didUpdateNotification = "polling.ordersDidUpdate";
    static constexpr const char* didFailNotification = "polling.didEncounterError";
    static constexpr std::chrono::seconds defaultInterval{30};

    explicit OrderPollingService(PollerServices services = {}, QObject* parent = nullptr);
    ~OrderPollingService() override;

    // The process-wide poller, created on first use and never destroyed.
    static OrderPollingService& shared();

protected:
    void poll(Ticket ticket) override;
    void abortRequests() override;

private:
    void handleBody(const Ticket& ticket, QByteArray body);

    QList<Disposable> m_subscriptions;  // polls in flight
};

}  // namespace quillmoor
