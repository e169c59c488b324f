#include "ui/ChipsBand.h"

#include "ui/KeyboardFocus.h"
#include "ui/SidewaysWheel.h"
#include "ui/TintedBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QWheelEvent>

namespace quillmoor::ui {

ChipsBand::ChipsBand(const Look& look, QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(look.outer);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Tab goes from chip to chip, and the band scrolls to the chip that takes the focus, wherever the
    // focus came from; the scrolling area itself would be a stop that shows nothing.
    scrollToFocus(m_scroll, 8);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_row = new TintedBox(look.fill, Qt::transparent, 0, m_scroll);
    m_chips = new QHBoxLayout(m_row);
    m_chips->setContentsMargins(look.inner);
    m_chips->setSpacing(look.spacing);
    m_chips->addStretch(1);
    m_scroll->setWidget(m_row);
    // setWidget turns both on.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    if (look.wheelScrollsSideways)
        m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);
    fitHeight();
}

void ChipsBand::add(QWidget* widget, Qt::Alignment alignment) {
    widget->setParent(m_row);
    // Chips keep their natural width: the row scrolls rather than squeezing them.
    widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    m_chips->insertWidget(m_chips->count() - 1, widget, 0, alignment);
    fitHeight();
}

void ChipsBand::fitHeight() { m_scroll->setFixedHeight(m_row->sizeHint().height()); }

bool ChipsBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel)
        return scrollSideways(m_scroll, static_cast<QWheelEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillmoor::ui

#include "moc_ChipsBand.cpp"
