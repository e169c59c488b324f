/*
 * Serialises QJsonObject and QJsonArray to compact JSON bytes by hand. writeValue dispatches on
 * the value's type, recursing through writeArray and writeObject. writeString escapes text and
 * encodes its UTF-16 code units as UTF-8. The public functions differ only in whether they fill a
 * new buffer or empty the caller's and refill it.
 */
#include "SampleJson.h"

#include <QCborValue>
#include <QLocale>
#include <QStringView>

#include <cmath>

namespace quillmoor::sample {

namespace {

// Qt's string rules: '"', '\' and the control characters escaped (\b \f \n \r \t, else \u00xx in
// lower-case hexadecimal), everything else in UTF-8.
void writeString(QByteArray& out, QStringView text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end) {
        // A run of plain ASCII goes over in one step.
        const char16_t* run = p;
        // DEL (0x7f) counts as plain here and is copied unescaped.
        while (p != end && *p >= 0x20 && *p < 0x80 && *p != u'"' && *p != u'\\')
            ++p;
        while (run != p) {
            // Copying through a 256-byte stack buffer turns a long run into a few appends instead
            // of one append per character.
            char ascii[256];
            qsizetype n = 0;
            while (run != p && n < qsizetype(sizeof ascii))
                ascii[n++] = char(*run++);
            out.append(ascii, n);
        }
        if (p == end)
            break;
        if (*p >= 0x80) {
            const char16_t c = *p++;
            // A high surrogate followed by a low one forms one code point above U+FFFF, written as
            // four bytes.
            if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
                const char32_t u = QChar::surrogateToUcs4(c, *p++);
                out += char(0xf0 | (u >> 18));
                out += char(0x80 | ((u >> 12) & 0x3f));
                out += char(0x80 | ((u >> 6) & 0x3f));
                out += char(0x80 | (u & 0x3f));
            } else if (QChar::isSurrogate(c)) {
                // A lone surrogate has no UTF-8 form: Qt writes its escape.
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += hex[(c >> shift) & 0xf];
            } else if (c < 0x800) {
                // Example: é (U+00E9) becomes the two bytes 0xC3 0xA9.
                out += char(0xc0 | (c >> 6));
                out += char(0x80 | (c & 0x3f));
            } else {
                out += char(0xe0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3f));
                out += char(0x80 | (c & 0x3f));
            }
            continue;
        }
        const char16_t c = *p++;
        out += '\\';
        switch (c) {
        case u'"': out += '"'; break;
        case u'\\': out += '\\'; break;
        case u'\b': out += 'b'; break;
        case u'\f': out += 'f'; break;
        case u'\n': out += 'n'; break;
        case u'\r': out += 'r'; break;
        case u'\t': out += 't'; break;
        default:
            out += "u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
            break;
        }
    }
    out += '"';
}

void writeValue(QByteArray& out, const QJsonValue& value);

void writeArray(QByteArray& out, const QJsonArray& array) {
    out += '[';
    bool first = true;
    for (const QJsonValue& element : array) {
        if (!first)
            out += ',';
        first = false;
        writeValue(out, element);
    }
    out += ']';
}

void writeObject(QByteArray& out, const QJsonObject& object) {
    out += '{';
    // Keys come out in the object's iteration order, with a comma before every pair but the first.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it != object.constBegin())
            out += ',';
        writeString(out, it.key());
        out += ':';
        writeValue(out, it.value());
    }
    out += '}';
}

void writeValue(QByteArray& out, const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool: out += value.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: {
        // Integers stay integers; other numbers in their shortest form; infinities and NaN as null.
        const QCborValue number = QCborValue::fromJsonValue(value);
        // fromJsonValue turns a double with no fraction that fits in qint64 into an integer, so
        // 8.0 is written as 8 while 14.5 stays 14.5.
        if (number.isInteger())
            out += QByteArray::number(number.toInteger());
        else if (const double d = value.toDouble(); std::isfinite(d))
            out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        else
            out += "null";
        break;
    }
    case QJsonValue::String: writeString(out, value.toString()); break;
    case QJsonValue::Array: writeArray(out, value.toArray()); break;
    case QJsonValue::Object: writeObject(out, value.toObject()); break;
    case QJsonValue::Null:
    case QJsonValue::Undefined: out += "null"; break;
    }
}

}  // namespace

void writeCompactJson(QByteArray& out, const QJsonObject& object) {
    // resize(0) drops the contents but keeps the allocation.
    out.resize(0);
    writeObject(out, object);
}

void writeCompactJson(QByteArray& out, const QJsonArray& array) {
    out.resize(0);
    writeArray(out, array);
}

QByteArray compactJson(const QJsonObject& object) {
    QByteArray out;
    writeObject(out, object);
    return out;
}

QByteArray compactJson(const QJsonArray& array) {
    QByteArray out;
    writeArray(out, array);
    return out;
}

}  // namespace quillmoor::sample
