/*
 * Talks to the print-on-demand part of the API: it lists orders, updates one order's tracking or
 * status, and uploads a product image. Reads and writes go through execute, which logs each call
 * and sends it on the network manager. execute maps transport failures, failing statuses and
 * possibly cut write answers to PrintondemandAPIError. Writes pass through putUpdate, which builds
 * the update address and PUTs a JSON object of texts. recordAfterWrite then turns the reply into
 * one order, re-reading the list when the reply is empty. Image uploads use the background upload
 * session instead and report their start, failure and success as notices.
 */
#include "api/PrintondemandAPIService.h"

#include "api/BackgroundSessionManager.h"
#include "api/CallSupport.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/ServiceErrors.h"
#include "api/TransportError.h"
#include "api/MultipartBody.h"
#include "api/ReplyText.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"
#include "records/Json.h"
#include "records/PrintondemandAPIError.h"
#include "records/WireText.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace quillmoor {

namespace {

using replies::utf8Text;

// The "error" text of a failure reply that is a JSON object of texts only; else "Unknown error". (Named
// apart from the item service's helpers: a unity batch may hold both files.)
QString podServerMessage(const QByteArray& body) { return replies::serverMessage(body, "error"); }

}  // namespace

// The addresses are fixed here: the base is the API base + "/printondemand", and the upload
// address is the site root + "/upload". Null collaborators are replaced by the shared instances,
// so the pointer members are never null.
PrintondemandAPIService::PrintondemandAPIService(const ServiceConfig& config, UploadNotificationManager* notices,
                                                 BackgroundSessionManager* uploads, QNetworkAccessManager* network,
                                                 QObject* parent)
    : QObject(parent),
      m_config(config),
      m_siteRoot(config.siteRootText()),
      m_baseURL(config.apiBaseText() + QStringLiteral("/printondemand")),
      m_uploadURL(config.siteRootText() + QStringLiteral("/upload")),
      m_notices(notices ? notices : &UploadNotificationManager::shared()),
      m_uploads(uploads ? uploads : &BackgroundSessionManager::shared()),
      m_network(network ? network : &Http::manager()) {}

PrintondemandAPIService::~PrintondemandAPIService() = default;

// Built on the first call from the shared configuration; later calls return the same instance.
PrintondemandAPIService& PrintondemandAPIService::shared() {
    static PrintondemandAPIService* instance = new PrintondemandAPIService(ServiceConfig::shared());
    return *instance;
}

// Throws invalidURL for any address fetchableUrl rejects.
QUrl PrintondemandAPIService::toURL(const QString& address) {
    const std::optional<QUrl> url = fetchableUrl(address);
    if (!url)
        throw PrintondemandAPIError::invalidURL();
    return *url;
}

// nullopt when orderID is not a valid single path segment or the full address is not fetchable.
// e.g. "A7" with "/tracking" gives base + "/update/A7/tracking".
std::optional<QUrl> PrintondemandAPIService::updateURL(const QString& orderID, QStringView suffix) const {
    const std::optional<QString> segment = Http::pathSegment(orderID);
    if (!segment)
        return std::nullopt;
    return fetchableUrl(m_baseURL + QStringLiteral("/update/") + *segment + suffix);
}

// The count callback reserves room before any entry is appended. The reply is taken by value, so a
// body moved in is released when this returns.
QList<PrintondemandOrderDTO> PrintondemandAPIService::decodeList(QByteArray reply) {
    QList<PrintondemandOrderDTO> dtos;
    visitList(reply, [&](PrintondemandOrderDTO dto) { dtos.append(std::move(dto)); },
              [&](qsizetype count) { dtos.reserve(count); });
    return dtos;
}

// JsonError becomes decodingError with the same text; exceptions thrown by the callbacks
// themselves pass through unchanged.
void PrintondemandAPIService::visitList(const QByteArray& reply, const std::function<void(PrintondemandOrderDTO)>& each,
                                        const std::function<void(qsizetype)>& count) {
    try {
        PrintondemandListResponse::visitBody(reply, each, count);
    } catch (const JsonError& e) {
        throw PrintondemandAPIError::decodingError(e.message());
    }
}

// Returns only the data member of the decoded single response, mapping JsonError as visitList
// does.
PrintondemandOrderDTO PrintondemandAPIService::decodeSingle(const QByteArray& reply) {
    try {
        return decodeJson(reply, [](const JsonValue& root) { return PrintondemandSingleResponse::decode(root).data; });
    } catch (const JsonError& e) {
        throw PrintondemandAPIError::decodingError(e.message());
    }
}

// toURL throws invalidURL before any request when the base address is not fetchable.
QCoro::Task<QByteArray> PrintondemandAPIService::fetchAllOrdersBody(platform::Urgency urgency) {
    const QUrl url = toURL(m_baseURL);
    co_return co_await get(url, urgency);
}

// The body is fetched first; decoding then runs on the background worker at the same urgency.
QCoro::Task<QList<PrintondemandOrderDTO>> PrintondemandAPIService::fetchAllOrders(platform::Urgency urgency) {
    QCoro::Task<QByteArray> fetching = fetchAllOrdersBody(urgency);
    QByteArray reply = co_await fetching;
    // A long list decodes on the worker, and its body is freed there.
    auto decoding = background::onWorker(
        urgency, [reply = std::move(reply)]() mutable { return decodeList(std::move(reply)); });
    co_return co_await decoding;
}

// An unusable order identifier throws invalidURL before anything is sent.
QCoro::Task<PrintondemandOrderDTO> PrintondemandAPIService::putUpdate(QString orderID, QString suffix, Body body) {
    const std::optional<QUrl> url = updateURL(orderID, suffix);
    if (!url)
        throw PrintondemandAPIError::invalidURL();
    const QByteArray reply = co_await put(*url, std::move(body));
    co_return co_await recordAfterWrite(reply, std::move(orderID));
}

// A non-empty reply is decoded directly. An empty one leads to a re-read of the list, returning
// the first order whose orderID matches. With no match it fails with decodingError naming the
// order.
QCoro::Task<PrintondemandOrderDTO> PrintondemandAPIService::recordAfterWrite(QByteArray reply, QString orderID) {
    if (!reply.isEmpty())
        co_return decodeSingle(reply);
    // The service said yes and the record it sends back did not come (its answer was cut after the
    // status, or had no body): the order as the service now holds it is read afresh, while the user
    // waits for the write's outcome.
    QCoro::Task<QList<PrintondemandOrderDTO>> fetching = fetchAllOrders(background::Urgency::userWaits);
    const QList<PrintondemandOrderDTO> orders = co_await fetching;
    for (const PrintondemandOrderDTO& order : orders)
        if (order.orderID == orderID)
            co_return order;
    throw PrintondemandAPIError::decodingError(QStringLiteral("order ") + orderID + QStringLiteral(" not found after the update"));
}

// Both values are sent as texts under "trackingNumber" and "courierName".
QCoro::Task<PrintondemandOrderDTO> PrintondemandAPIService::updateTracking(QString orderID, QString trackingNumber,
                                                                          QString courierName) {
    return putUpdate(std::move(orderID), QStringLiteral("/tracking"),
                     Body{{QStringLiteral("trackingNumber"), trackingNumber},
                          {QStringLiteral("courierName"), courierName}});
}

// Sends an empty JSON object as the body.
QCoro::Task<PrintondemandOrderDTO> PrintondemandAPIService::advanceStatus(QString orderID) {
    return putUpdate(std::move(orderID), QStringLiteral("/advance"), Body{});
}

// The status is sent as its raw text value under "status".
QCoro::Task<PrintondemandOrderDTO> PrintondemandAPIService::updateStatus(QString orderID,
                                                                        PrintondemandOrderStatus status) {
    return putUpdate(std::move(orderID), QStringLiteral("/status"), Body{{QStringLiteral("status"), rawValue(status)}});
}

// GET sends only the proxy key header and no body; urgency is passed on to the reply logging.
QCoro::Task<QByteArray> PrintondemandAPIService::get(QUrl url, platform::Urgency urgency) {
    return execute("GET", Http::request(url, Http::Header::ProxyKey, m_config), {}, urgency);
}

// POST and PUT bodies are encoded as a JSON object of texts, with the JSON content type added.
QCoro::Task<QByteArray> PrintondemandAPIService::post(QUrl url, Body body) {
    return execute("POST", Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson, m_config),
                   replies::encodeTextObject(body));
}

QCoro::Task<QByteArray> PrintondemandAPIService::put(QUrl url, Body body) {
    return execute("PUT", Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson, m_config),
                   replies::encodeTextObject(body));
}

// Outcomes in order: a transport failure gives networkError with its code; a failing status gives
// serverError with the reply's "error" text; a write whose answer may be cut gives the answer-lost
// networkError; otherwise the body is returned.
QCoro::Task<QByteArray> PrintondemandAPIService::execute(QByteArray method, QNetworkRequest request,
                                                         QByteArray body, platform::Urgency urgency) {
    // Verb and address are computed before the wait, so the log lines after it need only these
    // locals.
    const QString verb = calls::verbText(method);
    const QString address = calls::addressText(request);
    log::line(QStringLiteral("🌐 [POD] ") + verb + QStringLiteral(" → ") + address);

    // Nothing of the service is touched after this wait: only the locals above.
    const Http::Result result = co_await Http::send(*m_network, method, request, body, this);

    // The transport's description and code are kept in the networkError.
    if (const std::optional<TransportError> transport = TransportError::from(result))
        throw PrintondemandAPIError::networkError(transport->description(), transport->code());
    // The same awaited step logs the reply and decides whether its status counts as failed.
    QCoro::Task<bool> logging =
        calls::logReplyAndCheckFailed(result, QStringLiteral("   ↓ Response: "), urgency);
    if (co_await logging)
        throw PrintondemandAPIError::serverError(result.status, podServerMessage(result.body));
    // A write's answer carries the record it made or changed: one that may have been cut leaves the
    // outcome unknown (neither done, which could hand back a wrong record, nor a decoding failure,
    // after which a user would create the order again).
    if (method != "GET" && result.answerMayBeCut()) {
        const TransportError lost = TransportError::answerLost();
        throw PrintondemandAPIError::networkError(lost.description(), lost.code());
    }
    log::line(QStringLiteral("✅ [POD] ") + verb + u' ' + address + QStringLiteral(" succeeded"));
    co_return result.body;
}

QCoro::Task<QString> PrintondemandAPIService::uploadProductImage(QByteArray image, QString orderID) {
    // Everything the upload needs after its wait is copied here.
    UploadNotificationManager* const notices = m_notices;
    const QString siteRoot = m_siteRoot;
    const QString uploadAddress = m_uploadURL;

    // e.g. order "A7" gives "pod-A7-" followed by the current Unix time in seconds; this id ties
    // the started, failed and succeeded notices together.
    const QString uploadID =
        QStringLiteral("pod-") + orderID + u'-' + QString::number(QDateTime::currentSecsSinceEpoch());
    notices->notifyUploadStarted(QStringLiteral("Uploading image for order ") + wire::isolated(orderID) + QChar(0x2026), uploadID);
    const QString failureMessage = QStringLiteral("Failed to upload image for order ") + wire::isolated(orderID);

    // An unusable upload address ends the started notice with a failure before throwing.
    const std::optional<QUrl> url = fetchableUrl(uploadAddress);
    if (!url) {
        const auto error = PrintondemandAPIError::invalidURL();
        notices->notifyUploadFailed(failureMessage, error.description(), uploadID);
        throw error;
    }

    // One file part, field "files", name "product.png", type image/png. The request's Content-Type
    // comes from the multipart so that it carries its boundary.
    MultipartBody multipart;
    multipart.addFile(QStringLiteral("files"), QStringLiteral("product.png"), QStringLiteral("image/png"), image);
    QNetworkRequest request = Http::request(*url, Http::Header::ProxyKey, m_config);
    request.setRawHeader("Content-Type", multipart.contentType());
    log::line(QStringLiteral("🌐 [POD] POST → ") + uploadAddress + QStringLiteral(" (background image upload, ") +
              QString::number(image.size()) + QStringLiteral(" bytes)"));

    QByteArray reply;
    std::exception_ptr uploadFailure;
    // The error is only recorded here; the failure notice is posted after the try, then the error
    // is rethrown.
    try {
        // A named task: no temporary argument is held across the wait.
        const QByteArray body = multipart.finish();
        QCoro::Task<QByteArray> uploading = m_uploads->perform("POST", request, body);
        reply = co_await uploading;
    } catch (...) {
        uploadFailure = std::current_exception();
    }
    if (uploadFailure) {
        notices->notifyUploadFailed(failureMessage, errors::description(uploadFailure), uploadID);
        std::rethrow_exception(uploadFailure);
    }

    // A reply that is not UTF-8 is logged as "<non-utf8>".
    const std::optional<QString> replyText = utf8Text(reply);
    log::line(QStringLiteral("   ↓ Upload response: ") + replyText.value_or(QStringLiteral("<non-utf8>")));

    // The first path, without one leading "/". A reply without a usable first path is a failed
    // upload: an empty address must never reach the order.
    QString path;
    // Any parse failure, including a non-text entry caught by the toString loop, clears the path,
    // so the upload counts as failed.
    try {
        JsonDocument document(reply);
        const JsonArray files = document.root().toObject().array("files");
        for (const JsonValue entry : files)
            entry.toString();  // every entry must be text
        if (!files.isEmpty())
            path = files.at(0).toString();
    } catch (const JsonError&) {
        path.clear();
    }
    // e.g. "/uploads/p.png" becomes "uploads/p.png", and the address becomes the site root +
    // "/uploads/p.png".
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.isEmpty()) {
        // Status 0 marks the failure as coming from the reply content, since the HTTP exchange
        // itself succeeded.
        const auto error = PrintondemandAPIError::serverError(0, QStringLiteral("Could not parse upload response"));
        notices->notifyUploadFailed(failureMessage, error.description(), uploadID);
        throw error;
    }

    // Uses the site root copied before the wait, not the member.
    const QString address = siteRoot + u'/' + path;
    notices->notifyUploadSucceeded(QStringLiteral("Order ") + wire::isolated(orderID) + QStringLiteral(" image uploaded successfully."),
                                   uploadID);
    log::line(QStringLiteral("✅ [POD] Constructed image URL: ") + address);
    co_return address;
}

}  // namespace quillmoor

#include "moc_PrintondemandAPIService.cpp"
