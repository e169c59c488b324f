#pragma once
// {"Users": [user, …]}: the user list reply. All or nothing: one failing user fails it.

#include "records/User.h"

#include <QList>

namespace quillmoor {

struct UsersResponse {
    QList<User> users;

    static UsersResponse decode(const JsonValue& value);  // throws JsonError
};

}  // namespace quillmoor
