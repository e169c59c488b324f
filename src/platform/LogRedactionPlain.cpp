// The plain rules of the log's redaction rule: the patterns it looks for in running text, header
// lines and addresses (and in JSON texts, once unescaped). They look no further back than the last
// stretch hidden, and on no further than the text (or the JSON text) they read. Those for words
// without a sign ("Bearer …", "password …") are in LogRedactionWords.cpp.
#include "platform/LogRedaction.h"
#include "platform/LogRedactionByteSet.h"
#include "platform/LogRedactionReader.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quillmoor::log::redaction {

namespace {

constexpr std::array<bool, 256> withLineBreaks(std::array<bool, 256> table) {
    table['\v'] = table['\f'] = table[0] = true;
    return table;
}
// The bytes at which a rule of plain text may begin (the lead bytes of Unicode spaces and line
// breaks among them, the end of an element's start tag, "<password>", and an HTML reference's "&")…
constexpr std::array<bool, 256> kPlainTriggers = withLineBreaks(byteSet("=:%@>& \t\r\n\\\xC2\xE1\xE2\xE3"));
// … and, where JSON values are looked for, those that begin an object or an array.
constexpr std::array<bool, 256> kTextTriggers = withLineBreaks(byteSet("=:%@>& \t\r\n\\\xC2\xE1\xE2\xE3{["));
// Where a value after "name=" or "name:" ends (a backslash ends it unless it escapes "/" or "\").
constexpr std::array<bool, 256> kValueEnd = withLineBreaks(byteSet(" \t\r\n,;&\"')]}"));
// The same bytes percent-encoded end it too ("token%3Dv%26page%3D2").
constexpr std::array<bool, 256> kEncodedValueEnd = byteSet(" ,;&\"')]}\r\n\v\f");  // (0: no encoding)
// Where an address's authority ends.
constexpr std::array<bool, 256> kAuthorityEnd = byteSet("/\\?#\"'`{}|^[] \t\r\n");
// The short options of a command that take no value ("-v", "-k", "-s", "-#" …): one word may hold
// several of them before the option of the user ("-vu ann:v", "-kvuann:v", "-#u ann:v").
constexpr std::array<bool, 256> kFlagOptions = byteSet("0123456aBfgGiIjJkLlMnNOpqRsSvVZ#:");

// The longest word of options before a user looked back over: every option without a value, then
// the user's ("--proxy-user", "-0123456aBfgGiIjJkLlMnNOpqRsSvVZ#:u").
constexpr qsizetype kLongestOptionWord = 40;

// Whether `word` is the option of a command's user ("-u", "-U"), alone or after short options that
// take no value ("-kvu").
bool isShortUserOption(QByteArrayView word) {
    if (word.size() < 2 || word[0] != '-' || lower(word.back()) != 'u')
        return false;
    return std::all_of(word.begin() + 1, word.end() - 1, [](char c) { return kFlagOptions[std::uint8_t(c)]; });
}

// A letter that may begin a Python text's prefix ("b'…'", "u'…'", "rb'…'", "f'…'").
constexpr bool isStringPrefix(char c) {
    switch (lower(c)) {
    case 'b':
    case 'u':
    case 'r':
    case 'f': return true;
    default: return false;
    }
}

// The name of an authorization scheme: "Basic", "Bearer", "Digest", "AWS4-HMAC-SHA256" …
bool isScheme(QByteArrayView word) {
    return equalsOneOf(word, {"basic", "bearer", "digest", "token", "negotiate", "apikey", "ntlm", "hoba", "mutual",
                              "vapid", "dpop", "gnap", "oauth", "hmac", "signature", "sharedkey", "sharedkeylite",
                              "privatetoken", "concealed", "kerberos"}) ||
           startsWithNoCase(word, "aws4-") || startsWithNoCase(word, "scram-") || startsWithNoCase(word, "hmac-");
}

}  // namespace

// The plain rules over [from, to); JSON values met in it are read as JSON when `json`.
void Redactor::text(qsizetype from, qsizetype to, bool json) {
    const Span r{from, to};
    const std::array<bool, 256>& triggers = json ? kTextTriggers : kPlainTriggers;
    // Where objects and arrays begin that a failed reading found still open where it failed: read
    // again, they would fail at the same byte (so no byte is read as JSON many times over). The
    // ones that closed before it are read again, as values of their own.
    std::vector<qsizetype> failed;  // a heap, the first at its front
    qsizetype textFrom = from;      // where the text after the last JSON value read begins
    qsizetype p = from;
    while (p < to) {
        while (p + 4 <= to) {
            if (triggers[std::uint8_t(s[p])])
                break;
            if (triggers[std::uint8_t(s[p + 1])]) {
                p += 1;
                break;
            }
            if (triggers[std::uint8_t(s[p + 2])]) {
                p += 2;
                break;
            }
            if (triggers[std::uint8_t(s[p + 3])]) {
                p += 3;
                break;
            }
            p += 4;
        }
        while (p < to && !triggers[std::uint8_t(s[p])])
            ++p;
        if (p >= to)
            break;
        if (m_latestHiddenCount > 0) {
            if (const qsizetype past = pastHidden(p); past > p) {
                p = past;
                continue;
            }
        }
        // Within an element whose attributes were read, a rule reads to the element's end, as they were
        // read ("<input type=password token=v> value=w"): a second reading, what it hid gone, still
        // sees that end there.
        const Span in{from, p >= m_elementFrom && p < m_elementTo ? m_elementTo : to};
        switch (s[p]) {
        case '{':
        case '[': {
            bool known = false;
            while (!failed.empty() && failed.front() <= p) {
                known = known || failed.front() == p;
                std::pop_heap(failed.begin(), failed.end(), std::greater<>());
                failed.pop_back();
            }
            if (known) {
                ++p;
                break;
            }
            const JsonEnd read = jsonValue(p, to, Reading::judge, &failed);
            p = read.whole ? read.end : p + 1;  // else read as text
            if (read.whole)
                textFrom = p;
            break;
        }
        case '&': p = afterAmpersand(p, textFrom, r); break;
        case '=': p = afterSign(p, 1, false, in); break;
        case ':': p = afterColon(p, in); break;
        case '%': p = afterPercent(p, in); break;
        case '@': p = afterAt(p, in); break;
        case '>': p = afterTag(p, in); break;
        default: {
            const qsizetype length = blankAt(p, in);
            p = length > 0 ? afterBlank(p, p + length, in) : p + 1;
            break;
        }
        }
    }
}

// ---- blanks and lines ----

// `p` stands at the end of a line (a line break, or the end of the text): where the next line that
// holds more than blanks begins its content; -1 when none does.
qsizetype Redactor::nextLineContent(qsizetype p, const Span& r) const {
    for (;;) {
        const qsizetype length = lineBreakAt(p, r);
        if (length == 0)
            return -1;
        p = skipBlanks(p + length, r, false);
        if (p < r.to && lineBreakAt(p, r) == 0)
            return p;
    }
}

// A value ended at `p`: when only blanks follow on its line and the next line is folded into it (it
// begins with a blank, as a header line goes on), where that line's content begins; else -1.
qsizetype Redactor::foldedLine(qsizetype p, const Span& r) const {
    p = skipBlanks(p, r, false);
    const qsizetype length = lineBreakAt(p, r);
    if (length == 0)
        return -1;
    const qsizetype line = p + length;
    if (blankAt(line, r) == 0 || lineBreakAt(line, r) > 0)
        return -1;
    const qsizetype content = skipBlanks(line, r, false);
    return content < r.to && lineBreakAt(content, r) == 0 ? content : -1;
}

// Whether a line's content at `p` begins with a name and a colon ("Via: proxy"): a line of its own,
// never the value of the line before.
bool Redactor::isLabelAt(qsizetype p, const Span& r) const {
    qsizetype q = p;
    bool letters = false;
    while (q < r.to && isNameChar(s[q])) {
        letters = letters || isLetter(s[q]);
        ++q;
    }
    if (!letters)
        return false;
    while (q < r.to && (s[q] == ' ' || s[q] == '\t'))
        ++q;
    return q < r.to && s[q] == ':' && (q + 1 >= r.to || blankAt(q + 1, r) > 0);
}

// ---- a name and its sign: "token=…", "X-Api-Key: …" ----

// The name just before the sign at `sign`: "token=", "api_key :", "\"token\":", "'token':",
// "%22token%22", "p%61ssword" (read decoded into `decoded`). Empty when there is none.
QByteArrayView Redactor::nameBefore(qsizetype sign, const Span& r, QByteArray& decoded) const {
    const qsizetype from = lookBackTo(r);
    qsizetype end = sign;
    while (end > from && (s[end - 1] == ' ' || s[end - 1] == '\t'))
        --end;
    end = closingTagsBefore(end, r);  // "<strong>password</strong>:"
    if (end > from && (s[end - 1] == '"' || s[end - 1] == '\'')) {
        --end;
        if (end > from && s[end - 1] == '\\')
            --end;
    } else if (end - 3 >= from && s[end - 3] == '%' && s[end - 2] == '2' && (s[end - 1] == '2' || s[end - 1] == '7')) {
        end -= 3;  // "%22token%22%3A…"
    } else if (end > from && s[end - 1] == ';') {
        // "&quot;token&quot;:" (JSON escaped for a page)
        for (const std::string_view quote : {std::string_view("&quot;"), std::string_view("&#34;"), std::string_view("&#x22;")}) {
            const qsizetype length = qsizetype(quote.size());
            if (end - length >= from && equalsNoCase(QByteArrayView(s + end - length, length), quote)) {
                end -= length;
                break;
            }
        }
    }
    qsizetype begin = end;
    bool encoded = false;
    for (;;) {
        while (begin > from && isNameChar(s[begin - 1]))
            --begin;
        // "%61" of "p%61ssword": its two digits are read already.
        if (begin - 1 >= from && s[begin - 1] == '%') {
            const Decoded byte = percentAt(s, begin - 1, end);
            if (byte.length > 0 && isNameChar(char(byte.byte))) {
                --begin;
                encoded = true;
                continue;
            }
            if (byte.length > 0)
                begin += byte.length - 1;  // "%22token", "%253Ftoken": a sign, not a name's letter
        }
        break;
    }
    if (!encoded)
        return QByteArrayView(s + begin, end - begin);
    decoded.clear();
    for (qsizetype p = begin; p < end;) {
        const Decoded byte = percentAt(s, p, end);
        decoded.append(byte.length > 0 ? char(byte.byte) : s[p]);
        p += std::max<qsizetype>(byte.length, 1);
    }
    return decoded;
}

// "=" or ":" (or its encoding, `length` bytes) at `sign`: the value after a secret name goes.
qsizetype Redactor::afterSign(qsizetype sign, qsizetype length, bool colon, const Span& r) {
    QByteArray decoded;
    const QByteArrayView name = nameBefore(sign, r, decoded);
    if (name.isEmpty())
        return sign + length;
    // An element's attribute that names the element's value (name="…", key="…", type="password"):
    // "key" is a pair's name there, not a key.
    const bool namingAttribute = length == 1 && !colon && equalsOneOf(name, {"name", "id", "property", "itemprop", "type"});
    if (namingAttribute || (length == 1 && !colon && equalsNoCase(name, "key") && inStartTag(name.data() - s, r)))
        return attributePair(sign, name, r);
    if (!isSecretName(name))
        return sign + length;
    // "type=password = v", "kind='password': v": a value, as after a blank; but not one joined to its
    // sign, "next=token=v", a pair within a value. (A name read decoded, "p%61ssword", is no value's.)
    const bool inText = std::less_equal<>()(s, name.data()) && std::less<>()(name.data(), s + sign);
    if (inText && name.data() + name.size() < s + sign && isValueWord(name.data() - s, r))
        return sign + length;
    if (colon && isProseLabel(name) && readsAsProse(sign + length, name, r))
        return sign + length;
    if (isCookieName(name))
        return cookies(sign + length, r);
    if (colon && isAuthorizationName(name))
        return authorization(sign + length, r);
    // "<strong>password</strong>: v": a value among tags ends at the next one.
    qsizetype named = sign;
    while (named > lookBackTo(r) && (s[named - 1] == ' ' || s[named - 1] == '\t'))
        --named;
    m_valueInMarkup = named > lookBackTo(r) && s[named - 1] == '>';
    // ":=", "=>", "==": the sign goes on.
    const qsizetype after = sign + length;
    if (length == 1 && after < r.to && (s[after] == '=' || s[after] == '>'))
        return value(after + 1, r);
    return value(after, r);
}

// After a label that names ordinary things as often as a secret ("Key:", "Tokens:") and a space, at
// `p`: whether what follows reads as prose, no credential: a short word followed by another ("A4
// print", "5 left"), a word of a sentence, a count after a plural ("Cookies: 3"), a short word of
// letters ("accepted").
bool Redactor::readsAsProse(qsizetype p, QByteArrayView name, const Span& r) const {
    qsizetype at = pastTags(p, r, false);  // "Key: <b>A4 print</b>"
    if (at == p) {
        if (p + 1 >= r.to || s[p] != ' ')
            return false;
        at = p + 1;
    }
    qsizetype end = at;
    bool letters = true;
    bool digits = true;
    bool innerCapital = false;
    while (end < r.to && !kValueEnd[std::uint8_t(s[end])] && s[end] != '.' && s[end] != ':' && s[end] != '\\' &&
           s[end] != '<') {
        letters = letters && isLetter(s[end]);
        digits = digits && isDigit(s[end]);
        innerCapital = innerCapital || (end > at && isUpper(s[end]));
        ++end;
    }
    if (end == at)
        return false;
    // "admin:v", "admin@v": a user and a password.
    if (end + 1 < r.to && (s[end] == ':' || s[end] == '@') && blankAt(end + 1, r) == 0)
        return false;
    // A short word before another: nothing a credential is made of.
    if (end - at <= 4 && end + 1 < r.to && s[end] == ' ' && isLetter(s[end + 1]))
        return true;
    const QByteArrayView word(s + at, end - at);
    if (letters && (isOrdinaryWord(word) || (word.size() <= 12 && !innerCapital && readsAsWord(word))))
        return true;
    return digits && endsWithNoCase(name, "s");
}

qsizetype Redactor::afterColon(qsizetype colon, const Span& r) {
    // "scheme://": the address's user info goes, and its host and port are no name and value.
    if (colon + 2 < r.to && s[colon + 1] == '/' && s[colon + 2] == '/')
        return userInfo(colon + 3, r);
    if (startsWith(colon + 1, r, "\\/\\/"))
        return userInfo(colon + 5, r);
    if (const qsizetype end = commandLineUser(colon, r); end >= 0)
        return end;
    return afterSign(colon, 1, true, r);
}

// ":" at `colon` between a user and a password given to a command ("curl -u admin:v", "--user
// 'ann:v'", "--proxy-user=a:v", "-u'ann:v'", "-vuann:v"): the password goes. Where the reading goes
// on; -1 when none stands there.
qsizetype Redactor::commandLineUser(qsizetype colon, const Span& r) {
    const qsizetype from = lookBackTo(r);
    const auto userChar = [&](qsizetype p) {
        return blankAt(p, r) == 0 && s[p] != '"' && s[p] != '\'' && s[p] != ':' && s[p] != '=';
    };
    const auto beginsWord = [&](qsizetype p) { return p == from || blankAt(p - 1, r) > 0; };
    qsizetype user = colon;
    while (user > from && colon - user < 128 && userChar(user - 1))
        --user;
    char quote = 0;
    if (user > from && (s[user - 1] == '"' || s[user - 1] == '\''))
        quote = s[--user];
    // The option before it: "-u ", "--user ", "--user=", or "-u" joined to the user, quoted or not
    // ("-uann:v", "-u'ann:v'"), after short options that take no value too ("-vuann:v", "-kvu ann:v").
    bool shortJoined = false;
    if (quote) {
        qsizetype option = user;
        while (option > from && user - option <= kLongestOptionWord &&
               (isAlnum(s[option - 1]) || s[option - 1] == '-' || kFlagOptions[std::uint8_t(s[option - 1])]))
            --option;
        shortJoined = beginsWord(option) && isShortUserOption(QByteArrayView(s + option, user - option));
    } else if (s[user] == '-' && beginsWord(user)) {
        qsizetype option = user + 1;
        while (option < colon && kFlagOptions[std::uint8_t(s[option])])
            ++option;
        shortJoined = colon - option > 1 && lower(s[option]) == 'u' && s[option + 1] != '-';
    }
    if (!shortJoined) {
        qsizetype option = user;
        const bool joined = option > from && s[option - 1] == '=';
        if (joined) {
            --option;
        } else {
            const qsizetype blanks = option;
            while (option > from && (s[option - 1] == ' ' || s[option - 1] == '\t'))
                --option;
            if (option == blanks)
                return -1;
        }
        qsizetype begin = option;
        while (begin > from && (isAlnum(s[begin - 1]) || s[begin - 1] == '-' || kFlagOptions[std::uint8_t(s[begin - 1])]) &&
               option - begin <= kLongestOptionWord)
            --begin;
        const QByteArrayView word(s + begin, option - begin);
        const bool isOption = joined ? equalsOneOf(word, {"--user", "--proxy-user"})
                                     : equalsOneOf(word, {"--user", "--proxy-user"}) || isShortUserOption(word);
        if (!isOption || (begin > from && blankAt(begin - 1, r) == 0))
            return -1;
    }
    qsizetype end = colon + 1;
    while (end < r.to && (quote ? s[end] != quote : blankAt(end, r) == 0 && s[end] != '"' && s[end] != '\'') &&
           lineBreakAt(end, r) == 0) {
        if (s[end] == '\\') {
            const qsizetype escape = keptEscape(end, r);
            if (escape == 0)
                break;
            end += escape;
            continue;
        }
        ++end;
    }
    end = std::min(end, r.to);
    if (end > colon + 1 && !startsWith(colon + 1, r, kRedacted))
        hide(colon + 1, end, kRedacted);
    return end;
}

// "@" at `at`: after "//" without a scheme before it ("//user:pass@host"), the user info goes.
qsizetype Redactor::afterAt(qsizetype at, const Span& r) {
    const qsizetype from = lookBackTo(r);
    qsizetype q = at;
    while (q > from && !kAuthorityEnd[std::uint8_t(s[q - 1])]) {
        --q;
        if (q == m_lastAt && r.from == m_lastAtSpan) {  // looked back from there already
            q = std::max(m_lastAtBegin, from);
            break;
        }
    }
    m_lastAt = at;
    m_lastAtBegin = q;
    m_lastAtSpan = r.from;
    const bool slashes = q - 2 >= from && s[q - 1] == '/' && s[q - 2] == '/';
    const bool escapedSlashes = q - 4 >= from && QByteArrayView(s + q - 4, 4) == QByteArrayView("\\/\\/");
    return slashes || escapedSlashes ? userInfo(q, r) : at + 1;
}

// An address's authority from `from`: what stands before its last "@" goes.
qsizetype Redactor::userInfo(qsizetype from, const Span& r) {
    qsizetype at = -1;
    qsizetype end = from;
    while (end < r.to && !kAuthorityEnd[std::uint8_t(s[end])]) {
        if (s[end] == '@')
            at = end;
        ++end;
    }
    if (at > from)
        hide(from, at, kRedacted);
    return end;
}

// "%" at `p`: "%3D" "=", "%3A" ":" and "%20" " ", percent-encoded once or more ("%253D").
qsizetype Redactor::afterPercent(qsizetype p, const Span& r) {
    const Decoded decoded = percentAt(s, p, r.to);
    if (decoded.byte == '=' || decoded.byte == ':')
        return afterSign(p, decoded.length, decoded.byte == ':', r);
    if (decoded.byte == ' ')
        return afterBlank(p, p + decoded.length, r);
    return p + 1;
}

// ---- values ----

// Where the value after a sign at `p` begins: on its line after blanks, or when the line ends there,
// on the next line that holds anything, unless that line is one of its own ("Via: proxy"). -1 when
// there is none.
qsizetype Redactor::valueStart(qsizetype p, const Span& r) const {
    const qsizetype at = skipBlanks(p, r, false);
    if (at < r.to && lineBreakAt(at, r) == 0)
        return at;
    const qsizetype next = nextLineContent(at, r);
    return next < 0 || isLabelAt(next, r) ? -1 : next;
}

// The value of a secret name, after its sign at `p`, and the lines folded into it.
qsizetype Redactor::value(qsizetype p, const Span& r) {
    const qsizetype at = valueStart(p, r);
    if (at >= 0)
        return valueAndFolds(at, r);
    m_valueInMarkup = false;
    return p;
}

// The value at `at`: a quoted value's inside; the texts and numbers of a JSON object or array; else
// up to the first blank or separator (percent-encoded too). An authorization scheme before it stays
// ("Basic <redacted>"); a value that holds no credential ("none", "true") stays.
qsizetype Redactor::valueAt(qsizetype at, const Span& r) {
    bool markup = std::exchange(m_valueInMarkup, false);
    at = afterScheme(at, r);
    // "<b>Secret:</b> v", "= <span class=\"v\">v</span>": past the tags, the value ends at the next one.
    // When they end the line ("<b>Access token:</b>⏎  v"), it is on the next that holds anything,
    // unless that one is a label of its own.
    if (const qsizetype tags = pastTags(at, r, false); tags > at) {
        at = tags;
        markup = true;
        if (at < r.to && lineBreakAt(at, r) > 0) {
            const qsizetype next = nextLineContent(at, r);
            if (next < 0 || isLabelAt(next, r))
                return at;
            at = std::max(next, pastTags(next, r, false));
        }
        if (at >= r.to || lineBreakAt(at, r) > 0)
            return at;
    }
    // A Python text's prefix: b'…', u"…", rb'…'.
    for (qsizetype prefix = 0; prefix < 2 && at + prefix + 1 < r.to && isStringPrefix(s[at + prefix]); ++prefix) {
        if (s[at + prefix + 1] == '"' || s[at + prefix + 1] == '\'') {
            at += prefix + 1;
            break;
        }
    }
    const char c = s[at];
    if (c == '"' || c == '\'')
        return quoted(at + 1, c, r);
    if (const qsizetype quote = htmlQuoteAt(at, r); quote > 0)
        return htmlQuoted(at + quote, r);
    if (c == '\\' && at + 1 < r.to && s[at + 1] == '"')
        return escapedQuoted(at + 2, r);
    if (c == '{' || c == '[') {
        // Its texts and numbers go as far as it reads as JSON; from where it stops, a bare value.
        const JsonEnd read = jsonValue(at, r.to, Reading::hideAll);
        if (read.whole)
            return read.end;
        at = read.end;
    }
    // Hidden already: it moves the look-back as hiding it did ("//token=<redacted>@h" is no address).
    if (startsWith(at, r, kRedacted)) {
        hide(at, at + kRedacted.size(), kRedacted);
        return at + kRedacted.size();
    }
    // The byte "%XX" (encoded once or more) at `at` stands for, or 0.
    const auto encoded = [&](qsizetype at) { return percentAt(s, at, r.to).byte; };
    if (encoded(at) == '"' || encoded(at) == '\'')
        at += percentAt(s, at, r.to).length;  // "token%3D%22…%22"
    qsizetype end = at;
    while (end < r.to) {
        const char d = s[end];
        if (d == '\\') {
            const qsizetype escape = keptEscape(end, r);
            if (escape == 0)
                break;
            end += escape;
            continue;
        }
        if (kValueEnd[std::uint8_t(d)] || (markup && (d == '<' || d == '>')))
            break;
        if (kEncodedValueEnd[encoded(end)])
            break;
        if ((d == '\xC2' || d == '\xE2') && lineBreakAt(end, r) > 0)
            break;
        ++end;
    }
    const QByteArrayView word(s + at, end - at);
    if (end == at || isNoValue(word))
        return end;
    // "token: password: v", "password⏎token=⏎v": the next name, read by its own rule; so is one whose
    // value that rule hid already ("sid=authorization:<redacted>", as "sid=authorization:," leaves it).
    const qsizetype sign = std::find_if(word.begin(), word.end(), [](char d) { return d == ':' || d == '='; }) - word.begin();
    if (sign > 0 && (sign + 1 == word.size() || word.sliced(sign + 1) == kRedacted)) {
        const QByteArrayView name = word.first(sign);
        if (std::all_of(name.begin(), name.end(), isNameChar) && isSecretName(name))
            return at;
    }
    hide(at, end, kRedacted);
    return end;
}

// After "Authorization:" at `p`: its scheme stays and its credentials go to the line's end, every
// parameter of them ("Digest username=\"…\", response=\"…\""), and the lines folded into it.
qsizetype Redactor::authorization(qsizetype p, const Span& r) {
    const qsizetype at = valueStart(p, r);
    if (at < 0)
        return p;
    const char c = s[at];
    if (c == '"' || c == '\'' || c == '{' || c == '[' || startsWith(at, r, "\\\""))
        return valueAndFolds(at, r);
    return foldedLines(credentialsToLineEnd(afterScheme(at, r), r), r);
}

// From `at` to the end of its line. A quoted parameter's value goes within its quotes, its name
// staying ("Digest username=\"<redacted>\", realm=\"<redacted>\""); whatever else stands on the line
// goes. A double quote that opens no parameter's value ends it (never reaching past a JSON text's
// end), and so does a backslash escaping anything but a slash or a backslash: no quote is hidden.
qsizetype Redactor::credentialsToLineEnd(qsizetype at, const Span& r) {
    qsizetype from = at;  // where what goes next begins
    const auto hideTo = [&](qsizetype to, bool beforeQuote) {
        if (beforeQuote) {  // ", realm=": a parameter's name stays
            qsizetype q = from;
            while (q < to && (s[q] == ' ' || s[q] == '\t' || s[q] == ','))
                ++q;
            while (q < to && isNameChar(s[q]))
                ++q;
            if (q + 1 == to && s[q] == '=')
                return;
        }
        qsizetype end = to;
        while (end > from && (s[end - 1] == ' ' || s[end - 1] == '\t'))
            --end;
        hide(from, end, kRedacted);
    };
    qsizetype end = at;
    while (end < r.to && lineBreakAt(end, r) == 0) {
        const char c = s[end];
        const qsizetype quote = c == '"' ? 1 : startsWith(end, r, "\\\"") ? 2 : 0;
        if (quote == 0) {
            if (c == '\\' && keptEscape(end, r) == 0)
                break;
            end += c == '\\' ? keptEscape(end, r) : 1;
            continue;
        }
        if (end == at || s[end - 1] != '=')
            break;
        hideTo(end, true);
        const qsizetype inside = end + quote;
        qsizetype q = inside;
        if (quote == 1) {
            while (q < r.to && s[q] != '"' && !isLineBreak(s[q]) && (s[q] != '\\' || keptEscape(q, r) > 0))
                q += s[q] == '\\' ? keptEscape(q, r) : 1;
        } else {
            while (q < r.to && s[q] != '"' && !startsWith(q, r, "\\\"") && lineBreakAt(q, r) == 0)
                q = std::min(q + (s[q] == '\\' ? 2 : 1), r.to);
        }
        hide(inside, q, kRedacted);
        const bool closed = quote == 1 ? q < r.to && s[q] == '"' : startsWith(q, r, "\\\"");
        if (!closed)
            return q;
        end = q + quote;
        from = end;
    }
    hideTo(end, false);
    return end;
}

// The value at `at` and, when it went (it was no "none"), every line folded into it.
qsizetype Redactor::valueAndFolds(qsizetype at, const Span& r) {
    const qsizetype hiddenBefore = m_hiddenTo;
    const qsizetype end = valueAt(at, r);
    return m_hiddenTo > hiddenBefore ? foldedLines(end, r) : end;
}

// A secret's value ended at `end`: every line folded into it goes whole.
qsizetype Redactor::foldedLines(qsizetype end, const Span& r) {
    for (qsizetype line = foldedLine(end, r); line >= 0; line = foldedLine(end, r))
        end = credentialsToLineEnd(line, r);
    return end;
}

// After "Basic ", "Bearer ", "Digest " and the like at `at`: where its credentials begin (on the
// next line when the scheme ends its line); else `at`.
qsizetype Redactor::afterScheme(qsizetype at, const Span& r) const {
    qsizetype end = at;
    while (end < r.to && (isAlnum(s[end]) || s[end] == '-') && end - at <= 24)
        ++end;
    if (end == at || !isScheme(QByteArrayView(s + at, end - at)) || blankAt(end, r) == 0)
        return at;
    const qsizetype credentials = skipBlanks(end, r, false);
    if (credentials < r.to && lineBreakAt(credentials, r) == 0)
        return credentials;
    const qsizetype next = nextLineContent(credentials, r);
    return next < 0 || isLabelAt(next, r) ? at : next;
}

// A value quoted by `quote`, from `from`: it ends at its quote, at a double quote (never reaching
// past a JSON text's end), or at the end of its line.
qsizetype Redactor::quoted(qsizetype from, char quote, const Span& r) {
    qsizetype end = from;
    while (end < r.to && s[end] != quote && s[end] != '"' && !isLineBreak(s[end]) &&
           (s[end] != '\\' || keptEscape(end, r) > 0))
        end += s[end] == '\\' ? keptEscape(end, r) : 1;
    hide(from, end, kRedacted);
    return end < r.to && s[end] == quote ? end + 1 : end;
}

// A value quoted by escaped quotes (a JSON text within a text read as it stands).
qsizetype Redactor::escapedQuoted(qsizetype from, const Span& r) {
    qsizetype end = from;
    while (end < r.to && s[end] != '"' && !isLineBreak(s[end])) {
        if (s[end] == '\\') {
            if (end + 1 < r.to && s[end + 1] == '"')
                break;
            end = std::min(end + 2, r.to);
            continue;
        }
        ++end;
    }
    hide(from, end, kRedacted);
    return end + 1 < r.to && s[end] == '\\' && s[end + 1] == '"' ? end + 2 : end;
}

// The value of a "Cookie:" or "Set-Cookie:" line after its sign at `p` (on the next line when its
// line ends there): every cookie's value goes, to the line's end and on the lines folded into it.
qsizetype Redactor::cookies(qsizetype p, const Span& r) {
    qsizetype q = valueStart(p, r);
    if (q < 0)
        return p;
    if (s[q] == '"' || s[q] == '\'' || startsWith(q, r, "\\\""))
        return valueAndFolds(q, r);  // quoted as a whole
    for (;;) {
        q = cookieLine(q, r);
        const qsizetype line = foldedLine(q, r);
        if (line < 0)
            return q;
        q = line;
    }
}

// The cookies of one line from `q`: the attributes of a cookie being set stay ("Path=/",
// "HttpOnly"). A double quote outside a quoted value, or a backslash escaping anything but a slash or
// a backslash, ends it (the rest is read as any text).
qsizetype Redactor::cookieLine(qsizetype q, const Span& r) {
    const auto trimmedEnd = [&](qsizetype from, qsizetype to) {
        while (to > from && (s[to - 1] == ' ' || s[to - 1] == '\t'))
            --to;
        return to;
    };
    const auto stopsAt = [&](qsizetype at) {
        return at >= r.to || isLineBreak(s[at]) || s[at] == '"' || (s[at] == '\\' && keptEscape(at, r) == 0);
    };
    // Past the bytes that are not `c` (nor a stop).
    const auto past = [&](qsizetype at, char c1, char c2) {
        while (!stopsAt(at) && s[at] != c1 && s[at] != c2)
            at += s[at] == '\\' ? keptEscape(at, r) : 1;
        return at;
    };
    for (;;) {
        const qsizetype nameFrom = q;
        q = past(q, ';', '=');
        const QByteArrayView name(s + nameFrom, trimmedEnd(nameFrom, q) - nameFrom);
        if (!stopsAt(q) && s[q] == '=') {
            const bool attribute =
                equalsOneOf(name, {"path", "domain", "expires", "max-age", "samesite", "priority", "version", "comment"});
            q = skipBlanks(q + 1, r, false);
            qsizetype valueFrom = q;
            if (q < r.to && s[q] == '"') {  // a quoted value keeps its quotes
                valueFrom = ++q;
                q = past(q, '"', '"');
                if (!attribute)
                    hide(valueFrom, q, kRedacted);
                if (q >= r.to || s[q] != '"')
                    return q;
                valueFrom = ++q;
            }
            q = past(q, ';', ';');
            if (!attribute)
                hide(valueFrom, trimmedEnd(valueFrom, q), kRedacted);
        } else if (!equalsOneOf(name, {"secure", "httponly", "partitioned"})) {
            hide(nameFrom, nameFrom + name.size(), kRedacted);
        }
        if (stopsAt(q))
            return q;
        q = skipBlanks(q + 1, r, false);  // past the ";"
    }
}

}  // namespace quillmoor::log::redaction
