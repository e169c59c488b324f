#include "records/UsersResponse.h"

#include "records/Json.h"

namespace quillmoor {

namespace {

// The user at `index` of the list; a failure names its place.
User userAt(const JsonValue& element, qsizetype index) {
    return withJsonPlace([&] { return QStringLiteral("Users[%1]").arg(index); }, [&] { return User::decode(element); });
}

}  // namespace

UsersResponse UsersResponse::decode(const JsonValue& value) {
    const JsonArray array = value.toObject().array("Users");
    UsersResponse response;
    response.users.reserve(array.size());
    qsizetype index = 0;
    for (const JsonValue element : array)
        response.users.append(userAt(element, index++));
    return response;
}

UsersResponse UsersResponse::fromBody(const QByteArray& body) {
    UsersResponse response;
    JsonListReader::visit(
        body, "Users", [&](qsizetype count) { response.users.reserve(count); },
        [&](const JsonValue& element, qsizetype index) { response.users.append(userAt(element, index)); },
        [&](const JsonValue& root) { response = decode(root); });
    return response;
}

}  // namespace quillmoor
