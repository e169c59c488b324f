#pragma once
// Reads a multipart/form-data request body, as the sample service's upload endpoints receive it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quillmoor::sample {

struct MultipartPart {
    QString name;        // the "name" of its Content-Disposition
    QString fileName;    // its "filename", empty when none
    QByteArray contentType;
    QByteArray bytes;
};

// Parses `body` with the boundary named by `contentTypeHeader` ("multipart/form-data; boundary=…").
// nullopt when the header names no boundary or the body is not well formed (a missing closing
// boundary included).
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentTypeHeader, const QByteArray& body);

}  // namespace quillmoor::sample
