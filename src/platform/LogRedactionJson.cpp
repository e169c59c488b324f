// The JSON reader of the log's redaction rule: it reads a JSON value where it lies, keeping the byte
// positions of what it reads, and hides the values of secret members, of name/value pairs naming a
// secret and of pairs written as arrays; other JSON texts are read by the plain rules, once unescaped.
#include "platform/LogRedaction.h"
#include "platform/LogRedactionReader.h"

#include <QVarLengthArray>

#include <algorithm>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmoor::log::redaction {

namespace {

// `text` written inside a JSON text: quotes, backslashes and control characters escaped.
QByteArray jsonEscaped(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.append('\\');
            out.append(c);
        } else if (std::uint8_t(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(kHex[std::uint8_t(c) >> 4]);
            out.append(kHex[std::uint8_t(c) & 0xF]);
        } else {
            out.append(c);
        }
    }
    return out;
}


// Where the JSON text's content from `p` holds its next quote or backslash; `to` when none does.
qsizetype quoteOrBackslash(const char* s, qsizetype p, qsizetype to) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (p + 16 <= to) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < to && s[p] != '"' && s[p] != '\\')
        ++p;
    return p;
}

}  // namespace

// The escape at `p` (a backslash) of a JSON text's content ending at `to`: "\n" and its kin, "\uXXXX"
// (a surrogate pair as one character, a lone surrogate as U+FFFD), any other escaped byte as itself
// ("\"", "\\", "\/").
Escape escapeAt(const char* s, qsizetype p, qsizetype to) {
    if (p + 1 >= to)
        return Escape{{}, 0, to - p};
    const auto unit = [&](qsizetype at) -> int {  // the code unit of "\uXXXX" at `at`, or -1
        if (at + 6 > to || s[at] != '\\' || s[at + 1] != 'u')
            return -1;
        int value = 0;
        for (qsizetype k = 2; k < 6; ++k) {
            if (!isHex(s[at + k]))
                return -1;
            value = value * 16 + hexValue(s[at + k]);
        }
        return value;
    };
    const char e = s[p + 1];
    switch (e) {
    case 'n': return Escape{{'\n'}, 1, 2};
    case 't': return Escape{{'\t'}, 1, 2};
    case 'r': return Escape{{'\r'}, 1, 2};
    case 'b': return Escape{{'\b'}, 1, 2};
    case 'f': return Escape{{'\f'}, 1, 2};
    case 'u': break;
    default: return Escape{{e}, 1, 2};
    }
    char32_t code = 0;
    qsizetype length = 6;
    if (const int first = unit(p); first < 0) {
        return Escape{{'u'}, 1, 2};
    } else if (first >= 0xD800 && first < 0xDC00) {
        const int low = unit(p + 6);
        if (low >= 0xDC00 && low < 0xE000) {
            code = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
            length = 12;
        } else {
            code = 0xFFFD;
        }
    } else {
        code = first >= 0xDC00 && first < 0xE000 ? 0xFFFD : char32_t(first);
    }
    return utf8Of(code, length);
}

Escape utf8Of(char32_t code, qsizetype length) {
    Escape out{{}, 0, length};
    const auto put = [&](unsigned byte) { out.bytes[out.count++] = char(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

struct Redactor::Frame {
    qsizetype start = 0;
    bool object = false;
    bool hidden = false;       // within a value that goes whole: nothing inside is examined
    // objects: what the member being read is, and whether a pair's name names a secret
    NameKind member;
    qsizetype pairNamesFrom = 0;   // its texts that may name a pair's secret, in pairNames
    qsizetype pairValuesFrom = 0;  // its "value" members, in pairValues
    // arrays: a pair as ["X-Proxy-Key", "…"]
    int count = 0;
    Text first{-1, -1, false};  // its first element, when a text
    Span second{-1, -1};
};

// The JSON value starting at `start` (an object or an array), read whole. When it fails to read
// (judged), the beginnings of the objects and arrays it holds that were still open go to `failed`.
Redactor::JsonEnd Redactor::jsonValue(const qsizetype start, const qsizetype to, const Reading reading,
                                      std::vector<qsizetype>* failed) {
    const bool examine = reading == Reading::judge;
    const bool hideAll = reading == Reading::hideAll;
    const size_t editsBefore = m_edits.size();
    const qsizetype hiddenBefore = m_hiddenTo;
    QVarLengthArray<Frame, 16> frames;
    // The open objects' texts under "name" (and its kin), and their "value" members: whether a
    // name names a secret is asked only of objects that have a value (most have none).
    QVarLengthArray<Text, 4> pairNames;
    QVarLengthArray<Span, 4> pairValues;
    enum class Want { value, firstValue, key, firstKey, colon, next };
    Want want = Want::value;
    qsizetype p = start;

    const auto examined = [&] {
        if (!examine || frames.isEmpty())
            return examine;
        const Frame& f = frames.back();
        return !f.hidden && !(f.object && f.member.secret);
    };
    // A value [from, end) was read (a text's content: `text`): what its container makes of it.
    const auto done = [&](qsizetype from, qsizetype end, const Text& text) {
        want = Want::next;
        if (frames.isEmpty())
            return;
        Frame& f = frames.back();
        if (f.object) {
            if (examine && !f.hidden) {
                if (f.member.secret && !isLiteral(from, end))
                    hide(from, end, kRedactedText);
                else if (f.member.pairValue)
                    pairValues.append(Span{from, end});
                if (f.member.pairName && text.from >= 0)
                    pairNames.append(text);
            }
            f.member = NameKind{};
        } else {
            f.count = std::min(f.count + 1, 3);
            if (f.count == 1)
                f.first = text;
            else if (f.count == 2)
                f.second = Span{from, end};
        }
    };
    constexpr Text kNoText{-1, -1, false};
    const auto close = [&](qsizetype end) {
        const Frame f = frames.back();
        frames.removeLast();
        if (examine && !f.hidden) {
            const auto named = [&](const Text& name) { return namesSecret(name); };
            if (f.object && f.pairValuesFrom < pairValues.size() &&
                std::any_of(pairNames.begin() + f.pairNamesFrom, pairNames.end(), named))
                for (qsizetype i = f.pairValuesFrom; i < pairValues.size(); ++i)
                    if (!isLiteral(pairValues[i].from, pairValues[i].to))
                        hide(pairValues[i].from, pairValues[i].to, kRedactedText);
            if (!f.object && f.count == 2 && f.first.from >= 0 && !isLiteral(f.second.from, f.second.to) &&
                namesSecret(f.first))
                hide(f.second.from, f.second.to, kRedactedText);
        }
        pairNames.resize(f.pairNamesFrom);
        pairValues.resize(f.pairValuesFrom);
        done(f.start, end, kNoText);
    };
    const auto cutShort = [&] {
        while (!frames.isEmpty())
            close(to);
        return JsonEnd{true, to};
    };
    const auto invalid = [&](qsizetype at) {
        if (hideAll)
            return JsonEnd{false, at};
        m_edits.resize(editsBefore);
        m_hiddenTo = hiddenBefore;
        if (failed) {
            for (qsizetype i = 1; i < frames.size(); ++i) {
                failed->push_back(frames[i].start);
                std::push_heap(failed->begin(), failed->end(), std::greater<>());
            }
        }
        return JsonEnd{false, at};
    };

    for (;;) {
        while (p < to && isJsonSpace(s[p]))
            ++p;
        if (p >= to)
            return cutShort();
        const char c = s[p];
        if ((want == Want::firstValue && c == ']') || (want == Want::firstKey && c == '}')) {
            close(p + 1);  // an empty array or object
            ++p;
            want = Want::next;
        } else switch (want) {
        case Want::firstValue:
        case Want::value: {
            if (c == '{' || c == '[') {
                // Deeper than any reply nests (and than JSON readers read): no JSON here, so that
                // a run of brackets costs no memory for each.
                if (frames.size() >= kDeepestJson)
                    return invalid(p);
                Frame f;
                f.start = p;
                f.object = c == '{';
                f.hidden = !examined();
                f.pairNamesFrom = pairNames.size();
                f.pairValuesFrom = pairValues.size();
                frames.append(f);
                want = f.object ? Want::firstKey : Want::firstValue;
                ++p;
                break;
            }
            if (c == '"') {
                const String text = string(p, to);
                const Text content{p + 1, text.closed ? text.end - 1 : text.end, text.escaped};
                if (hideAll)
                    hide(content.from, content.to, kRedacted);
                else if (examined())
                    judgeText(content);
                done(p, text.end, content);
                if (!text.closed)
                    return cutShort();
                p = text.end;
                break;
            }
            const qsizetype end = scalarEnd(p, to);
            if (end < 0)
                return invalid(p);
            if (hideAll)
                hide(p, end, kRedacted);
            done(p, end, kNoText);
            p = end;
            break;
        }
        case Want::firstKey:
        case Want::key: {
            if (c != '"')
                return invalid(p);
            const String key = string(p, to);
            if (hideAll)
                hide(p + 1, key.closed ? key.end - 1 : key.end, kRedacted);
            if (!key.closed)
                return cutShort();
            if (examine && !frames.back().hidden)
                frames.back().member = nameKind(p + 1, key.end - 1, key.escaped);
            p = key.end;
            want = Want::colon;
            break;
        }
        case Want::colon:
            if (c != ':')
                return invalid(p);
            ++p;
            want = Want::value;
            break;
        case Want::next:
            if (frames.isEmpty())
                return JsonEnd{true, p};
            if (c == ',') {
                want = frames.back().object ? Want::key : Want::value;
                ++p;
                break;
            }
            if (c == (frames.back().object ? '}' : ']')) {
                close(p + 1);
                ++p;
                if (frames.isEmpty())
                    return JsonEnd{true, p};
                break;
            }
            return invalid(p);
        }
        if (want == Want::next && frames.isEmpty())
            return JsonEnd{true, p};
    }
}

// The JSON text whose opening quote is at `quote`. Any byte but a quote or a backslash may stand
// in it as it is (a raw line break too, as servers send it).
inline Redactor::String Redactor::string(qsizetype quote, qsizetype to) const {
    qsizetype p = quote + 1;
    bool escaped = false;
    for (;;) {
        p = quoteOrBackslash(s, p, to);
        if (p >= to)
            return String{to, false, escaped};
        if (s[p] == '"')
            return String{p + 1, true, escaped};
        escaped = true;
        p += 2;
        if (p > to)
            return String{to, false, true};
    }
}

// A number, true, false or null at `p`: where it ends; -1 when there is none. A literal cut short
// by the end of the text counts as one.
inline qsizetype Redactor::scalarEnd(qsizetype p, qsizetype to) const {
    const char c = s[p];
    if (c == '-' || c == '.' || isDigit(c)) {
        qsizetype end = p;
        bool digits = false;
        while (end < to && (isDigit(s[end]) || s[end] == '-' || s[end] == '+' || s[end] == '.' || lower(s[end]) == 'e')) {
            digits = digits || isDigit(s[end]);
            ++end;
        }
        return digits || end == to ? end : -1;
    }
    for (const std::string_view word : {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
        const qsizetype length = std::min(qsizetype(word.size()), to - p);
        if (QByteArrayView(s + p, length) == QByteArrayView(word.data(), length))
            return length == qsizetype(word.size()) || p + length == to ? p + length : -1;
    }
    return -1;
}

// Whether the JSON value [from, to) is true, false or null: no credential, whatever its name.
inline bool Redactor::isLiteral(qsizetype from, qsizetype to) const {
    return to > from && (s[from] == 't' || s[from] == 'f' || s[from] == 'n');
}

inline NameKind Redactor::nameKind(qsizetype from, qsizetype to, bool escaped) {
    if (!escaped)
        return m_names.kindOf(QByteArrayView(s + from, to - from));
    QByteArray& name = m_shared.text(m_depth + 1);
    unescapeInto(name, from, to);
    return classify(name);
}

// The content of a JSON text: its secrets go (read once unescaped when it holds escapes, so that
// a JSON text within it is read as JSON).
void Redactor::judgeText(const Text& content) {
    if (!content.escaped || m_depth >= kDeepestText) {
        text(content.from, content.to, false);
        return;
    }
    QByteArray& unescaped = m_shared.text(m_depth + 1);
    unescapeInto(unescaped, content.from, content.to);
    if (const Edits inner = readDeeper(unescaped, m_referencesRead); !inner.empty())
        placeInRaw(inner, content.from, content.to);
}

// The edits of `text` (a stretch of this text in another form: unescaped, its references read), read
// as a text of its own one level deeper; settled.
Edits Redactor::readDeeper(const QByteArray& text, bool referencesRead) {
    Edits inner;
    Redactor reader(text, inner, m_shared, m_depth + 1);
    reader.m_referencesRead = referencesRead;
    reader.run();
    settle(inner);
    return inner;
}

// Whether the content of a JSON text names a secret.
bool Redactor::namesSecret(const Text& content) {
    if (!content.escaped)
        return isSecretName(QByteArrayView(s + content.from, content.to - content.from));
    QByteArray& unescaped = m_shared.text(m_depth + 1);
    unescapeInto(unescaped, content.from, content.to);
    return isSecretName(unescaped);
}

// The content [from, to) of a JSON text, its escapes read as a JSON reader reads them.
void Redactor::unescapeInto(QByteArray& out, qsizetype from, qsizetype to) const {
    out.resize(to - from);  // an escape never gives more bytes than it takes
    char* w = out.data();
    for (qsizetype p = from; p < to;) {
        const qsizetype plain = quoteOrBackslash(s, p, to);  // (no quote stands unescaped in it)
        std::memcpy(w, s + p, size_t(plain - p));
        w += plain - p;
        p = plain;
        if (p >= to)
            break;
        const char e = p + 1 < to ? s[p + 1] : 0;
        if (e == '"' || e == '\\' || e == '/') {
            *w++ = e;
            p += 2;
            continue;
        }
        const Escape escape = escapeAt(s, p, to);
        std::memcpy(w, escape.bytes, size_t(escape.count));
        w += escape.count;
        p += escape.length;
    }
    out.truncate(w - out.constData());
}

// Edits of a JSON text's content [from, to) as read unescaped (ordered, none within another)
// become edits of the text as written: each place back where the escape it came from begins, each
// replacement escaped.
void Redactor::placeInRaw(const Edits& inner, qsizetype from, qsizetype to) {
    qsizetype raw = from;
    qsizetype read = 0;  // bytes of unescaped content before `raw`
    const auto rawAt = [&](qsizetype target) {
        while (read < target && raw < to) {
            if (s[raw] != '\\') {
                ++raw;
                ++read;
                continue;
            }
            const Escape escape = escapeAt(s, raw, to);
            if (read + escape.count > target)
                break;  // within the bytes of one escape: where it begins
            read += escape.count;
            raw += escape.length;
        }
        return raw;
    };
    for (const Edit& edit : inner) {
        const qsizetype editFrom = rawAt(edit.from);
        const qsizetype editTo = rawAt(edit.to);
        QByteArray with = jsonEscaped(edit.with);
        if (QByteArrayView(s + editFrom, editTo - editFrom) != with)  // (hidden already, as written)
            m_edits.push_back(Edit{editFrom, editTo, std::move(with)});
        m_hiddenTo = std::max(m_hiddenTo, editTo);
    }
}

}  // namespace quillmoor::log::redaction
