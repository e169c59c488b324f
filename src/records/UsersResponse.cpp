/*
 * Decodes the user list reply either from a parsed root (decode) or straight from the body through
 * JsonListReader (fromBody, visitBody). userAt tags each user's failure with its place, such as
 * "Users[3]", so both paths report the same errors.
 */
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
    // One allocation for the whole list.
    response.users.reserve(array.size());
    qsizetype index = 0;
    // The index counts from 0 in list order, so the named place matches the element.
    for (const JsonValue element : array)
        response.users.append(userAt(element, index++));
    return response;
}

UsersResponse UsersResponse::fromBody(const QByteArray& body) {
    UsersResponse response;
    visitBody(
        body, [&](User user) { response.users.append(std::move(user)); },
        [&](qsizetype count) { response.users.reserve(count); });
    return response;
}

void UsersResponse::visitBody(const QByteArray& body, const std::function<void(User)>& each,
                              const std::function<void(qsizetype)>& count) {
    JsonListReader::visit(
        body, "Users", count, [&](const JsonValue& element, qsizetype index) { each(userAt(element, index)); },
        [&](const JsonValue& root) {
            // Decoded whole first, as decode() fails before handing any user on.
            UsersResponse whole = decode(root);
            // `count` defaults to an empty function, so it is called only when given.
            if (count)
                count(whole.users.size());
            // Each user is moved out, since `whole` is discarded afterwards.
            for (User& user : whole.users)
                each(std::move(user));
        });
}

}  // namespace quillmoor
