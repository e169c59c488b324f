#include "shell/AnimatedLogo.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"
#include "ui/ImageMix.h"
#include "ui/Resources.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace quillmoor {

namespace {

constexpr int kLogoSide = 140;
constexpr double kPulseAmplitude = 0.03;
constexpr double kReferenceEpoch = 978307200.0;  // 2001-01-01T00:00:00Z in Unix seconds

// Seconds since the reference date, on the kit's clock (the date is read once; the clock moves it on).
double secondsSinceReference() {
    static const double offset =
        double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceEpoch - ui::FrameClock::shared().now();
    return offset + ui::FrameClock::shared().now();
}

// A ring or disc of `side` with an angular gradient of `colors`, blurred by `radius`, on a square
// canvas with room for the blur.
QImage gradientCircle(int side, const QList<QColor>& colors, bool ring, double lineWidth, double radius, qreal dpr) {
    const double margin = ui::blurMargin(radius);
    const int full = int(std::ceil(side + 2 * margin));
    QImage img(QSize(full, full) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(full / 2.0, full / 2.0);
        // Clockwise from the top, colours evenly spaced round the full turn.
        QConicalGradient g(c, 90.0);
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(1.0 - double(i) / (colors.size() - 1), colors.at(i));
        g.setColorAt(0.0, colors.first());
        const QRectF box(c.x() - side / 2.0, c.y() - side / 2.0, side, side);
        if (ring) {
            p.setPen(QPen(QBrush(g), lineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(box);
        }
    }
    ui::blurImage(img, radius * dpr);
    return img;
}

// Source-over of premultiplied pixels (the raster engine's rounding).
quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

// One layer's part of a row: columns [from, to) of row `y` of `out`, sampled from `layer` turned by
// the rotation (cos, sin) about `centre` without filtering, as a turned pixmap draw samples it, stepping
// along the row from column `start` (where the layer's run of columns on this row begins). The first
// layer of a row writes its samples (the row beneath is transparent); a later one blends over.
template <bool kFirst>
void turnSpan(quint32* out, const TurnedLayer& layer, double cs, double sn, QPointF centre, int y, int start, int from,
              int to) {
    if (from >= to)
        return;
    const QImage& src = layer.image;
    const int sw = src.width();
    const int sh = src.height();
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    // Source positions in 16.16 fixed point, stepped along the row.
    constexpr double kOne = 65536.0;
    const qint64 stepX = qint64(std::llround(cs * kOne));
    const qint64 stepY = qint64(std::llround(-sn * kOne));
    const double dy = y + 0.5 - centre.y();
    const double dx0 = start + 0.5 - centre.x();
    qint64 sx = qint64(std::floor((cs * dx0 + sn * dy + sw / 2.0) * kOne)) + (from - start) * stepX;
    qint64 sy = qint64(std::floor((-sn * dx0 + cs * dy + sh / 2.0) * kOne)) + (from - start) * stepY;
    const auto put = [out](int x, quint32 px) {
        const quint32 alpha = px >> 24;
        if (alpha == 0)
            return;
        if constexpr (kFirst)
            out[x] = px;
        else
            out[x] = alpha == 255 ? px : px + byteMul(out[x], 255 - alpha);
    };
    const auto inside = [sw, sh](qint64 ax, qint64 ay) {
        return quint64(ax >> 16) < quint64(sw) && quint64(ay >> 16) < quint64(sh);
    };
    // The samples of a row lie on a straight line: when both ends fall inside the picture, all do.
    const qint64 last = to - 1 - from;
    if (inside(sx, sy) && inside(sx + last * stepX, sy + last * stepY)) {
        // The row beneath is transparent for the first layer: written or blended, a transparent
        // sample leaves the pixel as `put` leaves it.
        ui::sampleLine(out + from, to - from, bits, stride, sx, sy, stepX, stepY, !kFirst);
        return;
    }
    for (int x = from; x < to; ++x, sx += stepX, sy += stepY)
        if (inside(sx, sy))
            put(x, reinterpret_cast<const quint32*>(bits + (sy >> 16) * stride)[sx >> 16]);
}

// Row `y`'s part of a turned layer: the columns within its outer reach less those of its empty middle
// (each run stepped from its own first column), and less those within `covered` of the centre.
template <bool kFirst>
void turnRow(quint32* out, int width, const TurnedLayer& layer, double cs, double sn, double covered, QPointF centre, int y) {
    const double dy = y + 0.5 - centre.y();
    if (std::abs(dy) > layer.outer)
        return;
    // Columns whose centres lie within `radius` of the centre on this row: [first, last).
    const auto within = [&](double radius, int lo, int hi) {
        const double reach = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int first = std::clamp(int(std::ceil(centre.x() - reach)), lo, hi);
        return std::pair(first, std::clamp(int(std::floor(centre.x() + reach)), first, hi));
    };
    const double outer = std::sqrt(std::max(0.0, layer.outer * layer.outer - dy * dy));
    const int left = std::clamp(int(std::floor(centre.x() - outer)), 0, width);
    const int right = std::clamp(int(std::ceil(centre.x() + outer)), 0, width);
    const auto [coverLeft, coverRight] = std::abs(dy) < covered ? within(covered, 0, width) : std::pair(0, 0);
    const auto run = [&](int from, int to) {
        turnSpan<kFirst>(out, layer, cs, sn, centre, y, from, from, std::min(to, coverLeft));
        turnSpan<kFirst>(out, layer, cs, sn, centre, y, from, std::max(from, coverRight), to);
    };
    if (std::abs(dy) < layer.inner) {
        const auto [holeLeft, holeRight] = within(layer.inner, left, right);
        run(left, holeLeft);
        run(holeRight, right);
    } else {
        run(left, right);
    }
}

// The logo's scale in steps of 1/200: the breathing logo is drawn from one cached picture per step.
int scaleStep(double scale) { return int(std::lround(scale * 200.0)); }

// The ring and the glow are turned for steps of this much time (3° of the ring, 2.25° of the glow); a
// frame between two steps mixes the two pictures (the layers are blurred: the mix is the turn).
constexpr double kTurnStepSeconds = 0.25;

// The device pixels a point at `dpr` over which one sample of the turned ring and glow is repeated:
// both are blurred by 18 points and more, so a point holds no detail of theirs, and at 2× they are
// turned, mixed and read once a point (a quarter of the pixels) and drawn scaled, unfiltered.
int turnRepeat(qreal dpr) { return std::clamp(int(std::floor(dpr + 1e-6)), 1, 4); }


}  // namespace

TurnedLayer turnedLayer(QImage image) {
    TurnedLayer layer;
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    double inner = std::numeric_limits<double>::max();
    double outer = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] >> 24) == 0)
                continue;
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            inner = std::min(inner, d);
            outer = std::max(outer, d);
        }
    }
    layer.inner = outer > 0.0 ? std::max(0.0, inner - 1.5) : 0.0;
    layer.outer = outer > 0.0 ? outer + 1.5 : 0.0;
    layer.image = std::move(image);
    return layer;
}

void drawTurnedLayers(QImage& dst, QPointF centre, const TurnedLayer& under, double underDegrees, const TurnedLayer& over,
                      double overDegrees, double covered) {
    const int width = dst.width();
    const double a = qDegreesToRadians(underDegrees);
    const double b = qDegreesToRadians(overDegrees);
    for (int y = 0; y < dst.height(); ++y) {
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(y));
        std::fill_n(out, width, 0u);
        turnRow<true>(out, width, under, std::cos(a), std::sin(a), covered, centre, y);
        turnRow<false>(out, width, over, std::cos(b), std::sin(b), covered, centre, y);
    }
}

// The smallest rectangle that holds every pixel of `image` with any paint (premultiplied: not 0); a
// pixel's rectangle at the top left where none has.
QRect paintedRect(const QImage& image) {
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        const auto* end = row + image.width();
        const auto* first = std::find_if(row, end, [](quint32 p) { return p != 0; });
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                        [](quint32 p) { return p != 0; });
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - row) - 1);
        top = top < 0 ? y : top;
        bottom = y;
    }
    return top < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
}

double opaqueRadius(const QImage& image) {
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    double nearest = std::hypot(cx, cy);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] >> 24) != 255)
                nearest = std::min(nearest, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
    }
    return nearest;
}

AnimatedLogoWithGradient::AnimatedLogoWithGradient(bool success, QWidget* parent)
    : QWidget(parent),
      m_success(success),
      m_entrance(new ui::AnimatedValue(0.0, this)),
      m_ripple(new ui::AnimatedValue(0.0, this)),
      m_turnSteps(kTurnStepSeconds) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    connect(m_entrance, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_ripple, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void AnimatedLogoWithGradient::advance(double seconds) {
    if (m_clockStart < 0)
        m_clockStart = seconds;
    m_turnTime = seconds - m_clockStart;
}

void AnimatedLogoWithGradient::setSuccess(bool success) {
    if (m_success == success)
        return;
    m_success = success;
    update();
}

double AnimatedLogoWithGradient::pulseScale(double seconds) { return 1.0 + kPulseAmplitude * std::sin(1.4 * seconds); }

double AnimatedLogoWithGradient::currentPulse() const {
    // With animations off the pulse rests at its middle, so pictures are repeatable.
    return ui::Animations::enabled() ? pulseScale(secondsSinceReference()) : 1.0;
}

double AnimatedLogoWithGradient::logoScale() const {
    double target;
    if (m_success)
        target = 1.1;
    else if (m_hovering)
        target = 1.08;
    else
        target = currentPulse();
    const double p = m_entrance->value();
    return 0.75 + (target - 0.75) * p;
}

double AnimatedLogoWithGradient::logoOpacity() const { return std::clamp(m_entrance->value(), 0.0, 1.0); }

double AnimatedLogoWithGradient::logoOffsetY() const { return 18.0 * (1.0 - m_entrance->value()); }

void AnimatedLogoWithGradient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_entrance->springTo(1.0, ui::Spring{0.7, 0.75});
    if (m_success) {
        m_pulse = !m_pulse;
        m_ripple->animateTo(1.0, 0.6, ui::easeOut());
    }
}

void AnimatedLogoWithGradient::setHovering(bool hovering) {
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
}

void AnimatedLogoWithGradient::mouseMoveEvent(QMouseEvent* event) {
    const QPointF d = event->position() - QRectF(rect()).center();
    setHovering(std::hypot(d.x(), d.y()) <= kBox / 2.0);
    QWidget::mouseMoveEvent(event);
}

void AnimatedLogoWithGradient::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

const QPixmap& AnimatedLogoWithGradient::logoPixmap(qreal dpr) {
    if (m_logo.isNull() || m_logo.devicePixelRatio() != dpr) {
        QImage img(QSize(kLogoSide, kLogoSide) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(QRectF(0, 0, kLogoSide, kLogoSide));
        p.setClipPath(clip);
        ui::initResources();
        QSvgRenderer svg(QStringLiteral(":/quillmoor-logo"));
        if (svg.isValid()) {
            svg.setAspectRatioMode(Qt::KeepAspectRatio);
            svg.render(&p, QRectF(0, 0, kLogoSide, kLogoSide));
        } else {
            p.fillRect(QRectF(0, 0, kLogoSide, kLogoSide), QColor(0x2A, 0x1F, 0x3D));
        }
        p.end();
        m_logo = QPixmap::fromImage(img);
    }
    return m_logo;
}

void AnimatedLogoWithGradient::ensureLayers(qreal dpr) {
    if (!m_ring.image.isNull() && m_layersDpr == dpr)
        return;
    m_layersDpr = dpr;
    const qreal layerDpr = dpr / turnRepeat(dpr);
    m_ring = turnedLayer(gradientCircle(kBox,
                                        {ui::white(0.05), ui::withOpacity(ui::SystemColor::gray(), 0.12), ui::white(0.05),
                                         ui::withOpacity(ui::SystemColor::gray(), 0.08)},
                                        true, 8, 18, layerDpr));
    m_glow = turnedLayer(gradientCircle(kBox, {ui::white(0.03), ui::withOpacity(ui::SystemColor::gray(), 0.06), ui::white(0.03)},
                                        false, 0, 25, layerDpr));
    m_turnSteps.reset();
    m_foregrounds.clear();
}

const QImage& AnimatedLogoWithGradient::turnedLayers(qreal dpr, double covered) {
    if (m_turnedCovered != covered) {
        m_turnSteps.reset();
        m_turnedCovered = covered;
    }
    // The layers turned for the steps of time around now; a frame between two steps mixes them. At 2×
    // and more they are turned and mixed once a point (see turnRepeat), and left out only where the
    // logo covers every device pixel of the point.
    const int repeat = turnRepeat(dpr);
    const qreal layerDpr = dpr / repeat;
    const double pointCovered = repeat > 1 ? std::max(0.0, covered / repeat - 1.0) : covered;
    m_turnSteps.frame(m_turnTime, size() * layerDpr, QImage::Format_ARGB32_Premultiplied,
                      [&](QImage& image, double t) {
                          image.setDevicePixelRatio(1.0);
                          drawTurnedLayers(image, QRectF(rect()).center() * layerDpr, m_ring, std::fmod(t / 30.0, 1.0) * 360.0,
                                           m_glow, std::fmod(t / 40.0, 1.0) * 360.0, pointCovered);
                      },
                      m_turned);
    m_turned.setDevicePixelRatio(layerDpr);
    return m_turned;
}

void AnimatedLogoWithGradient::paintForeground(QPainter& p, double scale, double opacity, double offsetY, qreal dpr,
                                               ForegroundPart part) {
    const QPointF c = QRectF(rect()).center();
    p.save();
    p.setOpacity(opacity);
    p.translate(c.x(), c.y() + offsetY);
    p.scale(scale, scale);
    const QRectF logoRect(-kLogoSide / 2.0, -kLogoSide / 2.0, kLogoSide, kLogoSide);
    if (part != ForegroundPart::Logo) {
        const ui::ShadowSpec halo = m_hovering ? ui::ShadowSpec{ui::white(0.35), 32, {}} : ui::ShadowSpec{ui::white(0.25), 22, {}};
        ui::paintShadow(p, logoRect, 0, halo, ui::Silhouette::Ellipse);
    }
    if (part != ForegroundPart::Halo) {
        p.drawPixmap(logoRect.topLeft(), logoPixmap(dpr));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::white(0.15), 1.0));
        p.drawEllipse(logoRect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}

const AnimatedLogoWithGradient::Foreground& AnimatedLogoWithGradient::cachedForeground(double scale, qreal dpr) {
    const auto keyOf = [this](int step) { return step * 2 + (m_hovering ? 1 : 0); };
    const int step = scaleStep(scale);
    if (!m_foregrounds.contains(keyOf(step))) {
        // While breathing the scale passes through every step of the pulse within a few seconds: those
        // are drawn together, once, rather than one every few frames.
        const bool breathing = !m_hovering && !m_success && ui::Animations::enabled();
        const int from = breathing ? std::min(step, scaleStep(1.0 - kPulseAmplitude)) : step;
        const int to = breathing ? std::max(step, scaleStep(1.0 + kPulseAmplitude)) : step;
        const int repeat = turnRepeat(dpr);
        for (int s = from; s <= to; ++s) {
            if (m_foregrounds.contains(keyOf(s)))
                continue;
            const auto paint = [&](ForegroundPart part) {
                QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(dpr);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                paintForeground(p, s / 200.0, 1.0, 0.0, dpr, part);
                p.end();
                image.setDevicePixelRatio(1.0);
                return image;
            };
            const auto measure = [](const QImage& image) {
                std::vector<ui::RowRuns> runs(size_t(image.height()));
                for (int y = 0; y < image.height(); ++y)
                    ui::measureRuns(reinterpret_cast<const quint32*>(image.constScanLine(y)), image.width(), runs[size_t(y)]);
                return runs;
            };
            Foreground foreground;
            QImage picture;
            if (repeat < 2) {
                picture = paint(ForegroundPart::Whole);
            } else {
                // The halo one pixel a point, each the mean of its device pixels: blurred by 22 points
                // and more, its pixels within a point differ by a step or two at most.
                foreground.halo = ui::pointMeans(paint(ForegroundPart::Halo), repeat);
                foreground.halo.setDevicePixelRatio(dpr / repeat);
                picture = paint(ForegroundPart::Logo);
            }
            // The turned layers beneath need not be drawn where this picture is opaque (the halo is
            // translucent throughout: without it the logo is opaque where the whole is).
            foreground.covered = opaqueRadius(picture);
            if (repeat >= 2) {
                const QRect painted = paintedRect(picture);
                picture = picture.copy(painted);
                foreground.at = painted.topLeft();
            }
            foreground.runs = measure(picture);
            foreground.image = std::move(picture);
            foreground.image.setDevicePixelRatio(dpr);
            m_foregrounds.insert(keyOf(s), std::move(foreground));
        }
    }
    return *m_foregrounds.constFind(keyOf(step));
}

void AnimatedLogoWithGradient::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFrame(p);
}

bool AnimatedLogoWithGradient::settled() const {
    // The ripple: grows from 0 to 180 while fading out, once, when shown with success.
    const double ripple = m_ripple->value();
    const bool rippling = m_pulse && m_success && ripple > 0.0 && ripple < 1.0;
    return !m_entrance->isRunning() && m_entrance->value() == 1.0 && !rippling;
}

AnimatedLogoWithGradient::SettledPictures AnimatedLogoWithGradient::settledPictures() {
    if (!settled())
        return {};
    const qreal dpr = devicePixelRatioF();
    ensureLayers(dpr);
    const Foreground& foreground = cachedForeground(logoScale(), dpr);
    const QImage& turned = turnedLayers(dpr, foreground.covered);
    return {&turned, turnRepeat(dpr), &foreground.image, &foreground.runs, foreground.halo.isNull() ? nullptr : &foreground.halo,
            foreground.at};
}

void AnimatedLogoWithGradient::paintFrame(QPainter& p) {
    p.save();
    // No smoothing for the cached layers: an unscaled image is then blended in one pass.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal dpr = devicePixelRatioF();
    const QPointF c = QRectF(rect()).center();

    // The logo with its halo: once in place, a cached picture per scale step (the breathing repeats
    // the same few), copied as it is (at 2× and more the halo one pixel a point, then the logo); drawn
    // afresh while it springs in or the ripple plays.
    const bool still = settled();
    ensureLayers(dpr);
    const Foreground* foreground = still ? &cachedForeground(logoScale(), dpr) : nullptr;

    // The turning ring and glow, composed once per angle (not where the settled logo covers them).
    p.drawImage(QPoint(0, 0), turnedLayers(dpr, foreground ? foreground->covered : 0.0));

    // The ripple: grows from 0 to 180 while fading out, once, when shown with success.
    const double ripple = m_ripple->value();
    if (m_pulse && m_success && ripple > 0.0 && ripple < 1.0) {
        const double side = 180.0 * ripple;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withOpacity(ui::SystemColor::green(), 0.25 * (1.0 - ripple)));
        p.drawEllipse(c, side / 2, side / 2);
    }

    if (foreground) {
        // At 2× and more the halo one pixel a point first, scaled unfiltered as the turned layers are.
        if (!foreground->halo.isNull())
            p.drawImage(QPoint(0, 0), foreground->halo);
        p.drawImage(QPointF(foreground->at) / dpr, foreground->image);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paintForeground(p, logoScale(), logoOpacity(), logoOffsetY(), dpr);
    }
    p.restore();
}

}  // namespace quillmoor

#include "moc_AnimatedLogo.cpp"
