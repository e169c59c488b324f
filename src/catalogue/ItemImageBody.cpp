/*
 * Shows the picture at a web address inside a rounded card, with four states: placeholder (no
 * address), loading (spinner), failed (message and Retry link) and loaded. setAddress turns the
 * address into a URL and calls load, which raises a generation counter so that only the newest
 * request's callback changes anything. setState toggles the spinner and Retry link, redoes the
 * layout and emits stateChanged. Once loaded, the height follows the image's aspect ratio and the
 * picture fades in; in every other state the height is fixed.
 */
#include "catalogue/ItemImageBody.h"

#include "catalogue/CatalogueLogic.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;
using ui::PaintedButton;

namespace {
// Height used in every state except loaded, and for the size hint until an image arrives.
constexpr int kPlaceholderHeight = 140;
}

// Arrival starts at 1.0 and is reset to 0 only on entering loaded; each step of it repaints.
// Height-for-width lets layouts ask heightForWidth.
ItemImageBody::ItemImageBody(QWidget* parent) : QWidget(parent), m_arrival(new ui::AnimatedValue(1.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_arrival, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_spinner = new ui::Spinner(this, 18, textTertiary());
    m_spinner->hide();
    PaintedButton::Look look;
    look.symbol = QStringLiteral("arrow.clockwise");
    look.symbolSize = 12;
    look.text = QStringLiteral("Retry");
    look.font = typeface(12, QFont::DemiBold);
    look.foreground = themeColor(Theme::purple());
    look.padding = QMargins(4, 2, 4, 2);
    look.spacing = 4;
    auto* retry = new PaintedButton(look, this);
    // The retry link keeps the arrow cursor.
    retry->unsetCursor();
    m_retry = retry;
    m_retry->hide();
    connect(m_retry, &QAbstractButton::clicked, this, &ItemImageBody::retry);
}

void ItemImageBody::setAddress(const std::optional<QString>& address) {
    const std::optional<QUrl> url = webAddress(address);
    // An unchanged URL is ignored unless the body is still a placeholder, in which case it loads
    // again.
    if (url == m_url && m_state != State::placeholder)
        return;
    m_url = url;
    load();
}

void ItemImageBody::retry() {
    // Failed downloads are never cached: asking again fetches the address anew.
    load();
}

void ItemImageBody::load() {
    // Raising the generation voids any pending callback from an earlier load. Clearing the image
    // keeps the old aspect ratio from sizing the new state.
    ++m_generation;
    m_image = QImage();
    if (!m_url) {
        setState(State::placeholder);
        return;
    }
    setState(State::loading);
    const int generation = m_generation;
    QPointer<ItemImageBody> self(this);
    // The QPointer drops callbacks that arrive after the widget is destroyed. The generation check
    // drops superseded ones: load A (gen 1), then B (gen 2), and A's reply sees 1 != 2. A null
    // image means failure.
    ui::RemoteImageLoader::shared().load(*m_url, this, [self, generation](const QImage& image) {
        if (!self || generation != self->m_generation)
            return;
        self->m_image = image;
        self->setState(image.isNull() ? State::failed : State::loaded);
    });
}

void ItemImageBody::setState(State state) {
    if (state == State::loaded && m_state != State::loaded) {
        // Restarts the fade-in from zero, over 0.25 s, only when the state turns to loaded.
        m_arrival->setValue(0.0);
        m_arrival->animateTo(1.0, 0.25, ui::easeInOut());
    }
    m_state = state;
    m_spinner->setVisible(state == State::loading);
    m_retry->setVisible(state == State::failed);
    updateGeometry();
    // Called directly so the spinner and Retry link are placed for the new state without waiting
    // for a real resize.
    resizeEvent(nullptr);
    update();
    Q_EMIT stateChanged(state);
}

int ItemImageBody::heightForWidth(int width) const {
    if (m_state == State::loaded && !m_image.isNull() && m_image.width() > 0)
        return std::max(1, int(std::lround(double(width) * m_image.height() / m_image.width())));
    return kPlaceholderHeight;
}

QSize ItemImageBody::sizeHint() const { return {300, heightForWidth(300)}; }

void ItemImageBody::resizeEvent(QResizeEvent*) {
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    const QSize retry = m_retry->sizeHint();
    // The link sits 22 px below the centre, under the symbol and caption.
    m_retry->setGeometry((width() - retry.width()) / 2, height() / 2 + 22, retry.width(), retry.height());
}

void ItemImageBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(rect());
    if (m_state == State::loaded) {
        const double t = std::clamp(m_arrival->value(), 0.0, 1.0);
        if (t < 1.0) {
            // The placeholder fades out while the picture fades in and grows into place.
            p.fillPath(ui::roundedRectPath(r, 10.0), background(0.5 * (1.0 - t)));
            p.setOpacity(t);
            p.translate(r.center());
            p.scale(0.97 + 0.03 * t, 0.97 + 0.03 * t);
            p.translate(-r.center());
        }
        p.setClipPath(ui::roundedRectPath(r, 10.0));
        p.drawImage(r, m_image);
        return;
    }
    p.fillPath(ui::roundedRectPath(r, 10.0), background(0.5));
    if (m_state == State::loading)
        return;
    // On failure the symbol and text move 12 px higher to leave room for the Retry link below
    // them.
    const double top = m_state == State::failed ? r.center().y() - 42 : r.center().y() - 30;
    ui::Symbols::paint(p, QRectF(0, top, r.width(), 36), u"photo.badge.exclamationmark", textTertiary(), 28);
    p.setFont(typeface(12));
    p.setPen(textTertiary());
    p.drawText(QRectF(0, top + 40, r.width(), 18), Qt::AlignCenter,
               m_state == State::failed ? QStringLiteral("Failed to load image") : QStringLiteral("No image available"));
}

}  // namespace quillmoor::catalogue

#include "moc_ItemImageBody.cpp"
