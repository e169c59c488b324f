#include "shell/SignInBackdrop.h"

#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"
#include "ui/ImageMix.h"
#include "ui/RowBlend.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef QUILLMOOR_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace quillmoor {

namespace {

constexpr double kCanvasScale = 0.25;
// The layers are composed at these steps of time; a frame between two steps mixes the two
// compositions (the layers move a canvas pixel or two between them, behind heavy blur: the mix is
// the motion).
constexpr double kKeySeconds = 0.25;

QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

double uniform(QRandomGenerator& random, double low, double high) { return low + random.generateDouble() * (high - low); }

QSize canvasPixels(const QSizeF& size) {
    return {std::max(1, int(std::ceil(size.width() * kCanvasScale))),
            std::max(1, int(std::ceil(size.height() * kCanvasScale)))};
}

// A blurred silhouette as a sprite: the cached pixmap is made at the canvas resolution already.
BackdropSprite silhouetteSprite(QSizeF shape, const QColor& color, double radius) {
    QImage image = ui::blurredSilhouette(shape, 0, ui::Silhouette::Ellipse, color, radius, kCanvasScale).toImage();
    image.setDevicePixelRatio(1.0);
    return {image.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
}

// A tall capsule with a vertical gradient, blurred, tilted by `angle` degrees, at the canvas
// resolution.
BackdropSprite streakSprite(double width, double height, double angle, const QColor& edge, const QColor& middle,
                            double radius) {
    // Blurred at a small scale first: the blur removes all detail finer than this.
    const double scale = 0.125;
    const double margin = ui::blurMargin(radius);
    const QSizeF full(width + 2 * margin, height + 2 * margin);
    QImage capsule(QSize(std::max(1, int(std::ceil(full.width() * scale))), std::max(1, int(std::ceil(full.height() * scale)))),
                   QImage::Format_ARGB32_Premultiplied);
    capsule.fill(Qt::transparent);
    {
        QPainter p(&capsule);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QRectF shape(margin, margin, width, height);
        QLinearGradient g(shape.topLeft(), shape.bottomLeft());
        g.setColorAt(0.0, edge);
        g.setColorAt(0.5, middle);
        g.setColorAt(1.0, edge);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(shape, width / 2, width / 2);
    }
    ui::blurImage(capsule, radius * scale);
    // Tilted once, into the bounding box of the turned capsule.
    QTransform turn;
    turn.rotate(angle);
    const QRectF bounds = turn.mapRect(QRectF(-full.width() / 2, -full.height() / 2, full.width(), full.height()));
    QImage sprite(canvasPixels(bounds.size()), QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter p(&sprite);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(sprite.width() / 2.0, sprite.height() / 2.0);
        p.scale(kCanvasScale, kCanvasScale);
        p.rotate(angle);
        p.drawImage(QRectF(-full.width() / 2, -full.height() / 2, full.width(), full.height()), capsule);
    }
    return {sprite};
}

#ifdef QUILLMOOR_AVX2_KERNELS
// The two steps of stretchBilinear's vertical mix eight pixels at a time where the processor has AVX2
// (the same sums); each returns how far it got, the rest left to the four-at-a-time loops.
__attribute__((target("avx2"))) size_t widenPairAvx2(const quint8* a, const quint8* b, qint16* base, qint16* delta,
                                                     size_t channels) {
    size_t i = 0;
    for (; i + 16 <= channels; i += 16) {
        const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
        const __m256i d = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))), va);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(base + i), va);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(delta + i), _mm256_add_epi16(d, d));
    }
    return i;
}

__attribute__((target("avx2"))) int mixPairAvx2(const qint16* base, const qint16* delta, short weight, quint32* out, int width) {
    const __m256i w = _mm256_set1_epi16(weight);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const auto* pb = reinterpret_cast<const __m256i*>(base + size_t(x) * 4);
        const auto* pd = reinterpret_cast<const __m256i*>(delta + size_t(x) * 4);
        const __m256i lo = _mm256_add_epi16(_mm256_loadu_si256(pb), _mm256_mulhi_epi16(_mm256_loadu_si256(pd), w));
        const __m256i hi = _mm256_add_epi16(_mm256_loadu_si256(pb + 1), _mm256_mulhi_epi16(_mm256_loadu_si256(pd + 1), w));
        // The pack works within each half: pixels 0-1, 4-5, 2-3, 6-7, put back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8));
    }
    return x;
}
#endif

// Where each of `to` target columns (or rows) samples `from` source ones, at pixel centres like a
// smooth-transformed draw: the first source index and the weight (0 … 256) of the next one.
void bilinearSamples(int from, int to, std::vector<int>& index, std::vector<quint32>& weight) {
    index.resize(size_t(to));
    weight.resize(size_t(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double f = std::clamp((i + 0.5) * step - 0.5, 0.0, double(from - 1));
        const int at = std::min(int(f), from - 1);
        index[size_t(i)] = at;
        weight[size_t(i)] = at + 1 < from ? quint32(std::lround((f - at) * 256.0)) : 0u;
    }
}

// The rows of `src` (opaque RGB32) from `first` to `last` stretched across to `dw` columns with linear
// filtering, into `rows` (`dw` pixels a source row, all of src's rows).
void stretchAcross(const QImage& src, int dw, std::vector<quint32>& rows, int first, int last) {
    const int sw = src.width();
    std::vector<int> xi;
    std::vector<quint32> xw;
    bilinearSamples(sw, dw, xi, xw);
    const auto mix = [](quint32 a, quint32 b, quint32 t) -> quint32 {
        const quint32 u = 256 - t;
        const quint32 rb = ((((a & 0xff00ffu) * u + (b & 0xff00ffu) * t) >> 8) & 0xff00ffu);
        const quint32 ag = ((((a >> 8) & 0xff00ffu) * u + ((b >> 8) & 0xff00ffu) * t) & 0xff00ff00u);
        return rb | ag;
    };
    rows.resize(size_t(src.height()) * size_t(dw));
#ifdef __SSE2__
    // The weights of each column repeated for the four channels, for four columns at a time.
    std::vector<quint16> wa(size_t(dw) * 4);
    std::vector<quint16> wb(size_t(dw) * 4);
    for (size_t x = 0; x < size_t(dw); ++x) {
        for (size_t c = 0; c < 4; ++c) {
            wa[x * 4 + c] = quint16(256 - xw[x]);
            wb[x * 4 + c] = quint16(xw[x]);
        }
    }
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int y = std::max(0, first); y <= std::min(last, src.height() - 1); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(src.constScanLine(y));
        quint32* out = rows.data() + size_t(y) * size_t(dw);
        const auto next = [&](int at) { return in[std::min(at + 1, sw - 1)]; };
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= dw; x += 4) {
            const int* at = xi.data() + x;
            const __m128i pa = _mm_set_epi32(int(in[at[3]]), int(in[at[2]]), int(in[at[1]]), int(in[at[0]]));
            const __m128i pb = _mm_set_epi32(int(next(at[3])), int(next(at[2])), int(next(at[1])), int(next(at[0])));
            const auto* ua = reinterpret_cast<const __m128i*>(wa.data() + size_t(x) * 4);
            const auto* ub = reinterpret_cast<const __m128i*>(wb.data() + size_t(x) * 4);
            const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), _mm_loadu_si128(ua)),
                                                            _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), _mm_loadu_si128(ub))),
                                              8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), _mm_loadu_si128(ua + 1)),
                              _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), _mm_loadu_si128(ub + 1))),
                8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < dw; ++x)
            out[x] = mix(in[xi[size_t(x)]], next(xi[size_t(x)]), xw[size_t(x)]);
    }
}

// Stretches `src` (opaque RGB32) over all of `dst` (the same format) with bilinear filtering, sampling
// at pixel centres like a smooth-transformed draw. Written out here because QPainter hands a scaled
// draw of this size to its thread pool in slices, waking several threads on every frame.
// Only the rows of `dst` from `first` to `last` are written, where given (a paint of a small part).
void stretchBilinear(const QImage& src, const SignInBackdrop::Rows& dst, std::vector<quint32>& rows,
                     const SignInBackdrop::SampleRow& written = {}, int first = 0, int last = -1) {
    const int sh = src.height();
    const int dw = dst.size.width();
    const int dh = dst.size.height();
    if (src.width() <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    std::vector<int> yi;
    std::vector<quint32> yw;
    bilinearSamples(sh, dh, yi, yw);
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
#endif
    if (last < 0 || last >= dh)
        last = dh - 1;
    first = std::clamp(first, 0, last);
    // Rows stretched across once each (into `rows`, kept between frames): the source rows those
    // rows mix.
    stretchAcross(src, dw, rows, yi[size_t(first)], std::min(yi[size_t(last)] + 1, sh - 1));
    // Then each target row mixes two stretched rows: out = a + (b − a) × t / 256, rounded down, the
    // same as (a × (256 − t) + b × t) / 256. The pair's channels are widened once for all the rows
    // that mix it (four in a row at a quarter of the resolution), with 2 (b − a) kept beside a, so
    // that each channel of a row is one high-half multiply by 128 t and one add.
    std::vector<qint16> base(size_t(dw) * 4);
    std::vector<qint16> delta(size_t(dw) * 4);
    int pair = -1;
    for (int y = first; y <= last; ++y) {
        const int at = yi[size_t(y)];
        const quint32 t = yw[size_t(y)];
        auto* out = reinterpret_cast<quint32*>(dst.bits + y * dst.stride);
        const quint32* a = rows.data() + size_t(at) * size_t(dw);
        if (t == 0 || t >= 256) {
            const quint32* row = t == 0 ? a : rows.data() + size_t(std::min(at + 1, sh - 1)) * size_t(dw);
            std::copy(row, row + dw, out);
            if (written)
                written(y, out);
            continue;
        }
        if (at != pair) {
            pair = at;
            const quint32* b = rows.data() + size_t(std::min(at + 1, sh - 1)) * size_t(dw);
            const auto* ca = reinterpret_cast<const quint8*>(a);
            const auto* cb = reinterpret_cast<const quint8*>(b);
            qint16* pb = base.data();
            qint16* pd = delta.data();
            const size_t channels = size_t(dw) * 4;
            size_t i = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
            if (ui::hasAvx2())
                i = widenPairAvx2(ca, cb, pb, pd, channels);
#endif
#ifdef __SSE2__
            for (; i + 16 <= channels; i += 16) {
                const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ca + i));
                const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + i));
                const __m128i aLo = _mm_unpacklo_epi8(va, zero);
                const __m128i aHi = _mm_unpackhi_epi8(va, zero);
                const __m128i dLo = _mm_sub_epi16(_mm_unpacklo_epi8(vb, zero), aLo);
                const __m128i dHi = _mm_sub_epi16(_mm_unpackhi_epi8(vb, zero), aHi);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pb + i), aLo);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pb + i + 8), aHi);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i), _mm_add_epi16(dLo, dLo));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i + 8), _mm_add_epi16(dHi, dHi));
            }
#endif
            for (; i < channels; ++i) {
                pb[i] = qint16(ca[i]);
                pd[i] = qint16(2 * (int(cb[i]) - int(ca[i])));
            }
        }
        int x = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
        if (ui::hasAvx2())
            x = mixPairAvx2(base.data(), delta.data(), short(t * 128), out, dw);
#endif
#ifdef __SSE2__
        const __m128i weight = _mm_set1_epi16(short(t * 128));
        for (; x + 4 <= dw; x += 4) {
            const auto* pb = reinterpret_cast<const __m128i*>(base.data() + size_t(x) * 4);
            const auto* pd = reinterpret_cast<const __m128i*>(delta.data() + size_t(x) * 4);
            const __m128i lo = _mm_add_epi16(_mm_loadu_si128(pb), _mm_mulhi_epi16(_mm_loadu_si128(pd), weight));
            const __m128i hi = _mm_add_epi16(_mm_loadu_si128(pb + 1), _mm_mulhi_epi16(_mm_loadu_si128(pd + 1), weight));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
#endif
        auto* bytes = reinterpret_cast<quint8*>(out);
        const qint16* pb = base.data();
        const qint16* pd = delta.data();
        for (size_t i = size_t(x) * 4; i < size_t(dw) * 4; ++i)
            bytes[i] = quint8(pb[i] + ((int(pd[i]) * int(t * 128)) >> 16));
        if (written)
            written(y, out);
    }
}

// Stretches `src` over all of `dst` as stretchBilinear does, at `repeat` device pixels a point (a whole
// number, 2 or more) sampled once a point and each sample repeated over its `repeat` × `repeat`
// pixels. A canvas pixel is four points across, of a picture blurred far past that, so the pixels of
// one point differ by less than a colour step: the picture is the same, for a quarter of the mixing
// at 2×. `scratch` holds the samples between frames.
void stretchRepeated(QImage& dst, int repeat, QImage& scratch, int first, int last,
                     const std::function<void(QImage& samples, int first, int last)>& sample) {
    const int dw = dst.width();
    const int dh = dst.height();
    if (last < 0 || last >= dh)
        last = dh - 1;
    first = std::clamp(first, 0, last);
    const QSize samples((dw + repeat - 1) / repeat, (dh + repeat - 1) / repeat);
    if (scratch.size() != samples)
        scratch = QImage(samples, QImage::Format_RGB32);
    sample(scratch, first / repeat, last / repeat);
    for (int y = first; y <= last; ++y) {
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(y));
        if (y % repeat == 0 || y == first)
            ui::widenRow(reinterpret_cast<const quint32*>(scratch.constScanLine(y / repeat)), repeat, out, dw);
        else
            std::memcpy(out, dst.constScanLine(y - 1), size_t(dw) * 4);
    }
}

// The whole device pixels a point at `dpr`, where the backdrop is sampled once a point (see
// stretchRepeated); 1 at fractional scales below 2.
int repeatFor(qreal dpr) { return std::clamp(int(std::floor(dpr + 1e-6)), 1, 4); }

}  // namespace

void BackdropSprite::drawCentred(QPainter& canvas, QPointF centre) const {
    if (image.isNull())
        return;
    // Whole canvas pixels: a plain copy, no filtering.
    const QPointF c = centre * kCanvasScale;
    canvas.drawImage(QPoint(qRound(c.x() - image.width() / 2.0), qRound(c.y() - image.height() / 2.0)), image);
}

// --- PremiumDarkBackground ---

QPointF PremiumDarkBackground::glowAOffset(bool appeared, double t) {
    if (!appeared)
        return {150, 120};
    return lerp({150, 120}, {-150, -120}, ui::easeInOutValue(ui::autoreverse(t, 12.0)));
}

QPointF PremiumDarkBackground::glowBOffset(bool appeared, double t) {
    if (!appeared)
        return {-130, -120};
    return lerp({-130, -120}, {120, 140}, ui::easeInOutValue(ui::autoreverse(t, 14.0)));
}

void PremiumDarkBackground::prepare(const QSizeF& size) {
    if (size == m_size && !m_base.isNull())
        return;
    m_size = size;
    m_base = QImage(canvasPixels(size), QImage::Format_RGB32);
    QPainter p(&m_base);
    p.scale(kCanvasScale, kCanvasScale);
    const QRectF r(QPointF(0, 0), size);
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0.0, QColor::fromRgbF(0.02f, 0.02f, 0.03f));
    base.setColorAt(0.5, QColor::fromRgbF(0.05f, 0.05f, 0.08f));
    base.setColorAt(1.0, QColor::fromRgbF(0.01f, 0.01f, 0.02f));
    // Every pixel of the picture, its last row and column too: where the window ends less than half
    // way through them, a fill of the window's rectangle alone would leave them as the memory held
    // them, and the stretch would show that along the window's bottom or right edge.
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(m_base.size()) / kCanvasScale), base);
    if (m_glowA.image.isNull()) {
        m_glowA = silhouetteSprite({300, 300}, ui::white(0.02), 80);
        m_glowB = silhouetteSprite({250, 250}, ui::white(0.015), 60);
    }
}

void PremiumDarkBackground::paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const {
    canvas.drawImage(QPoint(0, 0), m_base);
    const QPointF c(size.width() / 2, size.height() / 2);
    m_glowA.drawCentred(canvas, c + glowAOffset(appeared, t));
    m_glowB.drawCentred(canvas, c + glowBOffset(appeared, t));
}

// --- NeonFogStreaks ---

void NeonFogStreaks::rebuild(const QSizeF& size, QRandomGenerator& random) {
    m_height = size.height();
    const double height = size.height() * 1.2;
    QList<Streak> streaks;
    for (int i = 0; i < 6; ++i) {
        Streak first;
        first.cyan = true;
        first.width = uniform(random, 100, 250);
        first.angle = uniform(random, -35, 35);
        first.offsetY = uniform(random, -50, 50);
        first.legSeconds = uniform(random, 35, 50);
        first.fromX = -400 + i * 150;
        first.toX = targetX(first, i);
        first.sprite = streakSprite(first.width, height, first.angle, ui::white(0.02),
                                    ui::withOpacity(ui::SystemColor::cyan(), 0.08), 60);
        Streak second;
        second.cyan = false;
        second.width = uniform(random, 100, 200);
        second.angle = uniform(random, -40, 40);
        second.offsetY = uniform(random, -80, 80);
        second.legSeconds = uniform(random, 30, 45);
        second.fromX = 400 - i * 180;
        second.toX = targetX(second, i);
        second.sprite = streakSprite(second.width, height, second.angle, ui::white(0.015),
                                     ui::withOpacity(ui::SystemColor::blue(), 0.05), 50);
        streaks.append(first);
        streaks.append(second);
    }
    m_streaks = streaks;
}

double NeonFogStreaks::targetX(const Streak& s, int index) const {
    if (!m_sweepWidth)
        return s.fromX;
    const double width = *m_sweepWidth;
    return s.cyan ? (width + 300) + index * 150 : (-300 - width) - index * 180;
}

void NeonFogStreaks::appear(double width) {
    m_sweepWidth = width;
    for (int i = 0; i < m_streaks.size(); ++i)
        m_streaks[i].toX = targetX(m_streaks[i], i / 2);
}

double NeonFogStreaks::offsetX(int index, bool appeared, double t) const {
    const Streak& s = m_streaks.at(index);
    if (!appeared)
        return s.fromX;
    return s.fromX + (s.toX - s.fromX) * ui::autoreverse(t, s.legSeconds);
}

void NeonFogStreaks::paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const {
    const QPointF c(size.width() / 2, size.height() / 2);
    for (int i = 0; i < m_streaks.size(); ++i)
        m_streaks.at(i).sprite.drawCentred(canvas, c + QPointF(offsetX(i, appeared, t), m_streaks.at(i).offsetY));
}

// --- FogLayer ---

void FogLayer::prepare(const QSizeF& size) {
    const double w = size.width();
    if (w == m_width)
        return;
    m_width = w;
    m_disc1 = silhouetteSprite({w * 0.8, w * 0.8}, ui::white(0.02), 50);
    m_disc2 = silhouetteSprite({w * 0.6, w * 0.6}, ui::white(0.015), 40);
}

void FogLayer::appear(double width) {
    m_target1 = width + 200;
    m_target2 = -200 - width;
}

double FogLayer::offset1(bool appeared, double t) const {
    return appeared ? -300 + (m_target1 + 300) * ui::autoreverse(t, 60.0) : -300;
}

double FogLayer::offset2(bool appeared, double t) const {
    return appeared ? 300 + (m_target2 - 300) * ui::autoreverse(t, 55.0) : 300;
}

void FogLayer::paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const {
    const QPointF c(size.width() / 2, size.height() / 2);
    m_disc1.drawCentred(canvas, c + QPointF(offset1(appeared, t), -50));
    m_disc2.drawCentred(canvas, c + QPointF(offset2(appeared, t), 100));
}

// --- SignInBackdrop ---

SignInBackdrop::SignInBackdrop(QWidget* parent)
    : QWidget(parent),
      m_random(ui::Animations::enabled() ? QRandomGenerator::global()->generate() : 20240101u),
      m_steps(kKeySeconds) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool SignInBackdrop::advance(double seconds) {
    if (!m_appeared || width() <= 0 || height() <= 0)
        return false;
    m_t = seconds - m_appearedAt;
    composeCanvas();
    return true;
}

const QImage& SignInBackdrop::frame() {
    ensureFrame();
    return m_frame;
}

bool SignInBackdrop::composed() const { return m_stepped || !m_canvas.isNull(); }

bool SignInBackdrop::stretchInto(QImage& device) {
    if (!composed())
        return false;
    stretch(device, devicePixelRatioF());
    return true;
}

namespace {

SignInBackdrop::Rows rowsOf(QImage& image) { return {image.bits(), image.bytesPerLine(), image.size()}; }

}  // namespace

bool SignInBackdrop::sampleInto(QImage& samples, const SampleRow& row) {
    if (!composed())
        return false;
    sample(rowsOf(samples), row, 0, -1);
    return true;
}

bool SignInBackdrop::sampleRows(QSize size, const SampleRow& row) {
    if (!composed())
        return false;
    m_sampleRow.resize(size_t(size.width()));
    sample({reinterpret_cast<uchar*>(m_sampleRow.data()), 0, size}, row, 0, -1);
    return true;
}

void SignInBackdrop::sample(const Rows& samples, const SampleRow& row, int first, int last) {
    if (!m_stepped) {
        stretchBilinear(m_canvas, samples, m_stretchRows, row, first, last);
        return;
    }
    // The two steps around now, each stretched across once (one stretch every few frames); each frame
    // mixes the two in time a source row at a time, then stretches the mix down row by row.
    const QSize size = samples.size;
    const QImage& a = m_steps.first();
    const QImage& b = m_steps.second();
    const int sh = a.height();
    const double from = m_steps.firstTime();
    if (m_acrossSize != size || m_acrossFrom < 0.0 || from != m_acrossFrom) {
        if (m_acrossSize == size && m_acrossFrom >= 0.0 && std::abs(from - (m_acrossFrom + kKeySeconds)) < 1e-9)
            std::swap(m_acrossA, m_acrossB);
        else
            stretchAcross(a, size.width(), m_acrossA, 0, sh - 1);
        stretchAcross(b, size.width(), m_acrossB, 0, sh - 1);
        bilinearSamples(sh, size.height(), m_downIndex, m_downWeight);
        m_acrossSize = size;
        m_acrossFrom = from;
    }
    if (last < 0 || last >= size.height())
        last = size.height() - 1;
    const size_t dw = size_t(size.width());
    m_fineUpper.resize(dw * 4);
    m_fineLower.resize(dw * 4);
    int upper = -1;  // the source row mixed into m_fineUpper, the next one in m_fineLower
    const auto fine = [&](int at, std::vector<qint16>& out) {
        ui::mixRowFine(m_acrossA.data() + size_t(at) * dw, m_acrossB.data() + size_t(at) * dw, m_mixWeight, out.data(),
                       int(dw));
    };
    for (int y = std::max(0, first); y <= last; ++y) {
        const int at = m_downIndex[size_t(y)];
        if (at != upper) {
            if (upper >= 0 && at == upper + 1)
                std::swap(m_fineUpper, m_fineLower);
            else
                fine(at, m_fineUpper);
            fine(std::min(at + 1, sh - 1), m_fineLower);
            upper = at;
        }
        auto* out = reinterpret_cast<quint32*>(samples.bits + y * samples.stride);
        ui::lerpRowDithered(m_fineUpper.data(), m_fineLower.data(), m_downWeight[size_t(y)], y, out, int(dw));
        if (row)
            row(y, out);
    }
}

void SignInBackdrop::stretch(QImage& device, qreal dpr, int first, int last) {
    if (const int repeat = repeatFor(dpr); repeat > 1)
        stretchRepeated(device, repeat, m_samples, first, last,
                        [this](QImage& samples, int from, int to) { sample(rowsOf(samples), {}, from, to); });
    else
        sample(rowsOf(device), {}, first, last);
}

void SignInBackdrop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_streaks.streaks().isEmpty())
        requestStreaks();
    if (!m_appeared && ui::Animations::enabled()) {
        m_appeared = true;
        m_appearedAt = ui::FrameClock::shared().now();
        m_streaks.appear(width());
        m_fog.appear(width());
    }
    // Composed when first painted: the window fades in from transparent, so its first frame draws
    // none of this, and the blurred layers are not made before the window first shows.
    m_canvas = QImage();
    m_stepped = false;
    m_frameCurrent = false;
}

void SignInBackdrop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    requestStreaks();
    m_canvas = QImage();
    m_stepped = false;
    m_acrossFrom = -1.0;
    m_frameCurrent = false;
}

void SignInBackdrop::requestStreaks() {
    if (!ui::Animations::enabled()) {
        buildStreaks();
        return;
    }
    // Built once the frame being prepared has been shown (see paintEvent); a run of resizes
    // builds them once.
    m_streaksPending = true;
}

void SignInBackdrop::buildStreaks() {
    m_streaksPending = false;
    if (width() <= 0 || height() <= 0)
        return;
    m_streaks.rebuild(size(), m_random);
    m_steps.reset();  // the steps hold the old streaks
    m_acrossFrom = -1.0;
}

void SignInBackdrop::render(QImage& canvas, double t) const {
    const QSizeF s = size();
    QPainter p(&canvas);
    m_background.paint(p, s, m_appeared, t);
    m_streaks.paint(p, s, m_appeared, t);
    m_fog.paint(p, s, m_appeared, t);
}

void SignInBackdrop::composeCanvas() {
    if (width() <= 0 || height() <= 0)
        return;
    m_frameCurrent = false;
    const QSizeF s = size();
    m_background.prepare(s);
    m_fog.prepare(s);
    const QSize px = canvasPixels(s);
    if (!m_appeared) {
        if (m_canvas.size() != px)
            m_canvas = QImage(px, QImage::Format_RGB32);
        render(m_canvas, m_t);
        m_stepped = false;
        return;
    }
    // The layers composed at the steps of time around now, mixed: every frame moves a little, and a
    // frame costs a mix of the two (one step composed, and stretched, in eight frames). The mix is
    // made where the frame is stretched: of the two steps each stretched once, row by row (sample()).
    const double fraction =
        m_steps.prepare(m_t, px, QImage::Format_RGB32, [this](QImage& canvas, double t) { render(canvas, t); });
    m_mixWeight = ui::mixWeight(fraction);
    m_stepped = true;
}

void SignInBackdrop::stretchRows(const QRect& part) {
    const qreal dpr = devicePixelRatioF();
    const QSize device(std::max(1, int(std::lround(width() * dpr))), std::max(1, int(std::lround(height() * dpr))));
    if (m_frame.size() != device)
        m_frame = QImage(device, QImage::Format_RGB32);
    m_frame.setDevicePixelRatio(dpr);
    const int first = int(std::floor(part.top() * dpr));
    const int last = int(std::ceil((part.bottom() + 1) * dpr)) - 1;
    stretch(m_frame, dpr, first, last);
}

void SignInBackdrop::ensureFrame() {
    if (width() <= 0 || height() <= 0)
        return;
    if (!composed())
        composeCanvas();
    // Stretched to the window once per frame; painting is then a plain copy of the part asked for
    // (the form's repaints and the logo's frames need no stretching).
    const qreal dpr = devicePixelRatioF();
    const QSize device(std::max(1, int(std::lround(width() * dpr))), std::max(1, int(std::lround(height() * dpr))));
    if (m_frameCurrent && m_frame.size() == device && qFuzzyCompare(m_frame.devicePixelRatio(), dpr))
        return;
    if (m_frame.size() != device)
        m_frame = QImage(device, QImage::Format_RGB32);
    stretch(m_frame, dpr);
    m_frame.setDevicePixelRatio(dpr);
    m_frameCurrent = true;
}

void SignInBackdrop::paintEvent(QPaintEvent* event) {
    // A small part (a caret blinking, a button's hover over the moving backdrop) is stretched alone:
    // the whole frame is stretched when it is painted whole, and kept while the layers stay.
    const QRect part = event->region().boundingRect();
    if (!m_frameCurrent && composed() && part.height() * 4 < height())
        stretchRows(part);
    else
        ensureFrame();
    QPainter p(this);
    // One rectangle at a time: a plain copy needs a rectangular clip.
    for (const QRect& r : event->region()) {
        p.setClipRect(r);
        p.drawImage(QPoint(0, 0), m_frame);
    }
    if (m_streaksPending && !m_streaksScheduled) {
        m_streaksScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_streaksScheduled = false;
            if (!m_streaksPending)
                return;
            buildStreaks();
            composeCanvas();
            update();
        });
    }
}

}  // namespace quillmoor

#include "moc_SignInBackdrop.cpp"
