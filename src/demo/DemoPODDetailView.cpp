/*
 * Draws a print order's status timeline and assembles its detail sheet. DemoStatusTimeline takes
 * its steps from demoTimeline(status) and paints them across equal-width columns, with connectors
 * first and then a marker and label for each step. DemoPODDetailView stacks three cards in the
 * sheet's column: the timeline, the order details and the tracking info. Each card is padded 16 on
 * both sides.
 */
#include "demo/DemoPODDetailView.h"

#include "demo/DemoDetailCard.h"
#include "demo/DemoInfoRow.h"
#include "demo/DemoStyle.h"
#include "platform/DateStyle.h"
#include "records/Theme.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::demo {

namespace {

// This is the marker diameter, used both by the size hint and by painting, so the two stay in
// step.
constexpr double kMarker = 28.0;

// The label font is defined in one place, so sizeHint and paintEvent measure the same line height.
QFont labelFont() { return demoFont(8, QFont::DemiBold); }

}  // namespace

DemoStatusTimeline::DemoStatusTimeline(const QString& status, QWidget* parent)
    : QWidget(parent), m_steps(demoTimeline(status)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QStringList labels;
    for (const auto& step : m_steps)
        labels << step.label;
    // Screen readers get every step label joined by spaces.
    setAccessibleName(labels.join(u' '));
}

QSize DemoStatusTimeline::sizeHint() const {
    // The height is a 12 top margin, the 28 marker, a 4 gap, one label line and a 12 bottom
    // margin, rounded up; with a 10.2 line this is 66.2, giving 67.
    return {280, int(std::ceil(12 + kMarker + 4 + QFontMetricsF(labelFont()).height() + 12))};
}

// Only the width may shrink; the height is kept from sizeHint so labels are never clipped
// vertically.
QSize DemoStatusTimeline::minimumSizeHint() const { return {200, sizeHint().height()}; }

void DemoStatusTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qsizetype n = m_steps.size();
    // With no steps, nothing is drawn.
    if (n == 0)
        return;
    // Each step owns an equal column; at width 300 with 4 steps, columns are 75 wide and markers
    // centre at 37.5, 112.5, 187.5 and 262.5.
    const double column = width() / double(n);
    const double top = 12.0;
    const double centreY = top + kMarker / 2;
    const QColor tertiary = qcolor(Theme::textTertiary());
    // Connectors first, between the markers' edges.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // The connector runs from 4 past the right edge of marker i to 4 before marker i+1; with
        // 75 columns that is 55.5 to 94.5, so 39 long. Columns narrower than 36 leave no room, and
        // the connector is skipped.
        const double from = column * (double(i) + 0.5) + kMarker / 2 + 4;
        const double to = column * (double(i) + 1.5) - kMarker / 2 - 4;
        if (to <= from)
            continue;
        // A connector leaving a done step takes the next step's colour at 40%; otherwise it is
        // hairline grey.
        const QColor colour = m_steps[i].done ? qcolor(m_steps[i + 1].color, 0.4) : qcolor(Theme::hairline());
        p.fillRect(QRectF(from, centreY - 1, to - from, 2), colour);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const DemoTimelineStep& step = m_steps[i];
        const QColor colour = qcolor(step.color);
        const QPointF centre(column * (double(i) + 0.5), centreY);
        const QRectF marker(centre.x() - kMarker / 2, top, kMarker, kMarker);
        // The current step gets a 2-wide outline, and the others get 1.
        const double line = step.current ? 2.0 : 1.0;
        p.setBrush(step.done ? ui::withOpacity(colour, 0.2) : qcolor(Theme::background()));
        p.setPen(QPen(step.done ? colour : qcolor(Theme::hairline()), line));
        // The ellipse is inset by half the pen width, so the stroke stays inside the marker
        // square.
        p.drawEllipse(marker.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        ui::Symbols::paint(p, marker, step.icon, step.done ? colour : tertiary, 10);
        p.setFont(labelFont());
        p.setPen(step.done ? colour : tertiary);
        // The label spans the whole column, 4 below the marker, and is elided to the column width
        // so neighbours never overlap.
        const QRectF labelRect(column * double(i), marker.bottom() + 4, column, QFontMetricsF(labelFont()).height());
        p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QFontMetricsF(labelFont()).elidedText(step.label, Qt::ElideRight, column));
    }
}

// The sheet's tint is the status colour at 12%. The timeline is kept in m_timeline so the
// timeline() accessor can return it.
DemoPODDetailView::DemoPODDetailView(const DemoPODOrder& order, QWidget* parent)
    : DemoDetailSheet(order.orderID, qcolor(demoPODStatusColor(order.status), 0.12), 380.0, parent), m_order(order),
      m_timeline(new DemoStatusTimeline(order.status)) {
    column()->setContentsMargins(0, 14, 0, 0);
    column()->setSpacing(14);
    column()->addWidget(padded(new DemoDetailCard(QStringLiteral("Status Timeline"), QStringLiteral("arrow.right.circle"),
                                                  m_timeline),
                               16, 0, 16, 0));

    const QColor purple = qcolor(Theme::purple());
    const QColor pink = qcolor(Theme::pink());
    QList<QWidget*> details{
        new DemoInfoRow(QStringLiteral("number"), QStringLiteral("Order ID"), order.orderID, purple),
        new DemoInfoRow(QStringLiteral("person"), QStringLiteral("Customer"), order.userName, purple),
        new DemoInfoRow(QStringLiteral("envelope"), QStringLiteral("Email"), order.email, purple),
        new DemoInfoRow(QStringLiteral("tag"), QStringLiteral("Item Type"), order.itemType,
                        qcolor(Color::fromHex(u"#34D399"))),
        new DemoInfoRow(QStringLiteral("sterlingsign.circle"), QStringLiteral("Price"), demoPounds(order.price), pink),
        new DemoInfoRow(QStringLiteral("shippingbox"), QStringLiteral("Shipping"), demoPounds(order.shipping), pink),
    };
    // The Notes row is added only when there are notes, and it falls between Shipping and Est.
    // Delivery.
    if (!order.notes.isEmpty())
        details.append(new DemoInfoRow(QStringLiteral("note.text"), QStringLiteral("Notes"), order.notes,
                                       qcolor(Theme::textTertiary())));
    details.append(new DemoInfoRow(QStringLiteral("calendar"), QStringLiteral("Est. Delivery"),
                                   DateStyle::abbreviatedDate(order.estDelivery), qcolor(demoLilac())));
    column()->addWidget(padded(
        new DemoDetailCard(QStringLiteral("Order Details"), QStringLiteral("shippingbox"), rowsWithDividers(details)), 16,
        0, 16, 0));

    // The courier and tracking rows are always present, unlike Notes, and show demoOrNotSet's text
    // when their values are empty.
    column()->addWidget(padded(
        new DemoDetailCard(QStringLiteral("Tracking Info"), QStringLiteral("truck.box"),
                           rowsWithDividers({
                               new DemoInfoRow(QStringLiteral("building.2"), QStringLiteral("Courier"),
                                               demoOrNotSet(order.courierName), pink),
                               new DemoInfoRow(QStringLiteral("barcode.viewfinder"), QStringLiteral("Tracking #"),
                                               demoOrNotSet(order.trackingNo), pink),
                           })),
        16, 0, 16, 0));
    // The trailing space and stretch keep the cards packed at the top of a tall sheet.
    column()->addSpacing(40);
    column()->addStretch(1);
}

}  // namespace quillmoor::demo

#include "moc_DemoPODDetailView.cpp"
