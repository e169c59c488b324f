#pragma once
// The list of order cards of the print-on-demand list: the painted list over PodOrderListModel,
// each row a PodOrderCard (rows as tall as their card at the list's width: lines wrap, the e-mail
// line comes and goes), 16 points above the first card and 64 after the last, with the card's press
// shrink, the context menu ("Advance to " + the next status) and the leading swipe: dragging a card
// towards the trailing edge reveals, at its leading side, an action tinted in the status colour with
// the next status; releasing past half the card advances at once, past half the action's width
// leaves it open (click it to advance), otherwise the card slides back.

#include "printondemand/PodOrderCard.h"
#include "printondemand/PodOrderListModel.h"
#include "ui/PaintedList.h"

#include <QList>
#include <QPointer>

#include <vector>

class QMenu;

namespace quillmoor::printondemand {

class PodOrderListWidget final : public ui::PaintedList {
    Q_OBJECT
public:
    explicit PodOrderListWidget(PodOrderListModel* model, QWidget* parent = nullptr);
    ~PodOrderListWidget() override;

    PodOrderListModel* listModel() const { return m_model; }

    // The context menu of a row (null for a delivered order); shown at `globalPos` unless it is null.
    QMenu* showContextMenu(int row, const QPoint& globalPos);
    QMenu* contextMenu() const;
    int swipedRow() const { return m_swipeRow; }
    double swipeOffset() const { return m_swipeOffset; }

Q_SIGNALS:
    void orderClicked(int row);
    void advanceRequested(int row);

protected:
    int rowHeight(int row) const override;
    QMargins cardMargins(int row) const override;
    void paintRow(QPainter& painter, const QRect& itemRect, int row) override;
    bool rowSettled(int row) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void closeSwipe();
    bool hasNext(int row) const;

    PodOrderListModel* m_model;
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_swipeRow = -1;
    double m_swipeOffset = 0;
    QPointer<QMenu> m_menu;
    // Card heights by the order's position in the model's orders, for the orders' version they were
    // measured at. The list asks for each row's height several times while it lays out, and again after
    // every keystroke in the search (the rows change, the orders do not) and at every width while the
    // window is resized; a card's height takes a text layout and a date in the user's calendar, which
    // at 10,000 cards is most of the time the list takes to open, to filter or to follow a resize.
    struct MeasuredHeight {
        int height = -1;  // -1: not yet measured
        int width = 0;    // measured at this width
        bool oneLine = false;  // no text wrapped: the same height at any greater width
    };
    mutable std::vector<MeasuredHeight> m_heights;
    mutable quint64 m_heightsVersion = 0;
};

}  // namespace quillmoor::printondemand
