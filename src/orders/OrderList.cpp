#include "orders/OrderList.h"

#include "orders/OrderRowPainter.h"
#include "orders/OrderStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/Spring.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace {

const ui::Spring kEntranceSpring{0.5, 0.8};
constexpr double kRowGap = 8;
constexpr double kSideInset = 16;
constexpr double kTopInset = 4;
constexpr int kBottomInset = 48;  // room below the last card

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
double rowDelay(int row) { return 0.08 + 0.04 * row; }

}  // namespace

class OrderList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(OrderList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(std::max(1, m_list->viewport()->width()), OrderList::rowHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        if (row < 0 || row >= m_list->m_model->rowCount())
            return;
        const OrderRows::Summary order = m_list->m_model->summary(row);
        const auto [opacity, offset] = m_list->entrance(row);
        if (opacity <= 0.0)
            return;
        painter->save();
        painter->setOpacity(opacity);
        const QRectF card = QRectF(option.rect).adjusted(kSideInset, kTopInset, -kSideInset, -(kRowGap - kTopInset));
        paintOrderRow(*painter, card.translated(0, offset), order, m_list->hoverAmount(row));
        painter->restore();
    }

private:
    OrderList* m_list;
};

OrderList::OrderList(OrderListModel* model, QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_hover(
          this, [](ui::AnimatedValue& value, double target) { value.animateTo(target, 0.16); },
          [this](int row) {
              // The shadow reaches beyond the row: repaint its neighbourhood.
              viewport()->update(visualRect(m_model->index(row)).adjusted(0, -16, 0, 16));
          }),
      m_dim(new ui::AnimatedValue(0.0, this)) {
    setModel(model);
    setItemDelegate(new Delegate(this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    verticalScrollBar()->setSingleStep(24);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(model, &QAbstractItemModel::modelReset, this, &OrderList::modelWasReset);
    connect(m_dim, &ui::AnimatedValue::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

OrderList::~OrderList() = default;

int OrderList::rowHeight() { return int(orderRowCardHeight() + kRowGap); }

QRect OrderList::cardRect(int row) const {
    const QRect item = visualRect(m_model->index(row));
    return item.adjusted(int(kSideInset), int(kTopInset), -int(kSideInset), -int(kRowGap - kTopInset));
}

void OrderList::modelWasReset() {
    m_hover.clear();
    m_pressedRow = -1;
    viewport()->unsetCursor();
}

void OrderList::startEntrance() {
    m_entranceRunning = ui::Animations::enabled();
    m_entranceStartMs = nowMs();
    viewport()->update();
    if (!m_entranceRunning || m_ticker)
        return;
    auto* ticker = new QObject(this);
    m_ticker = ticker;
    ui::FrameClock::shared().subscribe(ticker, [this, ticker](double) {
        const int last = indexAt(QPoint(1, viewport()->height() - 1)).row();
        const int lastRow = last >= 0 ? last : m_model->rowCount() - 1;
        if ((nowMs() - m_entranceStartMs) / 1000.0 > rowDelay(std::max(0, lastRow)) + kEntranceSpring.settlingTime())
            m_entranceRunning = false;
        viewport()->update();
        if (!m_entranceRunning)
            ticker->deleteLater();
    });
}

std::pair<double, double> OrderList::entrance(int row) const {
    if (!m_entranceRunning)
        return {1.0, 0.0};
    const double t = (nowMs() - m_entranceStartMs) / 1000.0 - rowDelay(row);
    const double p = t <= 0 ? 0.0 : kEntranceSpring.value(t);
    return {std::clamp(p, 0.0, 1.0), 12.0 * (1.0 - p)};
}

void OrderList::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    m_dim->animateTo(dimmed ? 1.0 : 0.0, 0.2);
}

double OrderList::hoverAmount(int row) const { return m_hover.amount(row); }

void OrderList::setHoveredRow(int row) { m_hover.setHoveredRow(row, viewport()); }

void OrderList::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() && cardRect(index.row()).contains(event->position().toPoint()) ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void OrderList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void OrderList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() &&
                           cardRect(index.row()).contains(event->position().toPoint())
                       ? index.row()
                       : -1;
    event->accept();
}

void OrderList::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    if (event->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow)
        Q_EMIT rowClicked(row);
    m_pressedRow = -1;
    event->accept();
}

void OrderList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void OrderList::updateGeometries() {
    QListView::updateGeometries();
    // The last card can scroll clear of the window's edge.
    const int rows = m_model->rowCount();
    const int content = rows > 0 ? rows * rowHeight() - int(kRowGap - kTopInset) + kBottomInset : 0;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void OrderList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
}

void OrderList::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    const double dim = m_dim->value();
    if (dim <= 0.0)
        return;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor::fromRgbF(0, 0, 0, float(0.15 * dim)));
}

}  // namespace quillmoor::orders
