#pragma once
// A grid of equally tall cells in adaptive columns: as many columns as fit the width, each between
// `minimum` and `maximum` points wide, `spacing` apart (rows too); cells are filled row by row from
// the first column (fewer cells than columns leave the last columns empty), and the grid is centred
// when its columns cannot grow wider. The height follows the width (height-for-width), so the grid
// works inside a vertical scroll area. Around the cells it may keep room (its bleed) for what they
// paint beyond their edges.

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace quillmoor::dashboard {

class AdaptiveGrid final : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(double minimum, double maximum, double spacing, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    // Deletes every cell.
    void clear();
    QList<QWidget*> cells() const;
    // Columns for cells in `width` points (the grid's width less its bleed at the sides).
    int columnsAt(int width) const;
    int columns() const;
    // Room kept around the cells, inside the grid, for what they paint beyond their edges (their
    // shadows and glows, which the grid would otherwise cut off at its edges): the layout holding the
    // grid gives it back (a gap above or below the cells, the page's inset at their sides).
    void setBleed(const QMargins& bleed);
    QMargins bleed() const { return m_bleed; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight() const;
    void place();

    double m_minimum;
    double m_maximum;
    double m_spacing;
    QMargins m_bleed;
    QList<QPointer<QWidget>> m_cells;
};

}  // namespace quillmoor::dashboard
