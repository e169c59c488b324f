// The rules of the log's redaction rule for shapes written for a page (an HTML error page, a sign-in
// form a proxy answers with, an XML file): an element's content after a start tag naming a secret, a
// table's cell after a cell naming one, an element's attributes that name a secret and give its value
// (or its content), a multipart form's field, values quoted by HTML references to quotes, the tags
// between a label and its value, and markup written with HTML references ("&lt;password&gt;").
#include "platform/LogRedaction.h"
#include "platform/LogRedactionReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace quillmoor::log::redaction {

namespace {

// The tags that mark up words, and a cell's or a paragraph's own: those a label and its value stand
// in ("<b>Password:</b> v", "<td><code>v</code></td>").
bool isInlineTag(QByteArrayView name) {
    switch (name.size()) {
    case 1: return equalsOneOf(name, {"b", "i", "u", "s", "q", "a", "p"});
    case 2: return equalsOneOf(name, {"em", "tt", "td", "th", "dd", "dt", "li"});
    case 3: return equalsOneOf(name, {"kbd", "var", "pre", "div", "sup", "sub", "ins", "del"});
    case 4: return equalsOneOf(name, {"code", "span", "samp", "mark", "font", "cite", "abbr"});
    case 5: return equalsOneOf(name, {"small", "label"});
    case 6: return equalsOneOf(name, {"strong"});
    default: return false;
    }
}

// The elements whose content an attribute names ("<entry key=\"password\">v</entry>", "<string
// name=\"api_key\">v</string>", "<setting name=\"ClientSecret\"><value>v</value>"): settings and
// their kin, never what a page shows ("<label name=…>").
bool isNamedContentElement(QByteArrayView name) {
    return equalsOneOf(name, {"entry", "property", "prop", "param", "parameter", "setting", "add", "item", "var",
                              "variable", "env", "string", "value", "secret", "field", "attribute", "arg",
                              "argument", "key", "credential", "credentials", "config", "option"});
}

}  // namespace

// The tag at `p` (its "<"): a closing one ("</b>") when `closing`, else an opening one with its
// attributes ("<span class=\"v\">"), of a tag that marks up words (or of any name, when `anyName`):
// where it ends; `p` when none stands there.
qsizetype Redactor::tagAt(qsizetype p, const Span& r, bool closing, bool anyName) const {
    if (p + 2 >= r.to || s[p] != '<')
        return p;
    qsizetype q = p + 1;
    if (closing) {
        if (s[q] != '/')
            return p;
        ++q;
    }
    const qsizetype name = q;
    while (q < r.to && (isAlnum(s[q]) || (anyName && (s[q] == '-' || s[q] == '_' || s[q] == ':'))) && q - name <= 32)
        ++q;
    const QByteArrayView tag(s + name, q - name);
    const bool taken = anyName ? !equalsNoCase(tag, "redacted") : isInlineTag(tag);  // ("<redacted>" is no tag)
    if (tag.isEmpty() || !isLetter(tag[0]) || !taken)
        return p;
    if (q < r.to && s[q] == '>')
        return q + 1;
    if (closing || q >= r.to || (s[q] != ' ' && s[q] != '\t'))
        return p;
    const qsizetype limit = std::min(r.to, q + 256);
    while (q < limit && s[q] != '>' && s[q] != '<')
        ++q;
    return q < limit && s[q] == '>' && s[q - 1] != '/' ? q + 1 : p;
}

// Past the tags that mark up words at `p` (opening or closing) and the blanks between them: where
// what they mark up begins; `p` when no tag stands there.
qsizetype Redactor::pastTags(qsizetype p, const Span& r, bool lineBreaks) const {
    qsizetype at = p;
    for (;;) {
        const qsizetype q = skipBlanks(at, r, lineBreaks);
        qsizetype end = tagAt(q, r, false, false);
        if (end == q)
            end = tagAt(q, r, true, false);
        if (end == q)
            return at == p ? p : q;
        at = end;
    }
}

// Back from `end` over the closing tags of words that end there ("password</b></span>") and blanks
// between them: where the words end; `end` when no such tag stands there.
qsizetype Redactor::closingTagsBefore(qsizetype end, const Span& r) const {
    const qsizetype from = lookBackTo(r);
    qsizetype at = end;
    for (int tags = 0; tags < 4; ++tags) {
        qsizetype e = at;
        while (e > from && (s[e - 1] == ' ' || s[e - 1] == '\t'))
            --e;
        if (e - 4 < from || s[e - 1] != '>')
            break;
        qsizetype q = e - 1;
        while (q > from && isAlnum(s[q - 1]) && e - q <= 8)
            --q;
        if (q - 2 < from || s[q - 1] != '/' || s[q - 2] != '<' || !isInlineTag(QByteArrayView(s + q, e - 1 - q)))
            break;
        at = q - 2;
    }
    return at;
}

// Whether `p` lies within an element's start tag ("<add key=…"): an "<" and a letter before it on the
// way back, no ">" between.
bool Redactor::inStartTag(qsizetype p, const Span& r) const {
    constexpr qsizetype kLongestTag = 1024;
    const qsizetype from = lookBackTo(r);
    const qsizetype q = elementStart(p, from, kLongestTag);
    return q > from && s[q - 1] == '<' && q < r.to && isLetter(s[q]);
}

// Back from `p` to the "<" or ">" before it (a "<redacted>" is text of the element it stands in), no
// further than `from` nor `longest` bytes: where the element's text begins.
qsizetype Redactor::elementStart(qsizetype p, qsizetype from, qsizetype longest) const {
    qsizetype q = p;
    while (q > from && p - q < longest) {
        if (s[q - 1] == '>' && q - kRedacted.size() >= from && QByteArrayView(s + q - kRedacted.size(), kRedacted.size()) == kRedacted) {
            q -= kRedacted.size();
            continue;
        }
        if (s[q - 1] == '<' || s[q - 1] == '>')
            break;
        --q;
    }
    return q;
}

// On from `p` to the "<" or ">" after it (past a "<redacted>"), no further than `longest` bytes.
qsizetype Redactor::elementEnd(qsizetype p, qsizetype longest, const Span& r) const {
    qsizetype q = p;
    while (q < r.to && q - p < longest) {
        if (startsWith(q, r, kRedacted)) {
            q += kRedacted.size();
            continue;
        }
        if (s[q] == '<' || s[q] == '>')
            break;
        ++q;
    }
    return q;
}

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
    if (startsWith(content, r, kRedacted)) {  // hidden already: it moves the look-back as hiding it did
        hide(content, content + kRedacted.size(), kRedacted);
        return content + kRedacted.size();
    }
    qsizetype end = content;
    while (end < r.to && s[end] != '<' && s[end] != '"' && lineBreakAt(end, r) == 0 &&
           (s[end] != '\\' || keptEscape(end, r) > 0))
        end += s[end] == '\\' ? keptEscape(end, r) : 1;
    end = std::min(end, r.to);
    while (end > content && blankAt(end - 1, r) > 0)
        --end;
    if (end == content || isNoValue(QByteArrayView(s + content, end - content)))
        return std::max(end, at + 1);
    hide(content, end, kRedacted);
    return end;
}

// ">" at `at`, ending a table's cell ("</td>", "</th>", "</dt>") whose text names a secret
// ("<td>password</td>", "<th><span>Token</span></th>"): the next cell's text goes ("<td>…</td>",
// "<dd>…</dd>", "<td><code>…</code></td>"; a header's next header, "<th>Password</th><th>Updated</th>",
// stays).
void Redactor::cellAfterName(qsizetype at, const Span& r) {
    const qsizetype from = lookBackTo(r);
    if (at - 4 < from || !equalsOneOf(QByteArrayView(s + at - 4, 4), {"</td", "</th", "</dt"}))
        return;
    qsizetype nameEnd = closingTagsBefore(at - 4, r);
    while (nameEnd > from && blankAt(nameEnd - 1, r) > 0)
        --nameEnd;
    qsizetype nameBegin = nameEnd;
    while (nameBegin > from && s[nameBegin - 1] != '>' && nameEnd - nameBegin <= 64)
        --nameBegin;
    // A "<redacted>" is no cell's start tag: where a stretch was hidden, the look-back ends, as it
    // ended where this reading hid it.
    const bool afterHidden = nameBegin - kRedacted.size() >= from && QByteArrayView(s + nameBegin - kRedacted.size(), kRedacted.size()) == kRedacted;
    while (nameBegin < nameEnd && blankAt(nameBegin, r) > 0)
        ++nameBegin;
    if (nameBegin == nameEnd || nameBegin == from || s[nameBegin - 1] != '>' || afterHidden ||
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
    // Its text, within the tags that mark it up.
    elementContent(q, r, true);
}

// "=" at `sign` after an element's attribute that names (name="…", id="…", property="…", key="…",
// bare or quoted) or gives its kind (type="password"): when it names a secret, the element's
// "value" or "content" attribute goes (before it or after it in the element: `name="csrf_token"
// value="…"`, `<meta name="api-key" content="…">`, `<add key="ApiKey" value="…"/>`, `<input
// type=password value=…>`); an element without one that holds its value as its content loses that
// (`<entry key="password">…</entry>`); a multipart form's field ("Content-Disposition: form-data;
// name=\"password\"") its value after the part's headers. Where the reading goes on.
qsizetype Redactor::attributePair(qsizetype sign, QByteArrayView attribute, const Span& r) {
    const qsizetype open = sign + 1;
    if (open >= r.to)
        return open;
    const char quote = s[open] == '"' || s[open] == '\'' ? s[open] : 0;
    const qsizetype nameFrom = quote ? open + 1 : open;
    // The name it gives, dotted too ("db.password"); a bare one ends at a blank, the tag's end, a ";"
    // or the line's ("form-data; name=password⏎").
    qsizetype close = nameFrom;
    while (close < r.to && (isNameChar(s[close]) || s[close] == '.') && close - nameFrom <= 64)
        ++close;
    if (quote ? close >= r.to || s[close] != quote
              : close == nameFrom || (close < r.to && s[close] != ' ' && s[close] != '\t' && s[close] != '>' && s[close] != '/' &&
                                      s[close] != ';' && lineBreakAt(close, r) == 0))
        return open;
    const QByteArrayView named(s + nameFrom, close - nameFrom);
    if (!(equalsNoCase(attribute, "type") ? equalsNoCase(named, "password") : isSecretName(named)))
        return open;
    // A multipart form's part, when its header line says so.
    qsizetype line = sign;
    while (line > lookBackTo(r) && lineBreakAt(line - 1, r) == 0 && s[line - 1] != '<' && sign - line < 256)
        --line;
    const QByteArrayView header(s + line, sign - line);
    for (qsizetype i = 0; i + 9 <= header.size(); ++i)
        if (equalsNoCase(header.sliced(i, 9), "form-data"))
            return multipartValue(quote ? close + 1 : close, r);
    // The element around it: to its "<" and its ">", not past a line of its own.
    constexpr qsizetype kLongestElement = 1024;
    constexpr size_t kMostHiddenInElement = 32;
    const qsizetype tagBegin = elementStart(sign, r.from, kLongestElement);
    const qsizetype end = elementEnd(close, kLongestElement, r);
    if (end < r.to) {
        m_elementFrom = tagBegin;
        m_elementTo = end;
    }
    // A "<" or ">" before it that is hidden already ("<setting x=>name=pw>v", the ">" a value) ends it
    // no more for a second reading, which reads the "<redacted>" as the element's text: its attributes
    // are read from where that reading begins it, and its content goes when either reading gives it one.
    qsizetype begin = tagBegin;
    for (size_t i = m_edits.size(); begin > r.from && i > 0 && m_edits.size() - i < 2 * kMostHiddenInElement; --i) {
        const Edit& edit = m_edits[i - 1];
        if (edit.from < begin && begin <= edit.to && edit.from >= r.from && sign - edit.from < kLongestElement) {
            begin = elementStart(edit.from, r.from, kLongestElement - (sign - edit.from));
            i = m_edits.size() + 1;  // from the latest again: the edit before it
        }
    }
    // Its attributes, one by one: a name, "=", a value quoted or bare. (One hidden after the sign
    // moves no look-back: the reading goes on over the element as it would once the value is hidden.)
    qsizetype lookBack = m_hiddenTo;
    // What is hidden in it already is read as the "<redacted>" it becomes (a name of no attribute; text
    // within a value), so that a second reading reads the element as this one does: the latest edits,
    // those that lie within it (so many at most).
    std::array<std::pair<qsizetype, qsizetype>, kMostHiddenInElement> hidden{};
    size_t hiddenCount = 0;
    for (size_t i = m_edits.size(); i > 0 && hiddenCount < kMostHiddenInElement && m_edits.size() - i < 2 * kMostHiddenInElement; --i)
        if (const Edit& edit = m_edits[i - 1]; edit.from >= begin && edit.from < sign)
            hidden[hiddenCount++] = {edit.from, edit.to};
    const auto hiddenEnd = [&](qsizetype at) {
        for (size_t i = 0; i < hiddenCount; ++i)
            if (hidden[i].first == at)
                return std::min(hidden[i].second, end);
        return qsizetype(0);
    };
    const auto next = [&](qsizetype at) {
        const qsizetype past = hiddenEnd(at);
        return past > at ? past : at + 1;
    };
    bool valueFound = false;
    bool valueFoundInTag = false;  // from its "<" as written
    qsizetype q = begin;
    while (q < end) {
        while (q < end && (!isNameChar(s[q]) || hiddenEnd(q) > 0))
            q = next(q);
        const qsizetype attributeFrom = q;
        while (q < end && (isNameChar(s[q]) || s[q] == ':') && hiddenEnd(q) == 0)
            ++q;
        const QByteArrayView name(s + attributeFrom, q - attributeFrom);
        if (q >= end || s[q] != '=' || hiddenEnd(q) > 0)
            continue;
        ++q;
        qsizetype valueFrom = q;
        qsizetype valueTo = q;
        if (q < end && (s[q] == '"' || s[q] == '\'') && hiddenEnd(q) == 0) {
            const char c = s[q];
            valueFrom = ++q;
            while (q < end && (s[q] != c || hiddenEnd(q) > 0))
                q = next(q);
            valueTo = q;
            q = std::min(q + 1, end);
        } else {
            // (A line break, a quote or a backslash that escapes anything but a slash or a backslash
            // ends it too, as it ends any value: hidden, it would be gone for a second reading, which
            // then reads on past it, "name=iKey \"value=⏎".)
            while (q < end) {
                if (hiddenEnd(q) > 0) {
                    q = next(q);
                    continue;
                }
                if (s[q] == ' ' || s[q] == '\t' || s[q] == '/' || s[q] == '"' || s[q] == '\'' || lineBreakAt(q, r) > 0 ||
                    (s[q] == '\\' && keptEscape(q, r) == 0))
                    break;
                q = std::min(q + (s[q] == '\\' ? keptEscape(q, r) : 1), end);
            }
            valueTo = q;
        }
        if (!equalsOneOf(name, {"value", "content"}))
            continue;
        valueFound = true;
        valueFoundInTag = valueFoundInTag || attributeFrom >= tagBegin;
        if (valueTo > valueFrom && !isNoValue(QByteArrayView(s + valueFrom, valueTo - valueFrom)) &&
            !startsWith(valueFrom, r, kRedacted)) {
            hide(valueFrom, valueTo, kRedacted);
            if (valueTo <= open)
                lookBack = std::max(lookBack, valueTo);
        }
    }
    m_hiddenTo = lookBack;
    // An element of settings without a value attribute holds its value as its content.
    const auto holdsContent = [&](qsizetype from, bool valued) {
        if (valued || from == r.from || s[from - 1] != '<' || end >= r.to || s[end] != '>' || s[end - 1] == '/')
            return false;
        qsizetype tagEnd = from;
        while (tagEnd < end && (isNameChar(s[tagEnd]) || s[tagEnd] == ':'))
            ++tagEnd;
        return isNamedContentElement(QByteArrayView(s + from, tagEnd - from));
    };
    if (holdsContent(tagBegin, valueFoundInTag) || (begin < tagBegin && holdsContent(begin, valueFound))) {
        // Its content hidden moves no look-back either: the text before it, read again with its
        // references read ("<add key=\"ApiKey\"&gt;&>v"), is read as it will be once the content is
        // "<redacted>", which hides nothing.
        const qsizetype after = elementContent(end, r);
        m_hiddenTo = lookBack;
        return after;
    }
    return open;
}

// The content of an element whose start tag ends at `at` (its ">"): within the tags inside it, to the
// next "<" ("<setting name=…>⏎  <value>v</value>"), or for a table cell within the markup tags inside
// it, to the next "<" or quote. Where the reading goes on.
qsizetype Redactor::elementContent(qsizetype at, const Span& r, bool cell) {
    qsizetype content = skipBlanks(at + 1, r, true);
    for (qsizetype tag = tagAt(content, r, false, !cell); tag > content; tag = tagAt(content, r, false, !cell))
        content = skipBlanks(tag, r, true);
    // Hidden already: it moves the look-back as hiding it did ("<td x Bearer>" before it names nothing).
    if (startsWith(content, r, kRedacted)) {
        hide(content, content + kRedacted.size(), kRedacted);
        return content + kRedacted.size();
    }
    const auto ends = [&](qsizetype p) { return s[p] == '<' || (cell ? s[p] == '"' : lineBreakAt(p, r) > 0); };
    qsizetype end = content;
    while (end < r.to && !ends(end) && (s[end] != '\\' || keptEscape(end, r) > 0))
        end += s[end] == '\\' ? keptEscape(end, r) : 1;
    end = std::min(end, r.to);
    while (end > content && blankAt(end - 1, r) > 0)
        --end;
    if (end > content && !isNoValue(QByteArrayView(s + content, end - content)))
        hide(content, end, kRedacted);
    return std::max(end, at + 1);
}

// A multipart form's part whose name, ending at `from`, names a secret: its value, the lines after the
// empty line that ends the part's headers, to the line of its boundary ("--…"). Where the reading goes
// on.
qsizetype Redactor::multipartValue(qsizetype from, const Span& r) {
    constexpr int kMostHeaders = 8;
    constexpr qsizetype kLongestHeader = 1024;
    qsizetype q = from;
    for (int line = 0;; ++line) {
        const qsizetype lineFrom = q;
        while (q < r.to && lineBreakAt(q, r) == 0 && q - lineFrom < kLongestHeader)
            ++q;
        const qsizetype br = lineBreakAt(q, r);
        if (br == 0 || line == kMostHeaders)
            return from;
        q += br;
        if (const qsizetype empty = lineBreakAt(q, r); empty > 0) {
            q += empty;
            break;
        }
    }
    const qsizetype valueFrom = q;
    qsizetype valueTo = q;
    while (q < r.to && !startsWith(q, r, "--")) {
        while (q < r.to && lineBreakAt(q, r) == 0)
            ++q;
        valueTo = q;
        q += lineBreakAt(q, r);
        if (q == valueTo)
            break;
    }
    if (valueTo > valueFrom && !isNoValue(QByteArrayView(s + valueFrom, valueTo - valueFrom)) &&
        !startsWith(valueFrom, r, kRedacted))
        hide(valueFrom, valueTo, kRedacted);
    return std::max(valueTo, from);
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
           (s[end] != '\\' || keptEscape(end, r) > 0))
        end += s[end] == '\\' ? keptEscape(end, r) : 1;
    end = std::min(end, r.to);
    if (end > from && !isNoValue(QByteArrayView(s + from, end - from)))
        hide(from, end, kRedacted);
    return end + htmlQuoteAt(end, r);
}

// ---- markup written with HTML references ----

// "&" at `p`: when an HTML reference stands there, the text from `from` (no further back than the
// rules look) to the end of what is read is read again with its references read ("&lt;password&gt;",
// "password&#61;v", "&quot;token&quot;:", "&lt;td&gt;password&lt;/td&gt;"), by every rule, JSON's
// too; what that reading hides is hidden where it stands as written. Once: the text so read is not
// read so again ("&amp;lt;" stays "&lt;").
qsizetype Redactor::afterAmpersand(qsizetype p, qsizetype from, const Span& r) {
    if (m_referencesRead || m_depth >= kDeepestText || htmlReferenceAt(s, p, r.to, true).count == 0)
        return p + 1;
    from = std::max(from, lookBackTo(r));
    QByteArray& decoded = m_shared.text(m_depth + 1);
    decoded.resize(r.to - from);
    char* w = decoded.data();
    for (qsizetype q = from; q < r.to;) {
        const Escape reference = s[q] == '&' ? htmlReferenceAt(s, q, r.to, true) : Escape{{}, 0, 0};
        if (reference.count == 0) {
            *w++ = s[q++];
            continue;
        }
        // A few references give more bytes than they take ("&nGt;", five bytes, is six): room for
        // this one and the rest as it stands.
        const qsizetype at = w - decoded.data();
        if (const qsizetype needed = at + reference.count + (r.to - q - reference.length); needed > decoded.size()) {
            decoded.resize(std::max(needed, decoded.size() + decoded.size() / 4));
            w = decoded.data() + at;
        }
        std::memcpy(w, reference.bytes, size_t(reference.count));
        w += reference.count;
        q += reference.length;
    }
    decoded.truncate(w - decoded.constData());
    if (const Edits inner = readDeeper(decoded, true); !inner.empty())
        placeReferencesInRaw(inner, decoded, from, r.to);
    return r.to;
}

// Edits of the text [from, to) as read with its references read (ordered, none within another)
// become edits of the text as written: each place back where the reference it came from begins, each
// replacement's quotes written as references (a page's text may stand within a JSON text). A JSON
// text's value hidden with its quotes keeps the quotes as written ("&#34;<redacted>&#34;").
void Redactor::placeReferencesInRaw(const Edits& inner, QByteArrayView decoded, qsizetype from, qsizetype to) {
    qsizetype raw = from;
    qsizetype read = 0;  // bytes read before `raw`
    const auto rawAt = [&](qsizetype target) {
        while (read < target && raw < to) {
            const Escape reference = s[raw] == '&' ? htmlReferenceAt(s, raw, to, true) : Escape{{}, 0, 0};
            const qsizetype count = reference.count > 0 ? reference.count : 1;
            if (read + count > target)
                break;  // within the bytes of one reference: where it begins
            read += count;
            raw += reference.count > 0 ? reference.length : 1;
        }
        return raw;
    };
    for (const Edit& edit : inner) {
        qsizetype editFrom = edit.from;
        qsizetype editTo = edit.to;
        QByteArray with = edit.with;
        if (with.size() >= 2 && with.front() == '"' && with.back() == '"' && editTo - editFrom >= 2 &&
            decoded[editFrom] == '"' && decoded[editTo - 1] == '"') {
            ++editFrom;
            --editTo;
            with = with.sliced(1, with.size() - 2);
        }
        if (with.contains('"'))
            with.replace("\"", "&quot;");
        const qsizetype rawFrom = rawAt(editFrom);
        const qsizetype rawTo = rawAt(editTo);
        if (QByteArrayView(s + rawFrom, rawTo - rawFrom) != with)  // (hidden already, as written)
            m_edits.push_back(Edit{rawFrom, rawTo, with});
        m_hiddenTo = std::max(m_hiddenTo, rawTo);
    }
}

}  // namespace quillmoor::log::redaction
