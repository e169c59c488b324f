#pragma once
// The user list call: one GET of site root + "/api/user" returning every account in the service's
// order. No state of its own: concurrent calls are independent requests.

#include "api/ServiceConfig.h"
#include "platform/ThreadPriority.h"
#include "records/User.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QNetworkAccessManager;
class QObject;

namespace quillmoor {

class UserAPIService {
public:
    // Base URL = the configuration's site root (without "/api"); its proxy key, time-outs and bounds.
    explicit UserAPIService(const ServiceConfig& config, QNetworkAccessManager* manager = nullptr);
    // `baseURL` is used as given and "/api/user" appended (a trailing slash gives "//api" in the
    // address, which goes out as a single slash); everything else comes from `config`.
    UserAPIService(QString baseURL, const ServiceConfig& config, QNetworkAccessManager* manager = nullptr);

    const QString baseURL;

    // The accounts, in the order sent. Throws APIError (invalidURL, serverError with the status,
    // decodingError) or TransportError (no HTTP answer: no network, refused, time-out, cancelled).
    // When `owner` is destroyed first, the request is aborted. Decoded at the program's own priority
    // when the user waits for the list.
    QCoro::Task<QList<User>> fetchUsers(QObject* owner = nullptr,
                                        platform::Urgency urgency = platform::Urgency::behind) const;
    // The same call's reply body, not yet decoded (the same failures but decodingError).
    QCoro::Task<QByteArray> fetchUsersBody(QObject* owner = nullptr) const;
    // The accounts of a body of fetchUsersBody, handed to `each` one at a time in the order sent, as
    // fetchUsers decodes them; a body that does not decode throws APIError::decodingError (after
    // logging it as "Raw JSON: …" when it is UTF-8 text). Runs on any thread.
    static void visitUsers(const QByteArray& body, const std::function<void(User)>& each,
                           const std::function<void(qsizetype)>& count = {});

private:
    ServiceConfig m_config;
    QNetworkAccessManager* m_manager;
};

}  // namespace quillmoor
