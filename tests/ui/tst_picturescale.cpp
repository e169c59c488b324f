// Blurred and cached pictures at every scale: each glow, shadow, pulse, card picture and frosted
// material that the kit and the screens make once and draw again is painted at 1×, 1.3× and 2× (the
// offscreen screen set to that pixel ratio, as QT_SCALE_FACTOR makes it), and the picture painted at
// 1.3× or 2× must land where the 1× one does, at its size: the box of its painted alpha in points
// within a point of the 1× box on every side, and as much paint in all (alpha over square points).
#include "AnimationTime.h"
#include "ChartSamples.h"
#include "OffscreenScreen.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "dashboard/DashboardMotion.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/GlowModifier.h"
#include "dashboard/PulseDot.h"
#include "orders/OrderStyle.h"
#include "shell/AnimatedLogo.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/DropShadow.h"
#include "ui/FadingPicture.h"
#include "ui/LiftedCard.h"
#include "ui/PaintCache.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_picturescale {

using namespace quillmoor;

namespace {

constexpr QSize kStage(520, 300);

// A widget that paints what it is given, in its own coordinates.
class Probe final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, Probe&)>;
    Probe(QWidget* parent, Paint paint) : QWidget(parent), m_paint(std::move(paint)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(QRect(QPoint(0, 0), kStage));
    }
    ui::PaintCache cache;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, *this);
    }

private:
    Paint m_paint;
};

enum class Producer {
    blurredPicture,
    roundedShadow,
    wideHalo,
    orderCardFrame,
    dropShadow,
    liftedCard,
    cardGlowCached,
    paintCache,
    accentGlow,
    pulseDot,
    breathingGlow,
    revenueMix,
    revenueMixSelected,
    frostedBackdrop,
    fadingPicture,
    symbol,
    signInEmblem,
};

// A shadow to look at: a dark rounded rectangle's, blurred 14 points and dropped 8.
void paintSomeShadow(QPainter& p) {
    ui::paintShadow(p, QRectF(120, 80, 200, 110), 16, ui::ShadowSpec{ui::black(0.6), 14, QPointF(0, 8)});
}

// Puts what `producer` paints on `stage` (a translucent child of a window, nothing else on it).
void build(Producer producer, QWidget* stage) {
    switch (producer) {
    case Producer::blurredPicture:
        // A picture made at the painter's pixel ratio and blurred, drawn at a point.
        new Probe(stage, [](QPainter& p, Probe&) {
            const qreal dpr = p.device()->devicePixelRatioF();
            const QSizeF area(240, 160);
            QImage image((area * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            {
                QPainter q(&image);
                q.setRenderHint(QPainter::Antialiasing);
                q.setPen(QPen(ui::toQColor(Theme::green()), 24));
                q.drawEllipse(QRectF(50, 40, 140, 80));
            }
            ui::blurImage(image, 12 * dpr);
            p.drawImage(QPointF(100, 60), image);
        });
        break;
    case Producer::roundedShadow:
        new Probe(stage, [](QPainter& p, Probe&) { paintSomeShadow(p); });
        break;
    case Producer::wideHalo:
        // Blurred far past a point: made at a reduced scale, then brought to the screen's pixels.
        new Probe(stage, [](QPainter& p, Probe&) {
            ui::paintShadow(p, QRectF(190, 80, 140, 140), 0, ui::ShadowSpec{ui::white(0.35), 32, {}}, ui::Silhouette::Ellipse);
        });
        break;
    case Producer::orderCardFrame:
        new Probe(stage, [](QPainter& p, Probe&) {
            ui::LiftLook look;
            look.restOpacity = look.hoverOpacity = 0.6;
            orders::paintCardFrame(p, QRectF(100, 80, 260, 120), look, 1.0);
        });
        break;
    case Producer::dropShadow: {
        auto* target = new QWidget(stage);
        target->setGeometry(140, 90, 200, 100);
        ui::DropShadow::attach(target, ui::ShadowSpec{ui::black(0.6), 18, QPointF(0, 10)}, 20);
        break;
    }
    case Producer::liftedCard: {
        ui::LiftLook look;
        look.restOpacity = 0.6;
        look.restRadius = 12;
        auto* card = new ui::LiftedCard(look, stage);
        card->setGeometry(140, 90, 220, 110);
        break;
    }
    case Producer::cardGlowCached: {
        ui::CardStyle style;
        style.glow = ui::ShadowSpec{ui::withOpacity(ui::toQColor(Theme::purple()), 0.5), 20, {}};
        style.shadow = ui::ShadowSpec{ui::black(0.5), 10, QPointF(0, 6)};
        auto* card = new ui::Card(style, stage);
        card->setGeometry(150, 90, 200, 100);
        card->setPaintCached(true);
        break;
    }
    case Producer::paintCache:
        // A layer kept at the widget's pixels and copied into each paint.
        new Probe(stage, [](QPainter& p, Probe& probe) {
            probe.cache.paint(p, probe, {1.0}, [](QPainter& layer) {
                layer.setRenderHint(QPainter::Antialiasing);
                paintSomeShadow(layer);
            });
        });
        break;
    case Producer::accentGlow:
        new Probe(stage, [](QPainter& p, Probe&) {
            dashboard::GlowModifier(ui::toQColor(Theme::green())).paint(p, QRectF(200, 80, 60, 8), 4);
        });
        break;
    case Producer::pulseDot:
        new Probe(stage, [](QPainter& p, Probe&) {
            // At rest and a third into its pulse (the halo grown and fading).
            dashboard::PulseDot::paint(p, QPointF(200, 120), ui::toQColor(Theme::green()), -1.0);
            dashboard::PulseDot::paint(p, QPointF(300, 120), ui::toQColor(Theme::green()), dashboard::PulseDot::kPeriod / 3);
        });
        break;
    case Producer::breathingGlow:
        // Frames of a never-ending glow, each a blurred shape made once per pixel ratio.
        new Probe(stage, [](QPainter& p, Probe&) {
            static dashboard::AmbientFrames glows(40, [](QPainter& glow, double amount) {
                const double grow = 1.0 + 0.3 * std::max(amount, 0.0);
                ui::paintShadow(glow, QRectF(-16 * grow, -16 * grow, 32 * grow, 32 * grow), 8 * grow,
                                ui::ShadowSpec{ui::withOpacity(ui::toQColor(Theme::purple()), 0.8), 6, QPointF()});
            });
            glows.paint(p, QPointF(180, 130), -1.0);
            glows.paint(p, QPointF(320, 130), 0.5);
        });
        break;
    case Producer::revenueMix:
    case Producer::revenueMixSelected: {
        auto* donut = new dashboard::DonutChartView(stage);
        donut->setData(test::charts::revenueCategories());
        donut->setGeometry(20, 20, 480, 240);
        if (producer == Producer::revenueMixSelected)
            donut->toggleSelection(1);
        break;
    }
    case Producer::frostedBackdrop: {
        // What lies under an overlay, blurred: a bright disc under the overlay's left half.
        new Probe(stage, [](QPainter& p, Probe&) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(150, 90, 100, 100));
        });
        auto* overlay = new Probe(stage, [](QPainter& p, Probe& self) { p.drawImage(QPointF(0, 0), ui::blurredBackdrop(self, 24)); });
        overlay->setGeometry(100, 40, 320, 200);
        break;
    }
    case Producer::fadingPicture: {
        // The last look of a replaced widget (its grab, at the screen's pixels), laid where it stood.
        Probe shadow(nullptr, [](QPainter& p, Probe&) { paintSomeShadow(p); });
        auto* picture = new ui::FadingPicture(shadow.grab(), stage);
        picture->setGeometry(QRect(QPoint(0, 0), kStage));
        picture->setOpacity(0.8);
        break;
    }
    case Producer::symbol:
        new Probe(stage, [](QPainter& p, Probe& probe) {
            p.drawPixmap(QPointF(200, 100), ui::Symbols::pixmap(u"shippingbox.fill", 40, Qt::white, probe.devicePixelRatioF()));
        });
        break;
    case Producer::signInEmblem: {
        auto* emblem = new AnimatedLogoWithGradient(false, stage);
        emblem->move(130, 20);
        break;
    }
    }
}

// Where a picture has paint, in points: the box of its pixels with alpha above a sixteenth, and the
// paint in all (alpha summed over square points).
struct Footprint {
    QRectF box;
    double paint = 0.0;
};

Footprint footprint(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double dpr = picture.devicePixelRatio();
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            sum += alpha;
            if (alpha < 16)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Footprint f;
    f.paint = sum / 255.0 / (dpr * dpr);
    if (right >= 0)
        f.box = QRectF(left / dpr, top / dpr, (right + 1 - left) / dpr, (bottom + 1 - top) / dpr);
    return f;
}

// What `producer` paints with the screen at `dpr` pixels a point: the stage's picture at its pixels.
QImage pictureAt(Producer producer, double dpr) {
    test::setOffscreenScreen(QSize(1000, 800), dpr);
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(kStage + QSize(40, 40));
    auto* stage = new QWidget(&window);
    stage->setAttribute(Qt::WA_TranslucentBackground);
    stage->setGeometry(QRect(QPoint(20, 20), kStage));
    build(producer, stage);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    test::step(0);
    // What the window paints over the stage: a shadow lives where it has room, which may be in the
    // window rather than on the stage that holds its target.
    const QPixmap grab = window.grab(stage->geometry());
    if (std::abs(grab.devicePixelRatio() - dpr) > 1e-3)
        return {};
    return grab.toImage();
}

// Of the 2 × 2 blocks of device pixels (whole points at 2×) where a picture is translucent, the share
// whose four pixels are not all alike. A picture made at one pixel a point and drawn at 2× has none:
// each of its pixels covers a whole block.
double finerThanPoints(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto translucent = [](QRgb px) { return qAlpha(px) > 0 && qAlpha(px) < 230; };
    int blocks = 0, finer = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(image.constScanLine(y + 1));
        for (int x = 0; x + 1 < image.width(); x += 2) {
            if (!translucent(a[x]) || !translucent(a[x + 1]) || !translucent(b[x]) || !translucent(b[x + 1]))
                continue;
            ++blocks;
            if (a[x] != a[x + 1] || a[x] != b[x] || a[x] != b[x + 1])
                ++finer;
        }
    }
    return blocks ? double(finer) / blocks : 0.0;
}

QString describe(const Footprint& f) {
    return QStringLiteral("box (%1, %2) to (%3, %4), paint %5")
        .arg(f.box.left(), 0, 'f', 2)
        .arg(f.box.top(), 0, 'f', 2)
        .arg(f.box.right(), 0, 'f', 2)
        .arg(f.box.bottom(), 0, 'f', 2)
        .arg(f.paint, 0, 'f', 0);
}

}  // namespace

class TestPictureScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::Animations::setEnabled(false); }
    void cleanupTestCase() { test::setOffscreenScreen(QSize(800, 800), 1.0); }

    void pictureLandsWhereItDoesAtOneTimes_data() {
        QTest::addColumn<Producer>("producer");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("soft");
        // `soft`: a blurred picture, translucent and smooth throughout, whose pixels at 2× are its own.
        // (The pulse dot's halo is a flat disc, the symbol crisp, and the sign-in emblem keeps its
        // halo one pixel a point at 2× on purpose: the mean of its pixels, blended once a point.)
        const struct {
            const char* name;
            Producer producer;
            bool soft;
        } producers[] = {{"blurred picture", Producer::blurredPicture, true},
                         {"rounded shadow", Producer::roundedShadow, true},
                         {"wide halo", Producer::wideHalo, true},
                         {"order card frame", Producer::orderCardFrame, true},
                         {"drop shadow", Producer::dropShadow, true},
                         {"lifted card", Producer::liftedCard, true},
                         {"cached card with glow", Producer::cardGlowCached, true},
                         {"paint cache", Producer::paintCache, true},
                         {"accent glow", Producer::accentGlow, true},
                         {"pulse dot", Producer::pulseDot, false},
                         {"breathing glow", Producer::breathingGlow, true},
                         {"revenue mix", Producer::revenueMix, true},
                         {"revenue mix selected", Producer::revenueMixSelected, true},
                         {"frosted backdrop", Producer::frostedBackdrop, true},
                         {"fading picture", Producer::fadingPicture, true},
                         {"symbol", Producer::symbol, false},
                         {"sign-in emblem", Producer::signInEmblem, false}};
        for (const auto& p : producers)
            for (double dpr : {1.3, 2.0})
                QTest::addRow("%s at %gx", p.name, dpr) << p.producer << dpr << p.soft;
    }
    void pictureLandsWhereItDoesAtOneTimes() {
        QFETCH(Producer, producer);
        QFETCH(double, dpr);
        QFETCH(bool, soft);
        const QImage reference = pictureAt(producer, 1.0);
        const QImage scaled = pictureAt(producer, dpr);
        QVERIFY(!reference.isNull() && !scaled.isNull());
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        reference.save(test::screenshotPath(QStringLiteral("picturescale-%1-reference").arg(tag)));
        scaled.save(test::screenshotPath(QStringLiteral("picturescale-%1").arg(tag)));

        const Footprint at1 = footprint(reference);
        const Footprint atScale = footprint(scaled);
        const QString both = QStringLiteral("1x: %1; %2x: %3").arg(describe(at1)).arg(dpr).arg(describe(atScale));
        QVERIFY2(!at1.box.isEmpty(), qPrintable(both));
        const double worst = std::max({std::abs(at1.box.left() - atScale.box.left()), std::abs(at1.box.top() - atScale.box.top()),
                                       std::abs(at1.box.right() - atScale.box.right()),
                                       std::abs(at1.box.bottom() - atScale.box.bottom())});
        // Within a point, and a point more for what the blur's steps round differently at each scale.
        QVERIFY2(worst <= 2.0, qPrintable(both));
        QVERIFY2(std::abs(atScale.paint - at1.paint) <= 0.03 * at1.paint, qPrintable(both));
        // Made at the screen's pixels, not at one pixel a point and drawn scaled up.
        if (soft && dpr == 2.0) {
            const double finer = finerThanPoints(scaled);
            QVERIFY2(finer >= 0.25, qPrintable(QStringLiteral("%1 of the translucent blocks have detail finer than a point").arg(finer)));
        }
    }
};

QUILLMOOR_TEST_MAIN(TestPictureScale)
}  // namespace tst_picturescale

#include "tst_picturescale.moc"
