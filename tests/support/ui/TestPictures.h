#pragma once
// Pictures made by the tests, in the forms cameras and phones give them: a photograph-like picture
// encoded as JPEG (baseline or progressive) or PNG, a JPEG with an EXIF segment that holds a thumbnail
// of its own, and the video a motion photo appends after its picture.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace quillmoor::test {

// A gradient with detail, so that a JPEG of it has coded data worth cutting (stuffed bytes among it).
QImage detailedPicture(QSize size);

// `image` encoded as `format` ("JPG", "PNG"); a JPEG in several scans when `progressive`.
QByteArray encodedPicture(const QImage& image, const char* format, bool progressive = false);

// A JPEG with an EXIF segment (after its JFIF segment) whose thumbnail is a JPEG of its own, with
// its own start and end markers.
struct ExifJpeg {
    QByteArray bytes;
    qsizetype thumbnailAt = 0;   // where the thumbnail's start marker is
    qsizetype thumbnailEnd = 0;  // just past the thumbnail's end marker
    qsizetype scanAt = 0;        // where the main picture's first scan's coded data begins
};
ExifJpeg withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail);

// Where the coded data of the first scan at or after `from` begins (past its scan header); -1 when
// there is none.
qsizetype scanDataAt(const QByteArray& jpeg, qsizetype from = 0);

// `bytes` bytes as a phone appends them after a motion photo's picture: a video's opening box and
// data in which no 0xFF occurs (so no end marker either).
QByteArray motionPhotoTail(qsizetype bytes);

}  // namespace quillmoor::test
