// The row kernels the sign-in screen composes its frames with: every width takes the eight- and
// four-pixels-at-a-time loops and the pixel-by-pixel rest in some mix, and each pixel comes out the
// same whichever loop it falls to. Blends give what a painter's source-over gives; the one- and
// two-stage mixes stay within a step of the exact mix and dither by column alone; written rows hold what was written;
// samples along a turned line are the picture's nearest pixels.
#include "TestMain.h"
#include "ui/ImageMix.h"
#include "ui/RowBlend.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <vector>

namespace tst_rowkernels {

using namespace quillmoor;

namespace {

// Random premultiplied pixels, a third of them transparent and a sixth opaque.
std::vector<quint32> premultiplied(int n, QRandomGenerator& random) {
    std::vector<quint32> pixels(static_cast<size_t>(n));
    for (quint32& p : pixels) {
        const int kind = random.bounded(6);
        const quint32 alpha = kind < 2 ? 0u : kind == 2 ? 255u : random.bounded(1u, 255u);
        QColor colour(random.bounded(256), random.bounded(256), random.bounded(256));
        colour.setAlpha(int(alpha));
        p = qPremultiply(colour.rgba());
    }
    return pixels;
}

std::vector<quint32> opaque(int n, QRandomGenerator& random) {
    std::vector<quint32> pixels(static_cast<size_t>(n));
    for (quint32& p : pixels)
        p = 0xff000000u | random.bounded(0x1000000u);
    return pixels;
}

QImage row(std::vector<quint32>& pixels, QImage::Format format) {
    return QImage(reinterpret_cast<uchar*>(pixels.data()), int(pixels.size()), 1, int(pixels.size() * 4), format);
}

int channel(quint32 pixel, int c) { return int((pixel >> (8 * c)) & 0xffu); }

}  // namespace

class TestRowKernels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 100})
            QTest::addRow("%d", width) << width;
    }

    void blendsGiveWhatAPainterGives_data() { widths_data(); }
    void blendsGiveWhatAPainterGives() {
        QFETCH(int, width);
        QRandomGenerator random(static_cast<quint32>(width));
        std::vector<quint32> src = premultiplied(width, random);
        std::vector<quint32> dst = opaque(width, random);

        std::vector<quint32> blended = dst;
        ui::blendOver(blended.data(), src.data(), width);
        std::vector<quint32> painted = dst;
        {
            QImage target = row(painted, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&target);
            p.drawImage(0, 0, row(src, QImage::Format_ARGB32_Premultiplied));
        }
        QCOMPARE(blended, painted);

        // One colour throughout, translucent and opaque.
        for (const quint32 colour : {0x40302010u, 0x80402010u, 0xff336699u}) {
            std::vector<quint32> filled = dst;
            ui::blendColour(filled.data(), colour, width);
            std::vector<quint32> fill(static_cast<size_t>(width), colour);
            std::vector<quint32> expected = dst;
            ui::blendOver(expected.data(), fill.data(), width);
            QCOMPARE(filled, expected);
        }

        // Measured into runs, blended over a part of the row.
        std::vector<quint32> runs = src;
        std::fill(runs.begin() + width / 2, runs.end(), 0x80402010u);
        ui::RowRuns measured;
        ui::measureRuns(runs.data(), width, measured);
        std::vector<quint32> byRuns = dst;
        ui::blendRuns(byRuns.data(), runs.data(), measured, 1, width);
        std::vector<quint32> byPixels = dst;
        ui::blendOver(byPixels.data() + 1, runs.data() + 1, width - 1);
        QCOMPARE(byRuns, byPixels);
    }

    void rowsAreWidenedAndWrittenWhole_data() { widths_data(); }
    void rowsAreWidenedAndWrittenWhole() {
        QFETCH(int, width);
        QRandomGenerator random(static_cast<quint32>(width) + 7);
        const std::vector<quint32> in = opaque(width, random);
        for (int repeat : {1, 2, 3}) {
            std::vector<quint32> out(static_cast<size_t>(width), 0u);
            ui::widenRow(in.data(), repeat, out.data(), width);
            for (int x = 0; x < width; ++x)
                QCOMPARE(out[size_t(x)], in[size_t(x / repeat)]);
        }
        // From every alignment of the target.
        for (int offset = 0; offset < 8; ++offset) {
            std::vector<quint32> out(static_cast<size_t>(width) + 8, 0u);
            ui::writeRow(out.data() + offset, in.data(), width);
            ui::rowsWritten();
            QVERIFY(std::equal(in.begin(), in.end(), out.begin() + offset));
            QVERIFY(std::all_of(out.begin(), out.begin() + offset, [](quint32 p) { return p == 0; }));
            QVERIFY(std::all_of(out.begin() + offset + width, out.end(), [](quint32 p) { return p == 0; }));
        }
    }

    void samplesAlongALineAreThePicturesNearestPixels_data() { widths_data(); }
    void samplesAlongALineAreThePicturesNearestPixels() {
        QFETCH(int, width);
        QRandomGenerator random(static_cast<quint32>(width) + 11);
        const int side = 120;
        std::vector<quint32> picture = premultiplied(side * side, random);
        // Some of alpha 0 but not black (a blur's rounding can leave them): left out, as a painter does.
        for (size_t i = 0; i < picture.size(); i += 7)
            if ((picture[i] >> 24) == 0)
                picture[i] = 0x00030201u;
        const auto* bits = reinterpret_cast<const uchar*>(picture.data());
        // Lines turned every way through the picture's middle, in 16.16 fixed point, all inside it.
        for (const double degrees : {0.0, 17.0, 90.0, 133.5, 200.0, 301.7}) {
            const double turn = degrees * M_PI / 180.0;
            const qint64 stepX = qint64(std::llround(std::cos(turn) * 65536.0));
            const qint64 stepY = qint64(std::llround(-std::sin(turn) * 65536.0));
            const qint64 x = qint64((side / 2.0 + 0.37) * 65536.0) - stepX * width / 2;
            const qint64 y = qint64((side / 2.0 - 0.21) * 65536.0) - stepY * width / 2;
            std::vector<quint32> expected(static_cast<size_t>(width));
            for (int i = 0; i < width; ++i) {
                const quint32 sample = picture[size_t(((y + i * stepY) >> 16) * side + ((x + i * stepX) >> 16))];
                expected[size_t(i)] = (sample >> 24) == 0 ? 0u : sample;
            }
            std::vector<quint32> written(static_cast<size_t>(width), 0xdeadbeefu);
            ui::sampleLine(written.data(), width, bits, side * 4, x, y, stepX, stepY, false);
            QCOMPARE(written, expected);
            const std::vector<quint32> under = opaque(width, random);
            std::vector<quint32> blended = under;
            ui::sampleLine(blended.data(), width, bits, side * 4, x, y, stepX, stepY, true);
            std::vector<quint32> over = under;
            ui::blendOver(over.data(), expected.data(), width);
            QCOMPARE(blended, over);
        }
    }

    // The one-stage mix (the emblem's turned steps): each channel the exact mix rounded down after a
    // dither below a step, the same for each column of four, and nothing where both rows hold nothing
    // (the ring's middle and corners).
    void mixedRowsAreTheMixDitheredAndEmptyWhereBothAre_data() { widths_data(); }
    void mixedRowsAreTheMixDitheredAndEmptyWhereBothAre() {
        QFETCH(int, width);
        QRandomGenerator random(static_cast<quint32>(width) + 23);
        // Stretches of eleven pixels: one of each three empty in both rows, one empty in the first.
        std::vector<quint32> a = premultiplied(width, random), b = premultiplied(width, random);
        for (int x = 0; x < width; ++x) {
            if (x / 11 % 3 == 1)
                b[size_t(x)] = 0;
            if (x / 11 % 3 != 0)
                a[size_t(x)] = 0;
        }
        for (const quint32 weight : {0u, 77u, 200u, 256u}) {
            for (int y = 0; y < 4; ++y) {
                std::vector<quint32> out(static_cast<size_t>(width), 0xdeadbeefu);
                ui::mixRow(a.data(), b.data(), weight, y, out.data(), width);
                for (int x = 0; x < width; ++x) {
                    const QString at = QStringLiteral("x %1 weight %2 row %3").arg(x).arg(weight).arg(y);
                    if (a[size_t(x)] == 0 && b[size_t(x)] == 0)
                        QVERIFY2(out[size_t(x)] == 0, qPrintable(at));
                    for (int c = 0; c < 4; ++c) {
                        const double exact = (channel(a[size_t(x)], c) * (256.0 - weight) + channel(b[size_t(x)], c) * weight) / 256.0;
                        const int got = channel(out[size_t(x)], c);
                        QVERIFY2(got >= std::floor(exact) && got <= std::floor(exact) + 1 && got < exact + 1.0, qPrintable(at));
                    }
                }
                // The dither by column: one pixel mixed alone in column 0 is what the row gave there.
                for (int x = 0; x < width; x += 4) {
                    quint32 alone = 0;
                    ui::mixRow(a.data() + x, b.data() + x, weight, y, &alone, 1);
                    QCOMPARE(alone, out[size_t(x)]);
                }
            }
        }
    }

    void theTwoStageMixIsTheMixDitheredByColumn_data() { widths_data(); }
    void theTwoStageMixIsTheMixDitheredByColumn() {
        QFETCH(int, width);
        // Four pixels repeated: each column of the dither sees the same pixels all along the row.
        QRandomGenerator random(static_cast<quint32>(width) + 11);
        const std::vector<quint32> pattern[4] = {opaque(4, random), opaque(4, random), opaque(4, random), opaque(4, random)};
        std::vector<quint32> rows[4];
        for (int i = 0; i < 4; ++i)
            for (int x = 0; x < width; ++x)
                rows[i].push_back(pattern[i][size_t(x % 4)]);
        for (const quint32 weight : {0u, 1u, 77u, 128u, 255u, 256u}) {
            std::vector<qint16> upper(static_cast<size_t>(width) * 4);
            std::vector<qint16> lower(static_cast<size_t>(width) * 4);
            ui::mixRowFine(rows[0].data(), rows[1].data(), weight, upper.data(), width);
            ui::mixRowFine(rows[2].data(), rows[3].data(), weight, lower.data(), width);
            for (const quint32 t : {0u, 64u, 200u}) {
                for (int y = 0; y < 4; ++y) {
                    std::vector<quint32> out(static_cast<size_t>(width));
                    ui::lerpRowDithered(upper.data(), lower.data(), t, y, out.data(), width);
                    for (int x = 0; x < width; ++x) {
                        QCOMPARE(out[size_t(x)], out[size_t(x % 4)]);
                        for (int c = 0; c < 4; ++c) {
                            const auto mix = [&](int a, int b) {
                                return (channel(rows[a][size_t(x)], c) * (256.0 - weight) + channel(rows[b][size_t(x)], c) * weight) / 256.0;
                            };
                            const double exact = mix(0, 1) + (mix(2, 3) - mix(0, 1)) * t / 256.0;
                            const int got = channel(out[size_t(x)], c);
                            QVERIFY2(std::abs(got - exact) < 1.0 + 1e-9,
                                     qPrintable(QStringLiteral("x %1 channel %2: %3 for %4").arg(x).arg(c).arg(got).arg(exact)));
                        }
                    }
                }
            }
        }
    }
};

QUILLMOOR_TEST_MAIN(TestRowKernels)
}  // namespace tst_rowkernels

#include "tst_rowkernels.moc"
