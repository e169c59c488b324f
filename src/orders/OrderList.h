#pragma once
// The scrolling list of order cards: a QListView over OrderListModel with a painted delegate
// (uniform rows), a hover lift per row, the staggered entrance of the rows (row n after
// 0.08 + 0.04·n seconds) and the dimming laid over the rows while a load runs (the rows stay
// scrollable and clickable under it).

#include "orders/OrderListModel.h"
#include "ui/RowHoverAmounts.h"

#include <QHash>
#include <QListView>
#include <QPointer>

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::orders {

class OrderList final : public QListView {
    Q_OBJECT
public:
    explicit OrderList(OrderListModel* model, QWidget* parent = nullptr);
    ~OrderList() override;

    OrderListModel* listModel() const { return m_model; }
    static int rowHeight();
    // The card of a row inside its item rectangle (view coordinates).
    QRect cardRect(int row) const;

    // Starts the entrance of the rows (each after its own delay).
    void startEntrance();
    // Dims the rows (fades over 0.2 s).
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    int hoveredRow() const { return m_hover.hoveredRow(); }

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    class Delegate;
    friend class Delegate;

    void setHoveredRow(int row);
    double hoverAmount(int row) const;
    std::pair<double, double> entrance(int row) const;
    void modelWasReset();

    OrderListModel* m_model;
    ui::RowHoverAmounts m_hover;
    int m_pressedRow = -1;
    bool m_entranceRunning = false;
    qint64 m_entranceStartMs = 0;
    QPointer<QObject> m_ticker;
    bool m_dimmed = false;
    ui::AnimatedValue* m_dim;
};

}  // namespace quillmoor::orders
