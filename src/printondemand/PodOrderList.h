#pragma once
// The list of order cards of the print-on-demand list: a flat model over the displayed orders (the
// view model's orders through the filter's positions, no per-row objects), the painted card
// (`PODOrderCardRow`'s look), and the QListView that shows them with hover and press looks, the
// staggered entrance, the context menu ("Advance to " + the next status) and the swipe: dragging a
// card towards the leading edge reveals a trailing action tinted in the status colour with the next
// status; releasing past half the card advances at once, past the action's width leaves it open
// (click it to advance), otherwise the card slides back.

#include "records/PrintondemandOrder.h"
#include "ui/RowHoverAmounts.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QListView>
#include <QPointer>

#include <vector>

class QMenu;
class QTimer;

namespace quillmoor::printondemand {

class PodOrderListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { OrderIDRole = Qt::UserRole + 1, StatusRole };

    explicit PodOrderListModel(QObject* parent = nullptr);
    // `orders` must outlive the model's use of it (the view model's list); `displayed` holds
    // positions in it.
    void reset(const QList<PrintondemandOrder>* orders, const std::vector<int>& displayed);
    // Orders changed in place (same positions): repaint only.
    void refreshRows();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const PrintondemandOrder* order(int row) const;

private:
    const QList<PrintondemandOrder>* m_orders = nullptr;
    std::vector<int> m_displayed;
};

// Geometry and painting of one card.
struct CardLook {
    double hover = 0;     // 0…1
    double press = 0;     // 0…1 (springs, may pass 1): the press shrink, scale × (1 − 0.015 × press)
    double opacity = 1;   // entrance
    double offsetY = 0;   // entrance
    double swipe = 0;     // ≤ 0: the card moved towards the leading edge by this much
};
constexpr int kCardSpacing = 8;
constexpr int kCardInsetH = 16;
constexpr int kSwipeActionWidth = 120;
int cardHeight(const PrintondemandOrder& order);
// The card in `card` (its own rectangle); the swipe action behind it when swiped.
void paintOrderCard(QPainter& painter, const QRectF& card, const PrintondemandOrder& order, const CardLook& look);

class PodOrderListWidget final : public QListView {
    Q_OBJECT
public:
    explicit PodOrderListWidget(PodOrderListModel* model, QWidget* parent = nullptr);
    ~PodOrderListWidget() override;

    PodOrderListModel* listModel() const { return m_model; }
    // Starts the cards' entrance (delay 0.08 s + 0.04 s × position).
    void startEntrance();
    void setDimmed(bool dimmed);
    // The card rectangle of `row` in viewport coordinates.
    QRect cardRect(int row) const;

    // The context menu of a row (null for a delivered order); shown at `globalPos` unless it is null.
    QMenu* showContextMenu(int row, const QPoint& globalPos);
    QMenu* contextMenu() const;
    int swipedRow() const { return m_swipeRow; }
    // The eased hover amount of a row's card (0 at rest, 1 hovered).
    double hoverAmount(int row) const;
    // How far a row's press shrink has gone (0 at rest, about 1 while held).
    double pressAmount(int row) const;
    double swipeOffset() const { return m_swipeOffset; }

Q_SIGNALS:
    void orderClicked(int row);
    void advanceRequested(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Delegate;
    friend class Delegate;

    CardLook lookOf(int row) const;
    int rowAt(const QPoint& pos) const;
    void setHoveredRow(int row);
    // Springs the press shrink towards the current press (a card held down and not dragged).
    void updatePress();
    void closeSwipe();
    bool hasNext(int row) const;

    PodOrderListModel* m_model;
    Delegate* m_delegate;
    ui::RowHoverAmounts m_hover;
    int m_pressedRow = -1;
    // The press shrink of one card: it follows the press in and eases back out after the release.
    ui::AnimatedValue* m_press;
    int m_pressScaleRow = -1;
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_swipeRow = -1;
    double m_swipeOffset = 0;
    bool m_dimmed = false;
    bool m_entranceRunning = false;
    QElapsedTimer m_entranceClock;
    QTimer* m_ticker;
    QPointer<QMenu> m_menu;
};

}  // namespace quillmoor::printondemand
