#pragma once
// Everything the sales dashboard shows, and its two independent loads:
//
//  - loadDashboard(): GET "/orders", decoded as strictly as requestSingle decodes it; on the
//    background worker each fetched record is read down to the few figures the analytics need as it
//    is decoded, so that no full list of records is ever held (the reply body stays, compressed,
//    for cachedOrders). OrderAnalyticsEngine fills the series,
//    rankings and forecasts (applyAnalytics). The in-memory Orders of the reply (cachedOrders) are
//    built only when asked for. The four headline figures then count up to their targets in 40
//    eased steps over 1.6 s. isLoading is true from the call until the reply is handled.
//  - loadPODDashboard(): the print-on-demand orders through PrintondemandAPIService; the
//    PODAnalyticsEngine fills the four print-on-demand properties. podIsLoading likewise.
//
// Assigning forecastGranularity always stores (and notifies), then recomputes forecastPoints from
// cachedOrders when there are any. Every property notifies on every assignment, also of an equal
// value. All state lives on the main thread.
//
// Animations: two changes are meant to be shown animated. Just before such an assignment the view
// model emits animatedChange(property name, description) with a plain description of the curve; a
// screen that animates applies the following change of that property with it. The property always
// takes its new value at once.
//
// Writes: a list read while a write was answered anywhere in the program (an order changed on the
// orders screen whose answer comes while the dashboard reads) may not show it; its figures are not
// shown, the list is read again.
//
// Lifetime: the order request is cancelled when the view model goes (its dispose bag), the count-up
// is an animation owned by the view model, and the print-on-demand task checks that the view model
// still exists before it touches it: a closed dashboard is never touched.

#include "api/RequestSingle.h"
#include "api/ServiceConfig.h"
#include "platform/Clock.h"
#include "records/AnalyticsRecords.h"
#include "records/ApiOrder.h"
#include "records/PrintondemandOrder.h"
#include "viewmodels/OrderAnalyticsEngine.h"
#include "viewmodels/PODAnalyticsEngine.h"
#include "viewmodels/SeasonalForecast.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quillmoor {

class Order;
class PrintondemandAPIService;

// A plain description of an animation curve for the user-interface layer.
struct AnimationDescription {
    enum class Curve { spring, easeInOut };
    Curve curve = Curve::easeInOut;
    double response = 0.0;         // spring: seconds
    double dampingFraction = 0.0;  // spring
    double blendDuration = 0.0;    // spring: seconds
    double duration = 0.0;         // ease-in-out: seconds

    static AnimationDescription spring(double response, double dampingFraction, double blendDuration) {
        return AnimationDescription{Curve::spring, response, dampingFraction, blendDuration, 0.0};
    }
    static AnimationDescription easeInOut(double duration) {
        return AnimationDescription{Curve::easeInOut, 0.0, 0.0, 0.0, duration};
    }
    friend bool operator==(const AnimationDescription&, const AnimationDescription&) = default;
};

class SalesDashboardViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double totalRevenue READ totalRevenue NOTIFY totalRevenueChanged)
    Q_PROPERTY(qint64 totalOrders READ totalOrders NOTIFY totalOrdersChanged)
    Q_PROPERTY(double avgOrderValue READ avgOrderValue NOTIFY avgOrderValueChanged)
    Q_PROPERTY(qint64 customers READ customers NOTIFY customersChanged)
    Q_PROPERTY(QList<quillmoor::MonthlyRevenue> monthlyRevenue READ monthlyRevenue NOTIFY monthlyRevenueChanged)
    Q_PROPERTY(QList<quillmoor::WeeklyRevenue> weeklyRevenue READ weeklyRevenue NOTIFY weeklyRevenueChanged)
    Q_PROPERTY(QList<quillmoor::RevenueCategory> revenueCategories READ revenueCategories NOTIFY revenueCategoriesChanged)
    Q_PROPERTY(QList<quillmoor::TopCustomer> topCustomers READ topCustomers NOTIFY topCustomersChanged)
    Q_PROPERTY(QList<quillmoor::ArtistPerformance> artistPerformances READ artistPerformances NOTIFY
                   artistPerformancesChanged)
    Q_PROPERTY(QList<quillmoor::MonthlyRevenue> revenueForecast READ revenueForecast NOTIFY revenueForecastChanged)
    Q_PROPERTY(QList<quillmoor::ForecastDataPoint> forecastPoints READ forecastPoints NOTIFY forecastPointsChanged)
    Q_PROPERTY(quillmoor::ForecastGranularity forecastGranularity READ forecastGranularity WRITE setForecastGranularity
                   NOTIFY forecastGranularityChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool animateIn READ animateIn NOTIFY animateInChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(quillmoor::PODKPIs podKPIs READ podKPIs NOTIFY podKPIsChanged)
    Q_PROPERTY(QList<quillmoor::PODStatusBucket> podStatusBuckets READ podStatusBuckets NOTIFY podStatusBucketsChanged)
    Q_PROPERTY(QList<quillmoor::PODMonthlyTrend> podMonthlyTrend READ podMonthlyTrend NOTIFY podMonthlyTrendChanged)
    Q_PROPERTY(QList<quillmoor::PrintondemandOrder> podRecentOrders READ podRecentOrders NOTIFY podRecentOrdersChanged)
    Q_PROPERTY(bool podIsLoading READ podIsLoading NOTIFY podIsLoadingChanged)
    Q_PROPERTY(std::optional<QString> podError READ podError NOTIFY podErrorChanged)

public:
    static constexpr int kCountUpSteps = 40;
    static constexpr int kCountUpStepMs = 40;

    // Null collaborators mean the shared instances: ServiceConfig::shared(), Http::manager(),
    // PrintondemandAPIService::shared(), the system clock.
    explicit SalesDashboardViewModel(const ServiceConfig& config = ServiceConfig::shared(),
                                     PrintondemandAPIService* podService = nullptr,
                                     std::shared_ptr<const Clock> clock = Clock::system(),
                                     QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~SalesDashboardViewModel() override;

    double totalRevenue() const { return m_totalRevenue; }
    qint64 totalOrders() const { return m_totalOrders; }
    double avgOrderValue() const { return m_avgOrderValue; }
    qint64 customers() const { return m_customers; }
    const QList<MonthlyRevenue>& monthlyRevenue() const { return m_monthlyRevenue; }
    const QList<WeeklyRevenue>& weeklyRevenue() const { return m_weeklyRevenue; }
    const QList<RevenueCategory>& revenueCategories() const { return m_revenueCategories; }
    const QList<TopCustomer>& topCustomers() const { return m_topCustomers; }
    const QList<ArtistPerformance>& artistPerformances() const { return m_artistPerformances; }
    const QList<MonthlyRevenue>& revenueForecast() const { return m_revenueForecast; }
    const QList<ForecastDataPoint>& forecastPoints() const { return m_forecastPoints; }
    ForecastGranularity forecastGranularity() const { return m_forecastGranularity; }
    bool isLoading() const { return m_isLoading; }
    bool animateIn() const { return m_animateIn; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const PODKPIs& podKPIs() const { return m_podKPIs; }
    const QList<PODStatusBucket>& podStatusBuckets() const { return m_podStatusBuckets; }
    const QList<PODMonthlyTrend>& podMonthlyTrend() const { return m_podMonthlyTrend; }
    const QList<PrintondemandOrder>& podRecentOrders() const { return m_podRecentOrders; }
    bool podIsLoading() const { return m_podIsLoading; }
    const std::optional<QString>& podError() const { return m_podError; }
    // The orders of the last successful order load (not observable). After a load through
    // loadDashboard() they are built from the fetched records on the first call.
    const QList<std::shared_ptr<Order>>& cachedOrders() const;

    void setForecastGranularity(ForecastGranularity granularity);

    // Starts the order load and returns at once; no guard against a load in flight.
    void loadDashboard();
    // Starts the print-on-demand load and returns at once.
    void loadPODDashboard();

    // What the analytics read of one fetched order, taken on the background worker.
    struct OrderFigures {
        qint64 userID = 0;
        OrderStatus status = OrderStatus::active;  // by exact raw value, anything else active
        std::optional<qint64> startMsecs;          // the start date, ms since the epoch
        qint64 artistID = 0;
        double total = 0.0;  // price and additional fee of every item, in list order
    };
    // The figures of every fetched order, and the reply body they came from (compressed) for
    // cachedOrders.
    struct FetchedOrders {
        std::vector<OrderFigures> figures;
        QByteArray compressedBody;
    };
    // Decodes a reply body as requestSingle does (throws JsonError alike), one record at a time,
    // and reads each down to its figures: no list of the records is ever held. Runs on the
    // background worker.
    static FetchedOrders readFetchedOrders(QByteArray body);

    // The steps of a successful order load, public for tests and benchmarks: reads the reply's
    // orders into the engine's rows (no Order objects), keeps them for cachedOrders and applies the
    // analytics. The data they replace is destroyed on the background worker.
    void applyOrders(const OrderListResponse& reply);
    void applyOrders(FetchedOrders fetched);
    void applyOrders(QList<std::shared_ptr<Order>> orders);
    void applyAnalytics(const OrderAnalyticsEngine& engine);
    // One wire order as an in-memory order of the analytics: customer "user_<userID>@<domain>",
    // status by exact raw value (anything else is active), created at the start date or now.
    std::shared_ptr<Order> makeAnalyticsOrder(const APIOrder& order) const;
    // The eased fraction of count-up step i of 40: 1 − (1 − i/40)³.
    static double countUpFraction(int step);

Q_SIGNALS:
    void totalRevenueChanged();
    void totalOrdersChanged();
    void avgOrderValueChanged();
    void customersChanged();
    void monthlyRevenueChanged();
    void weeklyRevenueChanged();
    void revenueCategoriesChanged();
    void topCustomersChanged();
    void artistPerformancesChanged();
    void revenueForecastChanged();
    void forecastPointsChanged();
    void forecastGranularityChanged();
    void isLoadingChanged();
    void animateInChanged();
    void errorMessageChanged();
    void podKPIsChanged();
    void podStatusBucketsChanged();
    void podMonthlyTrendChanged();
    void podRecentOrdersChanged();
    void podIsLoadingChanged();
    void podErrorChanged();
    // Emitted just before an animated assignment of `property` ("animateIn", "forecastPoints").
    void animatedChange(const QByteArray& property, const quillmoor::AnimationDescription& animation);

private:
    QCoro::Task<> runPODLoad();
    void applyCountUpStep(int step, double total, qint64 count, double average, qint64 customerCount);
    QList<ForecastDataPoint> seasonalForecast(const OrderAnalyticsEngine& engine) const;
    std::unique_ptr<OrderAnalyticsEngine> makeEngine() const;
    std::shared_ptr<Order> makeAnalyticsOrder(const APIOrder& order, const QDateTime& now) const;
    std::vector<OrderAnalyticsEngine::Row> rowsOf(const std::vector<OrderFigures>& figures, const QDateTime& now) const;
    void keepOrders(QList<APIOrder> wire, QByteArray compressedBody, QList<std::shared_ptr<Order>> orders,
                    bool ordersPending, std::vector<OrderAnalyticsEngine::Row> rows, const QDateTime& loadedAt);

    void setTotalRevenue(double value);
    void setTotalOrders(qint64 value);
    void setAvgOrderValue(double value);
    void setCustomers(qint64 value);
    void setIsLoading(bool value);
    void setAnimateIn(bool value);
    void setErrorMessage(const std::optional<QString>& value);
    void setForecastPoints(QList<ForecastDataPoint> value);
    void setPodIsLoading(bool value);
    void setPodError(const std::optional<QString>& value);

    ServiceConfig m_config;
    PrintondemandAPIService* m_podService;
    std::shared_ptr<const Clock> m_clock;
    QNetworkAccessManager* m_network;

    double m_totalRevenue = 0.0;
    qint64 m_totalOrders = 0;
    double m_avgOrderValue = 0.0;
    qint64 m_customers = 0;
    QList<MonthlyRevenue> m_monthlyRevenue;
    QList<WeeklyRevenue> m_weeklyRevenue;
    QList<RevenueCategory> m_revenueCategories;
    QList<TopCustomer> m_topCustomers;
    QList<ArtistPerformance> m_artistPerformances;
    QList<MonthlyRevenue> m_revenueForecast;
    QList<ForecastDataPoint> m_forecastPoints;
    ForecastGranularity m_forecastGranularity = ForecastGranularity::month;
    bool m_isLoading = false;
    bool m_animateIn = false;
    std::optional<QString> m_errorMessage;
    PODKPIs m_podKPIs;
    QList<PODStatusBucket> m_podStatusBuckets;
    QList<PODMonthlyTrend> m_podMonthlyTrend;
    QList<PrintondemandOrder> m_podRecentOrders;
    bool m_podIsLoading = false;
    std::optional<QString> m_podError;
    // The last successful load: its wire records (when they were handed in) or its compressed reply
    // body (when it was fetched), its Orders (built from either on first use while
    // m_cachedOrdersPending), the engine's rows and the time of the load, which stands for "now" in
    // the Orders built later.
    QList<APIOrder> m_cachedWire;
    QByteArray m_cachedBody;
    mutable QList<std::shared_ptr<Order>> m_cachedOrders;
    mutable bool m_cachedOrdersPending = false;
    qsizetype m_cachedCount = 0;
    std::vector<OrderAnalyticsEngine::Row> m_rows;
    QDateTime m_loadedAt;
    DisposeBag m_disposeBag;  // destroyed first: disposing cancels an order request in flight
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::AnimationDescription)
