/*
 * Shows the delivered artwork, fetched through RemotePicture, above an optional "Download Original
 * File" row. setItem feeds the image URL to the picture and keeps the file URL for the link. Each
 * picture change updates the spinner, the height and the link position. heightFor, placeLink and
 * paintContent stack the same column: the header, a 1-px hairline, the picture area sized by
 * pictureHeight for the current phase, then a 1-px divider and the link row. The link row is
 * painted by the card, and a transparent LinkArea on top receives its clicks.
 */
#include "orders/ArtworkCard.h"

#include "records/OrderItem.h"
#include "ui/Card.h"
#include "ui/FocusRing.h"
#include "ui/Links.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// The link row, painted by the card: the button only takes the clicks (pointing hand over it).
class LinkArea final : public QAbstractButton {
public:
    // With TabFocus only, keyboard users reach the link by Tab while a mouse click does not take
    // focus. The accessible name repeats the text because the card, not this button, paints it.
    LinkArea(const QString& text, QWidget* parent) : QAbstractButton(parent), m_focusRing(new ui::FocusRing(this)) {
        setText(text);
        setAccessibleName(text);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The card paints the row; the link adds only its focus ring.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_focusRing->paint(p, QRectF(rect()).adjusted(4, 2, -4, -2), 10);
    }

private:
    ui::FocusRing* m_focusRing;
};

}  // namespace

namespace {
CardFrameLook artworkLook() {
    CardFrameLook l;
    l.border = green(0.25);
    l.shadowColor = green();
    l.restOpacity = 0.06;
    l.hoverOpacity = 0.16;
    return l;
}
// The row is one 13-pt demibold line, at least 18 high, plus 20 of padding, rounded up. A line
// height of 17 gives max(17, 18) + 20 = 38.
double linkHeight() { return std::ceil(std::max(lineHeight(typeface(13, QFont::DemiBold)), 18.0) + 20); }
}  // namespace

ArtworkCard::ArtworkCard(ui::RemoteImageLoader* loader, QWidget* parent)
    : DetailCardFrame(artworkLook(), 0.18, parent), m_picture(new RemotePicture(loader, 0.3, this)),
      m_spinner(new ui::Spinner(this, 20, textTertiary())) {
    // The spinner stays hidden until the picture reports its loading phase.
    m_spinner->hide();
    // The card paints the link row; this button only takes its clicks.
    m_download = new LinkArea(QStringLiteral("Download Original File"), this);
    m_download->hide();
    // Clicks do nothing while there is no file URL; the button is also hidden then.
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        if (m_fileUrl)
            ui::openLink(this, *m_fileUrl);
    });
    // The fade only changes opacity, so a repaint suffices and no relayout is needed.
    connect(m_picture, &RemotePicture::opacityChanged, this, qOverload<>(&QWidget::update));
    // A phase change alters pictureHeight, so the height, the link position and the painting must
    // all follow.
    connect(m_picture, &RemotePicture::changed, this, [this] {
        m_spinner->setVisible(m_picture->phase() == RemotePicture::Phase::loading);
        syncHeight();
        placeLink();
        update();
    });
}

void ArtworkCard::setItem(const OrderItemPtr& item) {
    // A null item clears both URLs, which leaves the picture empty and hides the link.
    m_picture->setUrl(item ? od::openableUrl(item->artworkImgURL()) : std::nullopt);
    m_fileUrl = item ? od::openableUrl(item->artworkFileURL()) : std::nullopt;
    m_download->setVisible(m_fileUrl.has_value());
    syncHeight();
    placeLink();
    update();
}

// The picture area is 200 while loading, 120 on failure and 0 with no picture. A loaded image
// fills the width less 16 at its aspect ratio, clamped to 160–280, plus 16 for the 8-px margins
// paintContent uses. For example, an 800×600 image at width 316 gives 300 × 0.75 = 225, then 241.
double ArtworkCard::pictureHeight(int width) const {
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loading: return 200;
    case RemotePicture::Phase::failed: return 120;
    case RemotePicture::Phase::loaded: {
        const QSize size = m_picture->image().size();
        const double available = std::max(1.0, width - 16.0);
        const double fitted = size.width() > 0 ? available * size.height() / size.width() : 160;
        return std::clamp(fitted, 160.0, 280.0) + 16;
    }
    case RemotePicture::Phase::none: break;
    }
    return 0;
}

int ArtworkCard::heightFor(int width) const {
    // The file link adds a 1-px divider plus the link row.
    double h = kCardHeaderHeight + 1 + pictureHeight(width);
    if (m_fileUrl)
        h += 1 + linkHeight();
    return int(std::ceil(h));
}

void ArtworkCard::resizeEvent(QResizeEvent* event) {
    DetailCardFrame::resizeEvent(event);
    placeLink();
}

void ArtworkCard::placeLink() {
    const double top = kCardHeaderHeight + 1 + pictureHeight(width());
    // The point top − 100 is the middle of the 200-high loading area, and 10 is half the 20-px
    // spinner.
    m_spinner->move(width() / 2 - 10, int(top - 100 - 10));
    // The whole row is the link.
    m_download->setGeometry(0, int(top + 1), width(), int(linkHeight()));
}

void ArtworkCard::paintContent(QPainter& p) {
    paintCardHeader(p, rect(), QStringLiteral("checkmark.seal.fill"), green(), QStringLiteral("Finished Artwork"),
                    HeaderChip{QStringLiteral("Delivered"), 9, green(), 0.12});
    const double top = kCardHeaderHeight + 1;
    const double h = pictureHeight(width());
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loading: p.fillRect(QRectF(0, top, width(), h), background()); break;
    case RemotePicture::Phase::failed: {
        p.fillRect(QRectF(0, top, width(), h), background());
        const double g = ui::Symbols::glyphPixelSize(24);
        // On failure, the 24-pt icon, a 4-px gap and the caption are centred as one block within
        // the area.
        const double block = g + 4 + lineHeight(typeface(11));
        const double y = top + h / 2 - block / 2;
        ui::Symbols::paint(p, QRectF(0, y, width(), g), u"photo.badge.exclamationmark", warningAmber(), 24);
        paintLine(p, QRectF(0, y + g + 4, width(), lineHeight(typeface(11))), QStringLiteral("Could not load artwork"),
                  typeface(11), textTertiary(), Qt::AlignCenter);
        break;
    }
    case RemotePicture::Phase::loaded: {
        // The image is fitted inside an 8-px inset, centred, and clipped to 16-px corners at its
        // fade opacity. save/restore keeps that clip and opacity off the link row painted next.
        const QRectF frame(8, top + 8, width() - 16, h - 16);
        const QSizeF fitted = QSizeF(m_picture->image().size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_picture->opacity());
        p.setClipPath(ui::roundedRectPath(target, 16));
        p.drawImage(target, m_picture->image());
        p.restore();
        break;
    }
    case RemotePicture::Phase::none: break;
    }
    if (m_fileUrl) {
        const double y = top + h;
        paintDivider(p, 0, width(), y);
        const QRectF row(16, y + 1, width() - 32, linkHeight());
        const double g = ui::Symbols::glyphPixelSize(14);
        ui::Symbols::paint(p, QRectF(row.left(), row.top(), g, row.height()), u"arrow.down.circle.fill", green(), 14);
        // The text runs from 8 past the download glyph and stops 8 before the 14-wide trailing
        // arrow.
        paintLine(p, QRectF(row.left() + g + 8, row.top(), row.width() - g - 30, row.height()),
                  QStringLiteral("Download Original File"), typeface(13, QFont::DemiBold), green());
        ui::Symbols::paint(p, QRectF(row.right() - 14, row.top(), 14, row.height()), u"arrow.up.right", textTertiary(), 10);
    }
}

}  // namespace quillmoor::orders

#include "moc_ArtworkCard.cpp"
