#include "printondemand/PodOrderList.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

namespace {

// Each row holds its card with a gap split above and below it, so a current card's focus ring (3 points
// outside it) stays inside its row, also the first row's, at the top of the rows.
constexpr int kCardInsetTop = kCardSpacing / 2;
constexpr int kCardInsetBottom = kCardSpacing - kCardInsetTop;

ui::PaintedList::Options listOptions() {
    ui::PaintedList::Options options;
    options.uniformRows = false;  // a card without an e-mail is one line shorter
    options.fill = themeColor(Theme::background());
    options.focusRadius = 24;
    options.trailingSpace = 64 - kCardInsetBottom;  // 16 and a further 48 after the last card (its row holds 4)
    options.keepPictures = true;
    return options;
}

}  // namespace

PodOrderListWidget::PodOrderListWidget(PodOrderListModel* model, QWidget* parent)
    : ui::PaintedList(model, listOptions(), parent), m_model(model) {
    setAttribute(Qt::WA_Hover);
    setViewportMargins(0, 16 - kCardInsetTop, 0, 0);  // the first card 16 below the chips
    setSpacing(0);
    connect(this, &ui::PaintedList::rowClicked, this, &PodOrderListWidget::orderClicked);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_swipeRow = -1;
        m_swipeOffset = 0;
    });
}

PodOrderListWidget::~PodOrderListWidget() = default;

QMenu* PodOrderListWidget::contextMenu() const { return m_menu.data(); }

int PodOrderListWidget::rowHeight(int row) const {
    const int width = std::max(1, viewport()->width() - 2 * kCardInsetH);
    const int position = m_model->position(row);
    if (position < 0)
        return 92 + kCardSpacing;
    // Measured again when the orders change, not when the search shows other rows; a card none of whose
    // texts wrapped keeps its height at greater widths, so a resize measures only the cards it can change.
    const size_t orders = size_t(m_model->orderCount());
    if (m_model->ordersVersion() != m_heightsVersion || m_heights.size() != orders) {
        m_heights.assign(orders, MeasuredHeight());
        m_heightsVersion = m_model->ordersVersion();
    }
    MeasuredHeight& measured = m_heights[size_t(position)];
    if (measured.height < 0 || (measured.width != width && !(measured.oneLine && width > measured.width))) {
        measured.height = cardHeight(*m_model->order(row), width, &measured.oneLine) + kCardSpacing;
        measured.width = width;
    }
    return measured.height;
}

QMargins PodOrderListWidget::cardMargins(int) const {
    return {kCardInsetH, kCardInsetTop, kCardInsetH, kCardInsetBottom};
}

void PodOrderListWidget::paintRow(QPainter& painter, const QRect& itemRect, int row) {
    const PrintondemandOrder* o = m_model->order(row);
    if (!o)
        return;
    CardLook look;
    look.hover = std::clamp(hoverAmount(row), 0.0, 1.0);
    look.press = pressAmount(row);
    if (row == m_swipeRow)
        look.swipe = m_swipeOffset;
    paintOrderCard(painter, QRectF(itemRect.marginsRemoved(cardMargins(row))), *o, look);
}

bool PodOrderListWidget::rowSettled(int row) const { return row != m_swipeRow; }

bool PodOrderListWidget::hasNext(int row) const {
    const PrintondemandOrder* o = m_model->order(row);
    return o && nextStatus(o->status).has_value();
}

void PodOrderListWidget::closeSwipe() {
    if (m_swipeRow < 0)
        return;
    m_swipeRow = -1;
    m_swipeOffset = 0;
    viewport()->update();
}

void PodOrderListWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // A click on an open swipe action advances.
    if (m_swipeRow >= 0) {
        const QRect card = cardRect(m_swipeRow);
        const QRect action(card.left(), card.top(), int(m_swipeOffset), card.height());
        const int swiped = m_swipeRow;
        closeSwipe();
        if (action.contains(pos)) {
            Q_EMIT advanceRequested(swiped);
            return;
        }
    }
    m_pressPos = pos;
    m_dragging = false;
    ui::PaintedList::mousePressEvent(event);
}

void PodOrderListWidget::mouseMoveEvent(QMouseEvent* event) {
    const int pressed = pressedRow();
    if (pressed < 0 || !(event->buttons() & Qt::LeftButton)) {
        ui::PaintedList::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPos.x();
    if (!m_dragging && std::abs(dx) > 8 && std::abs(dx) > std::abs(pos.y() - m_pressPos.y()) && hasNext(pressed)) {
        m_dragging = true;
        releasePressLook();
    }
    if (m_dragging) {
        m_swipeRow = pressed;
        // Towards the trailing edge only: the action is on the leading side.
        m_swipeOffset = std::clamp(double(dx), 0.0, double(cardRect(pressed).width()));
        viewport()->update();
    }
}

void PodOrderListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    if (!m_dragging) {
        ui::PaintedList::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    endPress();
    const double width = cardRect(m_swipeRow).width();
    if (m_swipeOffset >= width / 2) {
        const int row = m_swipeRow;
        closeSwipe();
        Q_EMIT advanceRequested(row);
    } else if (m_swipeOffset >= kSwipeActionWidth / 2.0) {
        m_swipeOffset = kSwipeActionWidth;
        viewport()->update();
    } else {
        closeSwipe();
    }
}

QMenu* PodOrderListWidget::showContextMenu(int row, const QPoint& globalPos) {
    const PrintondemandOrder* o = m_model->order(row);
    if (!o)
        return nullptr;
    const auto next = nextStatus(o->status);
    if (!next)
        return nullptr;
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const StatusStyle style = statusStyle(*next);
    QAction* action = m_menu->addAction(QIcon(ui::Symbols::pixmap(style.icon, 13, themeColor(style.color), devicePixelRatioF())),
                                        advanceTitle(o->status));
    const QString orderID = o->orderID;
    connect(action, &QAction::triggered, this, [this, row, orderID] {
        // The row may have moved since the menu opened: advance only the same order.
        const PrintondemandOrder* current = m_model->order(row);
        if (current && current->orderID == orderID)
            Q_EMIT advanceRequested(row);
    });
    if (!globalPos.isNull())
        m_menu->popup(globalPos);
    return m_menu;
}

void PodOrderListWidget::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos());
    if (row >= 0)
        showContextMenu(row, event->globalPos());
}

}  // namespace quillmoor::printondemand

#include "moc_PodOrderList.cpp"
