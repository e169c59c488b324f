/*
 * Reads, updates and deletes items through the service's "/Items" endpoints, and uploads an item's
 * images. Every endpoint call first turns its address into a URL with toURL(), then goes through
 * one of the verb helpers, which set the headers and hand over to execute(). execute() sends the
 * request, turns a transport failure or a reply that calls::logReplyAndCheckFailed rejects into an
 * ItemAPIError, and returns the raw body. The field updates all share putField(). uploadImages()
 * instead posts a multipart body through the background session manager, and reports its start,
 * failure or success to the upload notices under one upload ID.
 */
#include "api/ItemAPIService.h"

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
#include "records/ItemAPIError.h"
#include "records/Json.h"
#include "records/WireText.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace quillmoor {

namespace {

using replies::utf8Text;

// The "message" text of a failure reply that is a JSON object of texts only; else "Unknown error".
QString serverMessage(const QByteArray& body) { return replies::serverMessage(body, "message"); }

// Bodies hold texts only, so numeric fields are turned into decimal text before they reach this
// encoder.
QByteArray encodeBody(const QMap<QString, QString>& body) { return replies::encodeTextObject(body); }

}  // namespace

// Null collaborators fall back to the process-wide shared instances. The upload address hangs off
// the site root, not the API base that the item endpoints use.
ItemAPIService::ItemAPIService(const ServiceConfig& config, UploadNotificationManager* notices,
                               BackgroundSessionManager* uploads, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent),
      m_config(config),
      m_siteRoot(config.siteRootText()),
      m_baseURL(config.apiBaseText() + QStringLiteral("/Items")),
      m_uploadURL(config.siteRootText() + QStringLiteral("/upload/items")),
      m_notices(notices ? notices : &UploadNotificationManager::shared()),
      m_uploads(uploads ? uploads : &BackgroundSessionManager::shared()),
      m_network(network ? network : &Http::manager()) {}

ItemAPIService::~ItemAPIService() = default;

ItemAPIService& ItemAPIService::shared() {
    // Built on first use from the shared configuration and never deleted, so references handed out
    // stay valid for the whole run.
    static ItemAPIService* instance = new ItemAPIService(ServiceConfig::shared());
    return *instance;
}

// Each endpoint method calls this before building a request, so an address that fetchableUrl
// rejects fails with invalidURL and nothing is sent.
QUrl ItemAPIService::toURL(const QString& address) {
    const std::optional<QUrl> url = fetchableUrl(address);
    if (!url)
        throw ItemAPIError::invalidURL();
    return *url;
}

// A failure of the GET propagates as execute() threw it. Only a JSON error while decoding becomes
// decodingError, carrying the decoder's message.
QCoro::Task<QList<QuillmoorItemDTO>> ItemAPIService::fetchItems(platform::Urgency urgency, QObject* owner) {
    const QUrl url = toURL(m_baseURL);
    QByteArray reply = co_await get(url, urgency, owner);
    // A long list decodes on the worker, and its body is freed there.
    auto decoding = background::onWorker(urgency, [reply = std::move(reply)]() mutable {
        try {
            return decodeJson(std::move(reply), [](const JsonValue& root) { return QuillmoorItemDTO::decodeList(root); });
        } catch (const JsonError& e) {
            throw ItemAPIError::decodingError(e.message());
        }
    });
    co_return co_await decoding;
}

// Sends a one-entry text object to "<base>/<id><suffix>". For example, updateName(42, "Lamp")
// sends a PUT to ".../Items/42/name" whose body maps "name" to "Lamp". The reply body is ignored,
// and any failure comes back as the ItemAPIError that execute() threw.
QCoro::Task<void> ItemAPIService::putField(qint64 id, QString suffix, QString key, QString value) {
    const QUrl url = toURL(m_baseURL + u'/' + QString::number(id) + suffix);
    Body body;
    body.insert(key, value);
    co_await put(url, std::move(body));
}

QCoro::Task<void> ItemAPIService::updateName(qint64 id, QString name) {
    return putField(id, QStringLiteral("/name"), QStringLiteral("name"), std::move(name));
}

QCoro::Task<void> ItemAPIService::updatePrice(qint64 id, double price) {
    // The price is sent as text produced by wire::shortestDecimal, because the body carries texts
    // only.
    return putField(id, QStringLiteral("/price"), QStringLiteral("price"), wire::shortestDecimal(price));
}

QCoro::Task<void> ItemAPIService::updateDiscount(qint64 id, double discount) {
    return putField(id, QStringLiteral("/discount"), QStringLiteral("discount"), wire::shortestDecimal(discount));
}

// The path suffix and the body key differ here ("/imgurl" with "image_url"), as they do for the
// file address ("/fileurl" with "url").
QCoro::Task<void> ItemAPIService::updateImageURL(qint64 id, QString address) {
    return putField(id, QStringLiteral("/imgurl"), QStringLiteral("image_url"), std::move(address));
}

QCoro::Task<void> ItemAPIService::updateFileURL(qint64 id, QString address) {
    return putField(id, QStringLiteral("/fileurl"), QStringLiteral("url"), std::move(address));
}

QCoro::Task<void> ItemAPIService::deleteItem(qint64 id) {
    const QUrl url = toURL(m_baseURL + u'/' + QString::number(id));
    co_await deleteRequest(url);
}

// Only reads take an urgency and an owner. The writes below use execute()'s defaults, so the
// service itself is their owner.
QCoro::Task<QByteArray> ItemAPIService::get(QUrl url, platform::Urgency urgency, QObject* owner) {
    return execute("GET", Http::request(url, Http::Header::ProxyKey, m_config), {}, urgency, owner);
}

QCoro::Task<QByteArray> ItemAPIService::post(QUrl url, Body body) {
    return execute("POST", Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson, m_config),
                   encodeBody(body));
}

// Writes add the JSON content type, because they carry an encoded text object.
QCoro::Task<QByteArray> ItemAPIService::put(QUrl url, Body body) {
    return execute("PUT", Http::request(url, Http::Header::ProxyKey | Http::Header::ContentTypeJson, m_config),
                   encodeBody(body));
}

QCoro::Task<QByteArray> ItemAPIService::deleteRequest(QUrl url) {
    return execute("DELETE", Http::request(url, Http::Header::ProxyKey, m_config), {});
}

// The method text and address are worked out before the wait, since they are needed for logging
// afterwards. With no owner, the service is passed as owner, so the call is aborted if the service
// is destroyed first.
QCoro::Task<QByteArray> ItemAPIService::execute(QByteArray method, QNetworkRequest request, QByteArray body,
                                                platform::Urgency urgency, QObject* owner) {
    const QString verb = calls::verbText(method);
    const QString address = calls::addressText(request);
    log::line(QStringLiteral("🌐 [Items] ") + verb + QStringLiteral(" → ") + address);

    // Nothing of the service is touched after this wait: only the locals above.
    const Http::Result result = co_await Http::send(*m_network, method, request, body, owner ? owner : this);

    // Transport failures are checked before any status, so a call that got no answer never reaches
    // the status check below.
    if (const std::optional<TransportError> transport = TransportError::from(result))
        throw ItemAPIError::networkError(transport->description(), transport->code());
    // The task is held in a named local while it is awaited, as in uploadImages(). It logs the
    // reply, and the wait yields true when the reply counts as a failure.
    QCoro::Task<bool> logging =
        calls::logReplyAndCheckFailed(result, QStringLiteral("   ↓ Body: "), urgency);
    // The error carries the HTTP status and the body's "message" text, or "Unknown error" when the
    // body is not a JSON object of texts.
    if (co_await logging)
        throw ItemAPIError::serverError(result.status, serverMessage(result.body));
    log::line(QStringLiteral("✅ [Items] ") + verb + u' ' + address + QStringLiteral(" succeeded"));
    // The body is returned undecoded; callers decode it themselves.
    co_return result.body;
}

QCoro::Task<ItemAPIService::UploadedFiles> ItemAPIService::uploadImages(QByteArray image,
                                                                        std::optional<QByteArray> file,
                                                                        QString itemName) {
    // Everything the upload needs after its wait is copied here.
    UploadNotificationManager* const notices = m_notices;
    const QString siteRoot = m_siteRoot;
    const QString uploadAddress = m_uploadURL;

    // The quoted name is shared by the start, failure and success notices, so they all name the
    // item the same way.
    const QString quotedName = u'"' + wire::isolated(itemName) + u'"';
    // The ID is the item name plus the current seconds since the epoch, for example
    // "items-Lamp-<seconds>". Every notice of this upload uses it.
    const QString uploadID =
        QStringLiteral("items-") + itemName + u'-' + QString::number(QDateTime::currentSecsSinceEpoch());
    notices->notifyUploadStarted(QStringLiteral("Uploading image for ") + quotedName + QStringLiteral("..."), uploadID);
    const QString failureMessage = QStringLiteral("Failed to upload image for ") + quotedName;

    // Each failure from here on reports to the notices under the same ID before it throws.
    const std::optional<QUrl> url = fetchableUrl(uploadAddress);
    if (!url) {
        const auto error = ItemAPIError::invalidURL();
        notices->notifyUploadFailed(failureMessage, error.description(), uploadID);
        throw error;
    }

    MultipartBody multipart;
    multipart.addFile(QStringLiteral("display"), QStringLiteral("display.jpg"), QStringLiteral("image/jpeg"), image);
    // Without a custom file, the display image is sent a second time as the download part.
    multipart.addFile(QStringLiteral("download"), QStringLiteral("original.jpg"), QStringLiteral("image/jpeg"),
                      file ? *file : image);
    QNetworkRequest request = Http::request(*url, Http::Header::ProxyKey, m_config);
    // The content type comes from the multipart body, since Http::request was given no
    // content-type flag.
    request.setRawHeader("Content-Type", multipart.contentType());
    log::line(QStringLiteral("🌐 [Items] POST → ") + uploadAddress + QStringLiteral(" (display + ") +
              (file ? QStringLiteral("custom download") : QStringLiteral("display reused as download")) +
              QStringLiteral(")"));

    // The exception is captured rather than handled inside the catch, so the failure notice gets
    // its description and then the same exception is rethrown unchanged.
    QByteArray reply;
    std::exception_ptr uploadFailure;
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

    // Two usable paths or a failed upload: an empty address must never overwrite a stored one.
    std::optional<UploadedFiles> files;
    try {
        // For example, a reply of {"files":["img/a.jpg","img/b.jpg"]} gives "<siteRoot>/img/a.jpg"
        // and "<siteRoot>/img/b.jpg". A reply with fewer than two entries, or an empty or null one
        // among the first two, leaves `files` empty.
        JsonDocument document(reply);
        const JsonArray paths = document.root().toObject().array("files");
        // Every entry must be text or null, also those after the second, which are not used.
        QStringList texts;
        for (const JsonValue entry : paths) {
            const QString text = entry.isNull() ? QString() : entry.toString();
            if (texts.size() < 2)
                texts.append(text);
        }
        if (texts.size() == 2 && !texts[0].isEmpty() && !texts[1].isEmpty())
            files = UploadedFiles{siteRoot + u'/' + texts[0], siteRoot + u'/' + texts[1]};
    } catch (const JsonError&) {
        files.reset();
    }
    if (!files) {
        log::line(QStringLiteral("⚠️ [Items] Expected 2 files in upload response, got: ") +
                  utf8Text(reply).value_or(QStringLiteral("<non-utf8>")));
        // Status 0 is used because the HTTP call itself succeeded: only its content was unusable.
        const auto error = ItemAPIError::serverError(0, QStringLiteral("Expected 2 file paths in upload response"));
        notices->notifyUploadFailed(failureMessage, error.description(), uploadID);
        throw error;
    }

    notices->notifyUploadSucceeded(quotedName + QStringLiteral(" image uploaded successfully."), uploadID);
    log::line(QStringLiteral("✅ [Items] imgURL  : ") + files->imageURL);
    log::line(QStringLiteral("✅ [Items] fileURL : ") + files->fileURL);
    // Both addresses are absolute, built from the site root copied before the wait.
    co_return *files;
}

}  // namespace quillmoor

#include "moc_ItemAPIService.cpp"
