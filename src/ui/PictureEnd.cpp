#include "ui/PictureEnd.h"

#include <cstring>

namespace quillmoor::ui {

namespace {

using Kind = PictureEnd::Kind;

constexpr PictureEnd cut() { return {Kind::cut, 0}; }
constexpr PictureEnd notJudged() { return {Kind::notJudged, 0}; }
constexpr PictureEnd wholeTo(qsizetype end) { return {Kind::whole, end}; }

quint8 byteAt(QByteArrayView bytes, qsizetype at) { return quint8(bytes[at]); }

quint32 bigEndian16(QByteArrayView bytes, qsizetype at) { return quint32(byteAt(bytes, at)) << 8 | byteAt(bytes, at + 1); }

quint32 bigEndian32(QByteArrayView bytes, qsizetype at) { return bigEndian16(bytes, at) << 16 | bigEndian16(bytes, at + 2); }

// The markers that stand alone, without a length: TEM, the restart markers, the start marker.
bool standsAlone(quint8 marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// From `at` inside a scan's coded data: the offset of the marker that ends the scan (its 0xFF), or
// -1 when the bytes stop first. Inside the data a 0xFF is followed by 0x00 (a stuffed byte), a
// restart marker, or more 0xFF (fill); anything else is a marker.
qsizetype scanEnd(QByteArrayView bytes, qsizetype at) {
    const char* const data = bytes.data();
    while (at < bytes.size()) {
        const void* found = std::memchr(data + at, 0xFF, size_t(bytes.size() - at));
        if (!found)
            return -1;
        at = static_cast<const char*>(found) - data;
        qsizetype next = at + 1;
        while (next < bytes.size() && byteAt(bytes, next) == 0xFF)
            ++next;  // fill bytes: the last 0xFF is the marker's
        if (next >= bytes.size())
            return -1;
        const quint8 code = byteAt(bytes, next);
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
            at = next + 1;
            continue;
        }
        return next - 1;
    }
    return -1;
}

PictureEnd jpegEnd(QByteArrayView bytes) {
    qsizetype at = 2;  // past the start marker
    for (;;) {
        // A marker: 0xFF, any fill bytes of 0xFF, then its code. Bytes between segments that are no
        // marker (a stuffed 0xFF 0x00 among them) are passed over, as decoders do, with a warning.
        while (at < bytes.size() && byteAt(bytes, at) != 0xFF)
            ++at;
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF)
            ++at;
        if (at >= bytes.size())
            return cut();
        const quint8 marker = byteAt(bytes, at++);
        if (marker == 0xD9)
            return wholeTo(at);  // the end of the main picture
        if (marker == 0x00 || standsAlone(marker))
            continue;
        if (at + 2 > bytes.size())
            return cut();
        const quint32 length = bigEndian16(bytes, at);  // counts itself
        if (length < 2)
            return notJudged();
        if (qsizetype(length) > bytes.size() - at)
            return cut();
        at += length;
        if (marker == 0xDA) {
            at = scanEnd(bytes, at);
            if (at < 0)
                return cut();
        }
    }
}

PictureEnd pngEnd(QByteArrayView bytes) {
    qsizetype at = 8;  // past the signature
    for (;;) {
        if (bytes.size() - at < 8)
            return cut();
        const quint32 length = bigEndian32(bytes, at);
        if (length > 0x7FFFFFFFu)
            return notJudged();  // beyond what a chunk may hold
        const bool last = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        const qsizetype chunk = 8 + qsizetype(length) + 4;  // length, type, data, checksum
        if (chunk > bytes.size() - at)
            return cut();
        at += chunk;
        if (last)
            return wholeTo(at);
    }
}

quint32 littleEndian16(QByteArrayView bytes, qsizetype at) { return quint32(byteAt(bytes, at + 1)) << 8 | byteAt(bytes, at); }

quint32 littleEndian32(QByteArrayView bytes, qsizetype at) {
    return littleEndian16(bytes, at + 2) << 16 | littleEndian16(bytes, at);
}

// The bytes of a colour table its flags (a screen's or an image's) announce: none without the flag's
// top bit, else three for each of 2^(size + 1) colours.
qsizetype colourTable(quint8 flags) { return (flags & 0x80) ? 3 * (qsizetype(2) << (flags & 0x07)) : 0; }

// From `at`: past a run of data blocks (each led by its size, the run ended by a block of size 0), or
// -1 when the bytes stop first.
qsizetype pastBlocks(QByteArrayView bytes, qsizetype at) {
    for (;;) {
        if (at >= bytes.size())
            return -1;
        const qsizetype size = byteAt(bytes, at++);
        if (size == 0)
            return at;
        at += size;
    }
}

PictureEnd gifEnd(QByteArrayView bytes) {
    // The signature and version, then the screen's description: its size, its flags, two more bytes.
    qsizetype at = 6 + 7;
    if (bytes.size() < at)
        return cut();
    at += colourTable(byteAt(bytes, 10));
    for (;;) {
        if (at >= bytes.size())
            return cut();
        const quint8 introducer = byteAt(bytes, at++);
        if (introducer == 0x3B)
            return wholeTo(at);  // the trailer
        if (introducer == 0x21) {
            // An extension: its label, then its data blocks.
            at = pastBlocks(bytes, at + 1);
        } else if (introducer == 0x2C) {
            // A picture: its place, size and flags (9 bytes), its own colours, the code size, the data.
            if (bytes.size() - at < 9)
                return cut();
            at += 9 + colourTable(byteAt(bytes, at + 8));
            at = pastBlocks(bytes, at + 1);
        } else {
            return notJudged();
        }
        if (at < 0)
            return cut();
    }
}

// A BMP says its own size in its file header; its information header (of one of the sizes that
// exist) lies within it.
PictureEnd bmpEnd(QByteArrayView bytes) {
    if (bytes.size() < 18)
        return cut();
    const quint32 size = littleEndian32(bytes, 2);
    const quint32 header = littleEndian32(bytes, 14);
    if (header != 12 && header != 16 && header != 40 && header != 52 && header != 56 && header != 64 && header != 108 &&
        header != 124)
        return notJudged();
    if (size < 14 + header)
        return notJudged();
    if (qsizetype(size) > bytes.size())
        return cut();
    return wholeTo(qsizetype(size));
}

}  // namespace

PictureEnd pictureEnd(QByteArrayView bytes) {
    if (bytes.startsWith(QByteArrayView("\xFF\xD8\xFF", 3)))
        return jpegEnd(bytes);
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8)))
        return pngEnd(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifEnd(bytes);
    if (bytes.startsWith("BM"))
        return bmpEnd(bytes);
    return notJudged();
}

}  // namespace quillmoor::ui
