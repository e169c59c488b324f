#include "platform/LogRedactionNames.h"

#include "platform/LogRedaction.h"

namespace quillmoor::log {

namespace redaction {

namespace {

// A name's words, the last few of them. Words end at anything but letters and digits, between a
// small letter and a capital ("apiKey"), before the capital that begins a word after an acronym
// ("APIKey") and between letters and digits ("otp2"); words of digits only are left out.
struct Words {
    static constexpr int kKept = 4;
    std::array<QByteArrayView, kKept> last;  // the last word at last[(count - 1) % kKept]
    int count = 0;

    QByteArrayView fromEnd(int k) const {  // 0: the last word
        return k < std::min(count, kKept) ? last[size_t((count - 1 - k) % kKept)] : QByteArrayView();
    }
};

Words wordsOf(QByteArrayView name) {
    Words words;
    const qsizetype n = name.size();
    qsizetype start = -1;
    bool letters = false;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool alnum = i < n && isAlnum(name[i]);
        if (start >= 0) {
            bool ends = !alnum;
            if (alnum) {
                const char a = name[i - 1];
                const char b = name[i];
                ends = (isLower(a) && isUpper(b)) || (isUpper(a) && isUpper(b) && i + 1 < n && isLower(name[i + 1])) ||
                       isDigit(a) != isDigit(b);
            }
            if (ends) {
                if (letters) {
                    words.last[size_t(words.count % Words::kKept)] = name.sliced(start, i - start);
                    ++words.count;
                }
                start = -1;
            }
        }
        if (alnum && start < 0) {
            start = i;
            letters = !isDigit(name[i]);
        }
    }
    return words;
}

// What, written before "key" in one word, makes a key of it ("apikey", "privatekey"): "monkey",
// "turkey" and "hockey" stay words. In running text the same words make "api key" a secret name.
bool isKeyKind(QByteArrayView prefix) {
    return equalsOneOf(prefix, {"api", "access", "private", "priv", "proxy", "signing", "sign", "master", "license",
                                "licence", "pass", "client", "app", "consumer", "shared", "hmac", "enc", "encryption",
                                "crypt", "crypto", "subscription", "account", "admin", "service", "server", "security",
                                "ssh", "gpg", "pgp", "aes", "rsa", "root", "user", "webhook", "partner", "merchant",
                                "secret", "auth", "session", "storage", "sas"});
}

// What, written as a word before "key", makes an ordinary key of it: "primaryKey", "sortKey".
bool isOrdinaryKeyKind(QByteArrayView word) {
    return equalsOneOf(word, {"primary", "foreign", "sort", "sorting", "partition", "range", "hash", "cache", "cached",
                              "public", "pub", "lookup", "idempotency", "unique", "composite", "natural", "surrogate",
                              "candidate", "alternate", "row", "group", "grouping", "index", "shortcut", "hot",
                              "music", "translation", "i18n", "message", "label", "dedupe", "dedup", "object", "map",
                              "item", "list", "column", "order", "react", "route", "query", "search", "filter",
                              "cursor", "page", "next", "start", "end", "continuation", "locale", "lang", "language",
                              "field", "attribute", "attr", "property", "prop", "entry", "node", "record", "table",
                              "legend", "color", "colour", "enter", "escape", "tab", "arrow", "shift", "modifier",
                              "keyboard", "piano", "answer", "dict", "bucket", "event", "file", "path", "setting",
                              "settings", "config", "state", "store", "css", "style", "theme"});
}

// Words that, after a secret noun, still name the secret in another form: "sessionId",
// "passwordHash", "otpCode", "password2", "passwordConfirmation".
bool isFormWord(QByteArrayView word) {
    return equalsOneOf(word, {"id", "ids", "value", "values", "code", "codes", "hash", "hashed", "string", "str",
                              "text", "data", "header", "raw", "hex", "b64", "base64", "enc", "encoded", "encrypted",
                              "plain", "plaintext", "cipher", "ciphertext", "confirm", "confirmation", "repeat",
                              "again", "new", "old", "current", "input", "field", "param", "digits", "bytes"});
}

// The words that name a secret by themselves.
bool isSecretNounWord(QByteArrayView w) {
    return equalsOneOf(w, {"token", "tokens", "password", "passwords", "passwd", "pwd", "passphrase", "passcode",
                           "secret", "secrets", "cookie", "cookies", "session", "sessions", "sessid", "sid", "jwt",
                           "bearer", "signature", "signatures", "sig", "sigs", "credential", "credentials", "creds",
                           "otp", "totp", "hotp", "pin", "csrf", "xsrf", "mfa", "auth", "authn", "authz",
                           "authorization", "authorisation", "authentication", "authenticate", "apikey"});
}

// Whether one word of letters (lower or upper case) ends in a secret noun: "accesstoken",
// "clientsecret", "setcookie", "oauth", "privatekey", "phpsessid"; not "possession", "secretary",
// "turkey", "hairpin", "inside".
bool endsInSecretNoun(QByteArrayView w) {
    for (const std::string_view noun :
         {"token", "tokens", "password", "passwords", "passwd", "pwd", "passphrase", "passcode", "secret", "secrets",
          "cookie", "cookies", "sessid", "jwt", "signature", "signatures", "credential", "credentials", "otp", "csrf",
          "xsrf", "auth", "authorization", "authorisation", "authentication", "authenticate"})
        if (endsWithNoCase(w, noun))
            return true;
    for (const std::string_view noun : {"session", "sessions"})
        if (endsWithNoCase(w, noun)) {
            const qsizetype before = w.size() - qsizetype(noun.size()) - 1;
            // Not "possession" or "obsession".
            if (before < 0 || (lower(w[before]) != 's' && lower(w[before]) != 'b'))
                return true;
        }
    const qsizetype key = endsWithNoCase(w, "key") ? 3 : endsWithNoCase(w, "keys") ? 4 : 0;
    return key > 0 && isKeyKind(w.first(w.size() - key));
}

// A word that holds a secret noun and perhaps a form after it, written as one: "sessionid",
// "pincode", "passwordhash"; not "keycode", "barcode", "valid".
bool isSecretCompound(QByteArrayView w) {
    if (isSecretNounWord(w) || endsInSecretNoun(w))
        return true;
    for (const std::string_view form : {"id", "ids", "hash", "value", "code"}) {
        if (!endsWithNoCase(w, form))
            continue;
        const QByteArrayView stem = w.first(w.size() - qsizetype(form.size()));
        if (stem.size() >= 3 && ((isSecretNounWord(stem) && !equalsOneOf(stem, {"key", "keys"})) || endsInSecretNoun(stem)))
            return true;
    }
    return false;
}

}  // namespace

bool isCookieName(QByteArrayView name) { return endsWithNoCase(name, "cookie") || endsWithNoCase(name, "cookies"); }

bool isAuthorizationName(QByteArrayView name) {
    return endsWithNoCase(name, "authorization") || endsWithNoCase(name, "authorisation");
}

bool isProseLabel(QByteArrayView name) {
    return equalsOneOf(name, {"key", "keys", "tokens", "cookies", "sessions", "secrets", "passwords", "credentials"});
}

bool isNoValue(QByteArrayView word) {
    return equalsOneOf(word, {"nil", "null", "none", "true", "false", "yes", "no", "on", "off", "enabled", "disabled",
                              "empty", "unset", "undefined", "missing", "required", "expired", "invalid", "n/a"});
}

bool isOrdinaryWord(QByteArrayView word) {
    return isNoValue(word) ||
           equalsOneOf(word, {"a", "an", "the", "and", "or", "but", "nor", "for", "to", "of", "in", "on", "at", "by",
                              "with", "from", "into", "as", "if", "so", "than", "then", "that", "this", "these", "it",
                              "its", "is", "was", "are", "were", "be", "been", "has", "have", "had", "do", "does",
                              "did", "not", "must", "should", "can", "cannot", "could", "will", "would", "may",
                              "might", "shall", "please", "again", "now", "too", "also", "only", "still", "yet",
                              "reset", "resets", "request", "requested", "requests", "change", "changed", "changes",
                              "update", "updated", "updates", "expires", "expiry", "incorrect", "wrong", "mismatch",
                              "policy", "rules", "field", "length", "strength", "hint", "manager", "protected",
                              "successfully", "sent", "link", "email", "rotated", "revoked", "created", "saved", "set",
                              "needed", "accepted", "rejected", "refused", "denied", "entered", "login", "sign",
                              "check", "confirm", "confirmed", "forgot", "forgotten", "recovery", "reminder", "needs",
                              "matches", "match", "protection", "prompt", "dialog", "screen", "form", "settings"});
}

bool isSecretBeforeValue(QByteArrayView word, QByteArrayView before) {
    if (equalsOneOf(word, {"password", "passwd", "pwd", "passphrase", "passcode", "apikey"}))
        return true;
    if (before.isEmpty())
        return false;
    if (equalsNoCase(word, "key"))
        return isKeyKind(before);
    if (equalsNoCase(word, "token"))
        return equalsOneOf(before, {"access", "refresh", "auth", "api", "session", "id", "bearer", "csrf", "reset"});
    if (equalsNoCase(word, "secret"))
        return equalsOneOf(before, {"client", "api", "app", "shared", "webhook"});
    return false;
}

NameKind classify(QByteArrayView name) {
    NameKind kind;
    kind.secret = isSecretName(name);
    kind.pairName = equalsOneOf(name, {"name", "key", "header", "field"});
    kind.pairValue = equalsNoCase(name, "value");
    return kind;
}

}  // namespace redaction

using namespace redaction;

// A name names a secret when its last word (past a form such as "Id", "Hash" or "Code") is a secret
// noun: "accessToken", "session_id", "X-Proxy-Key"; a name whose secret word is followed by another
// word ("tokenCount", "passwordPolicy", "cookieConsent") or whose key is an ordinary one
// ("primaryKey", "sortKey") names no secret.
bool isSecretName(QByteArrayView name) {
    // Every secret name holds at least three letters: most words before a sign ("10:05") hold fewer.
    qsizetype letters = 0;
    for (qsizetype i = 0; i < name.size() && letters < 3; ++i)
        letters += isLetter(name[i]);
    if (letters < 3)
        return false;
    const Words words = wordsOf(name);
    int head = 0;
    while (head < 2 && head + 1 < std::min(words.count, Words::kKept) && isFormWord(words.fromEnd(head)))
        ++head;
    const QByteArrayView word = words.fromEnd(head);
    if (word.isEmpty())
        return false;
    if (equalsOneOf(word, {"key", "keys"})) {
        const QByteArrayView before = words.fromEnd(head + 1);
        return before.isEmpty() || !isOrdinaryKeyKind(before);
    }
    return isSecretCompound(word);
}

}  // namespace quillmoor::log
