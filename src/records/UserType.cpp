/*
 * Maps each role to its raw wire text and back. fromRaw scans allCases in declaration order,
 * comparing against rawValue; decodeUserType lower-cases a JSON text before that lookup, and qHash
 * hashes the raw text so equal roles hash equally.
 */
#include "records/UserType.h"

#include "records/Json.h"

#include <QHash>

namespace quillmoor {

QString rawValue(UserType type) {
    switch (type) {
    case UserType::artist: return QStringLiteral("artist");
    case UserType::user: return QStringLiteral("user");
    case UserType::admin: return QStringLiteral("admin");
    case UserType::all: return QStringLiteral("all");
    case UserType::unknown: return QStringLiteral("unknown");
    }
    // Reached only for a value outside the five cases; gives an empty text.
    return QString();
}

template <>
std::optional<UserType> fromRaw<UserType>(QStringView text) {
    for (const auto type : allCases<UserType>()) {
        if (text == rawValue(type))
            return type;
    }
    return std::nullopt;
}

template <>
const QList<UserType>& allCases<UserType>() {
    // Built once on first call and returned by reference.
    static const QList<UserType> all{UserType::artist, UserType::user, UserType::admin, UserType::all,
                                     UserType::unknown};
    return all;
}

UserType decodeUserType(const JsonValue& value) {
    // E.g. "Artist" becomes "artist" and matches artist; "painter" matches nothing and gives
    // unknown.
    return fromRaw<UserType>(value.toString().toLower()).value_or(UserType::unknown);
}

size_t qHash(UserType type, size_t seed) noexcept {
    return qHash(rawValue(type), seed);
}

}  // namespace quillmoor
