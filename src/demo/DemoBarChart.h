#pragma once
// The demo's column chart: one column per value, scaled to the largest, over four faint guide
// lines, with the labels under the columns. Columns take 55 % of the width; the tallest is 80 % of
// the height; none is lower than 4.

#include "viewmodels/DemoData.h"

#include <QColor>
#include <QWidget>

namespace quillmoor::demo {

class DemoBarChart final : public QWidget {
    Q_OBJECT
public:
    DemoBarChart(QList<DemoNamedValue> data, QColor color, QWidget* parent = nullptr);
    const QList<DemoNamedValue>& data() const { return m_data; }
    // The columns' rectangles at the current size, in list order.
    QList<QRectF> columnRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double labelHeight() const;

    QList<DemoNamedValue> m_data;
    QColor m_color;
};

}  // namespace quillmoor::demo
