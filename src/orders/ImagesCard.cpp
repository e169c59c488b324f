/*
 * Builds the image card: an empty-state row and a horizontal strip without scroll bars holding one
 * ImageThumbnailCell for each OrderImageKey, both under the painted header. setItem gives the item
 * to every cell, counts the slots with an image and shows either the empty row or the strip. It
 * then fixes the card's height from whichever is shown. A click on a cell emits thumbnailClicked
 * with that cell's key.
 */
#include "orders/ImagesCard.h"

#include "orders/ImageThumbnailCell.h"
#include "records/OrderItem.h"
#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmoor::orders {

namespace od = orderdetail;

using ui::makeLabel;

ImagesCard::ImagesCard(ui::RemoteImageLoader* loader, QWidget* parent) : DetailCardFrame({}, 0.18, parent) {
    auto* column = new QVBoxLayout(this);
    // The top margin leaves room for the header that paintContent draws, plus one more point.
    column->setContentsMargins(0, int(kCardHeaderHeight) + 1, 0, 0);
    column->setSpacing(0);
    m_empty = new QWidget(this);
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(0, 16, 0, 16);
    emptyRow->setSpacing(8);
    emptyRow->addStretch(1);
    emptyRow->addWidget(new ui::SymbolLabel(u"photo.badge.plus", 12, textTertiary(0.4), m_empty));
    emptyRow->addWidget(makeLabel(QStringLiteral("No images uploaded yet"), typeface(12), textTertiary(), m_empty));
    emptyRow->addStretch(1);
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::scrollToFocus(m_scroll, 8);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    // Every key gets a cell up front; setItem passes the same item to all of them.
    for (OrderImageKey key : allCases<OrderImageKey>()) {
        auto* cell = new ImageThumbnailCell(key, loader, strip);
        connect(cell, &QAbstractButton::clicked, this, [this, key] { Q_EMIT thumbnailClicked(key); });
        row->addWidget(cell);
        m_cells.append(cell);
    }
    m_scroll->setWidget(strip);
    // The order matters: setWidget has just turned the fill back on, and clearing it again keeps
    // the strip transparent over the card.
    strip->setAutoFillBackground(false);  // setWidget turns it on
    strip->adjustSize();
    // The area is exactly as tall as the strip, so only horizontal movement is left;
    // setWidgetResizable(false) keeps the strip at its own width.
    m_scroll->setFixedHeight(strip->sizeHint().height());
    column->addWidget(m_scroll);
    setItem(nullptr);
}

void ImagesCard::setItem(const OrderItemPtr& item) {
    // With no item the count is 0 and the empty row shows.
    m_count = item ? int(od::slotsWithImage(*item).size()) : 0;
    for (ImageThumbnailCell* cell : std::as_const(m_cells))
        cell->setItem(item);
    m_empty->setVisible(m_count == 0);
    m_scroll->setVisible(m_count > 0);
    // Body height: the empty row's hint when there are no images, otherwise the scroll area's
    // height fixed in the constructor.
    const int body = m_count == 0 ? m_empty->sizeHint().height() : m_scroll->height();
    setFixedHeight(int(kCardHeaderHeight) + 1 + body);
    update();
}

void ImagesCard::paintContent(QPainter& p) {
    std::optional<HeaderChip> chip;
    // The count chip appears in the header only when at least one slot has an image.
    if (m_count > 0)
        chip = HeaderChip{QString::number(m_count), 10, lavender(), 0.15};
    paintCardHeader(p, rect(), QStringLiteral("photo.stack"), lavender(), QStringLiteral("Image Attachments"), chip);
}

}  // namespace quillmoor::orders

#include "moc_ImagesCard.cpp"
