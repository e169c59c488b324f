/*
 * Decodes a user record from JSON. Required keys throw JsonError when they are missing or have the
 * wrong type. Optional texts go through decodeCleanString, which never throws, and the two flags
 * are integers compared with 1.
 */
#include "records/User.h"

#include "records/Json.h"
#include "records/WireText.h"

namespace quillmoor {

namespace {

// A required JSON number read as a flag: true exactly when it is 1. Booleans and texts fail.
bool flag(const JsonObject& o, std::string_view key) {
    // 1 gives true; 0, 2 and -1 all give false.
    return o.int64(key) == 1;
}

}  // namespace

// Declared outside the anonymous namespace, so other files can call it.
std::optional<QString> decodeCleanString(const JsonObject& object, std::string_view key) {
    const auto value = object.find(key);
    // A missing key, a JSON null or a non-text value gives nullopt instead of failing the record.
    if (!value || !value->isString())
        return std::nullopt;
    QString text = wire::trimBlanks(value->toString());
    // The comparison ignores case: "NULL" and "  null  " (after trimming) both give nullopt, as
    // does a text of only blanks.
    if (text.isEmpty() || text.toLower() == QLatin1String("null"))
        return std::nullopt;
    return text;
}

User User::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    User user;
    user.id = o.int64("ID");
    user.name = o.string("Name");
    // A missing "RoleType" throws here without the prefix; only errors from decodeUserType get
    // "RoleType: " added.
    const JsonValue role = o.required("RoleType");
    try {
        user.type = decodeUserType(role);
    } catch (const JsonError& e) {
        throw JsonError(QStringLiteral("RoleType: ") + e.message());
    }
    user.email = o.string("email");
    user.phone = o.string("phone");
    user.bio = decodeCleanString(o, "bio");
    user.artStyle = decodeCleanString(o, "art_style");
    user.isActive = flag(o, "isactive");
    user.imageURL = decodeCleanString(o, "ProfileImageUrl");
    // An absent "skill" array leaves user.skills at its default.
    if (const auto skills = o.optArray("skill")) {
        QStringList list;
        list.reserve(skills->size());
        for (const JsonValue element : *skills)
            list.append(element.toString());
        user.skills = std::move(list);
    }
    user.location = decodeCleanString(o, "location");
    user.dateOfBirth = decodeCleanString(o, "date_of_birth");
    user.isRestricted = flag(o, "isrestricted");
    return user;
}

}  // namespace quillmoor
