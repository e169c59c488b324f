#include "printondemand/ProductImageBody.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillmoor::printondemand {

ProductImageBody::ProductImageBody(std::optional<QString> imageURL, ui::RemoteImageLoader* loader, QWidget* parent)
    : QWidget(parent), m_imageURL(std::move(imageURL)), m_loader(loader ? loader : &ui::RemoteImageLoader::shared()) {
    m_spinner = new ui::Spinner(this, 18, themeColor(Theme::textTertiary()));
    m_spinner->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_displayURL = makeDisplayURL(m_imageURL);
    load();
}

void ProductImageBody::setImageURL(const std::optional<QString>& imageURL) {
    if (imageURL == m_imageURL)
        return;
    m_imageURL = imageURL;
    m_displayURL = makeDisplayURL(imageURL);
    m_loadAttempt = 0;
    load();
}

void ProductImageBody::retry() {
    if (m_phase != Phase::failed)
        return;
    ++m_loadAttempt;
    load();
}

void ProductImageBody::setPhase(Phase phase) {
    m_phase = phase;
    m_spinner->setVisible(phase == Phase::loading);
    setCursor(phase == Phase::failed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
    Q_EMIT phaseChanged(phase);
}

void ProductImageBody::load() {
    const int generation = ++m_generation;
    m_image = QImage();
    if (!m_displayURL) {
        setPhase(Phase::noImage);
        return;
    }
    setPhase(Phase::loading);
    m_loader->load(*m_displayURL, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        setPhase(image.isNull() ? Phase::failed : Phase::loaded);
    });
}

QRectF ProductImageBody::contentRect() const { return QRectF(rect()).adjusted(16, 16, -16, -16); }

int ProductImageBody::heightForWidth(int width) const {
    if (m_phase == Phase::loaded && !m_image.isNull()) {
        const double w = width - 32;
        const double h = std::clamp(w * m_image.height() / std::max(1, m_image.width()), 160.0, 420.0);
        return int(h) + 32;
    }
    return 160 + 32;
}

QSize ProductImageBody::sizeHint() const { return {400, heightForWidth(400)}; }

void ProductImageBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF c = contentRect();
    m_spinner->move(int(c.center().x() - m_spinner->width() / 2.0), int(c.center().y() - m_spinner->height() / 2.0));
}

void ProductImageBody::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_phase == Phase::failed && rect().contains(event->position().toPoint()))
        retry();
    QWidget::mouseReleaseEvent(event);
}

void ProductImageBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF c = contentRect();
    if (m_phase == Phase::loaded) {
        const QSizeF fitted = QSizeF(m_image.size()).scaled(c.size(), Qt::KeepAspectRatio);
        const QRectF target(c.center().x() - fitted.width() / 2, c.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        p.setClipPath(ui::roundedRectPath(target, 10));
        p.drawImage(target, m_image);
        return;
    }
    // The placeholder tile: 140 high, centred in the body.
    const QRectF tile(c.left(), c.center().y() - 70, c.width(), 140);
    p.fillPath(ui::roundedRectPath(tile, 10), ui::withOpacity(themeColor(Theme::background()), 0.5));
    if (m_phase == Phase::loading)
        return;
    const bool retry = m_phase == Phase::failed;
    const QColor tertiary = themeColor(Theme::textTertiary());
    const double side = ui::Symbols::glyphPixelSize(28);
    const QFont font = ui::Fonts::font(12);
    const double textHeight = QFontMetrics(font).height();
    const double top = tile.center().y() - (side + 8 + textHeight) / 2;
    ui::Symbols::paint(p, QRectF(tile.left(), top, tile.width(), side),
                       retry ? u"arrow.clockwise.circle" : u"photo.badge.exclamationmark", tertiary, 28);
    p.setFont(font);
    p.setPen(tertiary);
    p.drawText(QRectF(tile.left(), top + side + 8, tile.width(), textHeight), Qt::AlignCenter,
               retry ? QStringLiteral("Tap to retry") : QStringLiteral("No image available"));
}

}  // namespace quillmoor::printondemand
