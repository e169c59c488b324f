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
//    "X-Proxy-Key: …", "\"token\": \"…\"", "token%3D…", "token%253D…" and "p%61ssword=…"
//    percent-encoded once or more; "token => …", "apiKey := …"; a Python text with its prefix,
//    "{'password': b'…'}", "u\"…\"", its byte escapes within it, "b'…\xc3\xa4…'"); when the line ends
//    after the sign, the value on the next line that holds anything, unless that line is a "Name:" of
//    its own. A value that holds no credential stays ("none", "true", "null");
//  - the content of an element whose tag names a secret ("<password>…</password>", "<apiKey>…");
//  - the word after a secret name written as an identifier of two words of letters or more
//    ("sessionToken …", "refresh_token …", "X-Api-Key …"), unless a sentence goes on there ("the
//    sessionToken expired"); "PW-200 pump" is a product's code, and so is "PW-200: pump housing" (a
//    code labels a value that reads as prose as "Key:" does), but not a secret's name and a number
//    ("password-1: …");
//  - after "Authorization:" its scheme stays and its credentials go to the line's end ("Basic
//    <redacted>"; a quoted parameter's value within its quotes, "Digest username=\"<redacted>\", …,
//    response=\"<redacted>\""); a scheme that ends its line has its credentials on the next;
//  - every cookie of a "Cookie:" or "Set-Cookie:" line (the attributes of one being set kept);
//  - the word after "password", "passwd", "pwd", "passphrase", "passcode", "api key", "access token"
//    and their kin ("password hunter2", "password is: v", "password - v", "api⇥key⇥v", on a later
//    line too: "password⏎⏎v"); a word of a sentence stays ("Password reset requested", "your password
//    using the link"), and so does a sentence on a later line ("Check your email"); a word that acts
//    on nothing before "the", "each", "this" … is the password ("use password tulip the first time");
//  - after such a name or identifier, when a label stands first: the value of a pair's value
//    ("- name: API_TOKEN⏎  value: …", a pair as YAML writes it; "value", "data", "text" …); any other
//    label is no value ("password⏎Note: …" keeps "Note:");
//  - the password of a command's user ("curl -u admin:…", "-uann:…", "-u'ann:…'", "--user 'ann:…'",
//    "--proxy-user=a:…"; after short options that take no value too: "-vuann:…", "-kvu ann:…",
//    "-#u ann:…"), and a password given to a command as its option or argument: "-p…" of MySQL's and
//    MariaDB's clients ("mysql -u root -p…"; "-p" alone asks for it), "-p …" and "-p…" of sshpass,
//    the last argument of "htpasswd -b" ("htpasswd -b file ann …", "htpasswd -nb ann …");
//  - a secret's value goes with every line folded into it (a line that begins with a blank, as a
//    header line goes on): "Authorization: Bearer a⏎ b", "Cookie: a=1;⏎⇥b=2";
//  - the user info of an address ("https://<redacted>@host/…", "//<redacted>@host"); its host and
//    port are no name and value ("https://auth.example.org:8443/x" keeps its path).
// A label that names ordinary things as often as a secret ("Key:", "Tokens:", "Cookies:") keeps a
// value that reads as prose: "Key: A4 print", "Tokens: 5 left", "Cookies: 3", "Key: rhythm"; not
// letters drawn at random ("Key: zqkxwvjmtpla") nor a user and password ("Credentials: admin:v").
// Lines break at CR, LF, VT, FF, NUL, NEL, U+2028 and U+2029, raw or escaped as in a JSON text.
//
// Shapes written for a page (an HTML error page, a sign-in form a proxy answers with), a file of
// settings or a form sent are read too:
//  - text written with HTML character references is read with them read, by every rule above and
//    below, JSON's too, once: escaped markup ("&lt;password&gt;…&lt;/password&gt;", "&lt;input
//    name=&quot;csrf_token&quot; value=&quot;…&quot;&gt;"), a sign written as one ("password&#61;…",
//    "token&#x3D;…", "pwd&equals;…"), JSON escaped for HTML ("{&quot;token&quot;:&quot;…&quot;}");
//  - a label among tags that mark up words ("<b>", "<strong>", "<code>", "<span>", "<em>" …): its
//    value past them, to the next tag ("<b>Secret:</b> …", "<strong>password</strong>: …",
//    "<code>api_key</code> = <span class=\"v\">…</span>"), on the next line when the tags end the
//    line ("<b>Access token:</b>⏎  …");
//  - an element's attributes that name a secret and give its value: `name="csrf_token" value="…"`,
//    `<meta name="api-key" content="…">` (in either order, "id", "property" or "key" for "name":
//    `<add key="ApiKey" value="…"/>`; quoted or bare, `<input name=pw value=…>`; a dotted name,
//    `<property name="db.password" value="…"/>`), and an input's value
//    of `type="password"`; where no attribute gives it, the content of an element of settings
//    ("<entry key=\"password\">…</entry>", "<string name=\"api_key\">…", "<setting name=…><value>…");
//  - a table's cell after a cell that names a secret: "<td>password</td><td>…</td>" (the name in a
//    "th" or "dt" too, the value in a "td" or "dd"; either within tags: "<th><span>Token</span></th>
//    <td><code>…</code></td>");
//  - a multipart form's field whose name is a secret's ("Content-Disposition: form-data;
//    name=\"password\"", or bare, "name=password"): its value, after the part's headers to the
//    boundary's line.
//
// The secrets the program knows (the password typed, the proxy key, the session token, the tokens
// and cookies replies gave it: platform/KnownSecrets.h) are hidden by their value as well, wherever
// they stand and whatever surrounds them: as they are, percent-encoded (twice too), JSON-escaped,
// written with HTML character references (numeric, and named by HTML's whole list: "&excl;",
// "&period;", "&auml;", with or without the semicolon where HTML allows it, "&#90&#113&#55" in runs
// of any length; a line break within one, "&ex⏎cl;", read as a split; inside JSON texts too,
// their "&" escaped as "\u0026" as some JSON writers escape it), written as Python and C print bytes
// ("\xc3\xa4" for each byte of UTF-8, in "b'…'", "\"…\"" or bare), base64-encoded (inside a longer
// base64 text too), and split over lines or over texts written one after the other (LineJoin), in
// two parts or more; any mix of these, one within another too, four deep at most (references
// percent-encoded, "Zq7%26excl%3Bp…", twice, "%2526period%253B"; JSON escapes percent-encoded,
// "%5Cu00e4"; a backslash written as a reference before a JSON escape of a percent-encoding,
// "&#92;u002521"), and split over lines in any of these forms ("Zq7&excl;p&auml;⏎ssw&ouml;rd…", a
// line break written "%0A"). See LogRedactionValues.h.
//
// What the rule does not read, by decision:
//  - a value disguised on purpose. Hex or base32 text of a known value, its UTF-16 or other encodings
//    than UTF-8, its bytes printed in octal ("\303\244") or its characters as code points ("\x{e4}",
//    "U+00E4"), a compressed, encrypted or hashed form, the value reversed, in another letter case, with invisible or other characters put inside it, or cut into
//    parts that do not end and begin lines, are written as they come. Whoever writes such a form
//    means to carry the value past a reader, and no rule of a log can undo every disguise; reading
//    some would hide ordinary text (hex digits, words in capitals) and cost a pass for each form;
//  - markup escaped twice ("&amp;lt;password&amp;gt;"): the shapes' rules read references once, so
//    that a text of references costs one more reading and never one a level (a known value is read
//    under four levels of encodings: above);
//  - a known value under more than four encodings, one within another (each level costs a pass over
//    the text), or under encodings no writer writes: one that writes a character one way here and
//    another way there where the reading depends on it ("\u&#48;021", "0" written as a reference
//    wherever it stands, is read; two backslashes that escape one, only the first written as a
//    reference, are not; a reference without ";" before a percent-encoding or an escape of a digit,
//    "&#55%37", is read as the reference that digit goes on with, "&#557", as one written over in
//    part is, and so is one before an encoded "%" or backslash that begins such an encoding once
//    read, "&#55\\x37": a writer that omits the ";" writes no digit after it, in any form), and a
//    line break within a reference without ";" ("&#3⏎3p"): HTML ends the reference there;
//  - a label and a value the markup sets apart by more than the tags around words: a value in another
//    row, column or element further on ("<tr><th>Password</th></tr>…<tr><td>…</td></tr>"), a label
//    in an element of its own that shows text ("<label name=\"password\">Password</label>"), which
//    would hide what a page says rather than what it holds;
//  - a command's secret given any other way than those above ("-H 'X-Api-Key: …'" is read as a
//    header line is; "-p …" of some other program is not: options mean different things to each).
// The rule is there to keep what a service, a proxy or the program itself writes in the ordinary
// course (texts, JSON, addresses, headers, pages, settings, forms) out of the log.
//
// Speed: one pass over the bytes as they are (UTF-8, never decoded but for JSON texts holding
// escapes, and a stretch of text holding HTML references, read once more with them read), and for
// the known values one more over each decoded view of a text that holds encodings (four at most);
// the text is copied only when something is found. A text in which something went is read again as
// it then stands, by every rule, the known values' too (what went may have held the end of an
// element, a quote or a line break, or made a word of its own of what stood next to it), until a
// reading hides nothing more: once more, mostly, three times at most; what is written reads the same
// a second time. Every text costs time in proportion to its length, whatever it holds: runs of one
// byte or of one pattern too (backslashes, line feeds, lines ending in a known value's first bytes,
// brackets, "@" signs).
//
// The rule's parts: the secret names (LogRedactionNames), one reading of a text (LogRedactionReader:
// its plain rules in LogRedactionPlain.cpp, those for pages in LogRedactionMarkup.cpp, its JSON reader
// in LogRedactionJson.cpp, HTML's references in LogRedactionReferences.cpp), the known values
// (LogRedactionValues).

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
// "cookie", "session", "sid", "pin", "pw", "otp", "csrf", "signature", "credentials", "authorization",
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
