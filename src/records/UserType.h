#pragma once
// The role of a user account. `all` is the user list's "every role" filter value and `unknown`
// the decoding fallback; neither is a role of its own.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillmoor {

class JsonValue;

enum class UserType {
    artist,   // "artist" (the only role that can be restricted)
    user,     // "user" (a customer)
    admin,    // "admin"
    all,      // "all"
    unknown,  // "unknown"
};

QString rawValue(UserType type);

// Exact, case-sensitive match of a raw value; nullopt for anything else.
template <typename E>
std::optional<E> fromRaw(QStringView text);
template <>
std::optional<UserType> fromRaw<UserType>(QStringView text);

// The five values in declaration order.
template <typename E>
const QList<E>& allCases();
template <>
const QList<UserType>& allCases<UserType>();

// The lenient wire rule of "RoleType": a JSON text (anything else throws JsonError), lower-cased,
// then matched against the raw values; no match gives `unknown`.
UserType decodeUserType(const JsonValue& value);

// Hashes the raw value.
size_t qHash(UserType type, size_t seed = 0) noexcept;

}  // namespace quillmoor
