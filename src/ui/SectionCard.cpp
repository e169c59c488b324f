/*
 * Lays out an optional header (tinted symbol tile, upper-case title, trailing items) and a
 * hairline over a body that holds the content, inset on every side by the lift's room. paintEvent
 * draws the surface and the tile's tint from the accent, outline width and inset choice, which the
 * setters change before they repaint.
 */
#include "ui/SectionCard.h"

#include "ui/Hairline.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmoor::ui {

// The default look, with the shared hover room as its lift room.
SectionCardLook SectionCardLook::sheet() {
    SectionCardLook look;
    look.lift.room = kHoverRoom;
    return look;
}

SectionCard::SectionCard(const QString& title, const QString& icon, const QColor& accent, const SectionCardLook& look,
                         QWidget* content, QWidget* parent)
    : LiftedCard(look.lift, parent), m_title(title), m_accent(accent), m_tileRadius(look.tileRadius),
      m_insetOutline(look.insetOutline), m_content(content) {
    // Only the rounded surface drawn in paintEvent is opaque; the lift room around it stays
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    const int room = look.lift.room;
    column->setContentsMargins(room, room, room, room);
    column->setSpacing(0);

    // With an empty title there is no header or hairline, so m_header, m_tile and m_divider stay
    // null and the setters that use them do nothing.
    if (hasHeader()) {
        auto* header = new QWidget(this);
        m_header = new QHBoxLayout(header);
        m_header->setContentsMargins(look.headerMargins);
        m_header->setSpacing(8);
        m_tile = new SymbolLabel(icon, 12, accent, header);
        m_tile->setFixedSize(28, 28);
        m_header->addWidget(m_tile);
        QFont titleFont = typeface(look.titleSize, QFont::Bold);
        titleFont.setCapitalization(QFont::AllUppercase);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        QLabel* titleLabel = makeLabel(title, titleFont, textSecondary(), header);
        // A wrapping title takes the spare width itself; otherwise a stretch follows it. Either
        // way, items from addHeaderItem land at the trailing end.
        if (look.titleWraps) {
            titleLabel->setWordWrap(true);
            m_header->addWidget(titleLabel, 1);
        } else {
            m_header->addWidget(titleLabel);
            m_header->addStretch(1);
        }
        column->addWidget(header);

        m_divider = new Hairline(this);
        m_divider->setTint(look.dividerTint);
        column->addWidget(m_divider);
    }

    // With no content the body is an empty widget for the caller to lay out, and content() stays
    // null.
    if (!content) {
        m_body = new QWidget(this);
    } else if (look.bodyMargins.isNull()) {
        // Straight into the card: size changes of the content reach the card's layout at once.
        content->setParent(this);
        m_body = content;
    } else {
        m_body = new QWidget(this);
        auto* layout = new QVBoxLayout(m_body);
        layout->setContentsMargins(look.bodyMargins);
        layout->setSpacing(0);
        content->setParent(m_body);
        layout->addWidget(content);
    }
    column->addWidget(m_body);
}

void SectionCard::setColor(const QColor& color) {
    m_accent = color;
    if (m_tile)
        m_tile->setColor(color);
    update();
}

void SectionCard::addHeaderItem(QWidget* item) {
    if (!m_header)
        return;
    item->setParent(m_header->parentWidget());
    m_header->addWidget(item);
}

void SectionCard::setDividerColor(const QColor& color) {
    if (m_divider)
        m_divider->setColor(color);
}

// The width is kept for paintEvent; the colour goes through setBorder.
void SectionCard::setOutline(const QColor& color, double width) {
    m_outlineWidth = width;
    setBorder(color);
    update();
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The surface grows about its centre while hovered; the content stays put.
    if (m_insetOutline)
        fillOutlined(p, surfaceRect(), look().radius, surface(), look().border, m_outlineWidth);
    else
        fillRounded(p, surfaceRect(), look().radius, surface(), look().border, m_outlineWidth);
    if (m_tile) {
        // The tile's origin is mapped into the card's coordinates, so its 12 % accent tint sits
        // behind the symbol wherever the header lays it out.
        const QRectF tile(m_tile->mapTo(this, QPoint(0, 0)), QSizeF(m_tile->size()));
        fillRounded(p, tile, m_tileRadius, withOpacity(m_accent, 0.12));
    }
}

}  // namespace quillmoor::ui

#include "moc_SectionCard.cpp"
