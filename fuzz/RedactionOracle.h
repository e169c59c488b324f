#pragma once
// What the log's redaction must have done to a JSON reply, judged from the parsed JSON before and
// after (shared by the fuzz targets of the rule and of the sign-in reply):
//  - the same shape: the same names in every object (but a name that held a secret the program
//    knows, which holds "<redacted>"), the same lengths of arrays, the same kinds;
//  - every member with a secret name (log::isSecretName) holds the text "<redacted>", at any depth;
//  - the "value" (or "v", "val", "data", "text", "content") of an object whose "name" (or "key",
//    "header", "field", "k", "n", "label", "param", "parameter", "property", "attribute", "type"; any
//    letter case) is a text naming a secret holds "<redacted>", at any depth; so does the second element of a pair written
//    as an array of two whose first is a text naming a secret (["X-Proxy-Key", "…"]);
//  - but true, false and null, no credential, stay where they are under any name;
//  - any other text is unchanged or holds "<redacted>" (a secret inside it went); any other number,
//    literal or container keeps its value, but a "value" member may have gone as a whole (an object
//    may name its pair twice, and only the last of two names with the same name is seen here).

#include "platform/LogRedaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quillmoor::fuzz {

inline bool equalsAsciiNoCase(const QString& text, QLatin1String lowerCase) {
    return text.size() == lowerCase.size() && text.compare(lowerCase, Qt::CaseInsensitive) == 0 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

inline bool isPairName(const QString& name) {
    for (const char* candidate : {"name", "key", "header", "field", "k", "n", "label", "param", "parameter", "property",
                                  "attribute", "type"})
        if (equalsAsciiNoCase(name, QLatin1String(candidate)))
            return true;
    return false;
}

inline bool isPairValue(const QString& name) {
    for (const char* candidate : {"value", "v", "val", "data", "text", "content"})
        if (equalsAsciiNoCase(name, QLatin1String(candidate)))
            return true;
    return false;
}

inline bool isRedactedText(const QJsonValue& value) {
    return value.isString() && value.toString() == QLatin1String("<redacted>");
}

// What a secret's value may become: "<redacted>", or itself when it is true, false or null.
inline bool isHidden(const QJsonValue& before, const QJsonValue& after) {
    if (before.isBool() || before.isNull())
        return after == before;
    return isRedactedText(after);
}

// Empty when `after` is a right redaction of `before`, else what is wrong.
inline QString redactionProblem(const QJsonValue& before, const QJsonValue& after) {
    if (before.isObject()) {
        if (!after.isObject())
            return QStringLiteral("an object became something else");
        const QJsonObject a = before.toObject();
        const QJsonObject b = after.toObject();
        // A name may hold a secret the program knows: it then holds "<redacted>" (and its value is
        // not compared).
        if (a.size() != b.size())
            return QStringLiteral("an object's names changed");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()) && !it.key().contains(QLatin1String("<redacted>")))
                return QStringLiteral("an object's names changed");
        bool secretPair = false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (isPairName(it.key()) && it.value().isString() && log::isSecretName(it.value().toString().toUtf8()))
                secretPair = true;
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()))
                continue;  // a name that held a known secret
            const QJsonValue value = b.value(it.key());
            const bool pairValue = isPairValue(it.key());
            if (log::isSecretName(it.key().toUtf8()) || (pairValue && secretPair)) {
                if (!isHidden(it.value(), value))
                    return QStringLiteral("the value of \"%1\" was not redacted").arg(it.key());
                continue;
            }
            if (pairValue && isRedactedText(value))
                continue;
            const QString inner = redactionProblem(it.value(), value);
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    if (before.isArray()) {
        if (!after.isArray() || before.toArray().size() != after.toArray().size())
            return QStringLiteral("an array changed its length or kind");
        const QJsonArray a = before.toArray();
        const QJsonArray b = after.toArray();
        const bool secretPair = a.size() == 2 && a.at(0).isString() && log::isSecretName(a.at(0).toString().toUtf8());
        if (secretPair && !isHidden(a.at(1), b.at(1)))
            return QStringLiteral("the second of the pair [\"%1\", …] was not redacted").arg(a.at(0).toString());
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (secretPair && i == 1)
                continue;
            const QString inner = redactionProblem(a.at(i), b.at(i));
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    if (before.isString()) {
        if (!after.isString())
            return QStringLiteral("a text became something else");
        if (after != before && !after.toString().contains(QLatin1String("<redacted>")))
            return QStringLiteral("a text changed without a redaction");
        return {};
    }
    if (before != after)
        return QStringLiteral("a number or literal changed");
    return {};
}

}  // namespace quillmoor::fuzz
