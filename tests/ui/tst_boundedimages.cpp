// The picture limits say what they do: the pixel bound (40 megapixels) is the limit that applies to
// every picture within it, whatever Qt's own allocation limit would have refused, and every picture
// refused gets a message saying why. Sizes around the limit, as PNGs made without holding their
// pixels (one blank row deflated again and again), or as a header alone where nothing is decoded.
#include "TestMain.h"
#include "TestSupport.h"
#include "ui/BoundedImages.h"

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
};

QUILLMOOR_TEST_MAIN(TestBoundedImages)
}  // namespace tst_boundedimages

#include "tst_boundedimages.moc"
