// Sign-in, the user list, and the account changes of the user detail screen. The changes act on
// `data.users`, so the next GET "/api/user" shows them.
#include "SampleService.h"
#include "SampleUsers.h"

namespace quillmoor::sample {

namespace {

// "user_id" is the account's integer identifier as decimal text.
std::optional<qint64> userIdOf(const QJsonObject& body) {
    const QJsonValue value = body.value(QStringLiteral("user_id"));
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toLongLong();
}

// Index of the user with `id` in `users`, -1 when there is none.
qsizetype indexOfUser(const QJsonArray& users, qint64 id) {
    for (qsizetype i = 0; i < users.size(); ++i)
        if (users.at(i).toObject().value(QStringLiteral("ID")).toInteger() == id)
            return i;
    return -1;
}

Response refusal(int status, const QString& message) {
    return Response::json(QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}}, status);
}

// Sets `key` of the user named by the body to `value`. `artistsOnly` refuses other roles.
Response changeUser(const Request& request, Data& data, const QString& key, int value, bool artistsOnly,
                    const QString& done) {
    const QJsonObject body = request.jsonBody();
    const auto id = userIdOf(body);
    if (!id)
        return refusal(400, QStringLiteral("user_id is required"));
    const qsizetype index = indexOfUser(data.users, *id);
    if (index < 0)
        return refusal(404, QStringLiteral("User not found"));
    QJsonObject user = data.users.at(index).toObject();
    if (artistsOnly && user.value(QStringLiteral("RoleType")).toString().toLower() != QStringLiteral("artist"))
        return refusal(200, QStringLiteral("Only artists can be restricted"));
    user.insert(key, value);
    data.users.replace(index, user);
    return Response::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("message"), done}});
}

}  // namespace

void registerUserRoutes(SampleService& service) {
    // The sample administrator signs in with role "admin"; the reply carries the session token.
    service.route("POST", QStringLiteral("/api/login"), [](const Request& request, const QStringList&, Data& data) {
        const QJsonObject body = request.jsonBody();
        const bool matches = body.value(QStringLiteral("username")).toString().compare(data.adminEmail, Qt::CaseInsensitive) == 0
                             && body.value(QStringLiteral("password")).toString() == data.adminPassword
                             && body.value(QStringLiteral("role")).toString() == QStringLiteral("admin");
        if (!matches)
            return Response::error(401, QStringLiteral("Invalid email or password"), "message");
        return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Login successful")},
                                          {QStringLiteral("token"), data.sessionToken}});
    });

    service.route("GET", QStringLiteral("/api/user"), [](const Request&, const QStringList&, Data& data) {
        return listReply(data, QStringLiteral("users"), makeUserListReply(data.users));
    });

    service.route("POST", QStringLiteral("/api/block"), [](const Request& request, const QStringList&, Data& data) {
        return changeUser(request, data, QStringLiteral("isactive"), 0, false, QStringLiteral("User blocked successfully"));
    });
    service.route("POST", QStringLiteral("/api/unblock"), [](const Request& request, const QStringList&, Data& data) {
        return changeUser(request, data, QStringLiteral("isactive"), 1, false, QStringLiteral("User unblocked successfully"));
    });
    service.route("PUT", QStringLiteral("/api/restricted"), [](const Request& request, const QStringList&, Data& data) {
        return changeUser(request, data, QStringLiteral("isrestricted"), 1, true, QStringLiteral("Artist restricted"));
    });
    service.route("PUT", QStringLiteral("/api/unrestricted"), [](const Request& request, const QStringList&, Data& data) {
        return changeUser(request, data, QStringLiteral("isrestricted"), 0, true, QStringLiteral("Artist unrestricted"));
    });
}

}  // namespace quillmoor::sample
