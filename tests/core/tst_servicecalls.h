/*
 * Turns each service call, and each write, into something that can be run against a sample service
 * and reduced to an Outcome. outcomeOf awaits a call's task and maps each kind of exception to its
 * text; sign-in and the device token have no task to await, so they wait on a callback or a log
 * line instead. calls() keys each runner by service name, with the path where faults are set;
 * writes() keys the calls that change data, each with the path it sends to, a check that reads the
 * change from the sample data, and what it reads of a success body. Harness and WriteHarness each
 * own a fixture and an Env and fix their path from the fixture's data when built; the tests then
 * run the call and count the recorded requests to that path. A WriteHarness keeps the data as it
 * stood at construction, so a write's ids and path stay the ones it started with.
 */
#pragma once
// The calls of every service, and the writes among them, as the transport tests drive them over real
// HTTP against the sample service: one table each, shared by the test classes of faults, redirects
// and cut answers. Each row runs one call and says how it ended (succeeded, or the text it failed with).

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
#include "api/TransportError.h"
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

namespace servicecalls {

using namespace quillmoor;

// Either succeeded with an empty error, or failed with the text the call failed with.
struct Outcome {
    bool succeeded = false;
    QString error;
};

// What a call needs besides its configuration.
struct Env {
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    // Built from settings and sink, which are declared above it and so are constructed first;
    // placing it before them would hand it unbuilt members.
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    NotificationCenter center;
    ManualPushRegistrar registrar;
    // Collects log lines; the device-token call reads its outcome from here.
    test::LogLines log;
    // Filled in by Harness from the sample data before any call runs; the order-status call
    // targets this order.
    QString orderID;  // an order the sample service holds
};

// Awaits the task to its end and keeps only whether it threw; the task's value is dropped. Catch
// clauses are tried in order: account and order failures get their own descriptions first, then
// the general APIError, and any other exception goes through errors::description.
template <typename T>
inline Outcome outcomeOf(QCoro::Task<T> task) {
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
    // Runs the call once and reports how it ended; the Env supplies what the call needs besides
    // the configuration.
    std::function<Outcome(const ServiceConfig&, Env&)> run;
};

// The bytes both upload calls send, 72 in all.
inline const QByteArray kImage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');

inline const std::map<QString, Call>& calls() {
    // Built once, on first use, and kept for the rest of the run; std::map keeps the names sorted,
    // which fixes the order of serviceNames and so of the test rows.
    static const std::map<QString, Call> table{
        {QStringLiteral("users"),
         {QStringLiteral("/api/user"),
          [](const ServiceConfig& c, Env&) { return outcomeOf(UserAPIService(c).fetchUsers()); }}},
        {QStringLiteral("sign-in"),
         {QStringLiteral("/api/login"),
          [](const ServiceConfig& c, Env&) {
              // Sign-in reports through a callback, not a task, so the result is caught here and
              // waited for.
              std::optional<LoginResult> result;
              LoginAPIService(c.siteRootText() + QStringLiteral("/api/login"), c)
                  .login(QStringLiteral("admin@quillmoor.example"), QStringLiteral("portrait-admin-2026"),
                         [&](LoginResult r) { result = std::move(r); });
              // qWaitFor processes events while it polls; when 10 seconds pass with no result,
              // "<no outcome>" becomes the failure text.
              if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
                  return Outcome{false, QStringLiteral("<no outcome>")};
              // A LoginAPIError in the result is the failure; any other alternative counts as
              // success.
              if (const auto* error = std::get_if<LoginAPIError>(&*result))
                  return Outcome{false, error->description()};
              return Outcome{true, {}};
          }}},
        {QStringLiteral("orders"),
         {QStringLiteral("/api/orders"),
          [](const ServiceConfig& c, Env&) {
              // The path is relative to the API base, while faults are set on the full request
              // path "/api/orders".
              return outcomeOf(awaitSingle(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &c)));
          }}},
        {QStringLiteral("order status"),
         {QString(),  // set per run: the order's own path
          [](const ServiceConfig& c, Env& env) {
              // Uses the order Harness picked, so the call and the path Harness builds name the
              // same order.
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
              // A fresh service each run, sharing the Env's notices and uploads.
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
              // Lines logged before this run are skipped, so an earlier run's outcome can't be
              // taken for this one's.
              const qsizetype before = env.log.lines().size();
              // The call returns nothing to await; its outcome shows only in the log.
              push.registerDeviceToken(QByteArray(32, '\x5c'));
              // The outcome is only logged: the first line of this run after the token's own.
              const auto outcomeLine = [&]() -> std::optional<QString> {
                  const QStringList lines = env.log.lines();
                  // The first line after `before` with either prefix is this run's outcome,
                  // whether success or warning.
                  for (qsizetype i = before; i < lines.size(); ++i)
                      if (lines[i].startsWith(QStringLiteral("✅ [APNs]")) || lines[i].startsWith(QStringLiteral("⚠️ [APNs]")))
                          return lines[i];
                  return std::nullopt;
              };
              // Waits up to 10 seconds, processing events, for that line to appear.
              if (!QTest::qWaitFor([&] { return outcomeLine().has_value(); }, 10000))
                  return Outcome{false, QStringLiteral("<no outcome>")};
              const QString line = *outcomeLine();
              // Only the registered-token line counts as success; any other outcome line becomes
              // the failure text exactly as logged.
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
    // The path the write sends to, worked out from the data as it stood before the write.
    std::function<QString(const sample::Data&)> path;
    // Runs the write with that data, which gives it the ids it targets.
    std::function<Outcome(const ServiceConfig&, Env&, const sample::Data&)> run;
    // Reads the data after the run to see whether the write took effect. Rows set this to null
    // when the data shows nothing checkable; made() must not be called for them, since calling an
    // empty std::function throws std::bad_function_call.
    std::function<bool(const sample::Data&)> done;
    // What the call reads of a 2xx answer's body.
    enum class Answer {
        status,       // nothing: the status decides
        decides,      // whether the service did it ({"success": false} is a refusal): a cut body
                      // leaves that unknown
        record,       // the record made or changed, which the call can do without (or read afresh)
        paths,        // the addresses of an upload, which nothing else gives
    };
    // Rows that name no Answer take this default and read nothing of the body.
    Answer answer = Answer::status;
};
using Answer = Write::Answer;

// The writes target the first order, the first print order and the first item; these helpers read
// those ids from a data snapshot.
inline QString firstOrderID(const sample::Data& d) { return d.orders.at(0).toObject().value(QStringLiteral("Order_ID")).toString(); }
inline QString firstPrintOrderID(const sample::Data& d) {
    return d.podOrders.at(0).toObject().value(QStringLiteral("orderID")).toString();
}
// JSON numbers come back as doubles, so the id is read as one and then cast.
inline qint64 firstItemID(const sample::Data& d) { return qint64(d.items.at(0).toObject().value(QStringLiteral("id")).toDouble()); }
inline QJsonObject firstOrder(const sample::Data& d) { return d.orders.at(0).toObject(); }
inline QJsonObject firstPrintOrder(const sample::Data& d) { return d.podOrders.at(0).toObject(); }

inline const std::map<QString, Write>& writes() {
    // Also built once, on first use. Rows that reuse calls().at(...) run exactly the call row of
    // that name and ignore the snapshot.
    static const std::map<QString, Write> table{
        {QStringLiteral("block"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/block"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("block")).run(c, env);
          },
          nullptr, Answer::decides}},
        {QStringLiteral("restrict"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/restricted"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("restrict")).run(c, env);
          },
          nullptr, Answer::decides}},
        {QStringLiteral("order assign (active)"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/active/") + firstOrderID(d); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              // The same request as the "order status" call, but aimed at the first order of the
              // snapshot.
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices).putOrderActive(firstOrderID(d), 7));
          },
          [](const sample::Data& d) { return firstOrder(d).value(QStringLiteral("Status")).toString() == u"Active"; },
          Answer::record}},
        {QStringLiteral("order complete"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/complete/") + firstOrderID(d); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putOrderComplete(firstOrderID(d), QStringLiteral("2026-12-14T10:00:00Z"), {}));
          },
          [](const sample::Data& d) { return firstOrder(d).value(QStringLiteral("Status")).toString() == u"Completed"; },
          Answer::record}},
        {QStringLiteral("item status"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/item/ongoing/") + firstOrderID(d) + QStringLiteral("-ITM-1"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putItemOngoing(firstOrderID(d) + QStringLiteral("-ITM-1"), firstOrderID(d)));
          },
          nullptr, Answer::record}},
        {QStringLiteral("item create"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/Items/create"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              // A generic form post to the API base's create address, with the name the done check
              // looks for.
              return outcomeOf(service.post(*fetchableUrl(c.apiBaseText() + QStringLiteral("/Items/create")),
                                            {{QStringLiteral("name"), QStringLiteral("Cut Fox")},
                                             {QStringLiteral("price"), QStringLiteral("12")},
                                             {QStringLiteral("discount"), QStringLiteral("0")}}));
          },
          [](const sample::Data& d) {
              // The created item is looked for at the end of the list, where this check expects
              // the sample service to add it.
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
                  // Awaited directly rather than through outcomeOf, so that the record handed back
                  // can be checked as well.
                  const PrintondemandOrderDTO updated = test::await(service.updateStatus(id, PrintondemandOrderStatus::outForDelivery));
                  // The record handed back is the service's, also when its answer was cut.
                  if (updated.orderID != id || updated.status != QStringLiteral("Out for Delivery"))
                      return Outcome{false, QStringLiteral("record handed back: ") + updated.orderID + u' ' +
                                                updated.status.value_or(QString())};
                  return Outcome{true, {}};
              } catch (...) {
                  // Any exception, of whatever type, is turned into its text.
                  return Outcome{false, errors::description(std::current_exception())};
              }
          },
          [](const sample::Data& d) { return firstPrintOrder(d).value(QStringLiteral("status")).toString() == u"Out for Delivery"; },
          Answer::record}},
        {QStringLiteral("print-order tracking"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/printondemand/update/") + firstPrintOrderID(d) + QStringLiteral("/tracking"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateTracking(firstPrintOrderID(d), QStringLiteral("TRK-CUT"), QStringLiteral("Post")));
          },
          [](const sample::Data& d) { return firstPrintOrder(d).value(QStringLiteral("trackingNumber")).toString() == u"TRK-CUT"; },
          Answer::record}},
        {QStringLiteral("order cancel"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/cancel/") + firstOrderID(d); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putOrderCancel(firstOrderID(d), QStringLiteral("2026-12-14T10:00:00Z")));
          },
          [](const sample::Data& d) { return firstOrder(d).value(QStringLiteral("Status")).toString() == u"Cancelled"; },
          Answer::record}},
        {QStringLiteral("item assign (active)"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/item/active/") + firstOrderID(d) + QStringLiteral("-ITM-1"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putItemActive(firstOrderID(d) + QStringLiteral("-ITM-1"), firstOrderID(d), 7));
          },
          nullptr, Answer::record}},
        {QStringLiteral("item cancel"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/item/cancel/") + firstOrderID(d) + QStringLiteral("-ITM-1"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .putItemCancel(firstOrderID(d) + QStringLiteral("-ITM-1"), firstOrderID(d),
                                                  QStringLiteral("2026-12-14T10:00:00Z")));
          },
          nullptr, Answer::record}},
        {QStringLiteral("item complete"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/order/item/complete/") + firstOrderID(d) + QStringLiteral("-ITM-1"); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              const QString item = firstOrderID(d) + QStringLiteral("-ITM-1");
              // Sends the path, a JSON body with the order id, an end time and an empty list of
              // item addresses, and a label, all given outright.
              return outcomeOf(OrderStatusAPI(c, &env.uploads, &env.notices)
                                   .sendItemStatusUpdate(StatusPath{QStringLiteral("/order/item/complete/"), item},
                                                         QJsonObject{{QStringLiteral("order_id"), firstOrderID(d)},
                                                                     {QStringLiteral("end_date"), QStringLiteral("2026-12-14T10:00:00Z")},
                                                                     {QStringLiteral("item_urls"), QJsonArray()}},
                                                         item + QStringLiteral(" → Complete")));
          },
          nullptr, Answer::record}},
        {QStringLiteral("item price"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1/price").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updatePrice(firstItemID(d), 123.5));
          },
          [](const sample::Data& d) { return d.items.at(0).toObject().value(QStringLiteral("price")).toDouble() == 123.5; }}},
        {QStringLiteral("item discount"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1/discount").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateDiscount(firstItemID(d), 17));
          },
          [](const sample::Data& d) { return d.items.at(0).toObject().value(QStringLiteral("discount")).toDouble() == 17; }}},
        {QStringLiteral("item image address"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1/imgurl").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateImageURL(firstItemID(d), c.siteRootText() + QStringLiteral("/uploads/moved.png")));
          },
          [](const sample::Data& d) {
              return d.items.at(0).toObject().value(QStringLiteral("Img_Url")).toString().endsWith(u"/uploads/moved.png");
          }}},
        {QStringLiteral("item file address"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1/fileurl").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.updateFileURL(firstItemID(d), c.siteRootText() + QStringLiteral("/uploads/moved.zip")));
          },
          [](const sample::Data& d) {
              return d.items.at(0).toObject().value(QStringLiteral("Url")).toString().endsWith(u"/uploads/moved.zip");
          }}},
        {QStringLiteral("item delete"),
         {[](const sample::Data& d) -> QString { return QStringLiteral("/api/Items/%1").arg(firstItemID(d)); },
          [](const ServiceConfig& c, Env& env, const sample::Data& d) {
              ItemAPIService service(c, &env.notices, &env.uploads);
              return outcomeOf(service.deleteItem(firstItemID(d)));
          },
          nullptr}},
        {QStringLiteral("print-order create"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/printondemand/create"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              // As the view model creates one: the record of the answer is read when it came.
              PrintondemandAPIService service(c, &env.notices, &env.uploads);
              // The address is the print-on-demand base with "/create" appended.
              const QUrl url = PrintondemandAPIService::toURL(service.kBaseURL() + QStringLiteral("/create"));
              try {
                  const QByteArray reply = test::await(service.post(
                      url, {{QStringLiteral("orderID"), QStringLiteral("POD-CUT-1")}, {QStringLiteral("userName"), QStringLiteral("Cut Fox")}}));
                  // An empty reply is accepted. A non-empty one must decode as a single record,
                  // and an exception from posting or decoding becomes the failure.
                  if (!reply.isEmpty())
                      PrintondemandAPIService::decodeSingle(reply);
                  return Outcome{true, {}};
              } catch (...) {
                  return Outcome{false, errors::description(std::current_exception())};
              }
          },
          [](const sample::Data& d) {
              // The created order is looked for at the front of the list.
              return d.podOrders.first().toObject().value(QStringLiteral("orderID")).toString() == u"POD-CUT-1";
          },
          Answer::record}},
        {QStringLiteral("catalogue upload"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/upload/items"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              // The same call and path as the "catalogue upload" call row; what it needs of its
              // answer is the upload's addresses.
              return calls().at(QStringLiteral("catalogue upload")).run(c, env);
          },
          nullptr, Answer::paths}},
        {QStringLiteral("print-on-demand upload"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/upload"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              return calls().at(QStringLiteral("print-on-demand upload")).run(c, env);
          },
          nullptr, Answer::paths}},
        {QStringLiteral("push device token"),
         {[](const sample::Data&) -> QString { return QStringLiteral("/api/admin/device-token"); },
          [](const ServiceConfig& c, Env& env, const sample::Data&) {
              // The same run as the call row, outcome read from the log; the sample data shows no
              // change, so there is no done check.
              return calls().at(QStringLiteral("push device token")).run(c, env);
          },
          nullptr}},
    };
    return table;
}

inline QStringList serviceNames() {
    QStringList names;
    // Names in the map's sorted order.
    for (const auto& [name, call] : calls())
        names.append(name);
    return names;
}

// How a redirect's own body comes: none, a long one with its length (Qt reads it before it
// follows, and lost its connection doing so now and then), or one that ends with the connection
// (Qt follows none of those). Each form is tried several times: the faults it showed were races.
inline void redirectForms(int longTries, int closeTries) {
    // Adds three rows per service: no redirect body, tried once; a long body, tried `longTries`
    // times; and a body ended by the close, tried `closeTries` times.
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
inline void shapeRedirect(sample::Fault& redirect, const QString& form) {
    // 300 KiB, 307200 bytes. Any other form, "empty" included, leaves the fault's body and framing
    // as they were.
    if (form == u"long")
        redirect.redirectBody = QByteArray(300 * 1024, 'r');
    if (form == u"chunked") {
        redirect.redirectBody = QByteArray(300 * 1024, 'r');
        // The same long body, with its framing set to chunkedOneWrite.
        redirect.framing = sample::Framing::chunkedOneWrite;
    }
    if (form == u"close") {
        redirect.redirectBody = QByteArrayLiteral("<html><body>Moved</body></html>");
        // A short body whose end only the close marks.
        redirect.framing = sample::Framing::closeDelimited;
    }
}

// One service's call against a sample service of its own.
struct Harness {
    // Declared before env and path, so the sample service and its data exist when the constructor
    // body reads them.
    test::SampleServiceFixture fx;
    Env env;
    QString path;
    const Call* call = nullptr;

    // at() throws std::out_of_range for a name that isn't in calls().
    explicit Harness(const QString& service) : call(&calls().at(service)) {
        fx->withData([&](sample::Data& d) {
            env.orderID = d.orders.at(0).toObject().value(QStringLiteral("Order_ID")).toString();
        });
        // The order-status call has no fixed path, so it gets the active-order path for the order
        // picked above.
        path = call->path.isEmpty() ? QStringLiteral("/api/order/active/") + env.orderID : call->path;
    }
    // Runs against whatever configuration the test passes, the fixture's own or one it has
    // altered.
    Outcome run(const ServiceConfig& config) { return call->run(config, env); }
    qsizetype requestsTo(const QString& requestPath) {
        // Counts the recorded requests whose path equals requestPath exactly; each match adds its
        // bool as 1.
        qsizetype n = 0;
        for (const sample::Request& r : fx->requests())
            n += r.path == requestPath;
        return n;
    }
};

// One write against a sample service of its own, with the service's data as it stood before.
struct WriteHarness {
    // A reference into the static table, which lives for the whole run.
    const Write& write;
    test::SampleServiceFixture fx;
    Env env;
    // A copy taken at construction, before any run. Both path and run use it, so a write keeps
    // targeting the ids it started with even after the data changes.
    sample::Data before;
    QString path;

    explicit WriteHarness(const QString& name) : write(writes().at(name)) {
        fx->withData([&](sample::Data& d) { before = d; });
        path = write.path(before);
    }
    // Runs against the fixture's own configuration.
    Outcome run() { return run(fx.config()); }
    Outcome run(const ServiceConfig& config) { return write.run(config, env, before); }
    qsizetype requestsTo(const QString& requestPath) {
        qsizetype n = 0;
        for (const sample::Request& r : fx->requests())
            n += r.path == requestPath;
        return n;
    }
    // Whether the service's data shows the write made (the write says how).
    bool made() {
        bool done = false;
        // done is evaluated inside withData, against the data as it stands now.
        fx->withData([&](sample::Data& d) { done = write.done(d); });
        return done;
    }
};

}  // namespace servicecalls
