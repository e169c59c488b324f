/*
 * Parses a multipart/form-data body into its parts. parseMultipart checks the content type and
 * takes the boundary through parameter. It then walks the body: each part's header lines up to a
 * blank line, then its bytes up to the next CRLF and delimiter, until a delimiter is followed by
 * "--".
 */
#include "SampleMultipart.h"

namespace quillmoor::sample {

namespace {

// The value of `key="…"` (or key=… unquoted) inside a header line; nullopt when absent.
std::optional<QByteArray> parameter(const QByteArray& line, const QByteArray& key) {
    for (QByteArray piece : line.split(';')) {
        piece = piece.trimmed();
        // Each piece is trimmed and matched from its start, so asking for "name" does not match
        // "filename=…".
        if (!piece.startsWith(QByteArray(key + '=')))
            continue;
        QByteArray value = piece.mid(key.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentTypeHeader, const QByteArray& body) {
    if (!contentTypeHeader.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const auto boundary = parameter(contentTypeHeader, "boundary");
    if (!boundary || boundary->isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    const QByteArray separator = "\r\n" + delimiter;

    // The body must open with the delimiter; any text before it makes the parse fail.
    if (!body.startsWith(QByteArray(delimiter + "\r\n")))
        return std::nullopt;
    QList<MultipartPart> parts;
    qsizetype pos = delimiter.size() + 2;
    for (;;) {
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return std::nullopt;
        MultipartPart part;
        // Lines are split on '\n' and trimmed, so a CRLF line end loses its '\r'; lines without a
        // colon are ignored.
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(parameter(value, "name").value_or(QByteArray()));
                part.fileName = QString::fromUtf8(parameter(value, "filename").value_or(QByteArray()));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        const qsizetype dataEnd = body.indexOf(separator, dataStart);
        if (dataEnd < 0)
            return std::nullopt;
        part.bytes = body.mid(dataStart, dataEnd - dataStart);
        parts.append(part);
        pos = dataEnd + separator.size();
        // Example: with "--b" as the delimiter, a body ending "…hi\r\n--b--" closes the list with
        // a last part whose bytes are "hi".
        if (body.mid(pos, 2) == "--")
            return parts;
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
    }
}

}  // namespace quillmoor::sample
