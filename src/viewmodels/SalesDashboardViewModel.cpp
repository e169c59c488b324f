/*
 * Drives the sales dashboard. loadDashboard fetches the order list, reduces each record to a few
 * figures while streaming the body, and turns them into analytics rows; applyAnalytics then fills
 * every chart property and counts the headline figures up over timed steps. Full Order objects are
 * built only on demand by cachedOrders, from the compressed body or the kept wire records.
 * loadPODDashboard runs a separate coroutine that decodes and analyses print-on-demand orders on
 * the worker. Both loads compare the program-wide count of answered writes before and after, and
 * start over when one changed; replaced lists are freed on the worker.
 */
#include "viewmodels/SalesDashboardViewModel.h"

#include "api/OrderAPI.h"
#include "api/PrintondemandAPIService.h"
#include "platform/BackgroundWorker.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"
#include "records/ApiOrder.h"
#include "records/Order.h"
#include "records/OrderItem.h"
#include "records/PrintondemandAPIError.h"
#include "records/PrintondemandOrderDTO.h"
#include "viewmodels/OrderAnalyticsEngine.h"
#include "viewmodels/WriteLedger.h"

#include <QPointer>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

namespace quillmoor {

namespace {

// Truncates toward zero; a value that is not finite gives 0, one beyond the range the nearest bound.
qint64 truncated(double value) {
    // Examples: 3.9 gives 3, -3.9 gives -3, NaN gives 0, 1e19 gives the qint64 maximum. The
    // ±9.2e18 bounds sit just below 2^63, beyond which the conversion would be undefined.
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

}  // namespace

// A null clock falls back to the system clock. A null podService is allowed, and runPODLoad then
// uses the shared service.
SalesDashboardViewModel::SalesDashboardViewModel(const ServiceConfig& config, PrintondemandAPIService* podService,
                                                 std::shared_ptr<const Clock> clock, QNetworkAccessManager* network,
                                                 QObject* parent)
    : QObject(parent),
      m_config(config),
      m_podService(podService),
      m_clock(clock ? std::move(clock) : Clock::system()),
      m_network(network) {}

// The loaded orders go to the worker to be freed there: the screen closes without the main thread
// freeing tens of thousands of blocks.
SalesDashboardViewModel::~SalesDashboardViewModel() {
    background::disposeLater(std::exchange(m_cachedWire, {}));
    disposeOrders(std::exchange(m_cachedOrders, {}));
    background::disposeLater(std::exchange(m_rows, {}));
}

// Every assignment notifies, also of an equal value.
void SalesDashboardViewModel::setTotalRevenue(double value) {
    m_totalRevenue = value;
    Q_EMIT totalRevenueChanged();
}

void SalesDashboardViewModel::setTotalOrders(qint64 value) {
    m_totalOrders = value;
    Q_EMIT totalOrdersChanged();
}

void SalesDashboardViewModel::setAvgOrderValue(double value) {
    m_avgOrderValue = value;
    Q_EMIT avgOrderValueChanged();
}

void SalesDashboardViewModel::setCustomers(qint64 value) {
    m_customers = value;
    Q_EMIT customersChanged();
}

// Notifies even when the value is unchanged, so loadDashboard's setIsLoading(true) always emits.
void SalesDashboardViewModel::setIsLoading(bool value) {
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void SalesDashboardViewModel::setAnimateIn(bool value) {
    m_animateIn = value;
    Q_EMIT animateInChanged();
}

void SalesDashboardViewModel::setErrorMessage(const std::optional<QString>& value) {
    m_errorMessage = value;
    Q_EMIT errorMessageChanged();
}

void SalesDashboardViewModel::setForecastPoints(QList<ForecastDataPoint> value) {
    m_forecastPoints = std::move(value);
    Q_EMIT forecastPointsChanged();
}

void SalesDashboardViewModel::setPodIsLoading(bool value) {
    m_podIsLoading = value;
    Q_EMIT podIsLoadingChanged();
}

void SalesDashboardViewModel::setPodError(const std::optional<QString>& value) {
    m_podError = value;
    Q_EMIT podErrorChanged();
}

void SalesDashboardViewModel::setForecastGranularity(ForecastGranularity granularity) {
    m_forecastGranularity = granularity;
    Q_EMIT forecastGranularityChanged();
    // The granularity is stored and announced even with no data; the forecast is rebuilt only when
    // a load has kept orders, using a fresh engine over the kept rows.
    if (m_cachedCount == 0)
        return;
    const std::unique_ptr<OrderAnalyticsEngine> engine = makeEngine();
    QList<ForecastDataPoint> points = seasonalForecast(*engine);
    // Emitted before the assignment, so the view can animate the forecastPoints change with an
    // ease-in-out of 0.4.
    Q_EMIT animatedChange(QByteArrayLiteral("forecastPoints"), AnimationDescription::easeInOut(0.4));
    setForecastPoints(std::move(points));
}

std::unique_ptr<OrderAnalyticsEngine> SalesDashboardViewModel::makeEngine() const {
    // Each call builds a new engine over the kept rows on the current calendar; nothing is cached
    // between calls.
    return std::make_unique<OrderAnalyticsEngine>(m_rows, m_clock, Calendar::current());
}

QList<ForecastDataPoint> SalesDashboardViewModel::seasonalForecast(const OrderAnalyticsEngine& engine) const {
    const ForecastGranularity granularity = m_forecastGranularity;
    // The projection is computed from the history just read and appended after it.
    QList<ForecastDataPoint> points = engine.forecastHistory(granularity);
    points += engine.projectedPoints(points, granularity);
    return points;
}

namespace {

// Whether a write was answered anywhere in the program since `answered` writes had been: figures read
// before it may not show it, and are read again before anything of them is shown.
bool writtenSince(quint64 answered) {
    // The count works as a version number: 7 taken when the request left and 8 now means a write
    // was answered meanwhile.
    if (WriteLedger::answeredEverywhere() == answered)
        return false;
    quillmoor::log::line(QStringLiteral("↩︎ [Dashboard] A write was answered while the list was read: reading it again"));
    return true;
}

}  // namespace

void SalesDashboardViewModel::loadDashboard() {
    setIsLoading(true);
    setAnimateIn(false);
    // The entry animation is reset together with the loading state, so it replays after each load.
    setErrorMessage(std::nullopt);
    const QPointer<SalesDashboardViewModel> self(this);
    // Taken before the request, so any write answered while it runs makes the reply stale.
    const quint64 writes = WriteLedger::answeredEverywhere();
    requestDecoded<FetchedOrders>(
        QStringLiteral("/orders"), [](QByteArray body) { return readFetchedOrders(std::move(body)); }, "GET",
        std::nullopt, &m_config, m_network, background::Urgency::userWaits)
        .subscribe(
            [self, writes](FetchedOrders fetched) {
                if (!self)
                    return;
                // A stale reply is dropped, and loadDashboard starts over with a fresh count; this
                // repeats for as long as writes keep landing during fetches.
                if (writtenSince(writes)) {
                    self->loadDashboard();
                    return;
                }
                self->applyOrders(std::move(fetched));
            },
            [self](OrderAPIError error) {
                if (!self)
                    return;
                // On failure the previous figures stay; only the loading state and the error
                // change.
                self->setIsLoading(false);
                self->setErrorMessage(error.description());
            })
        .disposed(m_disposeBag);
}

std::shared_ptr<Order> SalesDashboardViewModel::makeAnalyticsOrder(const APIOrder& wire) const {
    // Uses the clock's current time; cachedOrders calls the other overload with the load's time,
    // so all orders of one load share one now.
    return makeAnalyticsOrder(wire, m_clock->now());
}

std::shared_ptr<Order> SalesDashboardViewModel::makeAnalyticsOrder(const APIOrder& wire, const QDateTime& now) const {
    // The name and email are both made from the user ID and the configured domain: user 42 becomes
    // "user_42@" followed by the domain.
    const QString address = QStringLiteral("user_") + QString::number(wire.userID) + u'@' +
                            m_config.serviceDomain();
    Order::Fields fields;
    fields.orderID = wire.orderID;
    fields.customerName = address;
    fields.customerEmail = address;
    // An unknown status string falls back to active, and a missing start date makes createdAt the
    // given now.
    fields.status = fromRaw<OrderStatus>(wire.status).value_or(OrderStatus::active);
    fields.createdAt = wire.startDate.value_or(now);
    fields.updatedAt = now;
    fields.artistID = wire.artistID;
    fields.startDate = wire.startDate;
    fields.endDate = wire.endDate;
    fields.items.reserve(wire.items.size());
    for (qsizetype i = 0; i < wire.items.size(); ++i) {
        // Item IDs count from 1 within the order: order "A7" gets "A7-1", "A7-2" and so on.
        const QString itemID = wire.orderID + u'-' + QString::number(i + 1);
        fields.items.append(OrderItem::fromApiItem(wire.items[i], itemID, wire.itemURLs, now));
    }
    return Order::create(std::move(fields));
}

namespace {

SalesDashboardViewModel::OrderFigures figuresOf(const APIOrder& wire) {
    // The total adds price and additionalFee over the items in list order, the same sum the rows
    // carry; the start date is kept as epoch milliseconds.
    double total = 0.0;
    for (const APIOrderItem& item : wire.items)
        total += item.price + item.additionalFee;
    return {wire.userID, fromRaw<OrderStatus>(wire.status).value_or(OrderStatus::active),
            wire.startDate ? std::optional<qint64>(wire.startDate->toMSecsSinceEpoch()) : std::nullopt, wire.artistID,
            total};
}

}  // namespace

SalesDashboardViewModel::FetchedOrders SalesDashboardViewModel::readFetchedOrders(QByteArray body) {
    FetchedOrders fetched;
    // One record at a time, straight from the body: neither the whole list nor a parsed document of it.
    OrderListResponse::visitBody(
        body, [&](const APIOrder& wire) { fetched.figures.push_back(figuresOf(wire)); },
        [&](qsizetype count) { fetched.figures.reserve(size_t(count)); });
    // A 10,000-order body shrinks about eightfold; only cachedOrders() ever reads it again.
    fetched.compressedBody = qCompress(body, 1);
    // squeeze drops any spare capacity, since the body is kept for as long as this load stays
    // current.
    fetched.compressedBody.squeeze();
    return fetched;
}

std::vector<OrderAnalyticsEngine::Row> SalesDashboardViewModel::rowsOf(const std::vector<OrderFigures>& figures,
                                                                       const QDateTime& now) const {
    // The rows are what makeAnalyticsOrder would give, read without building the orders: the
    // customer address, the exact status, the start date or now, the artist and the total of the
    // items in list order.
    const qint64 nowMsecs = now.isValid() ? now.toMSecsSinceEpoch() : 0;
    const QString domain = u'@' + m_config.serviceDomain();
    std::vector<OrderAnalyticsEngine::Row> rows;
    rows.reserve(figures.size());
    // An order without a start date takes nowMsecs, which is 0 when now is invalid.
    for (const OrderFigures& order : figures)
        rows.push_back(OrderAnalyticsEngine::Row{QStringLiteral("user_") + QString::number(order.userID) + domain,
                                                 order.status, order.startMsecs.value_or(nowMsecs), order.artistID,
                                                 order.total});
    return rows;
}

// Overload for an already decoded response: the wire records themselves are kept for cachedOrders,
// with no compressed body.
void SalesDashboardViewModel::applyOrders(const OrderListResponse& reply) {
    const QDateTime now = m_clock->now();
    std::vector<OrderFigures> figures;
    figures.reserve(size_t(reply.orders.size()));
    for (const APIOrder& wire : reply.orders)
        figures.push_back(figuresOf(wire));
    keepOrders(reply.orders, {}, {}, true, rowsOf(figures, now), now);
    applyAnalytics(*makeEngine());
}

void SalesDashboardViewModel::applyOrders(FetchedOrders fetched) {
    const QDateTime now = m_clock->now();
    std::vector<OrderAnalyticsEngine::Row> rows = rowsOf(fetched.figures, now);
    // Only the compressed body is kept; the orders stay pending until cachedOrders needs them.
    keepOrders({}, std::move(fetched.compressedBody), {}, true, std::move(rows), now);
    applyAnalytics(*makeEngine());
}

// Null entries are skipped when building the rows but stay in the kept list, and nothing is left
// pending.
void SalesDashboardViewModel::applyOrders(QList<std::shared_ptr<Order>> orders) {
    std::vector<OrderAnalyticsEngine::Row> rows;
    rows.reserve(size_t(orders.size()));
    for (const std::shared_ptr<Order>& order : std::as_const(orders))
        if (order)
            rows.push_back(OrderAnalyticsEngine::rowOf(*order));
    keepOrders({}, {}, std::move(orders), false, std::move(rows), m_clock->now());
    applyAnalytics(*makeEngine());
}

void SalesDashboardViewModel::keepOrders(QList<APIOrder> wire, QByteArray compressedBody,
                                         QList<std::shared_ptr<Order>> orders, bool ordersPending,
                                         std::vector<OrderAnalyticsEngine::Row> rows, const QDateTime& loadedAt) {
    // The count follows the rows while orders are pending and the order list otherwise, null
    // entries included.
    m_cachedCount = ordersPending ? qsizetype(rows.size()) : orders.size();
    // What the new load replaces is destroyed on the worker (a large list takes tens of milliseconds).
    background::disposeLater(std::exchange(m_cachedWire, std::move(wire)));
    m_cachedBody = std::move(compressedBody);
    disposeOrders(std::exchange(m_cachedOrders, std::move(orders)));
    background::disposeLater(std::exchange(m_rows, std::move(rows)));
    m_cachedOrdersPending = ordersPending;
    m_loadedAt = loadedAt;
}

// Builds the orders on the first call after a pending load and serves m_cachedOrders after that;
// the flag is cleared first.
const QList<std::shared_ptr<Order>>& SalesDashboardViewModel::cachedOrders() const {
    if (m_cachedOrdersPending) {
        m_cachedOrdersPending = false;
        // A fetched load kept its reply body: its records are decoded again, here, once.
        QList<APIOrder> wireOrders =
            m_cachedBody.isEmpty() ? m_cachedWire : OrderListResponse::fromBody(qUncompress(m_cachedBody)).orders;
        QList<std::shared_ptr<Order>> orders;
        orders.reserve(wireOrders.size());
        for (const APIOrder& wire : std::as_const(wireOrders))
            orders.append(makeAnalyticsOrder(wire, m_loadedAt));
        // Only this local list goes to the worker; m_cachedWire keeps its records.
        background::disposeLater(std::move(wireOrders));
        m_cachedOrders = std::move(orders);
    }
    return m_cachedOrders;
}

double SalesDashboardViewModel::countUpFraction(int step) {
    // Ease-out cubic, 1 − (1 − step/steps)³: with 40 steps, step 20 gives 1 − 0.125 = 0.875, and
    // the last step gives exactly 1.
    const double remaining = 1.0 - double(step) / double(kCountUpSteps);
    return 1.0 - remaining * remaining * remaining;
}

void SalesDashboardViewModel::applyAnalytics(const OrderAnalyticsEngine& engine) {
    // Each chart property is assigned and announced in turn before loading ends and the headline
    // figures start counting up.
    m_monthlyRevenue = engine.monthlyRevenue(false);
    Q_EMIT monthlyRevenueChanged();
    m_weeklyRevenue = engine.weeklyRevenue();
    Q_EMIT weeklyRevenueChanged();
    m_revenueCategories = engine.revenueByCategory();
    Q_EMIT revenueCategoriesChanged();
    m_topCustomers = engine.topCustomers(5);
    Q_EMIT topCustomersChanged();
    m_artistPerformances = engine.artistPerformance();
    Q_EMIT artistPerformancesChanged();
    m_revenueForecast = engine.revenueForecast(0.1);
    Q_EMIT revenueForecastChanged();
    setForecastPoints(seasonalForecast(engine));
    setIsLoading(false);
    // Emitted before setAnimateIn(true), so the view applies the spring to that change.
    Q_EMIT animatedChange(QByteArrayLiteral("animateIn"), AnimationDescription::spring(0.8, 0.7, 0.0));
    setAnimateIn(true);

    const double total = engine.totalRevenue();
    const qint64 count = engine.orderCount();
    // The average is 0 when there are no orders, instead of dividing by zero.
    const double average = count > 0 ? total / double(count) : 0.0;
    const qint64 customerCount = engine.uniqueCustomerCount();
    // The 40 steps run on Qt's animation clock, so they move with every other animation: each is
    // applied at the first frame past its time (every one of them, in order, also when a frame comes
    // late). A newer load's count-up replaces a running one; the count-up stops with the view model.
    delete findChild<QVariantAnimation*>(QStringLiteral("countUp"), Qt::FindDirectChildrenOnly);
    auto* countUp = new QVariantAnimation(this);
    countUp->setObjectName(QStringLiteral("countUp"));
    // The duration is steps × step length, so currentTime / kCountUpStepMs reaches kCountUpSteps
    // exactly at the end.
    countUp->setDuration(kCountUpSteps * kCountUpStepMs);
    countUp->setStartValue(0.0);
    countUp->setEndValue(1.0);
    connect(countUp, &QVariantAnimation::valueChanged, this,
            [this, countUp, applied = 0, total, count, average, customerCount](const QVariant&) mutable {
                // min caps the step at the last one. The loop applies skipped steps one by one:
                // with applied at 1 and a frame at step 4, it runs steps 2, 3 and 4.
                const int step = std::min(kCountUpSteps, countUp->currentTime() / kCountUpStepMs);
                while (applied < step)
                    applyCountUpStep(++applied, total, count, average, customerCount);
            });
    // DeleteWhenStopped frees the animation when it ends; as a child of this view model, it also
    // goes when the view model does.
    countUp->start(QAbstractAnimation::DeleteWhenStopped);
}

void SalesDashboardViewModel::applyCountUpStep(int step, double total, qint64 count, double average,
                                               qint64 customerCount) {
    const double eased = countUpFraction(step);
    setTotalRevenue(total * eased);
    setAvgOrderValue(average * eased);
    // Counts are truncated, so they stay below their target until the last step, where eased is 1.
    setTotalOrders(truncated(double(count) * eased));
    setCustomers(truncated(double(customerCount) * eased));
}

void SalesDashboardViewModel::loadPODDashboard() {
    setPodIsLoading(true);
    setPodError(std::nullopt);
    // Detached: the task frees itself when it ends, and checks this view model after its wait.
    (void)runPODLoad();
}

QCoro::Task<> SalesDashboardViewModel::runPODLoad() {
    const QPointer<SalesDashboardViewModel> self(this);
    // The service is chosen once, when the load starts; the shared service is used when none was
    // given.
    PrintondemandAPIService& service = m_podService ? *m_podService : PrintondemandAPIService::shared();
    const std::shared_ptr<const Clock> clock = m_clock;
    // The records are decoded, converted and counted in one step on the worker (and freed there),
    // on a clock standing at the moment the reply came.
    struct Figures {
        PODKPIs kpis;
        QList<PODStatusBucket> buckets;
        QList<PODMonthlyTrend> trend;
        QList<PrintondemandOrder> recent;
    };
    std::optional<Figures> figures;
    std::optional<QString> failure;
    // Taken before the fetch, so a write answered during the fetch or the analysis restarts the
    // load.
    const quint64 writes = WriteLedger::answeredEverywhere();
    try {
        QCoro::Task<QByteArray> fetching = service.fetchAllOrdersBody(background::Urgency::userWaits);
        QByteArray body = co_await fetching;
        // Checked right after the fetch, so no work is handed to the worker for a view model that
        // is already gone.
        if (!self)
            co_return;
        auto analysing = background::onWorker(
            background::Urgency::userWaits,
            [body = std::move(body), now = clock->now(), calendar = Calendar::current()]() mutable {
                // Each record is converted as it is read: no list of the wire records beside the orders.
                QList<PrintondemandOrder> orders;
                // now is read once, when the reply arrives. Each conversion uses it, and the
                // engine's FixedClock stands at it, so months and figures share one instant.
                PrintondemandAPIService::visitList(
                    body, [&](const PrintondemandOrderDTO& dto) { orders.append(PrintondemandOrder::fromDto(dto, now)); },
                    [&](qsizetype count) { orders.reserve(count); });
                // The body is freed before the engine runs, which lowers peak memory while the
                // orders are analysed.
                body = QByteArray();
                const PODAnalyticsEngine engine(std::move(orders), std::make_shared<FixedClock>(now),
                                                std::move(calendar));
                return Figures{engine.kpis(), engine.statusBuckets(), engine.monthlyTrend(), engine.recentOrders()};
            });
        figures = co_await analysing;
    } catch (const PrintondemandAPIError& error) {
        // Errors become text: the service error's description, the exception's what(), or a
        // generic message for anything else.
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("The print-on-demand orders could not be loaded.");
    }
    if (!self)
        co_return;
    if (failure) {
        // On failure the previous print-on-demand figures stay; only the error and the loading
        // state change.
        self->setPodError(failure);
        self->setPodIsLoading(false);
        co_return;
    }
    if (writtenSince(writes)) {
        (void)self->runPODLoad();
        co_return;
    }
    // Each figure is moved in and announced separately, and podIsLoading falls last, so views see
    // the complete set.
    self->m_podKPIs = std::move(figures->kpis);
    Q_EMIT self->podKPIsChanged();
    self->m_podStatusBuckets = std::move(figures->buckets);
    Q_EMIT self->podStatusBucketsChanged();
    self->m_podMonthlyTrend = std::move(figures->trend);
    Q_EMIT self->podMonthlyTrendChanged();
    self->m_podRecentOrders = std::move(figures->recent);
    Q_EMIT self->podRecentOrdersChanged();
    self->setPodIsLoading(false);
}

}  // namespace quillmoor

#include "moc_SalesDashboardViewModel.cpp"
