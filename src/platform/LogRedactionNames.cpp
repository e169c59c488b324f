#include "platform/LogRedactionNames.h"

#include "platform/LogRedaction.h"

#include <algorithm>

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
    switch (prefix.size()) {
    case 3: return equalsOneOf(prefix, {"api", "app", "enc", "ssh", "gpg", "pgp", "aes", "rsa", "sas"});
    case 4: return equalsOneOf(prefix, {"priv", "sign", "pass", "hmac", "root", "user", "auth"});
    case 5: return equalsOneOf(prefix, {"proxy", "crypt", "admin"});
    case 6: return equalsOneOf(prefix, {"access", "master", "client", "shared", "crypto", "server", "secret"});
    case 7:
        return equalsOneOf(prefix, {"private", "signing", "license", "licence", "account", "service", "webhook", "partner",
                                    "session", "storage"});
    case 8: return equalsOneOf(prefix, {"consumer", "security", "merchant"});
    case 10: return equalsOneOf(prefix, {"encryption"});
    case 12: return equalsOneOf(prefix, {"subscription"});
    default: return false;
    }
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

// Whether one word of letters (lower or upper case) is or ends in a secret noun: "token",
// "accesstoken", "clientsecret", "setcookie", "oauth", "privatekey", "phpsessid", "sid"; not
// "possession", "secretary", "turkey", "hairpin", "inside".
bool endsInSecretNoun(QByteArrayView w) {
    if (w.size() < 3)
        return equalsNoCase(w, "pw");
    const auto endsIn = [&](std::initializer_list<std::string_view> nouns) {
        for (const std::string_view noun : nouns)
            if (endsWithNoCase(w, noun))
                return true;
        return false;
    };
    const auto keyOfAKind = [&](qsizetype length) { return isKeyKind(w.first(w.size() - length)); };
    const auto session = [&](qsizetype length) {  // not "possession" or "obsession"
        const qsizetype before = w.size() - length - 1;
        return before < 0 || (lower(w[before]) != 's' && lower(w[before]) != 'b');
    };
    // The nouns that name a secret only as a word of their own ("sid", not "inside"; "pin", not "spin";
    // "pw", above, not "kpw").
    if (equalsOneOf(w, {"sid", "bearer", "sig", "sigs", "creds", "pin", "mfa", "authn", "authz", "key", "keys"}))
        return true;
    switch (lower(w[w.size() - 1])) {
    case 'n':
        return endsIn({"token", "authorization", "authorisation", "authentication"}) ||
               (endsWithNoCase(w, "session") && session(7));
    case 's':
        if (endsWithNoCase(w, "keys"))
            return keyOfAKind(4);
        return endsIn({"tokens", "passwords", "secrets", "cookies", "signatures", "credentials"}) ||
               (endsWithNoCase(w, "sessions") && session(8));
    case 'd': return endsIn({"password", "passwd", "pwd", "sessid"});
    case 'e': return endsIn({"passphrase", "passcode", "cookie", "signature", "authenticate"});
    case 't': return endsIn({"secret", "jwt"});
    case 'l': return endsWithNoCase(w, "credential");
    case 'p': return endsWithNoCase(w, "otp");
    case 'f': return endsIn({"csrf", "xsrf"});
    case 'h': return endsWithNoCase(w, "auth");
    case 'y': return endsWithNoCase(w, "key") && keyOfAKind(3);
    default: return false;
    }
}

// A word that holds a secret noun and perhaps a form after it, written as one: "sessionid",
// "pincode", "passwordhash"; not "keycode", "barcode", "valid".
bool isSecretCompound(QByteArrayView w) {
    if (endsInSecretNoun(w))
        return true;
    static constexpr std::string_view kForms[] = {"id", "ids", "hash", "value", "code"};
    for (const std::string_view form : kForms) {
        if (!endsWithNoCase(w, form))
            continue;
        const QByteArrayView stem = w.first(w.size() - qsizetype(form.size()));
        if (stem.size() >= 3 && !equalsOneOf(stem, {"key", "keys"}) && endsInSecretNoun(stem))
            return true;
    }
    return false;
}

// Whether `name` holds a part of a secret noun at all: most names do not, and are told at once.
bool mayNameSecret(QByteArrayView name) {
    const qsizetype n = name.size();
    const auto at = [&](qsizetype i, std::string_view part) {
        return n - i >= qsizetype(part.size()) && equalsNoCase(name.sliced(i, qsizetype(part.size())), part);
    };
    for (qsizetype i = 0; i + 1 < n; ++i) {
        switch (lower(name[i])) {
        case 'a': if (at(i, "auth")) return true; break;
        case 'b': if (at(i, "bearer")) return true; break;
        case 'c': if (at(i, "cook") || at(i, "cred") || at(i, "csrf")) return true; break;
        case 'j': if (at(i, "jwt")) return true; break;
        case 'k': if (at(i, "key")) return true; break;
        case 'm': if (at(i, "mfa")) return true; break;
        case 'o': if (at(i, "otp")) return true; break;
        case 'p': if (at(i, "pass") || at(i, "pw") || at(i, "pin")) return true; break;
        case 's': if (at(i, "secret") || at(i, "sess") || at(i, "sid") || at(i, "sig")) return true; break;
        case 't': if (at(i, "tok")) return true; break;
        case 'x': if (at(i, "xsrf")) return true; break;
        default: break;
        }
    }
    return false;
}

}  // namespace

bool isCookieName(QByteArrayView name) { return endsWithNoCase(name, "cookie") || endsWithNoCase(name, "cookies"); }

bool isAuthorizationName(QByteArrayView name) {
    return endsWithNoCase(name, "authorization") || endsWithNoCase(name, "authorisation");
}

bool isProseLabel(QByteArrayView name) {
    if (equalsOneOf(name, {"key", "keys", "tokens", "cookies", "sessions", "secrets", "passwords", "credentials"}))
        return true;
    // A product's code, letters, a hyphen and a number: "PW-200: pump housing". Not a secret's name
    // and a number ("password-1: …", "token-2: …"): a word that names a secret, longer than a code's
    // letters, labels a secret whatever number goes with it.
    const qsizetype hyphen = name.indexOf('-');
    if (!(hyphen > 0 && hyphen + 1 < name.size() && std::all_of(name.begin(), name.begin() + hyphen, isLetter) &&
          std::all_of(name.begin() + hyphen + 1, name.end(), isDigit)))
        return false;
    const QByteArrayView letters = name.first(hyphen);
    return letters.size() <= 2 || isProseLabel(letters) || !isSecretName(letters);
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
    switch (word.size()) {  // most words are none of these: told by their length and last letter
    case 3: if (lower(word[2]) != 'd' && lower(word[2]) != 'y') return false; break;
    case 5: if (lower(word[4]) != 'n') return false; break;
    case 6: if (lower(word[5]) != 'd' && lower(word[5]) != 'y' && lower(word[5]) != 't') return false; break;
    case 8: if (lower(word[7]) != 'd' && lower(word[7]) != 'e') return false; break;
    case 10: if (lower(word[9]) != 'e') return false; break;
    default: return false;
    }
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

bool readsAsWord(QByteArrayView letters) {
    int vowels = 0;
    int run = 0;
    int longestRun = 0;
    for (const char c : letters) {
        const char l = lower(c);
        const bool vowel = l == 'a' || l == 'e' || l == 'i' || l == 'o' || l == 'u' || l == 'y';
        vowels += vowel;
        run = vowel ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
    }
    return vowels > 0 && longestRun <= 5;
}

NameKind classify(QByteArrayView name) {
    NameKind kind;
    kind.secret = isSecretName(name);
    kind.pairName = equalsOneOf(name, {"name", "key", "header", "field", "k", "n", "label", "param", "parameter",
                                       "property", "attribute", "type"});
    kind.pairValue = equalsOneOf(name, {"value", "v", "val", "data", "text", "content"});
    return kind;
}

}  // namespace redaction

using namespace redaction;

// A name names a secret when its last word (past a form such as "Id", "Hash" or "Code") is a secret
// noun: "accessToken", "session_id", "X-Proxy-Key"; a name whose secret word is followed by another
// word ("tokenCount", "passwordPolicy", "cookieConsent") or whose key is an ordinary one
// ("primaryKey", "sortKey") names no secret.
bool isSecretName(QByteArrayView name) {
    // Every secret name holds at least two letters ("pw"): most words before a sign ("10:05") hold fewer.
    qsizetype letters = 0;
    for (qsizetype i = 0; i < name.size() && letters < 2; ++i)
        letters += isLetter(name[i]);
    if (letters < 2 || !mayNameSecret(name))
        return false;
    const Words words = wordsOf(name);
    int head = 0;
    while (head < 2 && head + 1 < std::min(words.count, Words::kKept) && isFormWord(words.fromEnd(head)))
        ++head;
    const QByteArrayView word = words.fromEnd(head);
    if (word.isEmpty())
        return false;
    const QByteArrayView before = words.fromEnd(head + 1);
    if (equalsOneOf(word, {"key", "keys"}))
        return before.isEmpty() || !isOrdinaryKeyKind(before);
    if (isSecretCompound(word))
        return true;
    // A noun written as two words at a capital: "PassWord", "PassPhrase", "PassCode".
    if (before.isEmpty() || before.size() + word.size() > 24)
        return false;
    char joined[24];
    std::memcpy(joined, before.data(), size_t(before.size()));
    std::memcpy(joined + before.size(), word.data(), size_t(word.size()));
    const QByteArrayView whole(joined, before.size() + word.size());
    return equalsOneOf(whole, {"password", "passwords", "passphrase", "passcode", "passwd"});
}

}  // namespace quillmoor::log
