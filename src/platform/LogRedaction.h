#pragma once
// The one rule that keeps secrets out of the log. Every log:: function applies it to each line it
// writes (reply bodies, header lines, addresses, messages), so no caller has to remember it; the
// labels of the lines themselves hold nothing it touches.
//
// JSON is judged by its structure: wherever a text holds a JSON object or array (the whole text, a
// body after a line's label, a value cut short by the end of the text), it is read as JSON, and
//  - the value (at any depth; of any kind but true, false and null, which are no credential) of
//    every member whose name is a secret name (isSecretName) becomes the text "<redacted>", so that
//    JSON stays JSON;
//  - so does the "value" of a name/value pair whose "name" is a text naming a secret,
//    {"name":"X-Proxy-Key","value":"…"}, whatever the pair's members are called ("key", "field", "k",
//    "type" … for its name; "v", "data", "text" … for its value: {"k":"token","v":"…"},
//    {"field":"pin","text":"…"}), and the second of a pair written as an array of two,
//    ["X-Proxy-Key","…"];
//  - every other JSON text is read by the plain rules below, once unescaped: a JSON text that holds
//    JSON (escaped once, twice, …) is read as JSON in turn.
// A JSON text's raw line break (servers send them) is no end of anything.
//
// The plain rules, for text and for the JSON texts within JSON:
//  - the token after "Bearer" and any blank, a no-break space too, to a blank, a quote, a separator or
//    a closing bracket (quoted or bare; after "bearer" in running text only a token that looks like
//    one: "ring bearer Max" stays);
//  - the value after a secret name and "=" or ":" ("token=…", "?access_token=…&", "api_key: …",
//    "X-Proxy-Key: …", "\"token\": \"…\"", "token%3D…" and "p%61ssword=…" percent-encoded; "token =>
//    …", "apiKey := …"); when the line ends after the sign, the value on the next line that holds
//    anything, unless that line is a "Name:" of its own. A value that holds no credential stays
//    ("none", "true", "null");
//  - the content of an element whose tag names a secret ("<password>…</password>", "<apiKey>…");
//  - the word after a secret name written as an identifier of two words or more ("sessionToken …",
//    "refresh_token …", "X-Api-Key …"), unless a sentence goes on there ("the sessionToken expired");
//  - after "Authorization:" its scheme stays and its credentials go to the line's end ("Basic
//    <redacted>"; a quoted parameter's value within its quotes, "Digest username=\"<redacted>\", …,
//    response=\"<redacted>\""); a scheme that ends its line has its credentials on the next;
//  - every cookie of a "Cookie:" or "Set-Cookie:" line (the attributes of one being set kept);
//  - the word after "password", "passwd", "pwd", "passphrase", "passcode", "api key", "access token"
//    and their kin ("password hunter2", "password is: v", "password - v", "api⇥key⇥v", on a later
//    line too: "password⏎⏎v"); a word of a sentence stays ("Password reset requested"), and so does a
//    sentence on a later line ("Check your email");
//  - a secret's value goes with every line folded into it (a line that begins with a blank, as a
//    header line goes on): "Authorization: Bearer a⏎ b", "Cookie: a=1;⏎⇥b=2";
//  - the user info of an address ("https://<redacted>@host/…", "//<redacted>@host"); its host and
//    port are no name and value ("https://auth.example.org:8443/x" keeps its path).
// A label that names ordinary things as often as a secret ("Key:", "Tokens:", "Cookies:") keeps a
// value that reads as prose: "Key: A4 print", "Tokens: 5 left", "Cookies: 3", "Key: rhythm"; not
// letters drawn at random ("Key: zqkxwvjmtpla") nor a user and password ("Credentials: admin:v").
// Lines break at CR, LF, VT, FF, NUL, NEL, U+2028 and U+2029, raw or escaped as in a JSON text.
//
// Shapes written for a page (an HTML error page, a sign-in form a proxy answers with) are read too:
//  - JSON escaped for HTML: the value after a secret name and its sign between "&quot;" (or "&#34;")
//    quotes, "{&quot;token&quot;:&quot;…&quot;}";
//  - an element's attributes that name a secret and give its value: `name="csrf_token" value="…"`,
//    `<meta name="api-key" content="…">` (in either order, "id" or "property" for "name");
//  - a table's cell after a cell that names a secret: "<td>password</td><td>…</td>" (the name in a
//    "th" or "dt" too, the value in a "td" or "dd").
//
// The secrets the program knows (the password typed, the proxy key, the session token, the tokens
// and cookies replies gave it: platform/KnownSecrets.h) are hidden by their value as well, wherever
// they stand and whatever surrounds them: as they are, percent-encoded (twice too), JSON-escaped,
// written with HTML character references, base64-encoded (inside a longer base64 text too), and split
// over lines or over texts written one after the other (LineJoin), in two parts or more. See
// LogRedactionValues.h.
//
// What the rule does not read, by decision: a value disguised on purpose. Hex or base32 text of a
// known value, its UTF-16 or other encodings than UTF-8, a compressed, encrypted or hashed form, the
// value reversed, in another letter case, with invisible or other characters put inside it, or cut
// into parts that do not end and begin lines, are written as they come. Whoever writes such a form
// means to carry the value past a reader, and no rule of a log can undo every disguise; reading some
// would hide ordinary text (hex digits, words in capitals) and cost a pass for each form. The rule is
// there to keep what a service, a proxy or the program itself writes in the ordinary course (texts,
// JSON, addresses, headers, pages) out of the log.
//
// Speed: one pass over the bytes as they are (UTF-8, never decoded but for JSON texts holding
// escapes); nothing is copied unless something is found. Every text costs time in proportion to its
// length, whatever it holds: runs of one byte or of one pattern too (backslashes, line feeds, lines
// ending in a known value's first bytes, brackets, "@" signs).
//
// The rule's parts: the secret names (LogRedactionNames), one reading of a text (LogRedactionReader:
// its plain rules in LogRedactionPlain.cpp, its JSON reader in LogRedactionJson.cpp).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillmoor::log {

namespace redaction {
struct StreamState;
}  // namespace redaction

// Whether `name` (a JSON member's name, a header's, a query or form field's) names a secret. Its
// secrecy is decided by its words as a whole: a name names a secret when its last word, past a form
// of it such as "Id", "Hash", "Code" or a number, is a secret noun ("token", "password", "secret",
// "cookie", "session", "sid", "pin", "otp", "csrf", "signature", "credentials", "authorization",
// "auth", …, or "key" unless an ordinary kind of key comes before it: "primaryKey", "sortKey"), in
// any letter case (ASCII), written as one word too ("accesstoken", "apikey", "sessionid").
// So "accessToken", "refresh_token", "X-Proxy-Key", "sessionId" and "Set-Cookie" name secrets, and
// "tokenCount", "passwordPolicy", "cookieConsent", "keyColor", "authProvider", "Turkey", "Author",
// "secretary" and "possession" do not. Words end at anything but letters and digits and where the
// letter case changes ("apiKey", "X-Proxy-Key", "otpCode"); a secret noun split at a capital is
// read whole ("PassWord", "PassPhrase").
bool isSecretName(QByteArrayView utf8Name);

// `text` with its secrets replaced by "<redacted>"; nullopt when it holds none (write it as it is).
std::optional<QByteArray> redacted(QByteArrayView utf8Text);

// The same for a text in hand (tests, and texts that are not written at once).
QString redactedText(const QString& text);

// A stream of texts written one after the other (standard output). A known secret whose parts end
// texts and whose rest begins a word of a later one (a reply logged in two or three parts, other
// lines between them) goes from every one of them; and a text whose end is only what such a first
// part would be ("Sort by portrait", the password being "portrait1") is written as it is once it is
// known that no rest follows. So a text that ends in a known value's first part is held back, and the
// texts after it with it, until its rest comes or its lines run out (LogRedactionValues.h), or until
// release() is called: the log calls it when the stream has been quiet for a moment, at flush() and
// at exit. A rest that comes after its first part was released still goes.
class LineJoin {
public:
    LineJoin();
    ~LineJoin();

    // Takes the next text of the stream. Returns the texts that may be written now, oldest first, as
    // they are to be written: those held before it that are now decided, and this one unless it is
    // held. Every text given comes back once, in the order given.
    std::vector<QByteArray> add(const QByteArray& utf8Text);
    // Every text held, as it stands: the rests they wait for are taken as not coming.
    std::vector<QByteArray> release();
    bool holds() const;

private:
    struct State;
    std::vector<QByteArray> decided(bool all);

    mutable std::mutex m_mutex;
    std::unique_ptr<State> m_state;
};

}  // namespace quillmoor::log
