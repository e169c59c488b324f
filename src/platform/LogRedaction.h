#pragma once
// The one rule that keeps secrets out of the log. Every log:: function applies it to each line it
// writes (reply bodies, header lines, addresses, messages), so no caller has to remember it; the
// labels of the lines themselves hold nothing it touches.
//
// What is replaced by "<redacted>":
//  - in JSON, at any depth: the value (of any kind) of every member whose name is a secret name
//    (isSecretName), as the text "<redacted>", so that JSON stays JSON; and the "value" of a
//    name/value pair whose "name" (or "key", "header", "field") is a secret name, as in
//    {"name":"X-Proxy-Key","value":"…"};
//  - anywhere, in plain text and inside JSON texts:
//      the token after "Bearer" (any letter case, after blanks or an escaped tab or line break);
//      the value after a secret name and "=" or ":" ("token=…", "?access_token=…&", "api_key: …",
//        "bearer:…", "X-Proxy-Key: …", "Authorization: Basic …" keeping the scheme's name,
//        {\"token\":\"…\"} inside a text);
//      the word after "password", "passwd", "pwd" or "passphrase" ("password hunter2");
//      the user info of an address ("https://<redacted>@host/…").
//
// Speed: one pass over the bytes as they are (UTF-8, never decoded); nothing is copied unless
// something is found. About a millisecond a megabyte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quillmoor::log {

// Whether `name` (a JSON member's name, a header's, a query or form field's) names a secret: it
// holds one of "token", "jwt", "session", "auth", "secret", "password", "passwd", "passphrase", "pwd",
// "key", "cookie", "bearer", "signature" or "credential" in any letter case (ASCII), or has "otp" or
// "totp" as a word of its own ("otp", "otpCode", "user_otp"; not "footprint").
bool isSecretName(QByteArrayView utf8Name);

// `text` with its secrets replaced; nullopt when it holds none (write it as it is).
std::optional<QByteArray> redacted(QByteArrayView utf8Text);

// The same for a text in hand (tests, and texts that are not written at once).
QString redactedText(const QString& text);

}  // namespace quillmoor::log
