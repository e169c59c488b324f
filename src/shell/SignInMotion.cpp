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
#include <optional>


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

// Form runs of one colour over fewer whole points than this are blended pixel by pixel, with what
// lies beside them.
constexpr int kShortestPointRun = 4;

// The whole device pixels a point at `dpr` where frames are composed by hand (1 … 4); 0 elsewhere.
int wholeRepeat(qreal dpr) {
    const int whole = int(std::lround(dpr));
    return whole >= 1 && whole <= 4 && std::abs(dpr - whole) < 1e-6 ? whole : 0;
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

void SignInMotion::renderForm(int repeat) {
    const qreal dpr = m_view->devicePixelRatioF();
    QRect area = m_staleArea.intersected(m_view->rect());
    if (m_pointRepeat != repeat)
        m_formStale = true;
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
            ui::measureRuns(reinterpret_cast<const quint32*>(m_form.constScanLine(y)), m_form.width(), m_formRuns[size_t(y)]);
    }
    if (repeat != m_pointRepeat) {
        m_pointRepeat = repeat;
        m_pointRuns.clear();
        m_pointDetail.clear();
    }
    if (repeat >= 2)
        measurePoints(first * kBandRows, std::min(m_form.height(), (last + 1) * kBandRows) - 1, repeat);
}

void SignInMotion::measurePoints(int first, int last, int repeat) {
    const int width = m_form.width();
    const int points = (width + repeat - 1) / repeat;
    m_pointRuns.resize(size_t(m_form.height()));
    m_pointDetail.resize(size_t(m_form.height()));
    m_rowChanges.resize(size_t(m_form.height()));
    // Whole points: a row's changes are measured against the row above it.
    first = first / repeat * repeat;
    last = (last / repeat + 1) * repeat - 1;
    for (int y = first; y <= last && y < m_form.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(m_form.constScanLine(y));
        if (y % repeat != 0)
            measureChanges(row, reinterpret_cast<const quint32*>(m_form.constScanLine(y - 1)), width, repeat,
                           m_rowChanges[size_t(y)]);
        // The colour of point `p` where all of its pixels in the row hold one; none where they differ.
        const auto uniform = [&](int p) -> std::optional<quint32> {
            const int left = p * repeat;
            const int right = std::min(width, left + repeat);
            for (int x = left + 1; x < right; ++x)
                if (row[x] != row[left])
                    return std::nullopt;
            return row[left];
        };
        std::vector<PointRun>& runs = m_pointRuns[size_t(y)];
        std::vector<std::pair<int, int>>& detail = m_pointDetail[size_t(y)];
        runs.clear();
        detail.clear();
        // Points from `from` to `to` (exclusive) blended pixel by pixel.
        const auto addDetail = [&](int from, int to) {
            const int left = from * repeat;
            const int right = std::min(width, to * repeat);
            if (!detail.empty() && detail.back().second == left)
                detail.back().second = right;
            else
                detail.emplace_back(left, right);
        };
        int p = 0;
        std::optional<quint32> colour = uniform(0);
        while (p < points) {
            int end = p + 1;
            std::optional<quint32> next;
            if (!colour) {
                while (end < points && !(next = uniform(end)))
                    ++end;
                addDetail(p, end);
            } else {
                while (end < points && (next = uniform(end)) == colour)
                    ++end;
                if (*colour == 0)
                    ;  // nothing painted here
                else if (end - p >= kShortestPointRun)
                    runs.push_back({p, end - p, *colour});
                else
                    addDetail(p, end);
            }
            p = end;
            colour = next;
        }
    }
}

void SignInMotion::measureChanges(const quint32* row, const quint32* above, int width, int repeat,
                                  std::vector<std::pair<int, int>>& changes) {
    changes.clear();
    for (int left = 0; left < width; left += repeat) {
        const int right = std::min(width, left + repeat);
        if (std::equal(row + left, row + right, above + left))
            continue;
        // Joined to the stretch before across a few unchanged points: each stretch has its own cost.
        if (!changes.empty() && left - changes.back().second < kShortestPointRun * repeat)
            changes.back().second = right;
        else
            changes.emplace_back(left, right);
    }
}

bool SignInMotion::compose(QImage& device, int repeat) {
    const AnimatedLogoWithGradient::SettledPictures logo =
        m_logo && m_logo->isVisible() ? m_logo->settledPictures() : AnimatedLogoWithGradient::SettledPictures{};
    // The emblem where it shows, in points of the view (its pictures' top left at `logoAt`).
    QPoint logoAt;
    QRect logoShown;
    if (m_logo && m_logo->isVisible()) {
        if (!logo.turned || logo.repeat != repeat)
            return false;  // springing in, rippling: painted with a painter
        const QRegion shown = m_logo->visibleRegion();
        if (shown.rectCount() > 1)
            return false;
        logoAt = m_logo->mapTo(m_view, QPoint(0, 0));
        logoShown = shown.boundingRect().translated(logoAt);
    }
    const QImage* turned = logoShown.isEmpty() ? nullptr : logo.turned;
    const int width = device.width();
    const int height = device.height();
    // The halo and logo picture (at 2× and more the logo alone, the halo blended with the turned
    // layers), in device pixels of the view.
    const QRect logoPixels(logoAt * repeat + logo.foregroundAt, logoShown.isEmpty() ? QSize() : logo.foreground->size());
    const QRect shownPixels(logoShown.topLeft() * repeat, logoShown.size() * repeat);

    // The emblem's halo and logo picture over row `y` of the frame, where its shown part has any paint;
    // false where it has none there. [from, to) is where it has.
    const auto foregroundSpan = [&](int y, int& from, int& to) {
        if (!turned || y < std::max(shownPixels.top(), logoPixels.top()) || y > std::min(shownPixels.bottom(), logoPixels.bottom()))
            return false;
        const ui::RowRuns& runs = (*logo.foregroundRuns)[size_t(y - logoPixels.top())];
        if (runs.empty())
            return false;
        from = std::max(shownPixels.left(), logoPixels.left() + runs.front().x);
        to = std::min(shownPixels.right() + 1, logoPixels.left() + runs.back().x + runs.back().n);
        return from < to;
    };
    // Rows by address: QImage's scanLine() checks for sharing on every call.
    const auto rowOf = [](const QImage& image) {
        return [bits = image.constBits(), stride = image.bytesPerLine()](int y) {
            return reinterpret_cast<const quint32*>(bits + y * stride);
        };
    };
    // (Without an emblem the form's rows stand in: they are never read then.)
    const auto foregroundRow = rowOf(logo.foreground ? *logo.foreground : m_form);
    const auto foreground = [&](int y, quint32* row, int from, int to) {
        const int fy = y - logoPixels.top();
        const int fx = logoPixels.left();
        blendRuns(row + fx, foregroundRow(fy), (*logo.foregroundRuns)[size_t(fy)], from - fx, to - fx);
    };
    const auto formRow = rowOf(m_form);
    // The turned ring and glow (one pixel a point), and over them the halo where it is one pixel a
    // point too, over row `k` of points, where they show.
    const auto blendTurned = [&](int k, quint32* points) {
        if (!turned || k < logoShown.top() || k > logoShown.bottom())
            return;
        const auto layerRow = [&](const QImage* layer) {
            return reinterpret_cast<const quint32*>(layer->constScanLine(k - logoAt.y())) + (logoShown.left() - logoAt.x());
        };
        ui::blendOver(points + logoShown.left(), layerRow(turned), logoShown.width());
        if (logo.halo)
            ui::blendOver(points + logoShown.left(), layerRow(logo.halo), logoShown.width());
    };

    uchar* const deviceBits = device.bits();
    const qsizetype deviceStride = device.bytesPerLine();
    const auto deviceRow = [&](int y) { return reinterpret_cast<quint32*>(deviceBits + y * deviceStride); };

    if (repeat == 1) {
        // A point is a pixel: the turned layers, the halo and logo, the form, into each row as written.
        return m_backdrop->sampleInto(device, [&](int y, quint32* row) {
            blendTurned(y, row);
            int from = 0, to = 0;
            if (foregroundSpan(y, from, to))
                foreground(y, row, from, to);
            ui::blendRuns(row, formRow(y), m_formRuns[size_t(y)]);
        });
    }

    const QSize points((width + repeat - 1) / repeat, (height + repeat - 1) / repeat);
    // Each row is composed in m_row, where it stays in the cache, and written to the frame once, past
    // the caches: the frame is not read again before it is shown. Runs of one colour are blended into
    // their points in m_line.
    m_line.resize(size_t(points.width()));
    m_row.resize(size_t(width));
    quint32* const line = m_line.data();
    quint32* const composed = m_row.data();
    // Columns [from, to) rounded out to whole points.
    const auto wholePoints = [&](int from, int to) {
        return std::pair{from / repeat * repeat, std::min(width, (to + repeat - 1) / repeat * repeat)};
    };
    // Columns [left, right) (whole points) of row `y`: the samples with the row's runs of one colour
    // over whole points blended into them, repeated over the pixels; the halo and logo; the rest of the
    // form, pixel by pixel. The form's runs under the halo and logo are blended after it, so at their
    // pixels.
    const auto composeSpan = [&](int y, quint32* row, const quint32* samples, int left, int right) {
        int from = 0, to = 0;
        const bool under = foregroundSpan(y, from, to);
        const auto [underFrom, underTo] = under ? wholePoints(from, to) : std::pair{width, width};
        const int firstPoint = left / repeat;
        const int endPoint = (right + repeat - 1) / repeat;
        // The row of points: the samples, each run of one colour over whole points blended into them
        // (not under the halo and logo); then repeated over the pixels in one stretch.
        const quint32* pointRow = samples;
        const auto blendRun = [&](int from, int to, quint32 colour) {
            if (from >= to)
                return;
            if (pointRow == samples) {
                std::copy(samples + firstPoint, samples + endPoint, line + firstPoint);
                pointRow = line;
            }
            ui::blendColour(line + from, colour, to - from);
        };
        const std::vector<PointRun>& runs = m_pointRuns[size_t(y)];
        for (auto run = std::partition_point(runs.begin(), runs.end(), [&](const PointRun& r) { return r.x + r.n <= firstPoint; });
             run != runs.end() && run->x < endPoint; ++run) {
            const int start = std::max(run->x, firstPoint);
            const int end = std::min(run->x + run->n, endPoint);
            blendRun(start, std::min(end, underFrom / repeat), run->colour);
            blendRun(std::max(start, underTo / repeat), end, run->colour);
        }
        ui::widenRow(pointRow + firstPoint, repeat, row + left, right - left);
        const quint32* form = formRow(y);
        if (under) {
            if (const int a = std::max(from, left), b = std::min(to, right); a < b)
                foreground(y, row, a, b);
            if (const int a = std::max(underFrom, left), b = std::min(underTo, right); a < b)
                ui::blendRuns(row, form, m_formRuns[size_t(y)], a, b);
        }
        // The detail is blended whole: its transparent and one-colour pixels come out as the runs would
        // blend them, with less work a pixel.
        const std::vector<std::pair<int, int>>& detail = m_pointDetail[size_t(y)];
        for (auto at = std::partition_point(detail.begin(), detail.end(), [&](const auto& d) { return d.second <= left; });
             at != detail.end() && at->first < right; ++at) {
            const int l = std::max(at->first, left);
            const int r = std::min(at->second, right);
            if (l < std::min(r, underFrom))
                ui::blendOver(row + l, form + l, std::min(r, underFrom) - l);
            if (const int a = std::max(l, underTo); a < r)
                ui::blendOver(row + a, form + a, r - a);
        }
    };
    std::vector<std::pair<int, int>> spans;
    // The parts of the form and of the emblem's picture that the rows of point `k` read, asked for
    // ahead of them: they lie scattered over pictures larger than the caches, and each stretch read
    // would otherwise wait for its first lines.
    const auto prefetchPoint = [&](int k) {
        const auto ask = [](const quint32* row, int from, int to) {
            for (quintptr at = reinterpret_cast<quintptr>(row + from) & ~quintptr(63); at < reinterpret_cast<quintptr>(row + to); at += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(at));
        };
        for (int y = k * repeat; y < std::min(height, (k + 1) * repeat); ++y) {
            // A point's first row reads the form's detail; a row after it, where it differs from the row above.
            for (const auto& [from, to] : y % repeat == 0 ? m_pointDetail[size_t(y)] : m_rowChanges[size_t(y)])
                ask(formRow(y), from, to);
            if (int from = 0, to = 0; foregroundSpan(y, from, to))
                ask(foregroundRow(y - logoPixels.top()), from - logoPixels.left(), to - logoPixels.left());
        }
    };
    prefetchPoint(0);
    const bool done = m_backdrop->sampleRows(points, [&](int k, quint32* samples) {
        prefetchPoint(k + 1);
        // Once a point: the turned layers (drawn once a point).
        blendTurned(k, samples);
        // The point's first row of pixels in full. Each row after it is the row above, but where the
        // form differs from it or the halo and logo lie on either.
        const int top = k * repeat;
        composeSpan(top, composed, samples, 0, width);
        ui::writeRow(deviceRow(top), composed, width);
        for (int y = top + 1; y < std::min(height, top + repeat); ++y) {
            spans = m_rowChanges[size_t(y)];
            for (const int r : {y - 1, y})
                if (int from = 0, to = 0; foregroundSpan(r, from, to))
                    spans.push_back(wholePoints(from, to));
            std::sort(spans.begin(), spans.end());
            int left = 0;  // the columns before this are composed
            for (const auto& [from, to] : spans) {
                if (std::max(from, left) < to)
                    composeSpan(y, composed, samples, std::max(from, left), to);
                left = std::max(left, to);
            }
            ui::writeRow(deviceRow(y), composed, width);
        }
    });
    ui::rowsWritten();
    return done;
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
    const int repeat = wholeRepeat(dpr);
    renderForm(repeat);

    const QPoint at = m_view->mapTo(top, QPoint(0, 0));
    const QRegion area(QRect(at, m_view->size()));
    // While the window is being resized its picture may not have been sized for it yet (the widgets'
    // next paint sizes it): a frame written now would go into a picture that is empty or too small,
    // so the widgets paint this one.
    if (!QRect(QPoint(0, 0), store->size()).contains(area.boundingRect()))
        return false;
    store->beginPaint(area);
    QPaintDevice* target = store->paintDevice();
    if (!target || target->width() <= 0 || target->height() <= 0 ||
        (target->devType() == QInternal::Image && static_cast<const QImage*>(target)->isNull())) {
        store->endPaint();
        return false;
    }
    // The frame written straight into the window's picture where it is a plain 32-bit image of the
    // same scale; composed into a picture of its own and copied where it is not (a pixmap).
    QImage part;
    if (target->devType() == QInternal::Image) {
        QImage& image = *static_cast<QImage*>(target);
        const QRect place(QPointF(QPointF(at) * dpr).toPoint(), device);
        if ((image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
            qFuzzyCompare(image.devicePixelRatio(), dpr) && image.rect().contains(place))
            part = QImage(image.bits() + place.y() * image.bytesPerLine() + place.x() * 4, place.width(), place.height(),
                          image.bytesPerLine(), image.format());
    }
    bool composed = false;
    if (repeat && m_byHand) {
        if (part.isNull() && m_composed.size() != device)
            m_composed = QImage(device, QImage::Format_RGB32);
        composed = compose(part.isNull() ? m_composed : part, repeat);
        m_composedFrames += composed ? 1 : 0;
    }
    {
        QPainter p(target);
        p.translate(at);
        if (composed) {
            if (part.isNull()) {
                m_composed.setDevicePixelRatio(dpr);
                p.drawImage(QPoint(0, 0), m_composed);
            }
        } else {
            // The backdrop, the emblem over it, then the form's bands.
            if (part.isNull() || !m_backdrop->stretchInto(part))
                p.drawImage(QPoint(0, 0), m_backdrop->frame());
            if (m_logo && m_logo->isVisible()) {
                const QRegion shown = m_logo->visibleRegion();
                if (!shown.isEmpty()) {
                    p.save();
                    p.translate(m_logo->mapTo(m_view, QPoint(0, 0)));
                    p.setClipRegion(shown);
                    m_logo->paintFrame(p);
                    p.restore();
                }
            }
            for (const QRect& band : std::as_const(m_formBands))
                if (!band.isEmpty())
                    p.drawImage(QPointF(band.topLeft()) / dpr, m_form, QRectF(band));
        }
    }
    store->endPaint();
    store->flush(area, window);
    return true;
}

}  // namespace quillmoor

#include "moc_SignInMotion.cpp"
