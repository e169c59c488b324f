#pragma once
// The one rule that keeps secrets out of the log. Every log:: function applies it to each line it
// writes (reply bodies, header lines, addresses, messages), so no caller has to remember it; the
// labels of the lines themselves hold nothing it touches.
//
// JSON is judged by its structure: wherever a text holds a JSON object or array (the whole text, a
// body after a line's label, a value cut short by the end of the text), it is read as JSON, and
//  - the value (of any kind, at any depth) of every member whose name is a secret name
//    (isSecretName) becomes the text "<redacted>", so that JSON stays JSON;
//  - so does the "value" of a name/value pair whose "name" (or "key", "header", "field") is a text
//    naming a secret, {"name":"X-Proxy-Key","value":"…"}, and the second of a pair written as an array
//    of two, ["X-Proxy-Key","…"];
//  - every other JSON text is read by the plain rules below, once unescaped: a JSON text that holds
//    JSON (escaped once, twice, …) is read as JSON in turn.
// A JSON text's raw line break (servers send them) is no end of anything.
//
// The plain rules, for text and for the JSON texts within JSON:
//  - the token after "Bearer" and any blank, a no-break space too (quoted or bare; after "bearer" in
//    running text only a token that looks like one: "ring bearer Max" stays);
//  - the value after a secret name and "=" or ":" ("token=…", "?access_token=…&", "api_key: …",
//    "X-Proxy-Key: …", "\"token\": \"…\"", "token%3D…" percent-encoded, a value on the line after
//    "token:"), an authorization scheme's name kept ("Authorization: Basic <redacted>");
//  - every cookie of a "Cookie:" or "Set-Cookie:" line (the attributes of one being set kept);
//  - the word after "password", "passwd", "pwd" or "passphrase" ("password hunter2");
//  - the user info of an address ("https://<redacted>@host/…"); its host and port are no name and
//    value ("https://auth.example.org:8443/x" keeps its path).
// A secret name is read as words: "Turkey:", "Author:" and "Monkey=" name no secret.
//
// Speed: one pass over the bytes as they are (UTF-8, never decoded but for JSON texts holding
// escapes); nothing is copied unless something is found.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quillmoor::log {

// Whether `name` (a JSON member's name, a header's, a query or form field's) names a secret: it
// holds one of "token", "jwt", "session", "secret", "password", "passwd", "passphrase", "pwd",
// "cookie", "bearer", "signature", "credential", "authorization" or "authentication" in any letter
// case (ASCII; not "secretary", "possession", "unauthorized"), or one of its words is "key" (or a key
// by its kind: "apikey", "privatekey"; not "turkey"), "sig", "otp", "totp" or begins with "auth"
// (not "author"). Words end at anything but letters and digits and where the letter case changes
// ("apiKey", "X-Proxy-Key", "otpCode").
bool isSecretName(QByteArrayView utf8Name);

// `text` with its secrets replaced by "<redacted>"; nullopt when it holds none (write it as it is).
std::optional<QByteArray> redacted(QByteArrayView utf8Text);

// The same for a text in hand (tests, and texts that are not written at once).
QString redactedText(const QString& text);

}  // namespace quillmoor::log
