// The rules of the log's redaction rule for words without a sign: the token after "Bearer", and the
// word after "password" and its kin ("api key", "access token") or after a secret's name written as
// an identifier ("sessionToken v"), on its line or on a later one, unless it is a word of a sentence.
#include "platform/LogRedaction.h"
#include "platform/LogRedactionByteSet.h"
#include "platform/LogRedactionReader.h"

#include <algorithm>

namespace quillmoor::log::redaction {

namespace {

// Where a bearer token ends (besides a blank): a quote, a separator, a closing bracket.
constexpr std::array<bool, 256> kTokenEnd = byteSet("\"'`,;<>)]}");

// Whether a word of small letters acts on what follows it in a sentence: a verb's "-ing" or "-ed"
// form ("using", "entered"), or a preposition that none of the ordinary words is ("before", "via").
bool actsOnWhatFollows(QByteArrayView word) {
    if ((word.size() >= 5 && endsWithNoCase(word, "ing")) || (word.size() >= 4 && endsWithNoCase(word, "ed")))
        return true;
    return equalsOneOf(word, {"about", "above", "across", "after", "against", "along", "amid", "among", "around",
                              "before", "behind", "below", "beneath", "beside", "between", "beyond", "despite",
                              "during", "except", "inside", "like", "near", "once", "outside", "over", "past", "per",
                              "since", "through", "throughout", "till", "toward", "towards", "under", "unlike",
                              "until", "upon", "via", "when", "where", "while", "within", "without"});
}

// The programs whose option "-p" gives the password: attached to it for MySQL's and MariaDB's
// clients ("-pV"; "-p" alone asks for it, and the word after it is a database), attached or as the
// next word for sshpass ("-p V").
enum class PasswordOption { none, attached, attachedOrNext };

PasswordOption passwordOptionOf(QByteArrayView program) {
    if (equalsOneOf(program, {"sshpass"}))
        return PasswordOption::attachedOrNext;
    if (equalsOneOf(program, {"mysql", "mysqldump", "mysqladmin", "mysqlimport", "mysqlshow", "mysqlcheck", "mysqlpump",
                              "mysqlslap", "mysqlbinlog", "mysqlsh", "mariadb", "mariadb-dump", "mariadb-admin",
                              "mariadb-import", "mariadb-show", "mariadb-check", "mariadb-slap", "mariadb-binlog"}))
        return PasswordOption::attached;
    return PasswordOption::none;
}

// What ends a command's word that no quote holds.
constexpr std::array<bool, 256> kShellSeparators = byteSet(";|&<>");

// How far back a "-p" looks for its program on its line.
constexpr qsizetype kCommandLookBack = 192;

}  // namespace

// The word of letters that ends at `end` and begins a word (nothing alphanumeric before it; an
// escaped tab or line break counts as a blank). Empty when longer than `longest`.
inline QByteArrayView Redactor::wordBefore(qsizetype end, const Span& r, qsizetype longest) const {
    const qsizetype from = lookBackTo(r);
    qsizetype begin = end;
    while (begin > from && isLetter(s[begin - 1]) && end - begin <= longest)
        --begin;
    if (end - begin > longest)
        return {};
    if (begin > from && isAlnum(s[begin - 1])) {
        // "\tBearer": the escape's letter is no part of the word.
        const char letter = s[begin - 1];
        if (!(begin - 1 > from && s[begin - 2] == '\\' && (letter == 't' || letter == 'n' || letter == 'r')))
            return {};
    }
    return QByteArrayView(s + begin, end - begin);
}

// A blank at `blank`, reading going on at `next`: after "Bearer" its token goes, after "password"
// (and its kin, "api key", "access token") the next word.
qsizetype Redactor::afterBlank(qsizetype blank, qsizetype next, const Span& r) {
    if (blank <= lookBackTo(r))
        return next;
    // "-p…" of a command whose "-p" gives its password ("mysql -u root -pV", "sshpass -p V").
    if (next + 1 < r.to && s[next] == '-' && s[next + 1] == 'p')
        if (const qsizetype end = passwordOption(next, r); end >= 0)
            return end;
    // The words ruled here end in "er" (bearer), "rd" "wd" (password, passwd, pwd), "se" "de"
    // (passphrase, passcode), "ey" "en" "et" (key, token, secret): most words are told by these two.
    if (blank - 2 < lookBackTo(r))
        return next;
    const char last = lower(s[blank - 1]);
    const char second = lower(s[blank - 2]);
    bool candidate = false;
    switch (last) {
    case 'r': candidate = second == 'e'; break;
    case 'd': candidate = second == 'r' || second == 'w'; break;
    case 'e': candidate = second == 's' || second == 'd'; break;
    case 'y':
    case 'n':
    case 't': candidate = second == 'e'; break;
    default: break;
    }
    if (!candidate)
        return secretIdentifierBefore(blank, r) ? bareValue(next, r) : next;
    const QByteArrayView word = wordBefore(blank, r, 10);
    const qsizetype size = word.size();
    if (size == 8 && equalsNoCase(word, "htpasswd"))
        return htpasswdPassword(next, r);
    if (size != 3 && size != 5 && size != 6 && size != 8 && size != 10)
        return secretIdentifierBefore(blank, r) ? bareValue(next, r) : next;
    if (equalsNoCase(word, "bearer"))
        return bearerToken(skipBlanks(next, r, true), r, isUpper(word[0]));
    QByteArrayView before;  // "api" of "api key"
    const qsizetype begin = word.data() - s;
    if (isValueWord(begin, r))
        return next;
    const char end = lower(word[size - 1]);
    const bool pairs = (size == 3 && end == 'y') || (size == 5 && end == 'n') || (size == 6 && end == 't');
    if (pairs && begin - 1 > lookBackTo(r) && (s[begin - 1] == ' ' || s[begin - 1] == '\t'))
        before = wordBefore(begin - 1, r, 12);
    if (!isSecretBeforeValue(word, before))
        return secretIdentifierBefore(blank, r) ? bareValue(next, r) : next;
    return bareValue(next, r);
}

// The word of a command at `at` (its value's quotes kept whole: "'a b'"; a shell's separator ends
// it): where it ends.
qsizetype Redactor::commandWordEnd(qsizetype at, const Span& r) const {
    if (at < r.to && (s[at] == '\'' || s[at] == '"')) {
        const char quote = s[at];
        qsizetype end = at + 1;
        while (end < r.to && s[end] != quote && lineBreakAt(end, r) == 0)
            ++end;
        return end < r.to && s[end] == quote ? end + 1 : end;
    }
    qsizetype end = at;
    while (end < r.to && blankAt(end, r) == 0 && lineBreakAt(end, r) == 0 && !kShellSeparators[std::uint8_t(s[end])]) {
        if (s[end] == '\'' || s[end] == '"')  // "-p'a b'": the quoted rest is of the word
            end = commandWordEnd(end, r);
        else
            ++end;
    }
    return end;
}

// A command's password at [at, end) (quoted or not) goes; where the reading goes on.
qsizetype Redactor::commandPassword(qsizetype at, qsizetype end, const Span& r) {
    qsizetype from = at;
    qsizetype to = end;
    if (to - from >= 2 && (s[from] == '\'' || s[from] == '"') && s[to - 1] == s[from]) {
        ++from;
        --to;
    }
    if (to > from && !startsWith(from, r, kRedacted))
        hide(from, to, kRedacted);
    return end;
}

// "-p…" at `at`, a word: when a program whose "-p" gives the password stands before it on its line
// ("mysql -u root -pV", "sshpass -p V ssh host"), the password goes. Where the reading goes on; -1
// when no such password stands there.
qsizetype Redactor::passwordOption(qsizetype at, const Span& r) {
    constexpr qsizetype next = -1;
    const qsizetype from = std::max(lookBackTo(r), at - kCommandLookBack);
    // The words before it on its line, back to a shell's separator: is one of them such a program
    // (named alone or by its path)?
    PasswordOption kind = PasswordOption::none;
    for (qsizetype end = at; end > from && kind == PasswordOption::none;) {
        while (end > from && (s[end - 1] == ' ' || s[end - 1] == '\t'))
            --end;
        qsizetype begin = end;
        while (begin > from && (isAlnum(s[begin - 1]) || s[begin - 1] == '-'))
            --begin;
        if (begin == end)
            break;  // a sign: a separator, a line break, a quote …
        if (begin == from || std::string_view(" \t/;|&(`\"'").find(s[begin - 1]) != std::string_view::npos)
            kind = passwordOptionOf(QByteArrayView(s + begin, end - begin));
        while (begin > from && s[begin - 1] != ' ' && s[begin - 1] != '\t' && lineBreakAt(begin - 1, r) == 0 &&
               s[begin - 1] != ';' && s[begin - 1] != '|' && s[begin - 1] != '&')
            --begin;  // the rest of a word: "/usr/bin/", "--user="
        if (begin > from && s[begin - 1] != ' ' && s[begin - 1] != '\t')
            break;
        end = begin;
    }
    if (kind == PasswordOption::none)
        return next;
    const qsizetype value = at + 2;
    if (value < r.to && blankAt(value, r) == 0 && lineBreakAt(value, r) == 0)
        return commandPassword(value, commandWordEnd(value, r), r);
    if (kind != PasswordOption::attachedOrNext)
        return next;
    const qsizetype word = skipBlanks(value, r, false);
    if (word == value || word >= r.to || lineBreakAt(word, r) > 0)
        return next;
    return commandPassword(word, commandWordEnd(word, r), r);
}

// The blank after "htpasswd" from `next`: with "-b" (the password given on the command line) its
// last argument, the password, goes ("htpasswd -b file ann V", "htpasswd -nb ann V", "htpasswd -cbB
// -C 12 file ann V"). Where the reading goes on.
qsizetype Redactor::htpasswdPassword(qsizetype next, const Span& r) {
    constexpr int kMostWords = 12;
    bool batch = false;
    bool noFile = false;
    bool options = true;
    int arguments = 0;
    qsizetype p = next;
    for (int words = 0; words < kMostWords; ++words) {
        p = skipBlanks(p, r, false);
        if (p >= r.to || lineBreakAt(p, r) > 0)
            return next;
        const qsizetype end = commandWordEnd(p, r);
        if (options && s[p] == '-' && end - p >= 2) {
            if (end - p == 2 && s[p + 1] == '-') {
                options = false;  // "--": arguments follow
            } else {
                for (qsizetype q = p + 1; q < end; ++q) {
                    batch = batch || s[q] == 'b';
                    noFile = noFile || s[q] == 'n';
                }
                // "-C cost", "-r rounds": a value of its own.
                if (end - p == 2 && (s[p + 1] == 'C' || s[p + 1] == 'r')) {
                    p = skipBlanks(end, r, false);
                    if (p >= r.to || lineBreakAt(p, r) > 0)
                        return next;
                    p = commandWordEnd(p, r);
                    continue;
                }
            }
            p = end;
            continue;
        }
        options = false;
        ++arguments;
        if (!batch || arguments > (noFile ? 2 : 3))
            return next;
        if (arguments == (noFile ? 2 : 3))
            return commandPassword(p, end, r);
        p = end;
    }
    return next;
}

// Whether the word at `begin` is itself a value ("type=password", "kind='password'"): it names none
// after it, neither after a blank nor after a sign of its own ("type=password = v").
bool Redactor::isValueWord(qsizetype begin, const Span& r) const {
    const qsizetype from = lookBackTo(r);
    const qsizetype sign = begin - 1 > from && (s[begin - 1] == '"' || s[begin - 1] == '\'') ? begin - 2 : begin - 1;
    if (sign < from || s[sign] != '=')
        return false;
    // Not a sign hidden already (an element's value, "value=\"=\"key\":v"): a second reading reads
    // "<redacted>" there.
    for (size_t i = m_edits.size(); i > 0 && m_edits.size() - i < 8; --i)
        if (m_edits[i - 1].from <= sign && sign < m_edits[i - 1].to)
            return false;
    return true;
}

// Whether the blank at `blank` follows a secret's name written as an identifier of two words or
// more, "sessionToken", "refresh_token", "X-Api-Key": a value may follow it without a sign.
bool Redactor::secretIdentifierBefore(qsizetype blank, const Span& r) const {
    const qsizetype from = lookBackTo(r);
    if (blank - 3 < from || !isAlnum(s[blank - 1]))
        return false;
    // Most words are small letters after a capital or nothing: told by their last run of them.
    qsizetype begin = blank;
    while (begin > from && (isLower(s[begin - 1]) || isDigit(s[begin - 1])) && blank - begin < 48)
        --begin;
    if (begin - 1 <= from)
        return false;
    const char c = s[begin - 1];
    const char before = s[begin - 2];
    const bool joined = isUpper(c) ? isNameChar(before) : (c == '_' || c == '-') && isAlnum(before);
    if (!joined)
        return false;
    while (begin > from && isNameChar(s[begin - 1]) && blank - begin < 48)
        --begin;
    if ((begin > from && (isNameChar(s[begin - 1]) || s[begin - 1] == '.')) || !isLetter(s[begin]))
        return false;
    // Two words of letters or more: "PW-200" is a product's code.
    int words = 0;
    for (qsizetype q = begin; q < blank && words < 2; ++q)
        words += isLetter(s[q]) && (q == begin || !isLetter(s[q - 1]) || (isLower(s[q - 1]) && isUpper(s[q])));
    return words >= 2 && isSecretName(QByteArrayView(s + begin, blank - begin));
}

// The sign at `at` standing alone between blanks ("-", "=>", "->", ":=", "–", "—"): where it ends;
// else `at`.
qsizetype Redactor::signBetweenBlanks(qsizetype at, const Span& r) const {
    qsizetype end = at;
    if (startsWith(at, r, "=>") || startsWith(at, r, "->") || startsWith(at, r, ":="))
        end = at + 2;
    else if (startsWith(at, r, "\xE2\x80\x93") || startsWith(at, r, "\xE2\x80\x94"))
        end = at + 3;
    else if (at < r.to && s[at] == '-')
        end = at + 1;
    return end > at && end < r.to && blankAt(end, r) > 0 && lineBreakAt(end, r) == 0 ? end : at;
}

// The word after "password" (and its kin) from `next`: it goes unless it is a word of a sentence
// ("Password reset requested"); on a later line ("password⏎⏎v") unless a sentence begins there.
qsizetype Redactor::bareValue(qsizetype next, const Span& r) {
    qsizetype at = skipBlanks(next, r, false);
    // "password is …", "password was …"
    qsizetype w = at;
    while (w < r.to && isLetter(s[w]))
        ++w;
    if (w < r.to && (s[w] == ' ' || s[w] == '\t' || s[w] == ':' || s[w] == '=') && equalsOneOf(QByteArrayView(s + at, w - at), {"is", "was"})) {
        at = skipBlanks(w, r, false);
        if (at < r.to && (s[at] == ':' || s[at] == '='))
            return value(at + 1, r);  // "password is: …"
    }
    if (at < r.to && (s[at] == ':' || s[at] == '='))
        return at;  // "password : …": the sign's own rule
    // "password - …", "password => …", "password -> …", "password — …": a sign between blanks.
    if (const qsizetype sign = signBetweenBlanks(at, r); sign > at)
        at = skipBlanks(sign, r, false);
    const bool laterLine = at >= r.to || lineBreakAt(at, r) > 0;
    if (laterLine) {
        at = nextLineContent(at, r);
        if (at < 0)
            return next;
    }
    // A label stands first ("name: API_TOKEN⏎  value: v", a pair as YAML writes it): the value of a
    // pair's value goes; any other label is no value, and is read by its own rule.
    if (isLabelAt(at, r)) {
        qsizetype colon = at;
        while (s[colon] != ':')
            ++colon;
        qsizetype nameEnd = colon;
        while (s[nameEnd - 1] == ' ' || s[nameEnd - 1] == '\t')
            --nameEnd;
        return classify(QByteArrayView(s + at, nameEnd - at)).pairValue ? value(colon + 1, r) : at;
    }
    // So does an attribute or an assignment ("type=password value=v", "password name=x"; not a
    // base64 value's padding, "dGVzdA==").
    qsizetype word = at;
    while (word < r.to && isNameChar(s[word]))
        ++word;
    if (word > at && isLetter(s[at]) && word + 1 < r.to && s[word] == '=' && s[word + 1] != '=' && blankAt(word + 1, r) == 0) {
        if (!classify(QByteArrayView(s + at, word - at)).pairValue)
            return at;
        m_valueInMarkup = true;
        return value(word + 1, r);
    }
    qsizetype letters = at;
    while (letters < r.to && isLetter(s[letters]))
        ++letters;
    if (letters > at && (letters == r.to || !isAlnum(s[letters])) && isOrdinaryWord(QByteArrayView(s + at, letters - at)))
        return at;
    // A word of the sentence that goes on to what it acts on ("your password using the link", "the
    // password entered before the deadline"): small letters that read as a word and act on what
    // follows (a verb's "-ing" or "-ed" form, a preposition), before "the", "your" and their kin. Any
    // other word there is the password the sentence gives ("use password tulip the first time").
    if (letters > at && letters + 1 < r.to && s[letters] == ' ' && std::all_of(s + at, s + letters, isLower) &&
        readsAsWord(QByteArrayView(s + at, letters - at)) && actsOnWhatFollows(QByteArrayView(s + at, letters - at))) {
        qsizetype end = letters + 1;
        while (end < r.to && isLetter(s[end]))
            ++end;
        if ((end == r.to || !isAlnum(s[end])) &&
            equalsOneOf(QByteArrayView(s + letters + 1, end - letters - 1),
                        {"the", "a", "an", "your", "our", "my", "their", "his", "her", "this", "these", "those", "each",
                         "every"}))
            return at;
    }
    // On a later line, a word of letters that a sentence goes on from ("Check your email").
    if (laterLine && letters > at + 1 && letters + 1 < r.to && s[letters] == ' ' &&
        (isLetter(s[letters + 1]) || startsWith(letters + 1, r, kRedacted)))
        return at;
    return valueAndFolds(at, r);
}

// A token after "Bearer", at `at`: quoted or bare, to a blank, a quote, a separator or a closing
// bracket ("Bearer v|tail" whole). After "Bearer" as an authorization scheme is written (capital B)
// it always goes; after "bearer" in running text only when it looks like a credential, so that
// "ring bearer Max" stays.
qsizetype Redactor::bearerToken(qsizetype at, const Span& r, bool scheme) {
    if (at >= r.to)
        return at;
    if (startsWith(at, r, kRedacted)) {
        hide(at, at + kRedacted.size(), kRedacted);  // (it moves the look-back as hiding it did)
        return foldedLines(at + kRedacted.size(), r);
    }
    const char c = s[at];
    if (c == '"' || c == '\'')
        return quoted(at + 1, c, r);
    if (c == '\\' && at + 1 < r.to && s[at + 1] == '"')
        return escapedQuoted(at + 2, r);
    qsizetype end = at;
    bool digitOrSign = false;
    bool innerCapital = false;
    while (end < r.to) {
        const char d = s[end];
        if (d == '\\') {
            const qsizetype escape = keptEscape(end, r);
            if (escape == 0)
                break;
            digitOrSign = true;
            end += escape;
            continue;
        }
        if (kTokenEnd[std::uint8_t(d)] || blankAt(end, r) > 0)
            break;
        // So does one written as a reference ("Bearer &gt;"), as a reading with references read sees it.
        if (d == '&' && !m_referencesRead) {
            const Escape reference = htmlReferenceAt(s, end, r.to, true);
            if (reference.count == 1 && (kTokenEnd[std::uint8_t(reference.bytes[0])] || reference.bytes[0] == ' '))
                break;
        }
        digitOrSign = digitOrSign || (!isLetter(d) && std::uint8_t(d) < 0x80);
        innerCapital = innerCapital || (end > at && isUpper(d));
        ++end;
    }
    if (end == at)
        return at;
    if (!(scheme || digitOrSign || innerCapital || end - at >= 16))
        return end;
    if (!digitOrSign && !innerCapital && isOrdinaryWord(QByteArrayView(s + at, end - at)))
        return end;  // "Bearer of the portrait"
    hide(at, end, kRedacted);
    return foldedLines(end, r);
}

}  // namespace quillmoor::log::redaction
