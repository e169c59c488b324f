/*
 * Writes small RGB PNG files in memory with no image library. makeSamplePng derives two hues from
 * a hash of the path and paints a vertical gradient with a soft disc in the opposite hue, starting
 * each row with a filter byte. zlibStored wraps the rows in uncompressed deflate blocks. chunk
 * frames the IHDR, IDAT and IEND chunks.
 */
#include "SampleImage.h"

#include <QtEndian>

#include <array>
#include <cmath>

namespace quillmoor::sample {

namespace {

quint32 crc32(const QByteArray& data) {
    // The lookup table is built once, on the first call, and shared by every later call.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

quint32 adler32(const QByteArray& data) {
    quint32 a = 1, b = 0;
    for (char ch : data) {
        a = (a + quint8(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

QByteArray be32(quint32 v) {
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray chunk(const char* type, const QByteArray& payload) {
    const QByteArray typed = QByteArray(type) + payload;
    // The length counts only the payload, while the CRC covers the type and the payload together,
    // as PNG requires.
    return be32(quint32(payload.size())) + typed + be32(crc32(typed));
}

// A zlib stream made of stored (uncompressed) deflate blocks.
QByteArray zlibStored(const QByteArray& raw) {
    QByteArray out("\x78\x01", 2);
    qsizetype pos = 0;
    // A do-while, so an empty input still gives one empty final block; each block holds at most
    // 65535 bytes after its little-endian length and that length's complement.
    do {
        const qsizetype len = std::min<qsizetype>(65535, raw.size() - pos);
        const bool last = pos + len >= raw.size();
        out.append(char(last ? 1 : 0));
        out.append(char(len & 0xFF));
        out.append(char((len >> 8) & 0xFF));
        out.append(char(~len & 0xFF));
        out.append(char((~len >> 8) & 0xFF));
        out.append(raw.mid(pos, len));
        pos += len;
    } while (pos < raw.size());
    return out + be32(adler32(raw));
}

}  // namespace

QByteArray makeSamplePng(const QString& path, int width, int height) {
    const quint32 h = quint32(qHash(path, 7));
    // The same path always gives the same picture: the hash's remainder gives the top hue and its
    // quotient the bottom hue, each in 0..359.
    const double hue1 = double(h % 360), hue2 = double((h / 360) % 360);
    auto rgb = [](double hue, double light) {
        // A simple hue wheel at fixed saturation.
        const double c = 0.55 * light, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1)), m = light - c;
        double r = 0, g = 0, b = 0;
        const int sector = int(hue / 60) % 6;
        switch (sector) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
        }
        return std::array<double, 3>{r + m, g + m, b + m};
    };
    const auto top = rgb(hue1, 0.55), bottom = rgb(hue2, 0.30), disc = rgb(std::fmod(hue1 + 180, 360), 0.85);
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    const double cx = width * 0.5, cy = height * 0.55, radius = std::min(width, height) * 0.28;
    for (int y = 0; y < height; ++y) {
        raw.append('\0');  // filter: none
        // t runs from 0 on the first row to 1 on the last; the max keeps a one-row picture from
        // dividing by zero.
        const double t = double(y) / std::max(1, height - 1);
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // One pixel of soft edge: 1 more than half a pixel inside the radius, 0 more than half
            // a pixel outside, a fraction in between.
            const double inside = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            for (int k = 0; k < 3; ++k) {
                const double g = top[k] * (1 - t) + bottom[k] * t;
                raw.append(char(std::lround(255 * (g * (1 - inside) + disc[k] * inside))));
            }
        }
    }
    QByteArray ihdr = be32(quint32(width)) + be32(quint32(height));
    ihdr.append(char(8));  // bit depth
    ihdr.append(char(2));  // colour type: RGB
    // The three zero bytes are the compression, filter and interlace methods.
    ihdr.append(char(0));
    ihdr.append(char(0));
    ihdr.append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", zlibStored(raw)) + chunk("IEND", {});
}

}  // namespace quillmoor::sample
