/*
 * fetchUsersBody builds the request, awaits Http::send, and turns the Http::Result into either the
 * body or an exception. fetchUsers awaits that body and moves it into a worker lambda that decodes
 * it through visitUsers. Transport and status failures throw from fetchUsersBody. A decode failure
 * inside the worker becomes nullopt instead, and is rethrown as decodingError on the awaiting
 * side.
 */
#include "api/UserAPIService.h"

#include "api/APIError.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "platform/Log.h"
#include "records/Json.h"
#include "records/UsersResponse.h"

#include "platform/WorkerTask.h"

#include <QStringDecoder>

namespace quillmoor {

UserAPIService::UserAPIService(const ServiceConfig& config, QNetworkAccessManager* manager)
    : UserAPIService(config.siteRootText(), config, manager) {}

UserAPIService::UserAPIService(QString baseURL, const ServiceConfig& config, QNetworkAccessManager* manager)
    : baseURL(std::move(baseURL)), m_config(config), m_manager(manager ? manager : &Http::manager()) {}

QCoro::Task<QByteArray> UserAPIService::fetchUsersBody(QObject* owner) const {
    // The address is built by plain concatenation; a nullopt from fetchableUrl means the address
    // was refused.
    const std::optional<QUrl> url = fetchableUrl(baseURL + QStringLiteral("/api/user"));
    if (!url)
        throw APIError::invalidURL();
    const QNetworkRequest request =
        Http::request(*url, Http::Header::AcceptJson | Http::Header::ContentTypeJson | Http::Header::ProxyKey, m_config);
    // The pointer is copied before the coroutine suspends, and only the copy is used afterwards.
    QNetworkAccessManager* manager = m_manager;  // `this` may be gone once the reply is in

    Http::Result result = co_await Http::send(*manager, "GET", request, {}, owner);
    // TransportError::from returns nullopt for a complete answer with a status. For example, a 404
    // falls through to serverError(404) below.
    if (auto transport = TransportError::from(result))
        throw std::move(*transport);
    // A complete answer that carries no status is reported as serverError(0).
    if (!result.hasStatus())
        throw APIError::serverError(0);
    if (result.status < 200 || result.status > 299)
        throw APIError::serverError(result.status);
    co_return std::move(result.body);
}

void UserAPIService::visitUsers(const QByteArray& body, const std::function<void(User)>& each,
                                const std::function<void(qsizetype)>& count) {
    // Only JsonError is caught here; any other exception from visitBody propagates unchanged.
    try {
        UsersResponse::visitBody(body, each, count);
        return;
    } catch (const JsonError&) {
    }
    // The raw body is logged only when it decodes as valid UTF-8; otherwise nothing is logged, and
    // decodingError is still thrown.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    if (!utf8.hasError())
        log::line(QStringLiteral("Raw JSON: ") + text);
    throw APIError::decodingError();
}

QCoro::Task<QList<User>> UserAPIService::fetchUsers(QObject* owner, platform::Urgency urgency) const {
    QCoro::Task<QByteArray> fetching = fetchUsersBody(owner);
    QByteArray body = co_await fetching;
    // A long list decodes on the background worker into plain records, and its body is freed there;
    // so is the "Raw JSON" line of a body that does not decode (written before the failure returns).
    auto decoding = background::onWorker(urgency, [body = std::move(body)]() -> std::optional<QList<User>> {
        QList<User> users;
        try {
            // The count callback reserves the list's capacity before the records are appended.
            visitUsers(
                body, [&](User user) { users.append(std::move(user)); }, [&](qsizetype count) { users.reserve(count); });
        } catch (const APIError&) {
            return std::nullopt;
        }
        return users;
    });
    std::optional<QList<User>> users = co_await decoding;
    // The failure is rethrown on the awaiting side as a new decodingError, so the worker's
    // exception itself never crosses threads.
    if (!users)
        throw APIError::decodingError();
    co_return std::move(*users);
}

}  // namespace quillmoor
