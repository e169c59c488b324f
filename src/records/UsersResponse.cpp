#include "records/UsersResponse.h"

#include "records/Json.h"

namespace quillmoor {

UsersResponse UsersResponse::decode(const JsonValue& value) {
    const JsonArray array = value.toObject().array("Users");
    UsersResponse response;
    response.users.reserve(array.size());
    qsizetype index = 0;
    for (const JsonValue element : array) {
        try {
            response.users.append(User::decode(element));
        } catch (const JsonError& e) {
            throw JsonError(QStringLiteral("Users[%1]: ").arg(index) + e.message());
        }
        ++index;
    }
    return response;
}

UsersResponse UsersResponse::fromBody(const QByteArray& body) {
    UsersResponse response;
    JsonListReader::visit(
        body, "Users", [&](qsizetype count) { response.users.reserve(count); },
        [&](const JsonValue& element, qsizetype index) {
            response.users.append(withJsonPlace([&] { return QStringLiteral("Users[%1]").arg(index); },
                                                [&] { return User::decode(element); }));
        },
        [&](const JsonValue& root) { response = decode(root); });
    return response;
}

}  // namespace quillmoor
