#include "shell/SignInMotion.h"

#include "shell/AnimatedLogo.h"
#include "shell/SignInBackdrop.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/WindowCover.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quillmoor {

namespace {

// The form picture is blended band by band, and only where a band holds any paint: most of the
// window is bare backdrop.
constexpr int kBandRows = 16;

QSize devicePixels(const QSize& size, qreal dpr) {
    return {std::max(1, int(std::lround(size.width() * dpr))), std::max(1, int(std::lround(size.height() * dpr)))};
}

// The part of band `index` of `image` (premultiplied ARGB32) that holds any paint, in device pixels;
// an empty rectangle where it holds none.
QRect paintedBand(const QImage& image, int index) {
    const int top = index * kBandRows;
    const int bottom = std::min(image.height(), top + kBandRows);
    int left = image.width();
    int right = -1;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int x = 0;
        while (x < left && row[x] == 0)
            ++x;
        left = std::min(left, x);
        int end = image.width() - 1;
        while (end > right && row[end] == 0)
            --end;
        right = std::max(right, end);
    }
    return right >= left ? QRect(QPoint(left, top), QPoint(right, bottom - 1)) : QRect();
}

// Blends `n` premultiplied pixels of `src` over `dst`, source over (as the raster engine does: each
// channel of the destination times the source's remaining alpha, rounded, plus the source).
void blendOver(quint32* dst, const quint32* src, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;  // nothing painted here
        __m128i rest = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(rest, rest));
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(rest, rest));
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < n; ++i) {
        const quint32 s = src[i];
        if (s == 0)
            continue;
        const quint32 rest = 255 - (s >> 24);
        quint32 rb = (dst[i] & 0xff00ffu) * rest;
        rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        quint32 ag = ((dst[i] >> 8) & 0xff00ffu) * rest;
        ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        dst[i] = (rb | ag) + s;
    }
}

// Blends the premultiplied colour `s` over `n` pixels of `dst`, as blendOver does for a source of
// that colour throughout (without reading one).
void blendColour(quint32* dst, quint32 s, int n) {
    const quint32 rest = 255 - (s >> 24);
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i weight = _mm_set1_epi16(short(rest));
    const __m128i colour = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), weight);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), weight);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), colour));
    }
#endif
    for (; i < n; ++i) {
        quint32 rb = (dst[i] & 0xff00ffu) * rest;
        rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        quint32 ag = ((dst[i] >> 8) & 0xff00ffu) * rest;
        ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        dst[i] = (rb | ag) + s;
    }
}

// A row of the form picture as runs of what it holds: the transparent pixels left out, the runs of
// one colour (the card's glass, the banner's fill) kept as that colour, the rest as pixels to read.
constexpr int kShortestColourRun = 8;

void measureRuns(const quint32* row, int width, std::vector<SignInMotion::FormRun>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        if (row[x] == 0) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width && row[end] == row[x])
            ++end;
        if (end - x >= kShortestColourRun) {
            runs.push_back({x, end - x, row[x], false});
        } else if (!runs.empty() && runs.back().pixels && runs.back().x + runs.back().n == x) {
            runs.back().n += end - x;
        } else {
            runs.push_back({x, end - x, 0u, true});
        }
        x = end;
    }
}

// Blends row `row` of the form (its runs) over `dst`.
void blendRuns(quint32* dst, const quint32* row, const std::vector<SignInMotion::FormRun>& runs) {
    for (const SignInMotion::FormRun& run : runs) {
        if (run.pixels)
            blendOver(dst + run.x, row + run.x, run.n);
        else if ((run.colour >> 24) == 255)
            std::fill_n(dst + run.x, run.n, run.colour);
        else
            blendColour(dst + run.x, run.colour, run.n);
    }
}

}  // namespace

SignInMotion::SignInMotion(QWidget* view, SignInBackdrop* backdrop, AnimatedLogoWithGradient* logo)
    : QObject(view), m_view(view), m_backdrop(backdrop), m_logo(logo) {
    watch(view);
    connect(&ui::WindowCover::shared(), &ui::WindowCover::changed, this, [this](QWindow* window) {
        if (window == m_window)
            resume();
    });
    if (view->isVisible())
        watchWindow();
    resume();
}

void SignInMotion::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

void SignInMotion::watchWindow() {
    QWindow* window = m_view ? m_view->window()->windowHandle() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool SignInMotion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // Back on screen: exposed again, restored from minimised.
        if (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange)
            resume();
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        // The form picture leaves out the backdrop and the emblem, which are composed on their own.
        if (m_rendering)
            return watched == m_backdrop || watched == m_logo;
        // What the screen (or a widget over it) painted of its own is stale in the picture.
        if (watched != m_backdrop && watched != m_logo && m_view)
            m_staleArea |= static_cast<QPaintEvent*>(event)->region().boundingRect().translated(
                inView(static_cast<QWidget*>(watched)));
        m_effectsKnown = false;
        break;
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            watch(child);
        m_formStale = true;
        m_effectsKnown = false;
        break;
    case QEvent::ChildRemoved:
        m_formStale = true;
        m_effectsKnown = false;
        break;
    case QEvent::Show:
        if (watched == m_view) {
            watchWindow();
            resume();
        } else if (m_over.contains(static_cast<QWidget*>(watched))) {
            m_formStale = true;
        }
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // A widget over the screen that moves leaves its old place stale too.
        if (m_over.contains(static_cast<QWidget*>(watched)))
            m_formStale = true;
        break;
    default: break;
    }
    return false;
}

void SignInMotion::resume() {
    if (m_subscription || !m_view || !ui::Animations::enabled())
        return;
    QObject* subscription = new QObject(this);
    m_subscription = subscription;
    ui::FrameClock::shared().subscribeFrames(subscription, [this, subscription](double seconds) {
        if (subscription == m_subscription)
            frame(seconds);
    });
}

void SignInMotion::pause() {
    if (!m_subscription)
        return;
    // Gone once this tick is over; the clock stops ticking when no one is left.
    m_subscription->deleteLater();
    m_subscription = nullptr;
}

void SignInMotion::frame(double seconds) {
    if (!m_view || !ui::isOnScreen(m_view)) {
        pause();
        return;
    }
    const bool moved = m_backdrop && m_backdrop->advance(seconds);
    if (m_logo)
        m_logo->advance(seconds);
    if (paintDirect()) {
        ++m_directFrames;
        return;
    }
    ++m_widgetFrames;
    if (moved)
        m_backdrop->update();  // the whole screen, the emblem included
    else if (m_logo)
        m_logo->update();
}

QPoint SignInMotion::inView(const QWidget* widget) const {
    if (widget == m_view)
        return {0, 0};
    const QWidget* top = m_view->window();
    return widget->mapTo(top, QPoint(0, 0)) - m_view->mapTo(top, QPoint(0, 0));
}

QList<QWidget*> SignInMotion::widgetsOver() const {
    QList<QWidget*> over;
    const QWidget* top = m_view->window();
    const QRect mine(m_view->mapTo(top, QPoint(0, 0)), m_view->size());
    for (const QWidget* w = m_view; w && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        // Children are kept in stacking order: those after `w` lie over it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* sibling = qobject_cast<QWidget*>(siblings.at(i));
            if (sibling && !sibling->isWindow() && sibling->isVisible() &&
                QRect(sibling->mapTo(top, QPoint(0, 0)), sibling->size()).intersects(mine))
                over.append(sibling);
        }
    }
    return over;
}

void SignInMotion::takeWidgetsOver() {
    const QList<QWidget*> over = widgetsOver();
    if (over.size() == m_over.size() && std::equal(over.begin(), over.end(), m_over.begin()))
        return;
    for (QWidget* w : over)
        if (!m_over.contains(w))
            watch(w);
    m_over.clear();
    for (QWidget* w : over)
        m_over.append(w);
    m_formStale = true;
    m_effectsKnown = false;
}

bool SignInMotion::anyGraphicsEffect() {
    // Asked again only after a paint of the screen's own: an effect that comes, goes or changes
    // repaints what it covers.
    if (m_effectsKnown)
        return m_effects;
    m_effectsKnown = true;
    m_effects = findGraphicsEffect();
    return m_effects;
}

bool SignInMotion::findGraphicsEffect() const {
    for (const QWidget* w = m_view; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->graphicsEffect() && w->graphicsEffect()->isEnabled())
            return true;
    const auto effect = [](const QWidget* w) { return w->isVisible() && w->graphicsEffect() && w->graphicsEffect()->isEnabled(); };
    const QList<QWidget*> all = m_view->findChildren<QWidget*>();
    if (std::any_of(all.begin(), all.end(), effect))
        return true;
    // The widgets over the screen too (a fading snapshot, a cross-fade).
    for (const QPointer<QWidget>& over : m_over) {
        if (!over)
            continue;
        const QList<QWidget*> parts = over->findChildren<QWidget*>();
        if (effect(over) || std::any_of(parts.begin(), parts.end(), effect))
            return true;
    }
    return false;
}

void SignInMotion::renderForm() {
    const qreal dpr = m_view->devicePixelRatioF();
    QRect area = m_staleArea.intersected(m_view->rect());
    if (m_formStale) {
        const QSize device = devicePixels(m_view->size(), dpr);
        if (m_form.size() != device)
            m_form = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_form.setDevicePixelRatio(dpr);
        area = m_view->rect();
    }
    m_formStale = false;
    m_staleArea = QRect();
    if (area.isEmpty())
        return;
    {
        QPainter p(&m_form);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, Qt::transparent);
    }
    m_rendering = true;
    m_view->render(&m_form, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    // The widgets over the screen (the offline banner) on top, each where it lies.
    for (const QPointer<QWidget>& w : std::as_const(m_over)) {
        if (!w || !w->isVisible())
            continue;
        const QPoint at = inView(w);
        const QRect part = area.translated(-at).intersected(w->rect());
        if (!part.isEmpty())
            w->render(&m_form, part.topLeft() + at, QRegion(part), QWidget::DrawChildren);
    }
    m_rendering = false;
    // The bands the area touched, measured again.
    const int bands = (m_form.height() + kBandRows - 1) / kBandRows;
    m_formBands.resize(bands);
    const int first = std::clamp(int(std::floor(area.top() * dpr)) / kBandRows, 0, bands - 1);
    const int last = std::clamp((int(std::ceil((area.bottom() + 1) * dpr)) - 1) / kBandRows, 0, bands - 1);
    m_formRuns.resize(size_t(m_form.height()));
    for (int i = first; i <= last; ++i) {
        m_formBands[i] = paintedBand(m_form, i);
        for (int y = i * kBandRows; y < std::min(m_form.height(), (i + 1) * kBandRows); ++y)
            measureRuns(reinterpret_cast<const quint32*>(m_form.constScanLine(y)), m_form.width(), m_formRuns[size_t(y)]);
    }
}

bool SignInMotion::paintDirect() {
    if (!m_backdrop || !m_view->isVisible())
        return false;
    QWidget* top = m_view->window();
    QWindow* window = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!window || !store || !window->isExposed())
        return false;
    takeWidgetsOver();
    if (anyGraphicsEffect())
        return false;
    const qreal dpr = m_view->devicePixelRatioF();
    const QSize device = devicePixels(m_view->size(), dpr);
    if (!m_backdrop->appeared() || m_backdrop->geometry() != m_view->rect())
        return false;
    if (m_form.size() != device || m_form.devicePixelRatio() != dpr)
        m_formStale = true;
    renderForm();

    const QPoint at = m_view->mapTo(top, QPoint(0, 0));
    const QRegion area(QRect(at, m_view->size()));
    store->beginPaint(area);
    QPaintDevice* target = store->paintDevice();
    // The backdrop stretched straight into the window's picture where it is a plain 32-bit image of
    // the same scale, rather than into a frame of its own and copied.
    // The form picture's bands are blended into each row as it is stretched (at 2×, where the frame is
    // largest), except those that reach the emblem, which lies under the form and is drawn after.
    const bool logoShown = m_logo && m_logo->isVisible();
    const QRect logoPixels =
        logoShown ? QRectF(QPointF(m_logo->mapTo(m_view, QPoint(0, 0))) * dpr, QSizeF(m_logo->size()) * dpr).toAlignedRect()
                  : QRect();
    const auto fused = [&](const QRect& band) { return !band.intersects(logoPixels); };
    const auto overlay = [&](int y, quint32* row) {
        const qsizetype index = y / kBandRows;
        if (index >= m_formBands.size())
            return;
        const QRect& band = m_formBands.at(index);
        if (!band.isEmpty() && fused(band) && size_t(y) < m_formRuns.size())
            blendRuns(row, reinterpret_cast<const quint32*>(m_form.constScanLine(y)), m_formRuns[size_t(y)]);
    };
    SignInBackdrop::Stretched stretched = SignInBackdrop::Stretched::no;
    if (target->devType() == QInternal::Image) {
        QImage& image = *static_cast<QImage*>(target);
        const QRect place(QPointF(QPointF(at) * dpr).toPoint(), device);
        if ((image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
            qFuzzyCompare(image.devicePixelRatio(), dpr) && image.rect().contains(place)) {
            QImage part(image.bits() + place.y() * image.bytesPerLine() + place.x() * 4, place.width(), place.height(),
                        image.bytesPerLine(), image.format());
            stretched = m_backdrop->stretchInto(part, overlay);
        }
    }
    {
        QPainter p(target);
        p.translate(at);
        if (stretched == SignInBackdrop::Stretched::no)
            p.drawImage(QPoint(0, 0), m_backdrop->frame());
        if (logoShown) {
            const QRegion shown = m_logo->visibleRegion();
            if (!shown.isEmpty()) {
                p.save();
                p.translate(m_logo->mapTo(m_view, QPoint(0, 0)));
                p.setClipRegion(shown);
                m_logo->paintFrame(p);
                p.restore();
            }
        }
        const bool overlaid = stretched == SignInBackdrop::Stretched::withOverlay;
        for (const QRect& band : std::as_const(m_formBands))
            if (!band.isEmpty() && !(overlaid && fused(band)))
                p.drawImage(QPointF(band.topLeft()) / dpr, m_form, QRectF(band));
    }
    store->endPaint();
    store->flush(area, window);
    return true;
}

}  // namespace quillmoor
