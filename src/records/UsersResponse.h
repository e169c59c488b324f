#pragma once
// {"Users": [user, …]}: the user list reply. All or nothing: one failing user fails it.

#include "records/User.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace quillmoor {

struct UsersResponse {
    QList<User> users;

    static UsersResponse decode(const JsonValue& value);  // throws JsonError
    // A reply body decoded one user at a time straight from its bytes (JsonListReader): the same
    // users and errors as parsing the body and decoding its root, without the parsed document.
    static UsersResponse fromBody(const QByteArray& body);  // throws JsonError
    // The users of a reply body in list order, handed to `each` one at a time as fromBody reads
    // them (the same users and errors); `count`, when given, gets their number first.
    static void visitBody(const QByteArray& body, const std::function<void(User)>& each,
                          const std::function<void(qsizetype)>& count = {});  // throws JsonError
};

}  // namespace quillmoor
