/*
 * Builds a 90-point thumbnail button for one image slot of an order item, with a caption under it.
 * setItem hands the slot's URL to a RemotePicture. The picture's phase chooses what the preview
 * paints and whether the spinner shows. Its changed and opacityChanged signals trigger the
 * repaints. The cell is enabled only while a URL is set, so it can be clicked only then.
 */
#include "orders/ImageThumbnailCell.h"

#include "orders/OrderStyle.h"
#include "records/OrderItem.h"
#include "ui/Card.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// The picture scaled to fill `rect` (cropped, aspect kept), clipped to rounded corners.
void paintFilled(QPainter& p, const QRectF& rect, const QImage& image, double radius) {
    if (image.isNull())
        return;
    // The image is scaled to cover the rect and then centred, and the clip crops the overflow: a
    // 200×100 image in 90×90 becomes 180×90, drawn from x = −45.
    const QSizeF scaled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(ui::roundedRectPath(rect, radius));
    p.drawImage(target, image);
    p.restore();
}

}  // namespace

namespace {
constexpr double kThumb = 90;
double captionHeight() { return lineHeight(typeface(9, QFont::DemiBold)); }
}  // namespace

ImageThumbnailCell::ImageThumbnailCell(OrderImageKey key, ui::RemoteImageLoader* loader, QWidget* parent)
    : QAbstractButton(parent), m_key(key), m_picture(new RemotePicture(loader, 0.25, this)),
      m_spinner(new ui::Spinner(this, 14, textTertiary())), m_focusRing(new ui::FocusRing(this)) {
    setText(od::slotName(key));
    setAccessibleName(od::slotName(key));
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    ui::setPointingHandCursor(this);
    // Centres the 14-point spinner in the 90 preview: 45 − 7 = 38.
    m_spinner->move(int(kThumb / 2 - 7), int(kThumb / 2 - 7));
    m_spinner->hide();
    connect(m_picture, &RemotePicture::opacityChanged, this, qOverload<>(&QWidget::update));
    connect(m_picture, &RemotePicture::changed, this, [this] {
        // The spinner shows only in the loading phase, and the enabled state is re-read from the
        // picture on every change.
        m_spinner->setVisible(m_picture->phase() == RemotePicture::Phase::loading);
        setEnabled(m_picture->url().has_value());
        update();
    });
    // The cell starts disabled until setItem supplies a slot URL.
    setEnabled(false);
}

void ImageThumbnailCell::setItem(const OrderItemPtr& item) {
    // A null item clears the URL, which leaves the cell disabled.
    m_picture->setUrl(item ? od::slotUrl(*item, m_key) : std::nullopt);
    setEnabled(m_picture->url().has_value());
}

QSize ImageThumbnailCell::sizeHint() const { return {int(kThumb), int(std::ceil(kThumb + 4 + captionHeight()))}; }

void ImageThumbnailCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF preview(0, 0, kThumb, kThumb);
    fillRounded(p, preview, 16, background());
    // has decides both the expand mark in the corner and whether the caption uses the secondary or
    // the tertiary colour.
    const bool has = hasAddress();
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loaded:
        p.setOpacity(m_picture->opacity());
        paintFilled(p, preview, m_picture->image(), 16);
        p.setOpacity(1.0);
        break;
    case RemotePicture::Phase::failed: {
        const double g = ui::Symbols::glyphPixelSize(18);
        const double h = g + 4 + lineHeight(typeface(8));
        const double top = preview.center().y() - h / 2;
        ui::Symbols::paint(p, QRectF(0, top, kThumb, g), u"photo.badge.exclamationmark", warningAmber(0.6), 18);
        paintLine(p, QRectF(0, top + g + 4, kThumb, lineHeight(typeface(8))), QStringLiteral("Failed"), typeface(8),
                  textTertiary(), Qt::AlignCenter);
        break;
    }
    case RemotePicture::Phase::none: {
        const double g = ui::Symbols::glyphPixelSize(18);
        const double h = g + 4 + lineHeight(typeface(8));
        const double top = preview.center().y() - h / 2;
        ui::Symbols::paint(p, QRectF(0, top, kThumb, g), od::slotSymbol(m_key), textTertiary(0.4), 18);
        paintLine(p, QRectF(0, top + g + 4, kThumb, lineHeight(typeface(8))), QStringLiteral("No image"), typeface(8),
                  textTertiary(0.5), Qt::AlignCenter);
        break;
    }
    // While loading, the preview shows only its background; the spinner child draws over it.
    case RemotePicture::Phase::loading: break;
    }
    fillRounded(p, preview, 16, Qt::transparent, hairline());
    if (has) {
        const double g = ui::Symbols::glyphPixelSize(9);
        // The mark is a square of glyph + 8, inset 4 from the preview's bottom-right corner.
        const QRectF mark(kThumb - 4 - g - 8, kThumb - 4 - g - 8, g + 8, g + 8);
        fillRounded(p, mark, 4, QColor::fromRgbF(0, 0, 0, 0.45f));
        ui::Symbols::paint(p, mark, u"arrow.up.left.and.arrow.down.right", Qt::white, 9);
    }
    const QFont nameFont = typeface(9, QFont::DemiBold);
    const double g = ui::Symbols::glyphPixelSize(8);
    const QString name = od::slotName(m_key);
    const double w = g + 3 + textWidth(nameFont, name);
    // Icon and name are centred as one group, and x is clamped at 0, so an overly long name starts
    // at the left edge and is cut by paintLine.
    const double x = std::max(0.0, kThumb / 2 - w / 2);
    // The custom background slot's icon is lavender; every other slot's is pink.
    const QColor iconColor = m_key == OrderImageKey::customBackgroundImg ? lavender() : pink();
    ui::Symbols::paint(p, QRectF(x, kThumb + 4, g, captionHeight()), od::slotSymbol(m_key), iconColor, 8);
    paintLine(p, QRectF(x + g + 3, kThumb + 4, kThumb - x - g - 3, captionHeight()), name, nameFont,
              has ? textSecondary() : textTertiary());
    // The ring follows the preview's rounded square only, not the caption below it.
    m_focusRing->paint(p, preview, 16);
}

}  // namespace quillmoor::orders

#include "moc_ImageThumbnailCell.cpp"
