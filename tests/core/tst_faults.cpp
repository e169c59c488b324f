// Transport faults every service call must survive, over real HTTP against the sample service:
// redirects to the same and to another origin, replies cut short or reset mid-body (with a declared
// length, chunked, compressed), compressed replies, an answer lost after the service carried the
// request out, no answer within a short time-out or a short deadline, and addresses the address rule
// refuses. One row per service and fault.

#include "CoroSupport.h"
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/APIError.h"
#include "api/AccountCall.h"
#include "api/BackgroundSessionManager.h"
#include "api/BlockAPIService.h"
#include "api/Http.h"
#include "api/ItemAPIService.h"
#include "api/LoginAPIService.h"
#include "api/OrderAPI.h"
#include "api/OrderStatusAPI.h"
#include "api/PrintondemandAPIService.h"
#include "api/RequestSingle.h"
#include "api/RestrictAPIService.h"
#include "api/ServiceErrors.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "platform/NoticeSink.h"
#include "platform/NotificationCenter.h"
#include "platform/PushRegistrar.h"
#include "platform/SettingsStore.h"
#include "polling/PushNotificationService.h"
#include "records/ApiOrder.h"
#include "records/PrintondemandOrderDTO.h"
#include "records/PrintondemandOrderStatus.h"

#include <QTest>

#include <functional>
#include <map>

namespace tst_faults {

using namespace quillmoor;

namespace {

struct Outcome {
    bool succeeded = false;
    QString error;
};

// What a call needs besides its configuration.
struct Env {
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    NotificationCenter center;
    ManualPushRegistrar registrar;
    test::LogLines log;
    QString orderID;  // an order the sample service holds
};

template <typename T>
Outcome outcomeOf(QCoro::Task<T> task) {
    try {
        test::await(std::move(task));
        return {true, {}};
    } catch (const AccountCallFailure& failure) {
        return {false, describe(failure)};
    } catch (const OrderAPIError& e) {
        return {false, e.description()};
    } catch (const APIError& e) {
        return {false, e.description()};
    } catch (...) {
        return {false, errors::description(std::current_exception())};
    }
}

struct Call {
    QString path;  // the request path the call sends to (where faults are set)
    std::function<Outcome(const ServiceConfig&, Env&)> run;
};

const QByteArray kImage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');

const std::map<QString, Call>& calls() {
    static const std::map<QString, Call> table{
        {QStringLiteral("users"),
         {QStringLiteral("/api/user"),
          [](const ServiceConfig& c, Env&) { return outcomeOf(UserAPIService(c).fetchUsers()); }}},
        {QStringLiteral("sign-in"),
         {QStringLiteral("/api/login"),
          [](const ServiceConfig& c, Env&) {
              std::optional<LoginResult> result;
              LoginAPIService(c.siteRootText() + QStringLiteral("/api/login"), c.proxyKey, nullptr, c.requestTimeoutMs,
                              c.callDeadlineMs)
                  .login(QStringLiteral("admin@quillmoor.example"), QStringLiteral("portrait-admin-2026"),
                         [&](LoginResult r) { result = std::move(r); });
              if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
                  return Outcome{false, QStringLiteral("<no outcome>")};
              if (const auto* error = std::get_if<LoginAPIError>(&*result))
                  return Outcome{false, error->description()};
              return Outcome{true, {}};
          }}},
        {QStringLiteral("orders"),
         {QStringLiteral("/api/orders"),
          [](const ServiceConfig& c, Env&) {
              return outcomeOf(awaitSingle(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &c)));
          }}},
        {QStringLiteral("order status"),
         {QString(),  // set per run: the order's own path
          [](const ServiceConfig& c, Env& env) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices).putOrderActive(env.orderID, 7));
          }}},
        {QStringLiteral("block"),
         {QStringLiteral("/api/block"),
          [](const ServiceConfig& c, Env&) {
              return outcomeOf(awaitSingle(BlockAPIService(c).block(QStringLiteral("1"), QStringLiteral("Admin"),
                                                                    QStringLiteral("Admin action"))));
          }}},
        {QStringLiteral("restrict"),
         {QStringLiteral("/api/restricted"),
          [](const ServiceConfig& c, Env&) {
              return outcomeOf(awaitSingle(RestrictAPIService(c).restrict(QStringLiteral("1"))));
          }}},
        {QStringLiteral("catalogue"),
         {QStringLiteral("/api/Items"),
          [](const ServiceConfig& c, Env& env) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.fetchItems());
          }}},
        {QStringLiteral("catalogue upload"),
         {QStringLiteral("/upload/items"),
          [](const ServiceConfig& c, Env& env) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.uploadImages(kImage, std::nullopt, QStringLiteral("Fox")));
          }}},
        {QStringLiteral("print-on-demand"),
         {QStringLiteral("/api/printondemand"),
          [](const ServiceConfig& c, Env& env) {
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.fetchAllOrders());
          }}},
        {QStringLiteral("print-on-demand upload"),
         {QStringLiteral("/upload"),
          [](const ServiceConfig& c, Env& env) {
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.uploadProductImage(kImage, QStringLiteral("POD-1")));
          }}},
        {QStringLiteral("push device token"),
         {QStringLiteral("/api/admin/device-token"),
          [](const ServiceConfig& c, Env& env) {
              PushNotificationService push(PushServices{c, &env.settings, &env.center, &env.registrar, nullptr});
              const qsizetype before = env.log.lines().size();
              push.registerDeviceToken(QByteArray(32, '\x5c'));
              // The outcome is only logged: the first line of this run after the token's own.
              const auto outcomeLine = [&]() -> std::optional<QString> {
                  const QStringList lines = env.log.lines();
                  for (qsizetype i = before; i < lines.size(); ++i)
                      if (lines[i].startsWith(QStringLiteral("✅ [APNs]")) || lines[i].startsWith(QStringLiteral("⚠️ [APNs]")))
                          return lines[i];
                  return std::nullopt;
              };
              if (!QTest::qWaitFor([&] { return outcomeLine().has_value(); }, 10000))
                  return Outcome{false, QStringLiteral("<no outcome>")};
              const QString line = *outcomeLine();
              if (line.startsWith(QStringLiteral("✅ [APNs] Token registered")))
                  return Outcome{true, {}};
              return Outcome{false, line};
          }}},
    };
    return table;
}

// The calls that change something, each with where it sends and how the sample service shows that
// it was carried out. `path` and `done` read the data the call works on.
struct Write {
    std::function<QString(const sample::Data&)> path;
    std::function<Outcome(const ServiceConfig&, Env&, const sample::Data&)> run;
    std::function<bool(const sample::Data&)> done;
    // What the service did is read from the 2xx body ({"success": false} is a refusal): a cut body
    // leaves it unknown.
    bool bodyDecides = false;
};

QString firstOrderID(const sample::Data& d) { return d.orders.at(0).toObject().value(QStringLiteral("Order_ID")).toString(); }
QString firstPrintOrderID(const sample::Data& d) {
    return d.podOrders.at(0).toObject().value(QStringLiteral("orderID")).toString();
}
qint64 firstItemID(const sample::Data& d) { return qint64(d.items.at(0).toObject().value(QStringLiteral("id")).toDouble()); }
QJsonObject firstOrder(const sample::Data& d) { return d.orders.at(0).toObject(); }
QJsonObject firstPrintOrder(const sample::Data& d) { return d.podOrders.at(0).toObject(); }

const std::map<QString, Write>& writes() {
    static const std::map<QString, Write> table{
        {QStringLiteral("block"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/block"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("block")).run(c, env);
          },
          nullptr, true}},
        {QStringLiteral("restrict"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/restricted"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("restrict")).run(c, env);
          },
          nullptr, true}},
        {QStringLiteral("order assign (active)"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/active/") + firstOrderID(d); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices).putOrderActive(firstOrderID(d), 7));
          },
          [](const sample::Data& d) { return firstOrder(d).value(QStringLiteral("Status")).toString() == u"Active"; }}},
        {QStringLiteral("order complete"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/complete/") + firstOrderID(d); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putOrderComplete(firstOrderID(d), QStringLiteral("2026-12-14T10:00:00Z"), {}));
          },
          [](const sample::Data& d) { return firstOrder(d).value(QStringLiteral("Status")).toString() == u"Completed"; }}},
        {QStringLiteral("item status"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/item/ongoing/") + firstOrderID(d) + QStringLiteral("-ITM-1"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putItemOngoing(firstOrderID(d) + QStringLiteral("-ITM-1"), firstOrderID(d)));
          },
          nullptr}},
        {QStringLiteral("item create"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/Items/create"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.post(*fetchableUrl(c.apiBaseText() + QStringLiteral("/Items/create")),
                                            {{QStringLiteral("name"), QStringLiteral("Cut Fox")},
                                             {QStringLiteral("price"), QStringLiteral("12")},
                                             {QStringLiteral("discount"), QStringLiteral("0")}}));
          },
          [](const sample::Data& d) {
              return d.items.last().toObject().value(QStringLiteral("name")).toString() == u"Cut Fox";
          }}},
        {QStringLiteral("item rename"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1/name").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateName(firstItemID(d), QStringLiteral("Renamed Fox")));
          },
          [](const sample::Data& d) { return d.items.at(0).toObject().value(QStringLiteral("name")).toString() == u"Renamed Fox"; }}},
        {QStringLiteral("print-order status"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/printondemand/update/") + firstPrintOrderID(d) + QStringLiteral("/status"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              const QString id = firstPrintOrderID(d);
              try {
                  const PrintondemandOrderDTO updated = test::await(service.updateStatus(id, PrintondemandOrderStatus::outForDelivery));
                  // The record handed back is the service's, also when its answer was cut.
                  if (updated.orderID != id || updated.status != QStringLiteral("Out for Delivery"))
                      return Outcome{false, QStringLiteral("record handed back: ") + updated.orderID + u' ' +
                                                updated.status.value_or(QString())};
                  return Outcome{true, {}};
              } catch (...) {
                  return Outcome{false, errors::description(std::current_exception())};
              }
          },
          [](const sample::Data& d) { return firstPrintOrder(d).value(QStringLiteral("status")).toString() == u"Out for Delivery"; }}},
        {QStringLiteral("print-order tracking"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/printondemand/update/") + firstPrintOrderID(d) + QStringLiteral("/tracking"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateTracking(firstPrintOrderID(d), QStringLiteral("TRK-CUT"), QStringLiteral("Post")));
          },
          [](const sample::Data& d) { return firstPrintOrder(d).value(QStringLiteral("trackingNumber")).toString() == u"TRK-CUT"; }}},
        {QStringLiteral("push device token"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/admin/device-token"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("push device token")).run(c, env);
          },
          nullptr}},
    };
    return table;
}

QStringList serviceNames() {
    QStringList names;
    for (const auto& [name, call] : calls())
        names.append(name);
    return names;
}

// How a redirect's own body comes: none, a long one with its length (Qt reads it before it
// follows, and lost its connection doing so now and then), or one that ends with the connection
// (Qt follows none of those). Each form is tried several times: the faults it showed were races.
void redirectForms(int longTries, int closeTries) {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("tries");
    for (const QString& name : serviceNames()) {
        // The reads change nothing; their rows check the following, not a count.
        const bool reads = name == u"users" || name == u"orders" || name == u"catalogue" || name == u"print-on-demand";
        QTest::newRow(qPrintable(name)) << name << QStringLiteral("empty") << 1;
        QTest::newRow(qPrintable(name + QStringLiteral(", long body")))
            << name << QStringLiteral("long") << (reads ? std::min(longTries, 3) : longTries);
        QTest::newRow(qPrintable(name + QStringLiteral(", body ended by the close")))
            << name << QStringLiteral("close") << closeTries;
    }
}
void shapeRedirect(sample::Fault& redirect, const QString& form) {
    if (form == u"long")
        redirect.redirectBody = QByteArray(300 * 1024, 'r');
    if (form == u"close") {
        redirect.redirectBody = QByteArrayLiteral("<html><body>Moved</body></html>");
        redirect.framing = sample::Framing::closeDelimited;
    }
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

    struct Harness {
        test::SampleServiceFixture fx;
        Env env;
        QString path;
        const Call* call = nullptr;

        explicit Harness(const QString& service) : call(&calls().at(service)) {
            fx->withData([&](sample::Data& d) {
                env.orderID = d.orders.at(0).toObject().value(QStringLiteral("Order_ID")).toString();
            });
            path = call->path.isEmpty() ? QStringLiteral("/api/order/active/") + env.orderID : call->path;
        }
        Outcome run(const ServiceConfig& config) { return call->run(config, env); }
        qsizetype requestsTo(const QString& requestPath) {
            qsizetype n = 0;
            for (const sample::Request& r : fx->requests())
                n += r.path == requestPath;
            return n;
        }
    };

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void everyServiceWorksWithoutFaults_data() {
        QTest::addColumn<QString>("service");
        for (const QString& name : serviceNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyServiceWorksWithoutFaults() {
        // The baseline the fault rows below are measured against.
        QFETCH(QString, service);
        Harness h(service);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
    }

    void redirectToAnotherOriginSendsNothingThere_data() { redirectForms(3, 10); }
    void redirectToAnotherOriginSendsNothingThere() {
        // Also where Qt does not follow the redirect itself: its "Location" is read before the answer
        // counts as cut. Before, a read redirected so ended "The connection closed before the whole
        // reply arrived." after three sends.
        QFETCH(QString, service);
        QFETCH(QString, form);
        QFETCH(int, tries);
        Harness h(service);
        test::SampleServiceFixture other;  // another port: another origin
        for (int i = 0; i < tries; ++i) {
            for (const int status : {302, 307, 308}) {
                h.fx->clearRequests();
                sample::Fault redirect;
                redirect.redirectTo = (other.siteRoot() + h.path).toUtf8();
                redirect.redirectStatus = status;
                shapeRedirect(redirect, form);
                h.fx->setFault(h.path, redirect);
                const Outcome outcome = h.run(h.fx.config());
                const QString at = QStringLiteral("try %1, %2: ").arg(i).arg(status);
                QVERIFY(!outcome.succeeded);
                QVERIFY2(outcome.error.contains(QStringLiteral("redirected")), qPrintable(at + outcome.error));
                // The text names the origin only, never the path (nor anything else of the target).
                QVERIFY2(outcome.error.contains(other.siteRoot()) && !outcome.error.contains(other.siteRoot() + h.path),
                         qPrintable(at + outcome.error));
                QCoreApplication::processEvents();
                QVERIFY2(h.requestsTo(h.path) == 1, qPrintable(at + QString::number(h.requestsTo(h.path))));
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(other->requests().size(), 0);
    }

    void redirectToTheSameOriginIsFollowed_data() { redirectForms(20, 10); }
    void redirectToTheSameOriginIsFollowed() {
        // 307 and 308 keep the method and the body: the second request is the same call, at the
        // target (the same path, marked by its query), now unfaulted. The first address is reached
        // exactly once, the target once. Before, a write behind a long body reached its first address
        // twice in 6 of 15 tries, and one behind a body ended by the close failed with "Server error
        // (code 307)" in half of them.
        QFETCH(QString, service);
        QFETCH(QString, form);
        QFETCH(int, tries);
        Harness h(service);
        for (int i = 0; i < tries; ++i) {
            for (const int status : {307, 308}) {
                h.fx->clearRequests();
                sample::Fault redirect;
                redirect.redirectTo = (h.fx.siteRoot() + h.path + QStringLiteral("?via=redirect")).toUtf8();
                redirect.redirectStatus = status;
                redirect.times = 1;
                shapeRedirect(redirect, form);
                h.fx->setFault(h.path, redirect);
                const Outcome outcome = h.run(h.fx.config());
                QCoreApplication::processEvents();
                const QString at = QStringLiteral("try %1, %2: ").arg(i).arg(status);
                QVERIFY2(outcome.succeeded, qPrintable(at + outcome.error));
                QList<sample::Request> first;
                QList<sample::Request> target;
                for (const sample::Request& r : h.fx->requests())
                    if (r.path == h.path)
                        (r.query.hasQueryItem(QStringLiteral("via")) ? target : first).append(r);
                // A reading call changes nothing, and may go out again where Qt would have sent it again.
                const bool reads = !first.isEmpty() && first[0].method == "GET";
                QVERIFY2(reads ? !first.isEmpty() && first.size() <= 3 && !target.isEmpty() && target.size() <= 3
                               : first.size() == 1 && target.size() == 1,
                         qPrintable(at + QStringLiteral("%1 to the first address, %2 to the target")
                                             .arg(first.size())
                                             .arg(target.size())));
                QCOMPARE(target[0].method, first[0].method);
                QCOMPARE(target[0].body, first[0].body);
                QCOMPARE(target[0].header("X-Proxy-Key"), first[0].header("X-Proxy-Key"));
            }
        }
    }

    void replyCutShortIsATransportFailure_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("headersOnly");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("gzip");
        for (const QString& name : serviceNames()) {
            // A write whose status arrived follows it (aWriteWhoseStatusArrivedFollowsIt); these are the
            // calls that need the body: the reads, the sign-in, and the uploads (the stored addresses).
            if (writes().count(name) || name == u"order status")
                continue;
            QTest::newRow(qPrintable(name + QStringLiteral(", closed mid-body"))) << name << false << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", reset mid-body"))) << name << true << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", closed after the headers"))) << name << false << true << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", reset after the headers"))) << name << true << true << false << false;
            // No length to compare: the last chunk, or the end of the compressed stream, never comes.
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, closed after the first chunk"))) << name << false << false << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, reset after the first chunk"))) << name << true << false << true << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, closed mid-stream"))) << name << false << false << false << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, chunked, closed mid-stream"))) << name << false << false << true << true;
        }
    }
    void replyCutShortIsATransportFailure() {
        // The headers arrive with a 200 and the whole length (or chunked); half of the body as sent
        // follows (none of a one-byte body), then the connection goes. Never a success, never a
        // decoding error.
        QFETCH(QString, service);
        QFETCH(bool, reset);
        QFETCH(bool, headersOnly);
        QFETCH(bool, chunked);
        QFETCH(bool, gzip);
        Harness h(service);
        sample::Fault cut;
        cut.status = 200;
        cut.body = headersOnly ? QByteArrayLiteral("{")
                               : QByteArrayLiteral("{\"success\":true,\"message\":\"Operation successful\",\"padding\":\"......\"}");
        cut.partialBody = !reset;
        cut.resetMidBody = reset;
        cut.chunked = chunked;
        cut.gzip = gzip;
        h.fx->setFault(h.path, cut);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY(!outcome.succeeded);
        QVERIFY2(!outcome.error.contains(QStringLiteral("decod"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("parse"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("successful")),
                 qPrintable(outcome.error));
    }

    void aWriteWhoseStatusArrivedFollowsIt_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");  // 0: the service's own (a 2xx)
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("closeDelimited");
        for (const auto& [name, write] : writes()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", length, cut"))) << name << 0 << false << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", chunked, cut"))) << name << 0 << true << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, close-delimited, cut"))) << name << 0 << false << true << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", 500, length, cut"))) << name << 500 << false << false << false;
        }
    }
    void aWriteWhoseStatusArrivedFollowsIt() {
        // The service carries the write out and answers its status and headers; half of the body
        // follows, then the connection closes. Where the status alone decides, it is the answer: a
        // 2xx is done (the call succeeds, nothing to roll back), a refusal stays that refusal. Never
        // a decoding error, and never sent again. Where the 2xx body says what became of the change
        // (block, restrict), its outcome is unknown, as when the whole answer is lost.
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(bool, chunked);
        QFETCH(bool, gzip);
        QFETCH(bool, closeDelimited);
        const Write& w = writes().at(write);
        test::SampleServiceFixture fx;
        Env env;
        sample::Data before;
        fx->withData([&](sample::Data& d) { before = d; });
        const QString path = w.path(before);
        sample::Fault cut;
        cut.partialBody = true;
        cut.chunked = chunked;
        cut.gzip = gzip;
        if (closeDelimited)
            cut.framing = sample::Framing::closeDelimited;
        if (status != 0) {
            cut.status = status;
            cut.body = QByteArrayLiteral("{\"message\":\"The service refused this change for a reason of its own\"}");
        }
        cut.times = 1;
        fx->setFault(path, cut);
        const Outcome outcome = w.run(fx.config(), env, before);
        QCoreApplication::processEvents();
        qsizetype sent = 0;
        for (const sample::Request& r : fx->requests())
            sent += r.path == path;
        QCOMPARE(sent, 1);
        if (status == 0 && w.bodyDecides) {
            QVERIFY(!outcome.succeeded);
            QCOMPARE(outcome.error, TransportError::answerLost().description());
            return;
        }
        QVERIFY2(!outcome.error.contains(QStringLiteral("closed"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("parse"), Qt::CaseInsensitive) &&
                     !outcome.error.contains(QStringLiteral("decod"), Qt::CaseInsensitive),
                 qPrintable(outcome.error));
        if (status == 0) {
            QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
            if (w.done) {
                bool made = false;
                fx->withData([&](sample::Data& d) { made = w.done(d); });
                QVERIFY(made);
            }
        } else {
            QVERIFY(!outcome.succeeded);
            QVERIFY2(outcome.error.contains(QString::number(status)), qPrintable(outcome.error));
        }
    }

    void longChunkedAnswerCutMidBodyEndsAtOnce_data() {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("plain") << false;
        QTest::newRow("gzip") << true;
    }
    void longChunkedAnswerCutMidBodyEndsAtOnce() {
        // A chunked answer of 10.9 MB whose connection closes halfway, read through the bounded reply
        // buffer, time after time. Each ends at once as cut: a transport failure, never a body taken
        // for whole (before, 1 to 9 of 40 plain tries ended with no error and half the body), and
        // never the silence time-out (set short here, so that a wait fails the test instead of
        // stalling it; before, 1-5 of 12 plain and 8-12 of 12 compressed tries waited so).
        QFETCH(bool, compressed);
        test::SampleServiceFixture fx;
        sample::Fault cut;
        cut.partialBody = true;
        cut.gzip = compressed;
        cut.chunked = compressed;  // compressed whole, then sent in two chunks
        fx->setFault(QStringLiteral("/api/testing/long/11430000"), cut);
        ServiceConfig config = fx.config();
        config.requestTimeoutMs = 4000;
        const QUrl url(config.apiBaseText() + QStringLiteral("/testing/long/11430000?chunked=1"));
        constexpr int kTries = 20;
        int timedOut = 0;
        int takenWhole = 0;
        int unanswered = 0;
        QString first;
        for (int i = 0; i < kTries; ++i) {
            const Http::Result result = QCoro::waitFor(
                Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, config)));
            // On a machine loaded past its cores, the sanitized service may not have made the 11 MB
            // answer within the short time-out: no header came, so nothing was cut yet. Such a try is
            // tried again (a few times at most); a wait after the headers is what this test catches.
            if (result.timedOut && !result.hasStatus() && unanswered < kTries) {
                ++unanswered;
                --i;
                continue;
            }
            timedOut += result.timedOut;
            const bool cut = result.cutShort && result.error != QNetworkReply::NoError && result.body.isEmpty();
            takenWhole += !cut && !result.timedOut;
            if (!cut && first.isEmpty())
                first = QStringLiteral("try %1: status %2, error %3, %4 bytes: %5")
                            .arg(i)
                            .arg(result.status)
                            .arg(int(result.error))
                            .arg(result.body.size())
                            .arg(result.errorString);
        }
        QVERIFY2(timedOut == 0 && takenWhole == 0,
                 qPrintable(QStringLiteral("of %1 cut answers, %2 waited for the time-out and %3 ended without an "
                                           "error; first: %4")
                                .arg(kTries)
                                .arg(timedOut)
                                .arg(takenWhole)
                                .arg(first)));
    }

    void compressedRepliesAreRead_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("chunked");
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip, chunked"))) << name << true;
        }
    }
    void compressedRepliesAreRead() {
        // Compressed answers are decompressed by the program itself (so that a cut one is seen).
        QFETCH(QString, service);
        QFETCH(bool, chunked);
        Harness h(service);
        sample::Fault compressed;
        compressed.gzip = true;
        compressed.chunked = chunked;
        h.fx->setFault(h.path, compressed);
        const Outcome outcome = h.run(h.fx.config());
        QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
    }

    void lostAnswerIsNeverSentAgain_data() { everyServiceWorksWithoutFaults_data(); }
    void lostAnswerIsNeverSentAgain() {
        // The service carries the request out, then the connection goes before its answer. The HTTP
        // layer must not send it again on its own: a call that changes something reaches the
        // service once and ends saying that its outcome is unknown; a reading call is sent once
        // more (nothing changes twice) and succeeds.
        QFETCH(QString, service);
        Harness h(service);
        sample::Fault lost;
        lost.dropAfterHandling = true;
        lost.times = 1;
        h.fx->setFault(h.path, lost);
        const Outcome outcome = h.run(h.fx.config());
        // A sending again by the HTTP layer comes before the call's outcome (the outcome is that
        // sending's answer): one more turn, and the log is complete.
        QCoreApplication::processEvents();
        const qsizetype sent = h.requestsTo(h.path);
        const QByteArray method = h.fx->requests().isEmpty() ? QByteArray() : h.fx->requests().constLast().method;
        if (method == "GET") {
            QVERIFY2(outcome.succeeded, qPrintable(outcome.error));
            QCOMPARE(sent, 2);
        } else {
            QCOMPARE(sent, 1);
            QVERIFY(!outcome.succeeded);
            QVERIFY2(outcome.error.contains(QStringLiteral("not known whether the service carried out the request")),
                     qPrintable(outcome.error));
        }
    }

    void closeDelimitedAnswersArriveWhole_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("gzip");
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", gzip"))) << name << true;
        }
    }
    void closeDelimitedAnswersArriveWhole() {
        // Every answer ends with its connection, without a length (as an HTTP/1.0 server or proxy
        // sends it). Qt often takes that close for a connection lost while sending, wants to send
        // again and cannot (the body is read once): the answer is whole all the same. Call after
        // call succeeds, and each reaches the service once (a reading call may go out again).
        QFETCH(QString, service);
        QFETCH(bool, gzip);
        Harness h(service);
        h.fx->setReplyForm(sample::Framing::closeDelimited, gzip);
        constexpr int kCalls = 20;
        for (int i = 1; i <= kCalls; ++i) {
            const Outcome outcome = h.run(h.fx.config());
            QVERIFY2(outcome.succeeded, qPrintable(QStringLiteral("call %1: ").arg(i) + outcome.error));
        }
        QCoreApplication::processEvents();
        const QList<sample::Request> requests = h.fx->requests();
        const QByteArray method = requests.isEmpty() ? QByteArray() : requests.constLast().method;
        if (method == "GET")
            QVERIFY(h.requestsTo(h.path) >= kCalls);
        else
            QCOMPARE(h.requestsTo(h.path), kCalls);
    }

    void writesNeverCrossAClosingConnection_data() {
        QTest::addColumn<QString>("service");
        for (const char* name : {"sign-in", "order status", "block", "restrict", "catalogue upload", "print-on-demand upload",
                                 "push device token"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void writesNeverCrossAClosingConnection() {
        // The service closes each kept-alive connection a while after a complete reply, and a request
        // sent on it meanwhile crosses the closing and is lost before it arrives. A call that changes
        // something must not be sent on such a connection: several in a row after a list was fetched
        // each reach the service exactly once and succeed. Reads still share their connections.
        QFETCH(QString, service);
        Harness h(service);
        h.fx->setCloseAfterReply(1000);
        const Call& read = calls().at(QStringLiteral("users"));
        const Outcome listed = read.run(h.fx.config(), h.env);  // its connection is kept alive
        QVERIFY2(listed.succeeded, qPrintable(listed.error));
        for (int i = 1; i <= 3; ++i) {
            const Outcome outcome = h.run(h.fx.config());
            QVERIFY2(outcome.succeeded, qPrintable(QStringLiteral("write %1: ").arg(i) + outcome.error));
        }
        QCoreApplication::processEvents();
        QCOMPARE(h.requestsTo(h.path), 3);
        // A read on the closed connection is lost too, and sent again on a new one.
        const Outcome again = read.run(h.fx.config(), h.env);
        QVERIFY2(again.succeeded, qPrintable(again.error));
    }

    void noAnswerEndsAtTheConfiguredTimeOut_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("deadline");  // the overall deadline ends the call, not the silence
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", deadline"))) << name << true;
        }
    }
    void noAnswerEndsAtTheConfiguredTimeOut() {
        QFETCH(QString, service);
        QFETCH(bool, deadline);
        Harness h(service);
        sample::Fault silent;
        silent.noAnswer = true;
        h.fx->setFault(h.path, silent);
        ServiceConfig config = h.fx.config();
        // With the deadline, the silence time-out stays a minute.
        int& limit = deadline ? config.callDeadlineMs : config.requestTimeoutMs;
        limit = 300;
        const Outcome outcome = h.run(config);
        QVERIFY(!outcome.succeeded);
        QVERIFY2(outcome.error.contains(QStringLiteral("timed out")), qPrintable(outcome.error));

        // The configured time-out, not another: an answer that comes later than the 300 ms above
        // still arrives within a longer one.
        sample::Fault late;
        late.delayMs = 600;
        h.fx->setFault(h.path, late);
        limit = 30000;
        const Outcome answered = h.run(config);
        QVERIFY2(answered.succeeded, qPrintable(answered.error));
    }

    void refusedAddressesSendNothing_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("root");  // "%1": the sample service's port
        for (const QString& name : serviceNames()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", plain http to another host")))
                << name << QStringLiteral("http://quillmoor.example:%1");
            QTest::newRow(qPrintable(name + QStringLiteral(", user info")))
                << name << QStringLiteral("http://admin:secret@127.0.0.1:%1");
        }
    }
    void refusedAddressesSendNothing() {
        QFETCH(QString, service);
        QFETCH(QString, root);
        Harness h(service);
        ServiceConfig config = h.fx.config();
        config.siteRoot = QUrl(root.arg(h.fx->port()));
        const Outcome outcome = h.run(config);
        QVERIFY(!outcome.succeeded);
        QVERIFY2(outcome.error.contains(QStringLiteral("URL"), Qt::CaseInsensitive), qPrintable(outcome.error));
        QVERIFY(!outcome.error.contains(QStringLiteral("secret")));
        QCoreApplication::processEvents();
        QCOMPARE(h.fx->requests().size(), 0);
    }
};

QUILLMOOR_TEST_MAIN(FaultsTest)
}  // namespace tst_faults

#include "tst_faults.moc"
