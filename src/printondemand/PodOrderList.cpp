#include "printondemand/PodOrderList.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

namespace {


constexpr int kPad = 16;
constexpr int kLineGap = 6;
constexpr int kHeaderLine = 18;
constexpr int kCustomerLine = 15;
constexpr int kEmailLine = 14;
constexpr int kDetailsLine = 14;

}  // namespace

// ---- model

PodOrderListModel::PodOrderListModel(QObject* parent) : QAbstractListModel(parent) {}

void PodOrderListModel::reset(const QList<PrintondemandOrder>* orders, const std::vector<int>& displayed) {
    beginResetModel();
    m_orders = orders;
    m_displayed = displayed;
    endResetModel();
}

void PodOrderListModel::refreshRows() {
    if (!m_displayed.empty())
        Q_EMIT dataChanged(index(0), index(int(m_displayed.size()) - 1));
}

int PodOrderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_displayed.size());
}

const PrintondemandOrder* PodOrderListModel::order(int row) const {
    if (!m_orders || row < 0 || row >= int(m_displayed.size()))
        return nullptr;
    const int at = m_displayed[size_t(row)];
    return at < m_orders->size() ? &(*m_orders)[at] : nullptr;
}

QVariant PodOrderListModel::data(const QModelIndex& index, int role) const {
    const PrintondemandOrder* o = order(index.row());
    if (!o)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case OrderIDRole:
        return o->orderID;
    case Qt::AccessibleTextRole:
        return QString(o->orderID + QStringLiteral(", ") + rawValue(o->status) + QStringLiteral(", ") + o->userName);
    case StatusRole:
        return rawValue(o->status);
    default:
        return {};
    }
}

// ---- painting

int cardHeight(const PrintondemandOrder& order) {
    int h = kPad + kHeaderLine + kLineGap + kCustomerLine + kLineGap + kDetailsLine + kPad;
    if (!order.email.isEmpty())
        h += kEmailLine + kLineGap;
    return h;
}

static void paintSwipeAction(QPainter& p, const QRectF& card, const PrintondemandOrder& order, double swipe) {
    const auto next = nextStatus(order.status);
    if (!next)
        return;
    const StatusStyle cur = statusStyle(order.status);
    const StatusStyle style = statusStyle(*next);
    const double w = std::min(-swipe, card.width());
    const QRectF area(card.right() - w, card.top(), w, card.height());
    p.fillPath(ui::roundedRectPath(area, 24), themeColor(cur.color));
    p.save();
    p.setClipRect(area);
    const QRectF content(card.right() - std::max<double>(w, kSwipeActionWidth), card.top(),
                         std::max<double>(w, kSwipeActionWidth), card.height());
    const double iconSide = ui::Symbols::glyphPixelSize(15);
    ui::Symbols::paint(p, QRectF(content.center().x() - iconSide / 2, content.center().y() - iconSide - 2, iconSide, iconSide),
                       style.icon, Qt::white, 15);
    p.setPen(Qt::white);
    p.setFont(ui::Fonts::font(11, QFont::DemiBold));
    p.drawText(QRectF(content.left() + 6, content.center().y() + 2, content.width() - 12, 32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, style.title);
    p.restore();
}

void paintOrderCard(QPainter& p, const QRectF& cardIn, const PrintondemandOrder& order, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(p.opacity() * look.opacity);
    if (look.swipe < 0)
        paintSwipeAction(p, cardIn, order, look.swipe);
    QRectF card = cardIn.translated(look.swipe, look.offsetY);
    const double scale = (1.0 + 0.004 * look.hover) * (1.0 - 0.015 * look.press);
    if (scale != 1.0) {
        const QPointF c = card.center();
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    // Shadow, fill, outline.
    const ui::ShadowSpec shadow{ui::black(0.12 + 0.14 * look.hover), 6 + 8 * look.hover, QPointF(0, 2 + 3 * look.hover)};
    ui::paintShadow(p, card, 24, shadow);
    const QPainterPath shape = ui::roundedRectPath(card.adjusted(0.5, 0.5, -0.5, -0.5), 24);
    p.fillPath(shape, themeColor(Theme::surface()));
    p.setPen(QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(shape);

    const StatusStyle style = statusStyle(order.status);
    const QColor statusColor = themeColor(style.color);
    const QColor tertiary = themeColor(Theme::textTertiary());
    // Accent bar.
    p.fillPath(ui::roundedRectPath(QRectF(card.left() + 8, card.top() + 8, 3, card.height() - 16), 2), statusColor);

    const double chevronWidth = ui::Symbols::glyphPixelSize(11);
    const double left = card.left() + kPad;
    const double right = card.right() - 16 - chevronWidth - kPad;
    double y = card.top() + kPad;

    // Header: order number, status badge.
    const QFont badgeFont = ui::Fonts::font(10, QFont::DemiBold);
    const QFontMetrics bm(badgeFont);
    const double badgeIcon = ui::Symbols::glyphPixelSize(9);
    const double badgeWidth = 8 + badgeIcon + 4 + bm.horizontalAdvance(style.title) + 8;
    const QRectF badge(right - badgeWidth, y, badgeWidth, kHeaderLine);
    p.fillPath(ui::roundedRectPath(badge, kHeaderLine / 2.0), ui::withOpacity(statusColor, 0.12));
    ui::Symbols::paint(p, QRectF(badge.left() + 8, badge.top(), badgeIcon, badge.height()), style.icon, statusColor, 9);
    p.setFont(badgeFont);
    p.setPen(statusColor);
    p.drawText(QRectF(badge.left() + 8 + badgeIcon + 4, badge.top(), badge.width() - 16 - badgeIcon - 4, badge.height()),
               Qt::AlignVCenter | Qt::AlignLeft, style.title);
    const QFont idFont = ui::Fonts::font(13, QFont::Bold);
    p.setFont(idFont);
    p.setPen(themeColor(Theme::textPrimary()));
    const double idRoom = badge.left() - 8 - left;
    p.drawText(QRectF(left, y, idRoom, kHeaderLine), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(idFont).elidedText(order.orderID, Qt::ElideRight, int(idRoom)));
    y += kHeaderLine + kLineGap;

    // Customer.
    const double sym11 = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(p, QRectF(left, y, sym11, kCustomerLine), u"person", tertiary, 11);
    const QFont nameFont = ui::Fonts::font(12);
    p.setFont(nameFont);
    p.setPen(themeColor(Theme::textSecondary()));
    const double nameLeft = left + sym11 + 5;
    p.drawText(QRectF(nameLeft, y, right - nameLeft, kCustomerLine), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(nameFont).elidedText(order.userName, Qt::ElideRight, int(right - nameLeft)));
    y += kCustomerLine + kLineGap;

    // E-mail.
    const QFont smallFont = ui::Fonts::font(11);
    const QFontMetrics sm(smallFont);
    if (!order.email.isEmpty()) {
        ui::Symbols::paint(p, QRectF(left, y, sym11, kEmailLine), u"envelope", tertiary, 11);
        p.setFont(smallFont);
        p.setPen(tertiary);
        p.drawText(QRectF(nameLeft, y, right - nameLeft, kEmailLine), Qt::AlignVCenter | Qt::AlignLeft,
                   sm.elidedText(order.email, Qt::ElideMiddle, int(right - nameLeft)));
        y += kEmailLine + kLineGap;
    }

    // Details: courier, tracking number, last update.
    const QFont dateFont = ui::Fonts::font(10);
    const QString date = abbreviatedDate(order.updatedAt);
    const double dateWidth = QFontMetrics(dateFont).horizontalAdvance(date) + 1;
    p.setFont(dateFont);
    p.setPen(tertiary);
    p.drawText(QRectF(right - dateWidth, y, dateWidth, kDetailsLine), Qt::AlignVCenter | Qt::AlignRight, date);
    double x = left;
    const double limit = right - dateWidth - 16;
    const double sym10 = ui::Symbols::glyphPixelSize(10);
    p.setFont(smallFont);
    auto item = [&](QStringView symbol, const QString& text, Qt::TextElideMode mode) {
        if (text.isEmpty() || x >= limit)
            return;
        ui::Symbols::paint(p, QRectF(x, y, sym10, kDetailsLine), symbol, tertiary, 10);
        x += sym10 + 4;
        const double room = std::max(0.0, limit - x);
        const QString shown = sm.elidedText(text, mode, int(room));
        p.setPen(tertiary);
        p.drawText(QRectF(x, y, room, kDetailsLine), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += sm.horizontalAdvance(shown) + 16;
    };
    item(u"truck.box", order.courierName, Qt::ElideRight);
    item(u"barcode.viewfinder", order.trackingNumber, Qt::ElideMiddle);

    // Chevron.
    ui::Symbols::paint(p, QRectF(card.right() - 16 - chevronWidth, card.top(), chevronWidth, card.height()),
                       u"chevron.right", ui::withOpacity(tertiary, 0.5), 11);
    p.restore();
}

// ---- view

class PodOrderListWidget::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(PodOrderListWidget* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const PrintondemandOrder* o = m_view->m_model->order(index.row());
        return {200, (o ? cardHeight(*o) : 92) + kCardSpacing};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const PrintondemandOrder* o = m_view->m_model->order(index.row());
        if (!o)
            return;
        const QRectF card = QRectF(option.rect).adjusted(kCardInsetH, 0, -kCardInsetH, -kCardSpacing);
        paintOrderCard(*painter, card, *o, m_view->lookOf(index.row()));
    }

private:
    PodOrderListWidget* m_view;
};

PodOrderListWidget::PodOrderListWidget(PodOrderListModel* model, QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_delegate(new Delegate(this)),
      m_hover(
          this, [](ui::AnimatedValue& value, double target) { value.animateTo(target, 0.16); },
          [this](int row) {
              // The shadow and the grown card reach beyond the row: repaint its neighbourhood.
              viewport()->update(visualRect(m_model->index(row)).adjusted(0, -16, 0, 16));
          }),
      m_press(new ui::AnimatedValue(0.0, this)),
      m_ticker(new QTimer(this)) {
    connect(m_press, &ui::AnimatedValue::valueChanged, this, [this] {
        if (m_pressScaleRow >= 0)
            viewport()->update(visualRect(m_model->index(m_pressScaleRow)).adjusted(0, -16, 0, 16));
    });
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setViewportMargins(0, 16, 0, 0);
    setSpacing(0);
    setLayoutMode(QListView::SinglePass);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, themeColor(Theme::background()));
    pal.setColor(QPalette::Window, themeColor(Theme::background()));
    viewport()->setPalette(pal);
    setPalette(pal);
    verticalScrollBar()->setSingleStep(24);
    m_ticker->setInterval(16);
    connect(m_ticker, &QTimer::timeout, this, [this] {
        viewport()->update();
        // The cards past the last visible one need no ticking.
        const int lastVisible = std::max(0, rowAt(QPoint(viewport()->width() / 2, viewport()->height() - 1)));
        const double end = 0.08 + 0.04 * (lastVisible + 1) + ui::Spring{0.5, 0.8}.settlingTime();
        if (m_entranceClock.elapsed() / 1000.0 > end) {
            m_entranceRunning = false;
            m_ticker->stop();
        }
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_hover.clear();
        m_pressedRow = -1;
        m_pressScaleRow = -1;
        m_press->setValue(0.0);
        m_swipeRow = -1;
        m_swipeOffset = 0;
    });
}

PodOrderListWidget::~PodOrderListWidget() = default;

QMenu* PodOrderListWidget::contextMenu() const { return m_menu.data(); }

void PodOrderListWidget::startEntrance() {
    if (!ui::Animations::enabled())
        return;
    m_entranceRunning = true;
    m_entranceClock.start();
    m_ticker->start();
}

void PodOrderListWidget::setDimmed(bool dimmed) {
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    viewport()->update();
}

CardLook PodOrderListWidget::lookOf(int row) const {
    CardLook look;
    look.hover = hoverAmount(row);
    look.press = pressAmount(row);
    if (row == m_swipeRow)
        look.swipe = m_swipeOffset;
    if (m_entranceRunning) {
        const double t = m_entranceClock.elapsed() / 1000.0 - (0.08 + 0.04 * row);
        const double progress = t <= 0 ? 0.0 : ui::Spring{0.5, 0.8}.value(t);
        look.opacity = std::clamp(progress, 0.0, 1.0);
        look.offsetY = 12 * (1 - progress);
    }
    return look;
}

QRect PodOrderListWidget::cardRect(int row) const {
    const QRect r = visualRect(m_model->index(row));
    return r.adjusted(kCardInsetH, 0, -kCardInsetH, -kCardSpacing);
}

int PodOrderListWidget::rowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return -1;
    return cardRect(index.row()).contains(pos) ? index.row() : -1;
}

bool PodOrderListWidget::hasNext(int row) const {
    const PrintondemandOrder* o = m_model->order(row);
    return o && nextStatus(o->status).has_value();
}

double PodOrderListWidget::hoverAmount(int row) const { return std::clamp(m_hover.amount(row), 0.0, 1.0); }

void PodOrderListWidget::setHoveredRow(int row) { m_hover.setHoveredRow(row, viewport()); }

double PodOrderListWidget::pressAmount(int row) const {
    return row >= 0 && row == m_pressScaleRow ? m_press->value() : 0.0;
}

void PodOrderListWidget::updatePress() {
    static constexpr ui::Spring kPressSpring{0.25, 0.7};
    const bool pressed = m_pressedRow >= 0 && !m_dragging;
    if (pressed && m_pressedRow != m_pressScaleRow) {
        // A new card: the one easing back (if any) is let go at once.
        if (m_pressScaleRow >= 0)
            viewport()->update(visualRect(m_model->index(m_pressScaleRow)).adjusted(0, -16, 0, 16));
        m_pressScaleRow = m_pressedRow;
        m_press->setValue(0.0);
    }
    const double target = pressed ? 1.0 : 0.0;
    if (m_pressScaleRow >= 0 && m_press->target() != target)
        m_press->springTo(target, kPressSpring);
}

void PodOrderListWidget::closeSwipe() {
    if (m_swipeRow < 0)
        return;
    m_swipeRow = -1;
    m_swipeOffset = 0;
    viewport()->update();
}

void PodOrderListWidget::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (m_dimmed) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), ui::black(0.15));
    }
}

void PodOrderListWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const int row = rowAt(pos);
    // A click on an open swipe action advances.
    if (m_swipeRow >= 0) {
        const QRect card = cardRect(m_swipeRow);
        const QRect action(card.right() - int(-m_swipeOffset), card.top(), int(-m_swipeOffset), card.height());
        const int swiped = m_swipeRow;
        closeSwipe();
        if (action.contains(pos)) {
            Q_EMIT advanceRequested(swiped);
            return;
        }
    }
    m_pressedRow = row;
    m_pressPos = pos;
    m_dragging = false;
    updatePress();
    viewport()->update();
}

void PodOrderListWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)) {
        const int dx = pos.x() - m_pressPos.x();
        if (!m_dragging && std::abs(dx) > 8 && std::abs(dx) > std::abs(pos.y() - m_pressPos.y()) && hasNext(m_pressedRow))
            m_dragging = true;
        if (m_dragging) {
            updatePress();
            m_swipeRow = m_pressedRow;
            m_swipeOffset = std::clamp(double(dx), -double(cardRect(m_pressedRow).width()), 0.0);
            viewport()->update();
        }
        return;
    }
    setHoveredRow(rowAt(pos));
}

void PodOrderListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    updatePress();
    if (m_dragging) {
        m_dragging = false;
        const double width = cardRect(m_swipeRow).width();
        if (-m_swipeOffset >= width / 2) {
            const int row = m_swipeRow;
            closeSwipe();
            Q_EMIT advanceRequested(row);
        } else if (-m_swipeOffset >= kSwipeActionWidth / 2.0) {
            m_swipeOffset = -kSwipeActionWidth;
            viewport()->update();
        } else {
            closeSwipe();
        }
        return;
    }
    viewport()->update();
    const int row = rowAt(event->position().toPoint());
    if (pressed >= 0 && row == pressed)
        Q_EMIT orderClicked(row);
}

void PodOrderListWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PodOrderListWidget::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QListView::leaveEvent(event);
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
