// The picture limits say what they do: the pixel bound (40 megapixels) is the limit that applies to
// every picture within it, whatever Qt's own allocation limit would have refused, and every picture
// refused gets a message saying why. Sizes around the limit, as PNGs made without holding their
// pixels (one blank row deflated again and again), or as a header alone where nothing is decoded.
// And a picture that ended with the connection ends where its format says, not where an end marker
// happens to lie: JPEGs with an EXIF thumbnail, in several scans, with a motion photo's video after
// them, PNGs, GIFs and BMPs, cut at every point; other formats, which say nothing of their end, are
// no picture when the connection ended them.
#include "TestMain.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "ui/BoundedImages.h"
#include "ui/PictureEnd.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace tst_boundedimages {

using namespace quillmoor;

namespace {

// All rows; the header and one row (enough for a picture refused before decoding); half the data.
enum class Pixels { all, headerOnly, cutShort };

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    const auto be32 = [&png](quint32 value) {
        const quint32 big = qToBigEndian(value);
        png.append(reinterpret_cast<const char*>(&big), 4);
    };
    be32(quint32(data.size()));
    const qsizetype from = png.size();
    png.append(type, 4);
    png.append(data);
    be32(quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + from), uInt(png.size() - from))));
}

// A black PNG of `size`: `colorType` 0 (grey), 2 (RGB) or 6 (RGBA), `bitDepth` 8 or 16.
QByteArray blankPng(QSize size, int colorType, int bitDepth, Pixels pixels = Pixels::all) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colorType);
    appendChunk(png, "IHDR", header);
    {
        const int channels = colorType == 6 ? 4 : colorType == 2 ? 3 : 1;
        const QByteArray row(1 + qsizetype(size.width()) * channels * bitDepth / 8, '\0');  // filter 0, black
        QByteArray idat;
        QByteArray out(1 << 16, Qt::Uninitialized);
        z_stream z{};
        deflateInit(&z, 1);
        // A picture judged by its header alone carries one row: nothing past the header is read.
        const int rows = pixels == Pixels::headerOnly ? 1 : size.height();
        for (int y = 0; y < rows; ++y) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
            z.avail_in = uInt(row.size());
            const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, flush);
                idat.append(out.constData(), out.size() - qsizetype(z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        if (pixels == Pixels::cutShort)
            idat.truncate(idat.size() / 2);
        appendChunk(png, "IDAT", idat);
    }
    appendChunk(png, "IEND", {});
    return png;
}

// Starts counting the highest resident memory afresh from now (false where the system does not let it).
bool resetHighestResidentMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A JPEG's structure with restart markers every unit, stuffed bytes next to them and a fill byte
// before its end marker.
constexpr char kRestarts[] = "\xFF\xD8"                                                  // start
                             "\xFF\xDD\x00\x04\x00\x01"                                  // a restart every unit
                             "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00"                  // the scan's header
                             "\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xD1\xFF\x00\xFF\xD2\x78"  // coded data
                             "\xFF\xFF\xD9";                                            // a fill byte, the end

// A GIF89a of `frames` pictures of `side` × `side` pixels with what such files carry: a looping
// application extension, a comment, a control extension before each picture, the second picture with
// colours of its own. The pixels are coded a byte a code (8-bit codes, the table cleared before it
// would widen them): a decoder reads it, and its data runs over several blocks.
QByteArray gifOf(int side, int frames) {
    QByteArray gif;
    const auto le16 = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char((value >> 8) & 0xFF));
    };
    const auto colours = [&gif](int shift) {  // 128 of them
        for (int i = 0; i < 128; ++i) {
            gif.append(char(i * 2));
            gif.append(char((i * 7 + shift) & 0xFF));
            gif.append(char(255 - i));
        }
    };
    const auto blocks = [&gif](const QByteArray& data) {
        for (qsizetype at = 0; at < data.size(); at += 255) {
            gif.append(char(std::min<qsizetype>(255, data.size() - at)));
            gif.append(data.mid(at, 255));
        }
        gif.append('\0');
    };
    gif.append("GIF89a");
    le16(side);
    le16(side);
    gif.append(QByteArray("\x86\0\0", 3));  // a table of 128 colours
    colours(0);
    gif.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    gif.append("\x21\xFE");
    blocks("made for the picture tests");
    for (int f = 0; f < frames; ++f) {
        gif.append(QByteArray("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8));
        const bool own = f % 2 == 1;
        gif.append('\x2C');
        for (const int value : {0, 0, side, side})
            le16(value);
        gif.append(own ? '\x86' : '\0');
        if (own)
            colours(40);
        QByteArray codes;
        for (int i = 0; i < side * side; ++i) {
            if (i % 120 == 0)
                codes.append('\x80');  // clear
            codes.append(char((i / side + i % side + f * 9) % 128));
        }
        codes.append('\x81');  // the end of the picture's data
        gif.append('\x07');
        blocks(codes);
    }
    gif.append(';');
    return gif;
}

// The pictures whose ends are judged, made once.
struct Pictures {
    QByteArray jpeg = test::encodedPicture(test::detailedPicture(QSize(240, 240)), "JPG");
    QByteArray progressive = test::encodedPicture(test::detailedPicture(QSize(240, 240)), "JPG", true);
    test::ExifJpeg exif =
        test::withExifThumbnail(jpeg, test::encodedPicture(test::detailedPicture(QSize(160, 120)), "JPG"));
    QByteArray png = test::encodedPicture(test::detailedPicture(QSize(120, 90)), "PNG");
    // Made by hand, as no writer here makes them (kRestarts).
    QByteArray restarts = QByteArray(kRestarts, sizeof(kRestarts) - 1);
    QByteArray gif = gifOf(48, 2);  // Qt reads GIFs, but does not write them
    QByteArray bmp = test::encodedPicture(test::detailedPicture(QSize(30, 20)), "BMP");

    static const Pictures& made() {
        static const Pictures pictures;
        return pictures;
    }
};

}  // namespace

class TestBoundedImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void pixelBoundIsTheLimit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colorType");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qint64>("maxPixels");
        QTest::addColumn<QString>("refusal");  // empty: decoded (and kept at 2048 pixels at most)
        const qint64 bound = ui::ImageBounds{}.maxPixels;
        QTest::newRow("33.6 megapixels: 135 MB decoded, beyond Qt's default 128 MB")
            << QSize(5800, 5800) << 2 << 8 << int(Pixels::all) << bound << QString();
        QTest::newRow("39.996 megapixels, just within") << QSize(6000, 6666) << 2 << 8 << int(Pixels::all) << bound << QString();
        QTest::newRow("40.002 megapixels, just beyond")
            << QSize(6000, 6667) << 2 << 8 << int(Pixels::headerOnly) << bound
            << QStringLiteral("This picture is 6000 × 6667 pixels; pictures of up to 40 megapixels can be used.");
        QTest::newRow("16 bits a channel, 16.8 megapixels: 134 MB decoded")
            << QSize(4200, 4000) << 6 << 16 << int(Pixels::all) << bound << QString();
        QTest::newRow("far beyond, never decoded")
            << QSize(30000, 30000) << 2 << 8 << int(Pixels::headerOnly) << bound
            << QStringLiteral("This picture is 30000 × 30000 pixels; pictures of up to 40 megapixels can be used.");
        // A larger pixel bound (not the program's): a 16-bit picture that would not fit what Qt may
        // allocate is refused before decoding, with its figures.
        QTest::newRow("deep pixels beyond what may be decoded")
            << QSize(8000, 6000) << 6 << 16 << int(Pixels::headerOnly) << qint64(100'000'000)
            << QStringLiteral("This picture is 8000 × 6000 pixels of 64 bits each, 367 MB once decoded; pictures of up to "
                              "100 megapixels and 306 MB once decoded can be used.");
        QTest::newRow("damaged pixels") << QSize(300, 200) << 2 << 8 << int(Pixels::cutShort) << bound
                                        << QStringLiteral("This picture (300 × 200 pixels) could not be decoded: ");
    }
    void pixelBoundIsTheLimit() {
        QFETCH(QSize, size);
        QFETCH(int, colorType);
        QFETCH(int, bitDepth);
        QFETCH(int, pixels);
        QFETCH(qint64, maxPixels);
        QFETCH(QString, refusal);
        ui::ImageBounds bounds;
        bounds.maxPixels = maxPixels;
        const QByteArray bytes = blankPng(size, colorType, bitDepth, Pixels(pixels));
        QVERIFY(bytes.size() < bounds.maxBytes);
        const ui::DecodedImage decoded = ui::decodeBounded(bytes, bounds, false);
        if (refusal.isEmpty()) {
            QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
            QCOMPARE(decoded.image.size(), size.scaled(QSize(bounds.maxSide, bounds.maxSide), Qt::KeepAspectRatio));
        } else {
            QVERIFY(decoded.image.isNull());
            QVERIFY2(decoded.problem.startsWith(refusal), qPrintable(decoded.problem));
        }
    }

    // Making a picture of up to 40 megapixels smaller for showing holds it and the smaller copy, no
    // more: Qt's smooth scaling first copied a 16-bit picture whole into premultiplied pixels (631 MB
    // at the highest for 305 MB of pixels), 16-bit grey into 64 bits a pixel, and 8-bit pixels with
    // alpha likewise. The promise: at most 306 MB decoded, and the copy kept for showing besides.
    void deepPicturesStayWithinTheirMemory_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colorType");
        QTest::addColumn<int>("bitDepth");
        QTest::newRow("40 megapixels, 16 bits a channel with alpha") << QSize(8000, 5000) << 6 << 16;
        QTest::newRow("20000 × 2000, 16 bits a channel with alpha") << QSize(20000, 2000) << 6 << 16;
        QTest::newRow("40 megapixels of 16-bit grey") << QSize(8000, 5000) << 0 << 16;
        QTest::newRow("40 megapixels, 8 bits a channel with alpha") << QSize(8000, 5000) << 6 << 8;
    }
    void deepPicturesStayWithinTheirMemory() {
        QFETCH(QSize, size);
        QFETCH(int, colorType);
        QFETCH(int, bitDepth);
        const ui::ImageBounds bounds;
        const QByteArray bytes = blankPng(size, colorType, bitDepth);
        const double before = test::statusMegabytes("VmRSS");
        if (!resetHighestResidentMemory())
            QSKIP("The highest resident memory cannot be counted afresh here");
        const ui::DecodedImage decoded = ui::decodeBounded(bytes, bounds, false);
        const double highest = test::statusMegabytes("VmHWM") - before;
        const QSize shown = size.scaled(QSize(bounds.maxSide, bounds.maxSide), Qt::KeepAspectRatio);
        // The allocation limit (306 MB), the shown copy at up to 64 bits a pixel, and a little for
        // the decoder's own rows and tables.
        const double promised = QImageReader::allocationLimit() + double(shown.width()) * shown.height() * 8 / (1 << 20);
        // Under the sanitizer the figure counts its guard bytes and held-back frees too (363 MB
        // seen): the promise is measured in the plain build, and there only.
        if (!test::sanitized)
            QVERIFY2(highest <= promised + 8, qPrintable(QStringLiteral("%1 MB at the highest, %2 MB promised").arg(highest).arg(promised)));
        QCOMPARE(decoded.image.size(), shown);
        QVERIFY(decoded.image.depth() <= 32);
    }

    // What a form gets: every refusal of a picture carries its message; only bytes that hold no
    // picture at all are passed over in silence.
    void everyRefusalHasItsMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("message");
        QTest::newRow("too many pixels") << blankPng(QSize(7000, 7000), 2, 8, Pixels::headerOnly) << true;
        QTest::newRow("damaged pixels") << blankPng(QSize(64, 64), 6, 8, Pixels::cutShort) << true;
        QTest::newRow("no picture") << QByteArray("just some text") << false;
    }
    void everyRefusalHasItsMessage() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, message);
        std::optional<ui::ImageOutcome> outcome;
        QObject context;
        ui::loadImageBytes(bytes, ui::ImageBounds{}, ui::UploadBytes::png, &context,
                           [&](ui::ImageOutcome o) { outcome = std::move(o); });
        QTRY_VERIFY(outcome.has_value());
        const auto* refusal = std::get_if<ui::ImageRefusal>(&*outcome);
        QVERIFY(refusal);
        QCOMPARE(!refusal->message.isEmpty(), message);
    }

    // Where a picture ends, judged at the points a cut or an addition makes a difference. A JPEG
    // ends with the end marker of its main picture, walked to segment by segment: the end marker
    // of an EXIF thumbnail (inside a segment) never decides, nor bytes past the end (a motion
    // photo's video, more than 4 kB of it); a PNG ends with its IEND chunk whole; a GIF with its
    // trailer; a BMP with its declared size. Bytes of any other format, whose end nothing tells, are
    // no picture when the connection ended them.
    void aPictureEndsWhereItsFormatSays_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");   // ui::PictureEnd::Kind
        QTest::addColumn<qsizetype>("end");  // where a whole one ends
        using Kind = ui::PictureEnd::Kind;
        const Pictures& p = Pictures::made();
        const auto whole = [](const char* name, const QByteArray& bytes, qsizetype end) {
            QTest::newRow(name) << bytes << int(Kind::whole) << end;
        };
        const auto cut = [](const char* name, const QByteArray& bytes, qsizetype keep) {
            QTest::newRow(name) << bytes.left(keep) << int(Kind::cut) << qsizetype(0);
        };
        const QByteArray& jpeg = p.jpeg;
        const qsizetype tables = jpeg.indexOf(QByteArrayView("\xFF\xDB", 2));
        const qsizetype scanHeader = jpeg.indexOf(QByteArrayView("\xFF\xDA", 2));
        const qsizetype scan = test::scanDataAt(jpeg);
        const qsizetype stuffed = jpeg.indexOf(QByteArrayView("\xFF\x00", 2), scan);
        QVERIFY(tables > 0 && scanHeader > tables && scan > scanHeader && stuffed > scan);
        whole("JPEG", jpeg, jpeg.size());
        whole("JPEG, padding after its end", jpeg + QByteArray(100, '\0'), jpeg.size());
        cut("JPEG cut inside a segment's length", jpeg, tables + 3);
        cut("JPEG cut inside a segment", jpeg, tables + 10);
        cut("JPEG cut inside the scan's header", jpeg, scanHeader + 5);
        cut("JPEG cut inside the coded data", jpeg, (scan + jpeg.size()) / 2);
        cut("JPEG cut after a stuffed byte's 0xFF", jpeg, stuffed + 1);
        cut("JPEG cut at the end marker's first byte", jpeg, jpeg.size() - 2);
        cut("JPEG cut inside the end marker", jpeg, jpeg.size() - 1);

        const test::ExifJpeg& exif = p.exif;
        QVERIFY(exif.scanAt > exif.thumbnailEnd);
        whole("EXIF thumbnail", exif.bytes, exif.bytes.size());
        cut("EXIF thumbnail, cut inside the thumbnail", exif.bytes, (exif.thumbnailAt + exif.thumbnailEnd) / 2);
        cut("EXIF thumbnail, cut just past the thumbnail's end marker", exif.bytes, exif.thumbnailEnd);
        cut("EXIF thumbnail, cut inside the main picture's data", exif.bytes, exif.scanAt + 300);
        cut("EXIF thumbnail, cut at the end marker's first byte", exif.bytes, exif.bytes.size() - 2);

        const QByteArray& progressive = p.progressive;
        const qsizetype secondScan = progressive.indexOf(QByteArrayView("\xFF\xDA", 2), test::scanDataAt(progressive));
        QVERIFY(secondScan > 0);
        whole("progressive JPEG", progressive, progressive.size());
        cut("progressive JPEG cut after its first scan", progressive,
            progressive.lastIndexOf(QByteArrayView("\xFF", 1), secondScan - 1));
        cut("progressive JPEG cut inside its second scan's header", progressive, secondScan + 5);

        const QByteArray tail = test::motionPhotoTail(64 * 1024);
        whole("motion photo", jpeg + tail, jpeg.size());
        whole("motion photo, its video cut", jpeg + tail.left(tail.size() / 2), jpeg.size());
        whole("motion photo with an EXIF thumbnail", exif.bytes + tail, exif.bytes.size());
        cut("motion photo cut before its picture's end", jpeg + tail, jpeg.size() - 1);

        const QByteArray& restarts = p.restarts;
        whole("restart markers", restarts, restarts.size());
        cut("restart markers, cut after a restart marker's 0xFF", restarts, restarts.indexOf(QByteArrayView("\xFF\xD0", 2)) + 1);
        cut("restart markers, cut after a fill byte, before the end marker's code", restarts, restarts.size() - 1);

        const QByteArray& png = p.png;
        whole("PNG", png, png.size());
        whole("PNG, bytes after its end", png + tail, png.size());
        cut("PNG cut inside its IEND checksum", png, png.size() - 2);
        cut("PNG cut inside IEND's type", png, png.size() - 6);
        cut("PNG cut before IEND", png, png.size() - 12);
        cut("PNG cut inside its pixels", png, png.size() / 2);

        // A GIF ends with its trailer, walked to through its blocks; a BMP with the size it declares.
        const QByteArray& gif = p.gif;
        const QByteArray& bmp = p.bmp;
        for (const auto& [format, bytes] : {std::pair{"GIF", &gif}, std::pair{"BMP", &bmp}}) {
            const QString name = QLatin1String(format);
            whole(qPrintable(name), *bytes, bytes->size());
            whole(qPrintable(name + QStringLiteral(", bytes after its end")), *bytes + tail, bytes->size());
            for (const qsizetype shortBy : {1, 2, 10})
                cut(qPrintable(name + QStringLiteral(" cut %1 %2 short").arg(shortBy).arg(shortBy == 1 ? u"byte" : u"bytes")), *bytes,
                    bytes->size() - shortBy);
            cut(qPrintable(name + QStringLiteral(" cut at half")), *bytes, bytes->size() / 2);
        }
        const qsizetype secondPicture = gif.lastIndexOf(QByteArrayView("\x21\xF9", 2));
        QVERIFY(secondPicture > gif.size() / 2);
        whole("GIF87a", "GIF87a" + gif.mid(6), gif.size());
        cut("GIF cut before its second picture", gif, secondPicture);
        cut("GIF cut inside its colours", gif, 40);
        cut("GIF cut inside its screen's description", gif, 10);
        cut("BMP cut inside its headers", bmp, 16);

        // Nothing else says where it ends: such bytes are no picture once the connection ended them.
        QTest::newRow("not judged: an icon") << QByteArray("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14) << int(Kind::notJudged)
                                            << qsizetype(0);
        QTest::newRow("not judged: an SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << int(Kind::notJudged)
                                           << qsizetype(0);
        QTest::newRow("not judged: a GIF's unknown block") << "GIF89a" + gif.mid(6, 7 + 384) + "\x99" << int(Kind::notJudged)
                                                          << qsizetype(0);
        QTest::newRow("not judged: a BMP's unknown header") << "BM" + QByteArray("\x40\0\0\0\0\0\0\0\x36\0\0\0\x11\0\0\0", 16)
                                                           << int(Kind::notJudged) << qsizetype(0);
        QTest::newRow("not judged: text") << QByteArray("plain text") << int(Kind::notJudged) << qsizetype(0);
        QTest::newRow("not judged: nothing") << QByteArray() << int(Kind::notJudged) << qsizetype(0);
        QTest::newRow("not judged: a JPEG's start alone") << QByteArray("\xFF\xD8", 2) << int(Kind::notJudged) << qsizetype(0);
        QTest::newRow("not judged: a segment shorter than its length field")
            << QByteArray("\xFF\xD8\xFF\xE0\x00\x01\xFF\xD9", 8) << int(Kind::notJudged) << qsizetype(0);
    }
    void aPictureEndsWhereItsFormatSays() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(qsizetype, end);
        QCOMPARE(ui::endsBeforeItsFormatEnds(bytes), kind != int(ui::PictureEnd::Kind::whole));
        const ui::PictureEnd found = ui::pictureEnd(bytes);
        QCOMPARE(int(found.kind), kind);
        if (found.kind == ui::PictureEnd::Kind::whole)
            QCOMPARE(found.end, end);
    }

    // Every cut of a picture, wherever it falls, is a cut; the whole picture is whole, with a motion
    // photo's video after it too.
    void everyCutIsCut_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("signature");  // the bytes that say the format
        const Pictures& p = Pictures::made();
        QTest::newRow("JPEG") << p.jpeg << qsizetype(3);
        QTest::newRow("EXIF thumbnail") << p.exif.bytes << qsizetype(3);
        QTest::newRow("progressive JPEG") << p.progressive << qsizetype(3);
        QTest::newRow("restart markers") << p.restarts << qsizetype(3);
        QTest::newRow("PNG") << p.png << qsizetype(8);
        QTest::newRow("GIF") << p.gif << qsizetype(6);
        QTest::newRow("BMP") << p.bmp << qsizetype(2);
    }
    void everyCutIsCut() {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, signature);
        for (qsizetype keep = signature; keep < bytes.size(); ++keep) {
            if (!ui::endsBeforeItsFormatEnds(bytes.first(keep)))
                QFAIL(qPrintable(QStringLiteral("%1 of %2 bytes taken for whole").arg(keep).arg(bytes.size())));
        }
        const QByteArray withVideo = bytes + test::motionPhotoTail(8 * 1024);
        const ui::PictureEnd found = ui::pictureEnd(withVideo);
        QCOMPARE(int(found.kind), int(ui::PictureEnd::Kind::whole));
        QCOMPARE(found.end, bytes.size());
    }
};

QUILLMOOR_TEST_MAIN(TestBoundedImages)
}  // namespace tst_boundedimages

#include "tst_boundedimages.moc"
