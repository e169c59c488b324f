/*
 * Paints the demo's column chart from the geometry that demoColumnLayout computes. columnRects
 * turns the layout's columns into rectangles standing on a baseline that leaves room for the
 * labels. paintEvent draws the guide lines, then each column as a rounded gradient with its name
 * beneath it.
 */
#include "demo/DemoBarChart.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "viewmodels/DemoLogic.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quillmoor::demo {

namespace {

QFont labelFont() { return demoFont(9, QFont::DemiBold); }

}  // namespace

DemoBarChart::DemoBarChart(QList<DemoNamedValue> data, QColor color, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_color(std::move(color)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

double DemoBarChart::labelHeight() const { return QFontMetricsF(labelFont()).height(); }

QList<QRectF> DemoBarChart::columnRects() const {
    QList<double> values;
    for (const auto& entry : m_data)
        values << entry.value;
    const DemoColumnLayout layout = demoColumnLayout(values, width(), height());
    // The baseline is the height minus one label height minus 4, so the label row and its gap fit
    // under the columns.
    const double bottom = height() - labelHeight() - 4.0;
    QList<QRectF> rects;
    for (const DemoColumn& c : layout.columns)
        rects.append(QRectF(c.x, bottom - c.height, c.width, c.height));
    return rects;
}

void DemoBarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The layout is asked with no values only to get the guide-line positions at the current size.
    const DemoColumnLayout layout = demoColumnLayout({}, width(), height());
    for (double y : layout.guideLines)
        p.fillRect(QRectF(0, y, width(), 1), qcolor(Theme::hairline(), 0.4));
    const QList<QRectF> rects = columnRects();
    p.setFont(labelFont());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        // The gradient runs from the full colour at the column's top to half opacity at its
        // bottom.
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0.0, m_color);
        fill.setColorAt(1.0, ui::withOpacity(m_color, 0.5));
        QPainterPath path;
        path.addRoundedRect(r, 4.0, 4.0);
        p.fillPath(path, fill);
        p.setPen(qcolor(Theme::textTertiary()));
        // Each label is an 80-wide box centred on its column. rects[i] and m_data[i] are read
        // together, so the layout must return one column per value, in list order.
        const QRectF label(r.center().x() - 40, r.bottom() + 4, 80, labelHeight());
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_data[i].name);
    }
}

}  // namespace quillmoor::demo

#include "moc_DemoBarChart.cpp"
