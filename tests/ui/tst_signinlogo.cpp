// The sign-in emblem's turning layers: composed in one pass they give the picture of the two layers drawn
// in turn, pixel for pixel, also where the turned layers reach past the picture's edges; a covered middle
// is left out and nothing else; the opaque middle of a picture reaches the nearest translucent pixel; the
// halo taken one pixel a point at 2× and 3× is the halo within two steps at every device pixel.
#include "TestMain.h"
#include "shell/AnimatedLogo.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/ImageMix.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTest>
#include <QtMath>

#include <cmath>

namespace tst_signinlogo {

using namespace quillmoor;

namespace {

// Source over for premultiplied pixels, channel by channel, with the raster engine's rounding of x·a/255.
quint32 over(quint32 dst, quint32 src) {
    const quint32 a = 255 - (src >> 24);
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 t = ((dst >> shift) & 0xffu) * a;
        out |= (((src >> shift) & 0xffu) + ((t + (t >> 8) + 0x80u) >> 8)) << shift;
    }
    return out;
}

// The layers drawn one after the other, as the emblem drew them before: one layer over `dst`, row by
// row over the columns within its reach, out-of-picture samples skipped, source over.
void drawTurnedInTurn(QImage& dst, const TurnedLayer& layer, QPointF centre, double degrees) {
    const QImage& src = layer.image;
    const double a = qDegreesToRadians(degrees);
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const int sw = src.width();
    const int sh = src.height();
    constexpr double kOne = 65536.0;
    const qint64 stepX = qint64(std::llround(cs * kOne));
    const qint64 stepY = qint64(std::llround(-sn * kOne));
    const auto span = [&](int y, int from, int to) {
        const double dy = y + 0.5 - centre.y();
        const double dx0 = from + 0.5 - centre.x();
        qint64 sx = qint64(std::floor((cs * dx0 + sn * dy + sw / 2.0) * kOne));
        qint64 sy = qint64(std::floor((-sn * dx0 + cs * dy + sh / 2.0) * kOne));
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(y));
        for (int x = from; x < to; ++x, sx += stepX, sy += stepY) {
            const qint64 ix = sx >> 16;
            const qint64 iy = sy >> 16;
            if (quint64(ix) >= quint64(sw) || quint64(iy) >= quint64(sh))
                continue;
            const quint32 px = reinterpret_cast<const quint32*>(src.constScanLine(int(iy)))[ix];
            const quint32 alpha = px >> 24;
            if (alpha == 0)
                continue;
            out[x] = alpha == 255 ? px : over(out[x], px);
        }
    };
    for (int y = 0; y < dst.height(); ++y) {
        const double dy = y + 0.5 - centre.y();
        if (std::abs(dy) > layer.outer)
            continue;
        const auto reach = [&](double radius) { return std::sqrt(std::max(0.0, radius * radius - dy * dy)); };
        const int left = std::clamp(int(std::floor(centre.x() - reach(layer.outer))), 0, dst.width());
        const int right = std::clamp(int(std::ceil(centre.x() + reach(layer.outer))), 0, dst.width());
        if (std::abs(dy) < layer.inner) {
            const int holeLeft = std::clamp(int(std::ceil(centre.x() - reach(layer.inner))), left, right);
            const int holeRight = std::clamp(int(std::floor(centre.x() + reach(layer.inner))), holeLeft, right);
            span(y, left, holeLeft);
            span(y, holeRight, right);
        } else {
            span(y, left, right);
        }
    }
}

// A blurred-looking round layer with colour varying round the turn (so turning shows), as the emblem's:
// a ring (with an empty middle) or a disc; partly opaque and partly translucent.
TurnedLayer roundLayer(int side, bool ring) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient hue(side / 2.0, side / 2.0, 90);
    hue.setColorAt(0.0, QColor(255, 255, 255, 40));
    hue.setColorAt(0.3, QColor(120, 200, 255, 255));
    hue.setColorAt(0.7, QColor(90, 90, 90, 12));
    hue.setColorAt(1.0, QColor(255, 255, 255, 40));
    if (ring) {
        p.setPen(QPen(QBrush(hue), side / 6.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(side / 6.0, side / 6.0, side * 2 / 3.0, side * 2 / 3.0));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(hue);
        p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    }
    p.end();
    return turnedLayer(image);
}

QImage inTurn(QSize size, QPointF centre, const TurnedLayer& under, double underDegrees, const TurnedLayer& over,
              double overDegrees) {
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    drawTurnedInTurn(expected, under, centre, underDegrees);
    drawTurnedInTurn(expected, over, centre, overDegrees);
    return expected;
}

}  // namespace

class TestSignInLogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onePassIsTheLayersDrawnInTurn_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("underDegrees");
        QTest::addColumn<double>("overDegrees");
        QTest::newRow("unturned") << QSize(248, 248) << QPointF(124, 124) << 0.0 << 0.0;
        QTest::newRow("turned apart") << QSize(248, 248) << QPointF(124, 124) << 37.4 << 212.25;
        QTest::newRow("nearly a full turn") << QSize(248, 248) << QPointF(124, 124) << 359.95 << 90.0;
        // The layers reach past every edge of a smaller picture, off its centre.
        QTest::newRow("past the edges") << QSize(150, 120) << QPointF(70.5, 64.0) << 123.0 << 301.7;
        QTest::newRow("twice the size") << QSize(496, 496) << QPointF(248, 248) << 12.0 << 250.0;
    }
    void onePassIsTheLayersDrawnInTurn() {
        QFETCH(QSize, size);
        QFETCH(QPointF, centre);
        QFETCH(double, underDegrees);
        QFETCH(double, overDegrees);
        const int side = size.width() > 300 ? 520 : 260;
        const TurnedLayer ring = roundLayer(side, true);
        const TurnedLayer glow = roundLayer(side + 40, false);
        QVERIFY(ring.inner > 10.0);
        QImage actual(size, QImage::Format_ARGB32_Premultiplied);
        actual.fill(0xdeadbeef);  // every pixel is written
        drawTurnedLayers(actual, centre, ring, underDegrees, glow, overDegrees);
        QCOMPARE(actual, inTurn(size, centre, ring, underDegrees, glow, overDegrees));
    }

    void aCoveredMiddleIsLeftOutAndNothingElse() {
        const QSize size(248, 248);
        const QPointF centre(124, 124);
        const TurnedLayer ring = roundLayer(260, true);
        const TurnedLayer glow = roundLayer(300, false);
        const double covered = 68.3;
        QImage actual(size, QImage::Format_ARGB32_Premultiplied);
        drawTurnedLayers(actual, centre, ring, 200.0, glow, 15.0, covered);
        const QImage expected = inTurn(size, centre, ring, 200.0, glow, 15.0);
        int leftOut = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (actual.pixel(x, y) == expected.pixel(x, y))
                    continue;
                QVERIFY2(std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < covered, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                QCOMPARE(reinterpret_cast<const quint32*>(actual.constScanLine(y))[x], 0u);
                ++leftOut;
            }
        }
        // Most of the covered disc is skipped (only the ring's own empty middle was before).
        QVERIFY(leftOut > 0.8 * M_PI * (covered * covered - ring.inner * ring.inner));
    }

    void opaqueRadiusReachesTheNearestTranslucentPixel_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("radius");
        QImage disc(120, 100, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        {
            QPainter p(&disc);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 30, 60));
            p.drawEllipse(QPointF(60, 50), 37.3, 37.3);
            p.setBrush(QColor(255, 255, 255, 30));  // a faint halo beyond it
            p.drawEllipse(QPointF(60, 50), 45, 45);
        }
        QImage speck = disc;
        speck.setPixel(70, 58, qRgba(10, 10, 10, 200));
        // The disc's antialiased edge: the first translucent pixel centres lie just inside 37.3.
        QTest::newRow("disc") << disc << -1.0;
        QTest::newRow("translucent speck inside") << speck << std::hypot(10.5, 8.5);
        QImage opaque(64, 64, QImage::Format_ARGB32_Premultiplied);
        opaque.fill(QColor(20, 20, 20));
        QTest::newRow("all opaque") << opaque << std::hypot(32.0, 32.0);
        QImage clear(64, 64, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("all transparent") << clear << std::hypot(0.5, 0.5);
    }
    void opaqueRadiusReachesTheNearestTranslucentPixel() {
        QFETCH(QImage, image);
        QFETCH(double, radius);
        const double found = opaqueRadius(image);
        if (radius >= 0.0)
            QCOMPARE(found, radius);
        // Every pixel whose centre lies nearer is opaque.
        const QPointF c(image.width() / 2.0, image.height() / 2.0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) < found)
                    QCOMPARE(qAlpha(image.pixel(x, y)), 255);
        if (radius < 0.0) {
            QVERIFY(found > 35.0 && found < 37.3);
        }
    }

    // The emblem's halo (a glow blurred by 22 points, or 32 while hovered, round a 140-point logo) is
    // blended once a point at 2× and more: each point the mean of its pixels. Drawn back scaled
    // unfiltered, it is the halo within two steps at every device pixel, at the picture's odd edges too.
    void theHaloOnePixelAPointIsTheHaloWithinTwoSteps_data() {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("blur");
        QTest::newRow("2x") << 2 << 0.25 << 22.0;
        QTest::newRow("2x hovered") << 2 << 0.35 << 32.0;
        QTest::newRow("3x") << 3 << 0.25 << 22.0;
    }
    void theHaloOnePixelAPointIsTheHaloWithinTwoSteps() {
        QFETCH(int, repeat);
        QFETCH(double, alpha);
        QFETCH(double, blur);
        // 247 points and a part: the last point is cut short at 2×.
        QImage halo(QSize(495, 495) * repeat / 2, QImage::Format_ARGB32_Premultiplied);
        halo.setDevicePixelRatio(repeat);
        halo.fill(Qt::transparent);
        {
            QPainter p(&halo);
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF c = QRectF(QPointF(), halo.deviceIndependentSize()).center();
            ui::paintShadow(p, QRectF(c - QPointF(70, 70), QSizeF(140, 140)), 0, ui::ShadowSpec{ui::white(alpha), blur, {}},
                            ui::Silhouette::Ellipse);
        }
        halo.setDevicePixelRatio(1.0);
        const QImage points = ui::pointMeans(halo, repeat);
        QCOMPARE(points.size(), QSize((halo.width() + repeat - 1) / repeat, (halo.height() + repeat - 1) / repeat));
        int worst = 0;
        for (int y = 0; y < halo.height(); ++y)
            for (int x = 0; x < halo.width(); ++x) {
                const QRgb a = halo.pixel(x, y), b = points.pixel(x / repeat, y / repeat);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        // Not all transparent: the glow is there to compare.
        QVERIFY(qAlpha(points.pixel(points.width() / 2 - 75, points.height() / 2)) > 0);
    }
};

QUILLMOOR_TEST_MAIN(TestSignInLogo)
}  // namespace tst_signinlogo

#include "tst_signinlogo.moc"
