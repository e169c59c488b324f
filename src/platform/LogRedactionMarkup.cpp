// The rules of the log's redaction rule for shapes written for a page (an HTML error page, a sign-in
// form a proxy answers with): an element's content after a start tag naming a secret, a table's cell
// after a cell naming one, an element's attributes that name a secret and give its value, and values
// quoted by HTML references to quotes.
#include "platform/LogRedaction.h"
#include "platform/LogRedactionReader.h"

#include <algorithm>

namespace quillmoor::log::redaction {

// ">" at `at`: after an element's start tag naming a secret ("<password>", "<apiKey>"), its content
// goes, to the next "<", quote or line's end.
qsizetype Redactor::afterTag(qsizetype at, const Span& r) {
    cellAfterName(at, r);
    const qsizetype from = lookBackTo(r);
    qsizetype begin = at;
    while (begin > from && (isNameChar(s[begin - 1]) || s[begin - 1] == ':') && at - begin <= 48)
        --begin;
    if (begin == at || begin - 1 < from || s[begin - 1] != '<' || !isSecretName(QByteArrayView(s + begin, at - begin)))
        return at + 1;
    const qsizetype content = skipBlanks(at + 1, r, true);
    qsizetype end = content;
    while (end < r.to && s[end] != '<' && s[end] != '"' && lineBreakAt(end, r) == 0 &&
           (s[end] != '\\' || escapesItself(end, r)))
        end += s[end] == '\\' ? 2 : 1;
    end = std::min(end, r.to);
    while (end > content && blankAt(end - 1, r) > 0)
        --end;
    if (end == content || isNoValue(QByteArrayView(s + content, end - content)) || startsWith(content, r, kRedacted))
        return std::max(end, at + 1);
    hide(content, end, kRedacted);
    return end;
}

// ">" at `at`, ending a table's cell ("</td>", "</th>", "</dt>") whose text names a secret
// ("<td>password</td>"): the next cell's text goes ("<td>…</td>", "<dd>…</dd>"; a header's next
// header, "<th>Password</th><th>Updated</th>", stays).
void Redactor::cellAfterName(qsizetype at, const Span& r) {
    const qsizetype from = lookBackTo(r);
    if (at - 4 < from || !equalsOneOf(QByteArrayView(s + at - 4, 4), {"</td", "</th", "</dt"}))
        return;
    qsizetype nameEnd = at - 4;
    while (nameEnd > from && blankAt(nameEnd - 1, r) > 0)
        --nameEnd;
    qsizetype nameBegin = nameEnd;
    while (nameBegin > from && s[nameBegin - 1] != '>' && nameEnd - nameBegin <= 64)
        --nameBegin;
    while (nameBegin < nameEnd && blankAt(nameBegin, r) > 0)
        ++nameBegin;
    if (nameBegin == nameEnd || nameBegin == from || s[nameBegin - 1] != '>' ||
        !isSecretName(QByteArrayView(s + nameBegin, nameEnd - nameBegin)))
        return;
    // The next cell's start tag, its attributes too ("<td class=\"v\">").
    qsizetype q = skipBlanks(at + 1, r, true);
    if (q + 3 >= r.to || s[q] != '<' || !equalsOneOf(QByteArrayView(s + q + 1, 2), {"td", "dd"}) ||
        !(s[q + 3] == '>' || s[q + 3] == ' '))
        return;
    const qsizetype tagEnd = q + 3;
    q = tagEnd;
    while (q < r.to && s[q] != '>' && s[q] != '<' && q - tagEnd < 256)
        ++q;
    if (q >= r.to || s[q] != '>')
        return;
    const qsizetype content = skipBlanks(q + 1, r, true);
    qsizetype end = content;
    while (end < r.to && s[end] != '<' && s[end] != '"' && (s[end] != '\\' || escapesItself(end, r)))
        end += s[end] == '\\' ? 2 : 1;
    end = std::min(end, r.to);
    while (end > content && blankAt(end - 1, r) > 0)
        --end;
    if (end > content && !isNoValue(QByteArrayView(s + content, end - content)) && !startsWith(content, r, kRedacted))
        hide(content, end, kRedacted);
}

// "=" at `sign` after an element's attribute that names (name="…", id="…", property="…"): when the
// name is a secret's, the element's "value" or "content" attribute goes (before it or after it in
// the element: `name="csrf_token" value="…"`, `<meta name="api-key" content="…">`).
void Redactor::attributePair(qsizetype sign, const Span& r) {
    const qsizetype open = sign + 1;
    if (open >= r.to || (s[open] != '"' && s[open] != '\''))
        return;
    const char quote = s[open];
    qsizetype close = open + 1;
    while (close < r.to && s[close] != quote && isNameChar(s[close]) && close - open <= 64)
        ++close;
    if (close >= r.to || s[close] != quote || !isSecretName(QByteArrayView(s + open + 1, close - open - 1)))
        return;
    // The element around it: to its "<" and its ">", not past a line of its own.
    constexpr qsizetype kLongestElement = 1024;
    qsizetype begin = sign;
    while (begin > r.from && s[begin - 1] != '<' && s[begin - 1] != '>' && sign - begin < kLongestElement)
        --begin;
    qsizetype end = close;
    while (end < r.to && s[end] != '>' && s[end] != '<' && end - close < kLongestElement)
        ++end;
    // Its attributes, one by one: a name, "=", a value quoted or bare.
    qsizetype q = begin;
    while (q < end) {
        while (q < end && !isNameChar(s[q]))
            ++q;
        const qsizetype nameFrom = q;
        while (q < end && (isNameChar(s[q]) || s[q] == ':'))
            ++q;
        const QByteArrayView attribute(s + nameFrom, q - nameFrom);
        if (q >= end || s[q] != '=')
            continue;
        ++q;
        qsizetype valueFrom = q;
        qsizetype valueTo = q;
        if (q < end && (s[q] == '"' || s[q] == '\'')) {
            const char c = s[q];
            valueFrom = ++q;
            while (q < end && s[q] != c)
                ++q;
            valueTo = q;
            q = std::min(q + 1, end);
        } else {
            while (q < end && s[q] != ' ' && s[q] != '\t' && s[q] != '/')
                ++q;
            valueTo = q;
        }
        if (valueTo > valueFrom && equalsOneOf(attribute, {"value", "content"}) &&
            !isNoValue(QByteArrayView(s + valueFrom, valueTo - valueFrom)) && !startsWith(valueFrom, r, kRedacted))
            hide(valueFrom, valueTo, kRedacted);
    }
}

// The length of a double quote written as an HTML reference at `p` ("&quot;", "&#34;", "&#x22;");
// 0 when none.
qsizetype Redactor::htmlQuoteAt(qsizetype p, const Span& r) const {
    if (p >= r.to || s[p] != '&')
        return 0;
    for (const std::string_view quote : {std::string_view("&quot;"), std::string_view("&#34;"), std::string_view("&#x22;")})
        if (r.to - p >= qsizetype(quote.size()) && equalsNoCase(QByteArrayView(s + p, qsizetype(quote.size())), quote))
            return qsizetype(quote.size());
    return 0;
}

// A value quoted by HTML references to quotes, from `from`: to its closing one, a double quote, a
// "<" or the end of its line.
qsizetype Redactor::htmlQuoted(qsizetype from, const Span& r) {
    qsizetype end = from;
    while (end < r.to && s[end] != '"' && s[end] != '<' && !isLineBreak(s[end]) && htmlQuoteAt(end, r) == 0 &&
           (s[end] != '\\' || escapesItself(end, r)))
        end += s[end] == '\\' ? 2 : 1;
    end = std::min(end, r.to);
    if (end > from && !isNoValue(QByteArrayView(s + from, end - from)))
        hide(from, end, kRedacted);
    return end + htmlQuoteAt(end, r);
}

}  // namespace quillmoor::log::redaction
