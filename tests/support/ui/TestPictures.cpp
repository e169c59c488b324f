#include "TestPictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace quillmoor::test {

namespace {

void appendBigEndian16(QByteArray& bytes, quint16 value) {
    const quint16 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 2);
}

void appendBigEndian32(QByteArray& bytes, quint32 value) {
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&big), 4);
}

// One entry of a TIFF directory: a tag with one value of `type` (3: 16 bits, 4: 32 bits).
void appendEntry(QByteArray& tiff, quint16 tag, quint16 type, quint32 value) {
    appendBigEndian16(tiff, tag);
    appendBigEndian16(tiff, type);
    appendBigEndian32(tiff, 1);
    if (type == 3) {
        appendBigEndian16(tiff, quint16(value));
        appendBigEndian16(tiff, 0);
    } else {
        appendBigEndian32(tiff, value);
    }
}

}  // namespace

QImage detailedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    return picture;
}

QByteArray encodedPicture(const QImage& image, const char* format, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return {};
    return bytes;
}

ExifJpeg withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail) {
    // The TIFF structure of the EXIF segment: the first directory holds the orientation, the second
    // (the thumbnail's) where the thumbnail lies and how long it is; the thumbnail follows them.
    QByteArray tiff("MM\0\x2A", 4);
    appendBigEndian32(tiff, 8);
    appendBigEndian16(tiff, 1);
    appendEntry(tiff, 0x0112, 3, 1);                     // orientation: as stored
    appendBigEndian32(tiff, quint32(tiff.size() + 4));  // the next directory follows
    appendBigEndian16(tiff, 2);
    const quint32 thumbnailOffset = quint32(tiff.size() + 2 * 12 + 4);
    appendEntry(tiff, 0x0201, 4, thumbnailOffset);
    appendEntry(tiff, 0x0202, 4, quint32(thumbnail.size()));
    appendBigEndian32(tiff, 0);
    tiff += thumbnail;

    QByteArray segment("\xFF\xE1", 2);
    appendBigEndian16(segment, quint16(2 + 6 + tiff.size()));
    segment += QByteArray("Exif\0\0", 6);
    const qsizetype tiffInSegment = segment.size();
    segment += tiff;

    // After the start marker and the JFIF segment, where cameras put it.
    qsizetype at = 2;
    if (jpeg.mid(2, 2) == QByteArray("\xFF\xE0", 2))
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    ExifJpeg made;
    made.bytes = jpeg.left(at) + segment + jpeg.mid(at);
    made.thumbnailAt = at + tiffInSegment + thumbnailOffset;
    made.thumbnailEnd = made.thumbnailAt + thumbnail.size();
    made.scanAt = scanDataAt(made.bytes, at + segment.size());
    return made;
}

qsizetype scanDataAt(const QByteArray& jpeg, qsizetype from) {
    const qsizetype header = jpeg.indexOf(QByteArrayView("\xFF\xDA", 2), from);
    if (header < 0 || header + 4 > jpeg.size())
        return -1;
    return header + 2 + qFromBigEndian<quint16>(jpeg.constData() + header + 2);
}

QByteArray motionPhotoTail(qsizetype bytes) {
    QByteArray tail("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    tail.reserve(bytes);
    for (qsizetype i = tail.size(); i < bytes; ++i)
        tail.append(char((i * 131 + i / 97) % 0x7F));
    tail.truncate(bytes);
    return tail;
}

}  // namespace quillmoor::test
