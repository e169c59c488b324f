/*
 * Builds a multipart/form-data body by appending each file part to one byte buffer. finish adds
 * the closing boundary to a copy, leaving the buffer unchanged, so it can be called again after
 * more parts.
 */
#include "api/MultipartBody.h"

#include <QUuid>

namespace quillmoor {

namespace {
constexpr char kCrlf[] = "\r\n";
}

QString MultipartBody::makeBoundary() {
    return QStringLiteral("Boundary-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

MultipartBody::MultipartBody(QString boundary) : m_boundary(std::move(boundary)) {}

QByteArray MultipartBody::contentType() const {
    return QByteArrayLiteral("multipart/form-data; boundary=") + m_boundary.toUtf8();
}

void MultipartBody::addFile(const QString& name, const QString& fileName, const QString& type,
                            const QByteArray& bytes) {
    m_parts += "--" + m_boundary.toUtf8() + kCrlf;
    m_parts += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"; filename=\"" + fileName.toUtf8() +
               "\"" + kCrlf;
    // The empty line after the type separates the part's headers from its raw bytes.
    m_parts += "Content-Type: " + type.toUtf8() + kCrlf + kCrlf;
    m_parts += bytes;
    m_parts += kCrlf;
}

QByteArray MultipartBody::finish() const { return m_parts + "--" + m_boundary.toUtf8() + "--" + kCrlf; }

}  // namespace quillmoor
