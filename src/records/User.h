#pragma once
// One account of the service (customer, artist or administrator), identified by `id`. Decoded
// from an element of the user list reply; never encoded. `id` never changes after decoding; the
// user detail view model changes `isActive` and `isRestricted` in memory.
//
// Wire rules (keys exact, mixed case as the service writes them):
//   "ID" integer, "Name", "email", "phone" texts, "RoleType" (see decodeUserType) — required;
//   "isactive", "isrestricted" — required JSON numbers (a boolean or a text fails), true exactly
//     when the number is 1;
//   "bio", "art_style", "ProfileImageUrl", "location", "date_of_birth" — clean optional texts:
//     absent, null or not text -> nullopt; else trimmed of blanks and tabs (line breaks stay);
//     then empty or "null" in any case -> nullopt;
//   "skill" — optional list of texts (absent or null -> nullopt; anything else that is not a list
//     of texts fails).

#include "records/UserType.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace quillmoor {

class JsonObject;
class JsonValue;

struct User {
    qint64 id = 0;
    QString name;
    UserType type = UserType::unknown;
    QString email;
    QString phone;
    std::optional<QString> bio;
    std::optional<QString> artStyle;
    bool isActive = false;  // false: the account is blocked
    std::optional<QString> imageURL;
    std::optional<QStringList> skills;
    std::optional<QString> location;
    std::optional<QString> dateOfBirth;  // as sent, never parsed
    bool isRestricted = false;  // true: an artist is restricted

    static User decode(const JsonValue& value);  // throws JsonError

    friend bool operator==(const User&, const User&) = default;
};

// The clean optional text rule, shared by the user fields listed above.
std::optional<QString> decodeCleanString(const JsonObject& object, std::string_view key);

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::User)
