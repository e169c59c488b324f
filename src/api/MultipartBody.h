#pragma once
// A multipart/form-data body, written once for every image upload.
//
// Each part is
//   "--" B CRLF
//   "Content-Disposition: form-data; name=\"<name>\"; filename=\"<file name>\"" CRLF
//   "Content-Type: <type>" CRLF CRLF
//   <bytes> CRLF
// and the body ends with "--" B "--" CRLF.

#include <QByteArray>
#include <QString>

namespace quillmoor {

class MultipartBody {
public:
    // "Boundary-" followed by a fresh random UUID in upper case (36 characters).
    static QString makeBoundary();

    explicit MultipartBody(QString boundary = makeBoundary());

    const QString& boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=" + the boundary.
    QByteArray contentType() const;

    // Names, file names and types are written as given (UTF-8); callers pass fixed texts.
    void addFile(const QString& name, const QString& fileName, const QString& type, const QByteArray& bytes);
    // The body with its closing boundary line.
    QByteArray finish() const;

private:
    QString m_boundary;
    QByteArray m_parts;
};

}  // namespace quillmoor
