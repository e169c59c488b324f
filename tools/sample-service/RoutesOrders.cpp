#include "SampleOrders.h"
#include "SampleService.h"

namespace quillmoor::sample {

// The portrait order list: { "Orders": [ … ] } over the in-memory orders.
void registerOrderRoutes(SampleService& service) {
    service.route("GET", QStringLiteral("/api/orders"), [](const Request&, const QStringList&, Data& data) {
        return listReply(data, QStringLiteral("orders"), makeOrderListReply(data.orders));
    });
}

}  // namespace quillmoor::sample
