/*
 * Sends order and item status changes as PUT requests through the background upload session and
 * reports each outcome as a local notice. Each public put call builds a small JSON body and a
 * StatusPath, then hands them with a display label to the order or item sender. Both senders run
 * the shared send coroutine, typed by their reply record. send encodes the path, uploads the
 * compact JSON, decodes the reply with the shared order decoder, then posts the success or failure
 * notice. describe turns any thrown error into the text of that failure notice.
 */
#include "api/OrderStatusAPI.h"

#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/OrderAPI.h"
#include "api/TransportError.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "records/Json.h"
#include "records/WireText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace quillmoor {

namespace {

// Request body keys shared by the put calls, so every body spells them the same way.
const QString kArtistID = QStringLiteral("artist_id");
const QString kOrderID = QStringLiteral("order_id");
const QString kEndDate = QStringLiteral("end_date");
const QString kItemURLs = QStringLiteral("item_urls");

// The identifier goes through wire::isolated before the arrow and the status word are appended,
// e.g. "17" and "Active" give the isolated "17", " → " and "Active".
QString statusLabel(const QString& identifier, const char* status) {
    return wire::isolated(identifier) + QStringLiteral(" → ") + QLatin1String(status);
}

}  // namespace

// Rethrows the captured error so it can be caught by type. The specific error types are tried
// before std::exception, so each gives its own description instead of what(). Anything not derived
// from std::exception gives "Unknown error".
QString OrderStatusAPI::describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackgroundSessionError& e) {
        return e.description();
    } catch (const TransportError& e) {
        return e.description();
    } catch (const OrderAPIError& e) {
        return e.description();
    } catch (const JsonError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// nullopt whenever Http::pathSegment rejects the identifier; the prefix is used as it stands,
// without encoding.
std::optional<QString> StatusPath::encoded() const {
    const auto segment = Http::pathSegment(identifier);
    if (!segment)
        return std::nullopt;
    return prefix + *segment;
}

// e.g. "/order/active/42" gives "-order-active-42".
QString StatusPath::dashed() const {
    QString d = text();
    d.replace(u'/', u'-');
    return d;
}

// Delegates with null session and notices, which are resolved to the shared instances each time
// they are used.
OrderStatusAPI::OrderStatusAPI() : OrderStatusAPI(ServiceConfig::shared()) {}

OrderStatusAPI::OrderStatusAPI(ServiceConfig config, BackgroundSessionManager* session,
                               UploadNotificationManager* notices)
    : m_config(std::move(config)), m_session(session), m_notices(notices) {}

// Each link map becomes one JSON object with its keys in QMap order; an empty list gives an empty
// array.
QJsonArray OrderStatusAPI::linksToJson(const ArtworkLinks& links) {
    QJsonArray array;
    for (const ArtworkLink& link : links) {
        QJsonObject o;
        for (auto it = link.begin(); it != link.end(); ++it)
            o.insert(it.key(), it.value());
        array.append(o);
    }
    return array;
}

// artistID goes into the body as a JSON number.
QCoro::Task<OrderStatusResponse> OrderStatusAPI::putOrderActive(QString orderID, qint64 artistID) const {
    QJsonObject body{{kArtistID, artistID}};
    return sendOrderStatusUpdate(StatusPath{QStringLiteral("/order/active/"), orderID}, std::move(body),
                                 statusLabel(orderID, "Active"));
}

// The links go out as the "item_urls" array built by linksToJson.
QCoro::Task<OrderStatusResponse> OrderStatusAPI::putOrderComplete(QString orderID, QString endDate,
                                                                  ArtworkLinks itemURLs) const {
    QJsonObject body{{kEndDate, endDate}, {kItemURLs, linksToJson(itemURLs)}};
    return sendOrderStatusUpdate(StatusPath{QStringLiteral("/order/complete/"), orderID}, std::move(body),
                                 statusLabel(orderID, "Complete"));
}

QCoro::Task<OrderStatusResponse> OrderStatusAPI::putOrderCancel(QString orderID, QString endDate) const {
    QJsonObject body{{kEndDate, endDate}};
    return sendOrderStatusUpdate(StatusPath{QStringLiteral("/order/cancel/"), orderID}, std::move(body),
                                 statusLabel(orderID, "Cancelled"));
}

QCoro::Task<ItemStatusResponse> OrderStatusAPI::putItemActive(QString itemID, QString orderID, qint64 artistID) const {
    QJsonObject body{{kOrderID, orderID}, {kArtistID, artistID}};
    return sendItemStatusUpdate(StatusPath{QStringLiteral("/order/item/active/"), itemID}, std::move(body),
                                statusLabel(itemID, "Active"));
}

QCoro::Task<ItemStatusResponse> OrderStatusAPI::putItemOngoing(QString itemID, QString orderID) const {
    QJsonObject body{{kOrderID, orderID}};
    return sendItemStatusUpdate(StatusPath{QStringLiteral("/order/item/ongoing/"), itemID}, std::move(body),
                                statusLabel(itemID, "Ongoing"));
}

QCoro::Task<ItemStatusResponse> OrderStatusAPI::putItemCancel(QString itemID, QString orderID, QString endDate) const {
    QJsonObject body{{kOrderID, orderID}, {kEndDate, endDate}};
    return sendItemStatusUpdate(StatusPath{QStringLiteral("/order/item/cancel/"), itemID}, std::move(body),
                                statusLabel(itemID, "Cancelled"));
}

// Fixes the reply record type for the shared send coroutine; the item sender below does the same
// with ItemStatusResponse.
QCoro::Task<OrderStatusResponse> OrderStatusAPI::sendOrderStatusUpdate(StatusPath path, QJsonObject body,
                                                                       QString label) const {
    return send<OrderStatusResponse>(*this, std::move(path), std::move(body), std::move(label));
}

QCoro::Task<ItemStatusResponse> OrderStatusAPI::sendItemStatusUpdate(StatusPath path, QJsonObject body,
                                                                     QString label) const {
    return send<ItemStatusResponse>(*this, std::move(path), std::move(body), std::move(label));
}

// The coroutines take the API by value: its owner may be gone before a reply arrives.
template <typename Record>
QCoro::Task<Record> OrderStatusAPI::send(OrderStatusAPI api, StatusPath path, QJsonObject body, QString label) {
    // A rejected identifier leaves encoded empty, and url then becomes nullopt just as for an
    // unfetchable address. Both cases throw invalidURL before anything is logged.
    const auto encoded = path.encoded();
    const std::optional<QUrl> url = encoded ? fetchableUrl(api.m_config.apiBaseText() + *encoded) : std::nullopt;
    if (!url)
        throw OrderAPIError::invalidURL();

    // The body is serialized before the wait, so only these bytes are carried across it.
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    log::line(QStringLiteral("🌐 [Orders] PUT (background) → ") + path.text());

    // A null session pointer in the copied API means the shared manager, looked up at send time.
    BackgroundSessionManager& session = api.m_session ? *api.m_session : BackgroundSessionManager::shared();
    // The call is started in a statement of its own: g++ 12 mishandles non-trivial temporaries
    // (the request argument) that live across the suspension of a co_await expression.
    QCoro::Task<QByteArray> upload = session.perform(
        "PUT", Http::request(*url, Http::Header::ContentTypeJson | Http::Header::ProxyKey, api.m_config), json);
    // The error is only recorded inside the catch. The notice is posted after the try, and then
    // the same exception is rethrown to the awaiting caller.
    std::exception_ptr failure;
    QByteArray bytes;
    // When set, decoding is skipped and the default reply (every field absent) is returned with a
    // success notice.
    bool answerCut = false;
    try {
        bytes = co_await std::move(upload);
    } catch (const AnswerCutAfterDone&) {
        // The service made the change; only its message is lost.
        answerCut = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure notice carries describe's text of the exception that is rethrown next.
    if (failure) {
        api.notifyFailure(path, label, describe(failure));
        std::rethrow_exception(failure);
    }

    // Default-constructed, so every optional field is absent unless decoding fills it.
    Record reply;
    try {
        if (!answerCut)
            reply = orderDecoder().decode<Record>(bytes);
    } catch (const JsonError& e) {
        // The JsonError becomes decodingError, so the notice and the caller see the same text.
        const OrderAPIError error = OrderAPIError::decodingError(e.message());
        api.notifyFailure(path, label, error.description());
        throw error;
    }
    // Posted only after decoding succeeded or was skipped for a cut answer.
    api.notifySuccess(path, label);
    co_return reply;
}

// The dashed-path identifier is also used as the notice's upload id.
void OrderStatusAPI::notifySuccess(const StatusPath& path, const QString& label) const {
    UploadNotificationManager& notices = m_notices ? *m_notices : UploadNotificationManager::shared();
    Notice notice;
    notice.identifier = QStringLiteral("order-") + path.dashed();
    notice.title = QStringLiteral("✅ Order updated");
    notice.body = label;
    notice.sound = NoticeSound::Default;
    notice.success = true;
    notice.uploadId = notice.identifier;
    notices.addNotice(notice);
}

// The body is the label, " — " and the description. The "order-fail-" prefix keeps this notice's
// identifier apart from the success notice for the same path.
void OrderStatusAPI::notifyFailure(const StatusPath& path, const QString& label, const QString& description) const {
    UploadNotificationManager& notices = m_notices ? *m_notices : UploadNotificationManager::shared();
    notices.postNotification(QStringLiteral("Order update failed"), label + QStringLiteral(" — ") + description, false,
                             QStringLiteral("order-fail-") + path.dashed());
}

}  // namespace quillmoor
