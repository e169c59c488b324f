/*
 * Shows one product picture in four phases: no address, loading, loaded and failed. Each load()
 * raises a generation counter so that only the newest loader callback is applied, and each phase
 * change keeps the outgoing phase and image so paintEvent can cross-fade them while m_change runs
 * from 0 to 1. heightForWidth follows the loaded picture's aspect, so every phase change calls
 * updateGeometry. A click in the failed phase calls retry(), which counts the attempt and loads
 * the same display address again.
 */
#include "printondemand/ProductImageBody.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

// A null loader means the shared one; m_change starts at 1 so nothing is mid-fade before the first
// load.
ProductImageBody::ProductImageBody(std::optional<QString> imageURL, ui::RemoteImageLoader* loader, QWidget* parent)
    : QWidget(parent), m_imageURL(std::move(imageURL)), m_change(new ui::AnimatedValue(1.0, this)),
      m_loader(loader ? loader : &ui::RemoteImageLoader::shared()) {
    // Every animation step repaints, which is what drives the cross-fade.
    connect(m_change, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // The spinner is hidden here; setPhase shows it only in the loading phase.
    m_spinner = new ui::Spinner(this, 18, themeColor(Theme::textTertiary()));
    m_spinner->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_displayURL = makeDisplayURL(m_imageURL);
    load();
}

void ProductImageBody::setImageURL(const std::optional<QString>& imageURL) {
    // Equal optionals (both empty, or the same text) return early, so a repeated call neither
    // reloads nor flickers.
    if (imageURL == m_imageURL)
        return;
    m_imageURL = imageURL;
    m_displayURL = makeDisplayURL(imageURL);
    m_loadAttempt = 0;
    load();
}

void ProductImageBody::retry() {
    // Clicks and calls in any other phase are ignored, so a loading picture is never restarted.
    if (m_phase != Phase::failed)
        return;
    ++m_loadAttempt;
    load();
}

double ProductImageBody::phaseChange() const { return std::clamp(m_change->value(), 0.0, 1.0); }

void ProductImageBody::setPhase(Phase phase, bool animated) {
    // A fade only starts when the phase really changes; otherwise the value jumps to 1, which cuts
    // any running fade and stops the previous phase from being drawn.
    if (animated && phase != m_phase) {
        m_previousPhase = m_phase;
        m_change->setValue(0.0);
        m_change->animateTo(1.0, 0.25);
    } else {
        m_change->setValue(1.0);
    }
    m_phase = phase;
    m_spinner->setVisible(phase == Phase::loading);
    setCursor(phase == Phase::failed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
    // Emitted after all state is set, so listeners read the new phase, cursor and geometry.
    Q_EMIT phaseChanged(phase);
}

void ProductImageBody::load() {
    // The captured generation lets a late callback tell whether it is still the newest: after two
    // quick setImageURL calls the first callback carries 1 while m_generation is 2, and it is
    // dropped.
    const int generation = ++m_generation;
    // The first phase just shows; later changes cross-fade.
    const bool animated = m_started;
    m_started = true;
    // The old picture is kept so it can fade out under the new phase.
    m_previousImage = m_image;
    m_image = QImage();
    if (!m_displayURL) {
        setPhase(Phase::noImage, animated);
        return;
    }
    setPhase(Phase::loading, animated);
    // m_loading is true only while load() runs: a callback made inside this call (picture already
    // at hand) sees true and shows without animation, while a later one sees false and
    // cross-fades.
    m_loading = true;
    m_loader->load(*m_displayURL, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        // The outgoing phase here is loading, which draws only the tile, so the old picture is no
        // longer needed.
        m_previousImage = QImage();
        m_image = image;
        // A picture that had to be fetched comes in; one at hand at once just shows.
        setPhase(image.isNull() ? Phase::failed : Phase::loaded, !m_loading);
    });
    m_loading = false;
}

// Content sits 16 px inside each edge; heightForWidth adds the same 32 px back.
QRectF ProductImageBody::contentRect() const { return QRectF(rect()).adjusted(16, 16, -16, -16); }

QRectF ProductImageBody::fittedRect(const QImage& image) const {
    const QRectF c = contentRect();
    if (image.isNull() || c.isEmpty())
        return {};
    // Scaled to fit with its aspect kept and centred: an 800 x 400 picture in a 368 x 184 content
    // rect fills it exactly.
    const QSizeF fitted = QSizeF(image.size()).scaled(c.size(), Qt::KeepAspectRatio);
    return {c.center().x() - fitted.width() / 2, c.center().y() - fitted.height() / 2, fitted.width(), fitted.height()};
}

QRectF ProductImageBody::pictureRect() const { return m_phase == Phase::loaded ? fittedRect(m_image) : QRectF(); }

int ProductImageBody::heightForWidth(int width) const {
    // The loaded picture takes the whole width with its aspect kept (at least 160 high). Only a
    // picture many times taller than wide is held to a height a window can lay out; it is then
    // fitted into that height.
    constexpr double kTallest = 8000.0;
    if (m_phase == Phase::loaded && !m_image.isNull()) {
        const double w = std::max(0, width - 32);
        // Example at width 400: w = 368, an 800 x 400 picture gives ceil(368 * 400 / 800) = 184,
        // so 216 is returned; a 100 x 100 picture at width 100 gives 68, raised to 160. max(1,
        // width) keeps a zero-width image from dividing by zero.
        const double h = std::clamp(std::ceil(w * m_image.height() / std::max(1, m_image.width())), 160.0, kTallest);
        return int(h) + 32;
    }
    // Every other phase, and a loaded null image, gets the 160 px placeholder height plus insets.
    return 160 + 32;
}

QSize ProductImageBody::sizeHint() const { return {400, heightForWidth(400)}; }

void ProductImageBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF c = contentRect();
    // The spinner stays centred on the content rect after each resize.
    m_spinner->move(int(c.center().x() - m_spinner->width() / 2.0), int(c.center().y() - m_spinner->height() / 2.0));
}

void ProductImageBody::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the widget retries, so dragging off before releasing cancels.
    if (event->button() == Qt::LeftButton && m_phase == Phase::failed && rect().contains(event->position().toPoint()))
        retry();
    QWidget::mouseReleaseEvent(event);
}

void ProductImageBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // While t < 1 the outgoing phase is drawn at 1 - t and the incoming one at t; a loaded picture
    // also grows from 0.97 to 1.0, e.g. 0.985 at t = 0.5.
    const double t = phaseChange();
    if (t < 1.0)
        paintPhase(p, m_previousPhase, m_previousImage, 1.0 - t, 1.0);
    paintPhase(p, m_phase, m_image, t, m_phase == Phase::loaded ? 0.97 + 0.03 * t : 1.0);
}

void ProductImageBody::paintPhase(QPainter& p, Phase phase, const QImage& image, double opacity, double scale) const {
    // Fully faded layers are skipped, which avoids a needless save/restore.
    if (opacity <= 0.0)
        return;
    p.save();
    p.setOpacity(opacity);
    const QRectF c = contentRect();
    if (phase == Phase::loaded) {
        if (!image.isNull()) {
            const QRectF rest = fittedRect(image);
            // Scaled about the centre of its rest rect, so the picture grows in place.
            const QRectF target(rest.center().x() - rest.width() * scale / 2, rest.center().y() - rest.height() * scale / 2,
                                rest.width() * scale, rest.height() * scale);
            p.setClipPath(ui::roundedRectPath(target, 10));
            p.drawImage(target, image);
        }
        // Each return path restores, matching the single save above.
        p.restore();
        return;
    }
    // The placeholder tile: 140 high, centred in the body.
    const QRectF tile(c.left(), c.center().y() - 70, c.width(), 140);
    p.fillPath(ui::roundedRectPath(tile, 10), ui::withOpacity(themeColor(Theme::background()), 0.5));
    // The loading phase draws only the tile; the spinner child widget supplies the motion.
    if (phase == Phase::loading) {
        p.restore();
        return;
    }
    const bool retry = phase == Phase::failed;
    const QColor tertiary = themeColor(Theme::textTertiary());
    const double side = ui::Symbols::glyphPixelSize(28);
    const QFont font = ui::Fonts::font(12);
    const double textHeight = QFontMetrics(font).height();
    // The 28 pt symbol and one text line are stacked with an 8 px gap and centred as a block in
    // the tile.
    const double top = tile.center().y() - (side + 8 + textHeight) / 2;
    ui::Symbols::paint(p, QRectF(tile.left(), top, tile.width(), side),
                       retry ? u"arrow.clockwise.circle" : u"photo.badge.exclamationmark", tertiary, 28);
    p.setFont(font);
    p.setPen(tertiary);
    p.drawText(QRectF(tile.left(), top + side + 8, tile.width(), textHeight), Qt::AlignCenter,
               retry ? QStringLiteral("Tap to retry") : QStringLiteral("No image available"));
    p.restore();
}

}  // namespace quillmoor::printondemand

#include "moc_ProductImageBody.cpp"
