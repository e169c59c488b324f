#pragma once
// Shapes of secrets in plain text and JSON, planted by the fuzz target of the log's redaction rule:
// the fuzzer's bytes pick a shape, the spelling of its name (letter case, which of its kin), its
// blanks, line breaks and folds, the secret value and neutral text around it. The oracle knows
// the names on its own (it never asks log::isSecretName):
//  - a planted secret (a value of digits and letters, the only digits in the text) never reaches
//    the output: no digit is left;
//  - a planted ordinary text ("Key: … print", "tokenCount", "Password reset requested") comes out
//    as it went in;
//  - a planted secret that holds no digit (letters after a prose label), or one the program knows
//    (kKnownSecret, remembered by the target) written encoded (percent, JSON escapes, base64 at any
//    of the three offsets from the encoding's groups) or split over two lines, never reaches the
//    output in the form it was written (`mustGo`);
//  - the known secret's first part ending a line that no rest follows stays;
//  - a label and its value apart (tags, a YAML pair's key word, a Python text's prefix, markup
//    written with HTML references, a multipart field's headers, a command's option) lose the value;
//  - the known secret in two or three encodings one over another, split over two lines or not,
//    becomes "<redacted>" (each part), and nothing around it changes (`expected`); so does a value
//    known for that text that holds encodings of its own (`remember`).

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>

#include <algorithm>

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmoor::fuzz {

// The secrets the program knows in the fuzz target (platform::rememberSecret): digits and letters by
// turns, as a planted secret; and one with signs HTML names ("&excl;", "&period;", "&num;").
constexpr const char* kKnownSecret = "7q3x9k2w5v4m";
constexpr const char* kKnownSigns = "7q!3x.9k#2w";

struct PlantedText {
    QByteArray text;
    bool secret = false;  // else: ordinary, to stay as it is (unless `mustGo` or `expected` is given)
    QList<QByteArray> mustGo;  // forms of the secret that must not stand in the output
    QByteArray expected;  // when given: the output, to the byte
    QByteArray remember;  // when given: a value the program knows while this text is read
};

class ShapeBytes {
public:
    ShapeBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    size_t left() const { return m_size - m_at; }

    // A secret: digits and small letters by turns, a digit first (so that no part of it reads as a
    // word, a scheme or a name), 1 to 9 characters.
    QByteArray secret() {
        QByteArray out;
        const int length = 1 + next() % 9;
        for (int i = 0; i < length; ++i)
            out.append(i % 2 == 0 ? char('0' + next() % 10) : char('i' + next() % 18));  // i … z
        return out;
    }
    // Neutral text: letters that spell no secret name, blanks, a few signs of a sentence.
    QByteArray filler(size_t length) {
        static constexpr char kAlphabet[] = "abcdefgh ABCDEFGH .,!?-\n";
        QByteArray out;
        for (size_t i = 0; i < length && left() > 0; ++i)
            out.append(kAlphabet[next() % (sizeof(kAlphabet) - 1)]);
        return out;
    }
    template <size_t N>
    QByteArray pick(const std::array<const char*, N>& options) {
        return QByteArray(options[next() % N]);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A value the program knows that holds encodings of its own, as a password may ("%41", "\u00e9",
// "\x7a", "&amp;", "&excl;", "&#52;", a backslash): kKnownSecret with one or two of its characters
// replaced by such an encoding, where the fuzzer's bytes choose. Returned as its units (a character,
// or one encoding of its own), so that a line break may be put between two of them.
inline QByteArrayList ownEncodingsValue(ShapeBytes& in) {
    static constexpr std::array<const char*, 12> kOwn{"%41", "%2F", "%20", "%2541", "\\u00e9", "\\x7a", "\\",
                                                      "&amp;", "&excl;", "&#52;", "&#x3D;", "&lt;"};
    QByteArrayList units;
    for (const char c : QByteArray(kKnownSecret))
        units.append(QByteArray(1, c));
    for (int i = 0, count = 1 + in.next() % 2; i < count; ++i)
        units[in.next() % units.size()] = kOwn[in.next() % kOwn.size()];
    return units;
}

// One encoding over what the encodings before wrote, as a writer of its kind writes it: its own first
// byte always encoded ("%" by percent-encoding, "&" by HTML references, "\" by JSON and by byte
// escapes), and a line break by those that must; any other byte where the fuzzer's bytes choose, the
// same way wherever it stands. Kinds: percent-encoding (every byte but letters and digits), JSON
// escapes ("\u0021", "\/", "\n"), HTML references (numeric, decimal or hexadecimal with "x" or "X"
// and digits in either case, or named where HTML names the sign: "&excl;", "&period;", "&NewLine;";
// a numeric one without its ";" where what follows neither goes on with it nor begins an encoding:
// "&#55&#33", "&#x37!"), byte escapes as Python prints bytes ("\x21").
class Encoding {
public:
    Encoding(ShapeBytes& in, int kind) : m_in(in), m_kind(kind) { m_how.fill(-1); }

    // The pieces of a text (in order, `after` following the last), each encoded where `encode` says.
    QByteArrayList operator()(const QByteArrayList& pieces, const std::vector<bool>& encode, char after) {
        struct Written {
            QByteArray bytes;
            qsizetype piece;
            bool looseEnd;  // a numeric reference that may go without its ";"
        };
        std::vector<Written> written;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            for (const char c : pieces[i]) {
                if (!encode[size_t(i)]) {
                    written.push_back({QByteArray(1, c), i, false});
                    continue;
                }
                bool looseEnd = false;
                QByteArray bytes = encoded(c, looseEnd);
                written.push_back({std::move(bytes), i, looseEnd});
            }
        QByteArrayList out(pieces.size());
        for (size_t k = 0; k < written.size(); ++k) {
            Written& w = written[k];
            if (w.looseEnd) {
                // (Before an encoding its ";" stays: what the encoding gives, now or once the encodings
                // over it are read, may go on with the reference, and the rule reads it so.)
                const char next = k + 1 < written.size() ? written[k + 1].bytes[0] : after;
                const bool hex = w.bytes[2] == 'x' || w.bytes[2] == 'X';
                const bool goesOn =
                    next == ';' || next == '%' || next == '\\' || (hex ? isHexDigit(next) : next >= '0' && next <= '9');
                if (!goesOn)
                    w.bytes.chop(1);
            }
            out[w.piece] += w.bytes;
        }
        return out;
    }

private:
    static bool isHexDigit(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    QByteArray encoded(char c, bool& looseEnd) {
        static const QList<QPair<char, const char*>> kNamed{{'!', "excl"}, {'.', "period"}, {'#', "num"}, {'&', "amp"},
                                                            {'%', "percnt"}, {';', "semi"}, {'\\', "bsol"}, {'/', "sol"},
                                                            {'\n', "NewLine"}, {':', "colon"}};
        int& chosen = m_how[uint8_t(c)];
        if (chosen < 0)
            chosen = m_in.next();
        const int how = chosen;
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const QByteArray hex = QByteArray::number(uint8_t(c), 16).rightJustified(2, '0');
        switch (m_kind) {
        case 0: return alnum && !(how & 1) ? QByteArray(1, c) : QByteArray("%" + (how & 2 ? hex.toUpper() : hex));
        case 1:
            if (c == '\\')
                return "\\\\";
            if (c == '\n')
                return "\\n";
            if (!(how & 1))
                return QByteArray(1, c);
            return c == '/' && (how & 2) ? QByteArray("\\/") : QByteArray("\\u00" + hex);
        case 2: {
            if (c != '&' && !(how & 1))
                return QByteArray(1, c);
            const auto named = std::find_if(kNamed.begin(), kNamed.end(), [&](const auto& n) { return n.first == c; });
            if (named != kNamed.end() && (how & 2))
                return "&" + QByteArray(named->second) + ";";
            looseEnd = how & 8;
            if (how & 4)
                return "&#" + QByteArray(how & 16 ? "X" : "x") + (how & 32 ? hex.toUpper() : hex) + ";";
            return "&#" + QByteArray::number(uint8_t(c)) + ";";
        }
        default:
            if (c == '\\')
                return "\\\\";
            return c == '\n' || (how & 1) ? QByteArray("\\x" + hex) : QByteArray(1, c);
        }
    }

    ShapeBytes& m_in;
    int m_kind;
    std::array<int, 256> m_how;  // how each byte is written, once chosen
};

inline QByteArray spelled(ShapeBytes& in, QByteArray name, bool anyCase) {
    if (!anyCase)
        return name;
    switch (in.next() % 3) {
    case 1: return name.toLower();
    case 2: return name.toUpper();
    default: return name;
    }
}

inline PlantedText plantedShape(const uint8_t* data, size_t size) {
    ShapeBytes in(data, size);
    const int shape = in.next() % 35;
    const QByteArray br = in.next() % 2 ? "\r\n" : "\n";
    const QByteArray blank = in.pick(std::array{" ", "\t", "  ", "\xC2\xA0"});
    const QByteArray fold = in.pick(std::array{" ", "\t", " \t", "    "});
    // Names of secrets, written as one word or with separators (each keeps its words in any case).
    const QByteArray name = in.pick(std::array{"token", "password", "passwd", "pin", "sid", "csrf", "csrf_token", "X-Csrf-Token",
                                               "access_token", "refresh_token", "X-Proxy-Key", "X-Api-Key", "session_id",
                                               "api_key", "client_secret", "PHPSESSID", "otp", "jwt", "secret", "auth_token"});
    const QByteArray camel = in.pick(std::array{"accessToken", "apiKey", "sessionId", "refreshToken", "csrfToken",
                                                "passwordHash", "otpCode", "clientSecret", "idToken", "privateKey"});
    const QByteArray ordinary = in.pick(std::array{"tokenCount", "sessionCount", "primaryKey", "sortKey", "keyColor",
                                                   "cookieConsent", "otpEnabled", "authProvider", "passwordPolicy"});
    const QByteArray v1 = in.secret();
    const QByteArray v2 = in.secret();
    const QByteArray v3 = in.secret();
    const QByteArray n = spelled(in, name, true);
    const QByteArray authorization = spelled(in, "Authorization", true);
    PlantedText planted{{}, true};
    QByteArray& t = planted.text;
    switch (shape) {
    case 0: t = authorization + ":" + blank + "Bearer" + br + fold + v1; break;
    case 1: t = authorization + ":" + blank + "Basic" + br + fold + v1; break;
    case 2: t = authorization + ":" + blank + "Bearer " + v1 + br + fold + v2 + br + fold + v3; break;
    case 3: t = spelled(in, "X-Api-Key", true) + ":" + br + fold + v1 + br + fold + v2; break;
    case 4: t = spelled(in, "Cookie", true) + ": a=" + v1 + ";" + br + fold + "b=" + v2 + "; c=" + v3; break;
    case 5: t = spelled(in, "Set-Cookie", true) + ":" + br + fold + "id=" + v1 + ";" + br + fold + "Path=/; HttpOnly"; break;
    case 6: t = n + in.pick(std::array{"=", ":", " =", " : "}) + br + in.pick(std::array{"", " ", "\t"}) + v1; break;
    case 7: t = spelled(in, in.pick(std::array{"password", "passwd", "passphrase", "pwd"}), true) + br + br + v1 + br; break;
    case 8: t = n + in.pick(std::array{"=", ":", ": ", " = "}) + v1 + "&next=" + br; break;
    case 9: t = camel + in.pick(std::array{"=", ": ", "\":\"", "%3D"}) + v1; break;
    case 10:
        t = authorization + ": Digest username=\"" + v1 + "\", realm=\"shop\", nonce=\"" + v2 + "\", uri=\"/x\", response=\"" + v3 + "\"";
        break;
    case 11: t = in.pick(std::array{"see ", "", "at "}) + QByteArray("//") + v1 + ":" + v2 + "@shop.example/x"; break;
    case 12: t = spelled(in, in.pick(std::array{"api key ", "access token ", "client secret ", "password "}), true) + v1 + " for it"; break;
    case 13: t = "Bearer " + v1 + in.pick(std::array{"|", "~", "!", "^"}) + v2 + " then"; break;
    case 14: t = "GET /login?" + in.pick(std::array{"p%61ssword", "%74oken", "api%5Fkey", "s%69d"}) + QByteArray("=") + v1 + "&page=x"; break;
    case 15: t = "{\"" + n + "\":\"" + v1 + "\",\"" + camel + "\":[\"" + v2 + "\"],\"n\":{\"name\":\"" + name + "\",\"value\":\"" + v3 + "\"}}"; break;
    // Lines broken by other breaks: the value on the next line goes, and a header's value is the one
    // after the break.
    case 20:
    case 21: {
        const uint8_t which = in.next();
        const QByteArray raw = which % 7 == 6 ? QByteArray(1, '\0')
                                              : in.pick(std::array{"\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85", "\v", "\f", "\r\n"});
        const QByteArray escaped = in.pick(std::array{"\\u2028", "\\u2029", "\\u0085", "\\u000b", "\\u000C", "\\u0000", "\\f"});
        const bool header = which & 0x80;
        const QByteArray name = header ? spelled(in, "X-Api-Key:", true)
                                       : spelled(in, in.pick(std::array{"password", "passwd", "passphrase", "pwd"}), true);
        const QByteArray line = name + (shape == 20 ? raw : escaped) + (header ? " " : "") + v1;
        t = shape == 20 ? line : "{\"m\":\"" + line + "\"}";
        break;
    }
    // Notations of a name and its value, names in any letter case.
    case 22: {
        const uint8_t which = in.next() % 14;
        const std::array<const char*, 14> heads{"password is: ", "<password>", "<apiKey>", "Credentials: admin:", "token => ",
                                                "apiKey := ", "password - ", "PassWord=", "{\"PassWord\":\"", "sessionToken ",
                                                "api\tkey\t", "{\"k\":\"token\",\"v\":\"", "{\"name\":\"password\",\"data\":\"",
                                                "{\"field\":\"pin\",\"text\":\""};
        const std::array<const char*, 14> tails{"", "</password>", "</apiKey>", "", "", "", "", "", "\"}", " then", "", "\"}", "\"}", "\"}"};
        // "sessionToken" is told from a word by its capital: it keeps its case.
        t = spelled(in, heads[which], which != 9) + v1 + spelled(in, tails[which], which != 9);
        break;
    }
    // A prose label before a credential of letters alone (none of the neutral text's, which could
    // spell it again around it: "Key: bbbbbbbb" beside "ddbbbbbbbbbb").
    case 23: {
        static constexpr char kConsonants[] = "jklmnpqrstvwxz";
        QByteArray letters;
        for (int i = 0, length = 8 + in.next() % 5; i < length; ++i)
            letters.append(kConsonants[in.next() % (sizeof(kConsonants) - 1)]);
        t = in.pick(std::array{"Key: ", "Keys: ", "Tokens: ", "Secrets: "}) + letters;
        planted.secret = false;
        planted.mustGo = {letters};
        break;
    }
    // The known secret where no name tells it: as it is, percent-encoded (once or twice),
    // JSON-escaped, written with HTML references, split over two or three lines; and its first part
    // ending a line with no rest after it, which stays.
    case 24: {
        const QByteArray known(kKnownSecret);
        switch (in.next() % 12) {
        case 0: t = "note " + known + " end"; break;
        case 1: {
            QByteArray encoded;
            const bool small = in.next() & 1;
            for (const char c : known)
                encoded += "%" + QByteArray::number(uint8_t(c), 16).rightJustified(2, '0');
            if (!small)
                encoded = encoded.toUpper();
            t = "GET /x?q=" + encoded + "&page=x";
            planted.mustGo = {encoded};
            break;
        }
        case 2: {
            QByteArray escaped;
            for (const char c : known)
                escaped += in.next() & 1 ? QByteArray(1, c) : QByteArray("\\u00" + QByteArray::number(uint8_t(c), 16));
            t = "{\"note\":\"" + escaped + "\"}";
            planted.mustGo = {escaped};
            break;
        }
        case 5: {
            QByteArray encoded;
            for (const char c : known)
                encoded += in.next() & 1 ? QByteArray("%25" + QByteArray::number(uint8_t(c), 16)) : QByteArray(1, c);
            t = "GET /x?next=%2Fy%3Fq%3D" + encoded + "&page=x";
            planted.mustGo = {encoded};
            break;
        }
        case 6: {
            QByteArray referenced;
            for (const char c : known) {
                switch (in.next() % 3) {
                case 0: referenced += QByteArray(1, c); break;
                case 1: referenced += "&#" + QByteArray::number(uint8_t(c)) + ";"; break;
                default: referenced += "&#x" + QByteArray::number(uint8_t(c), 16) + ";"; break;
                }
            }
            t = "<p>" + referenced + "</p>";
            planted.mustGo = {referenced};
            break;
        }
        case 7: {
            const qsizetype at = 4 + in.next() % (known.size() - 6);
            const qsizetype second = at + 1 + in.next() % (known.size() - at - 1);
            t = "part " + known.left(at) + br + in.pick(std::array{"", " ", "  "}) + known.mid(at, second - at) + br + known.mid(second) + " next";
            break;
        }
        // The one with signs: named and numeric references (their "&" escaped in a JSON text too),
        // byte escapes as Python and C print bytes.
        case 9:
        case 10: {
            const bool inJson = in.next() & 1;
            QByteArray referenced;
            for (const char c : QByteArray(kKnownSigns)) {
                const uint8_t how = in.next();
                const QByteArray amp = inJson && (how & 0x80) ? "\\u0026" : "&";
                switch (c) {
                case '!': referenced += how % 3 == 0 ? QByteArray("!") : amp + (how % 3 == 1 ? "excl;" : "#33;"); break;
                case '.': referenced += how % 3 == 0 ? QByteArray(".") : amp + (how % 3 == 1 ? "period;" : "#x2E;"); break;
                case '#': referenced += how % 3 == 0 ? QByteArray("#") : amp + (how % 3 == 1 ? "num;" : "#35;"); break;
                default: referenced += QByteArray(1, c); break;
                }
            }
            t = inJson ? QByteArray("{\"note\":\"" + referenced + "\"}") : QByteArray("<p>" + referenced + "</p>");
            planted.mustGo = {referenced};
            break;
        }
        case 11: {
            QByteArray escaped;
            for (const char c : QByteArray(kKnownSigns)) {
                const uint8_t how = in.next();
                const QByteArray hex = QByteArray::number(uint8_t(c), 16).rightJustified(2, '0');
                escaped += how & 1 ? "\\x" + (how & 2 ? hex.toUpper() : hex) : QByteArray(1, c);
            }
            t = in.pick(std::array{"b'", "\"", "sent "}) + escaped + " end";
            planted.mustGo = {escaped};
            break;
        }
        case 8: {
            const qsizetype at = 4 + in.next() % (known.size() - 5);
            t = in.pick(std::array{"Sort by ", "Order QM-", "part "}) + known.left(at) + br + "next";
            planted.secret = false;
            break;
        }
        default: {
            const qsizetype at = 4 + in.next() % (known.size() - 7);
            t = "part " + known.left(at) + br + in.pick(std::array{"", "x: ", "   \xE2\x86\x93 Response: "}) + known.mid(at) + " next";
            break;
        }
        }
        break;
    }
    // The known secret base64-encoded inside a longer base64 text, at each offset, in both
    // alphabets, padded or not: the characters that encode its bytes alone must go.
    case 25: {
        const QByteArray known(kKnownSecret);
        const int offset = in.next() % 3;
        QByteArray before;
        for (int i = 0; i < offset; ++i)
            before.append(char(in.next()));
        const QByteArray after(2, char(in.next()));
        const uint8_t how = in.next();
        QByteArray::Base64Options options = how & 1 ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding;
        if (how & 2)
            options |= QByteArray::OmitTrailingEquals;
        const QByteArray encoded = QByteArray(before + known + after).toBase64(options);
        const qsizetype first = (8 * offset + 5) / 6;
        const qsizetype last = (8 * (offset + known.size())) / 6;
        t = "{\"blob\":\"" + encoded + "\"}";
        planted.secret = false;
        planted.mustGo = {encoded.mid(first, last - first)};
        break;
    }
    // A label and its value apart: a YAML pair's key word, tags, a Python text's prefix.
    case 26:
        t = "- name: " + spelled(in, in.pick(std::array{"API_TOKEN", "password", "X-Proxy-Key", "client_secret"}), true) + br +
            in.pick(std::array{"  ", "    ", ""}) + in.pick(std::array{"value: ", "value: '", "value: \""}) + v1;
        break;
    case 27: {
        const QByteArray tag = in.pick(std::array{"b", "strong", "code", "span", "em"});
        switch (in.next() % 3) {
        case 0: t = "<" + tag + ">" + spelled(in, "Secret", true) + ":</" + tag + "> " + v1 + "</p>"; break;
        case 1: t = "<" + tag + ">" + n + "</" + tag + ">" + in.pick(std::array{": ", "=", " = "}) + v1 + "<br>"; break;
        default:
            t = "<tr><td><" + tag + ">" + n + "</" + tag + "></td><td><" + tag + ">" + v1 + "</" + tag + "></td></tr>";
            break;
        }
        break;
    }
    case 28:
        t = "{'" + n + "': " + in.pick(std::array{"b'", "u'", "rb'", "B\"", "u\""}) + v1 + in.pick(std::array{"'", "\""}) + "}";
        break;
    // Markup and signs written with HTML references.
    case 29:
        t = in.pick(std::array{"&lt;password&gt;", "&lt;apiKey&gt;", "password&#61;", "token&#x3D;", "pwd&equals;",
                               "&lt;td&gt;password&lt;/td&gt;&lt;td&gt;", "&lt;input name=&quot;csrf_token&quot; value=&quot;"}) +
            v1 + in.pick(std::array{"&lt;/x&gt;", "&amp;page&#61;x", "&quot;&gt;", ""});
        break;
    // Attributes that name an element's value or content.
    case 30:
        t = in.pick(std::array{"<input name=pw value=", "<input type=password value=", "<add key=\"ApiKey\" value=\"",
                               "<entry key=\"password\">", "<string name=\"api_key\">",
                               "<setting name=\"ClientSecret\">\n  <value>"}) +
            v1 + in.pick(std::array{">", "\"/>", "</entry>", " class=v>"});
        break;
    case 31:
        t = "--XyZ" + br + "Content-Disposition: form-data; name=\"" + n + "\"" + br +
            in.pick(std::array{"", "Content-Type: text/plain\r\n"}) + br + v1 + br + "--XyZ--";
        break;
    case 32:
        t = "curl " + in.pick(std::array{"-u admin:", "--user 'ann:", "--user=ann:", "-U proxy:"}) + v1 +
            in.pick(std::array{" https://shop.example/x", "' -X GET", ""});
        break;
    case 33: t = "GET /cb?next=%2Fx%253F" + n + "%253D" + v1 + "%2526page%253Dx"; break;
    // A known secret in two or three encodings, one over another (any of percent-encoding, JSON
    // escapes, HTML references, byte escapes, in any order, the same twice too), and perhaps split
    // over two lines, the line break written before, between or after the encodings: it goes, to
    // the byte of its last encoding, and nothing around it does.
    // The value may hold encodings of its own: it goes however the layers wrote its characters (a
    // line break then stands between two of its units, after four of them or more).
    case 34: {
        const uint8_t which = in.next() % 3;
        QByteArray known(which == 0 ? kKnownSigns : kKnownSecret);
        qsizetype rest = -1;
        const int layers = 2 + in.next() % 2;
        const uint8_t split = in.next();
        if (which == 2) {
            const QByteArrayList units = ownEncodingsValue(in);
            known = units.join();
            planted.remember = known;
            if (split & 1) {
                rest = 0;
                for (qsizetype i = 0, at = 4 + in.next() % (units.size() - 4); i < at; ++i)
                    rest += units[i].size();
            }
        } else if (split & 1) {
            rest = 4 + in.next() % (known.size() - 4);  // (a first part of 4 bytes or more)
        }
        const int splitAfter = (split >> 1) % (layers + 1);  // the encodings written before the line break
        // Each byte of the value as the encodings so far wrote it, and the line break among them.
        QByteArrayList pieces;
        for (const char c : known) {
            if (pieces.size() == rest)
                pieces.append("\n");
            pieces.append(QByteArray(1, c));
        }
        for (int layer = 0; layer < layers; ++layer) {
            Encoding encoding(in, in.next() % 4);
            std::vector<bool> encode(size_t(pieces.size()), true);
            if (rest >= 0 && layer < splitAfter)
                encode[size_t(rest)] = false;
            pieces = encoding(pieces, encode, ' ');
        }
        t = "note " + pieces.join() + " end";
        planted.expected =
            rest < 0 ? QByteArray("note <redacted> end") : "note <redacted>" + pieces[rest] + "<redacted> end";
        planted.secret = false;
        break;
    }
    // Ordinary texts: nothing in them is a secret.
    case 16: t = "{\"" + ordinary + "\":\"" + v1 + "\",\"" + ordinary + "s\":" + v2 + "}"; planted.secret = false; break;
    case 17:  // a short word before another ("Key: A4 print")
        t = in.pick(std::array{"Key: ", "Tokens: ", "Keys: ", "Cookies: "}) + v1.left(4) + " print";
        planted.secret = false;
        break;
    case 18: t = in.pick(std::array{"Password reset requested", "Invalid email or password.", "Cookies: accepted", "token: none"}); planted.secret = false; break;
    default: t = "{\"" + n + "\":" + in.pick(std::array{"true", "false", "null"}) + "}"; planted.secret = false; break;
    }
    // Neutral lines around it.
    const size_t around = in.left() / 2;
    QByteArray before = in.filler(around);
    QByteArray after = in.filler(in.left());
    t = before + (before.isEmpty() ? "" : "\n") + t + (after.isEmpty() ? "" : "\n") + after;
    if (!planted.expected.isEmpty())
        planted.expected = before + (before.isEmpty() ? "" : "\n") + planted.expected + (after.isEmpty() ? "" : "\n") + after;
    return planted;
}

}  // namespace quillmoor::fuzz
