/*
 * Paints one ranked customer row: a rank badge, an avatar with initials, the name over the order
 * count, the lifetime amount on the right, and a thin bar whose fill grows by a spring in
 * proportion to the customer's revenue against the largest in the list. RankedRow supplies rank,
 * timeline(), appeared() and beginPaint(), which drive the row's entrance. The amount is a
 * RollingText, so a new figure rolls in once the row is visible. setCustomer swaps the data and
 * repaints, keeping the rank the row was built with.
 */
#include "dashboard/TopCustomerRow.h"

#include "dashboard/DashboardLogic.h"
#include "dashboard/RollingText.h"
#include "records/Theme.h"
#include "records/WireText.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

namespace {
const ui::Spring kCustomerRowSpring{0.55, 0.78};
const ui::Spring kCustomerBarSpring{0.8, 0.75};
const ui::Spring kAmountSpring{0.5, 1.0};
}  // namespace

// The length handed to RankedRow is whichever spring ends later: the row's starts 0.07 s per rank
// in, the bar's 0.08 s per rank. For rank 2 that is max(0.14 + row spring length, 0.16 + bar
// spring length).
TopCustomerRow::TopCustomerRow(TopCustomer customer, int rank, double maxRevenue, QWidget* parent)
    : RankedRow(rank, maxRevenue,
                std::max(0.07 * rank + ui::charts::ChartTimeline::springLength(kCustomerRowSpring),
                         0.08 * rank + ui::charts::ChartTimeline::springLength(kCustomerBarSpring)),
                parent),
      m_customer(std::move(customer)),
      m_amount(new RollingText(this, kAmountSpring)) {
    m_amount->setText(amountText());
}

void TopCustomerRow::setCustomer(TopCustomer customer, double maxRevenue) {
    m_customer = std::move(customer);
    m_maxRevenue = maxRevenue;
    // Before the row has appeared its entrance already shows the figure, so the amount is replaced
    // without a roll; after that a changed amount rolls.
    if (appeared())
        m_amount->rollTo(amountText());
    else
        m_amount->setText(amountText());
    update();
}

double TopCustomerRow::amountRoll() const { return m_amount->progress(); }

QString TopCustomerRow::rankText() const { return QLatin1Char('#') + QString::number(rank()); }

QColor TopCustomerRow::rankColor() const {
    // Only ranks 1 to 3 take the customer's accent colour; lower ranks are drawn in the tertiary
    // text colour.
    return rank() <= 3 ? ui::toQColor(m_customer.accentColor()) : ui::toQColor(Theme::textTertiary());
}

QString TopCustomerRow::amountText() const { return QLatin1Char('$') + charts::compactAmount(m_customer.revenue()); }

QString TopCustomerRow::ordersText() const { return QString::number(m_customer.orders()) + QStringLiteral(" orders"); }

double TopCustomerRow::barFraction() const { return dashboard::barFraction(m_customer.revenue(), m_maxRevenue); }

void TopCustomerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The same 0.07 s per-rank delay as in the constructor's length; when beginPaint returns false
    // nothing else is drawn.
    if (!beginPaint(p, kCustomerRowSpring, 0.07 * rank(), -16.0))
        return;
    const double grow = timeline().spring(0.08 * rank(), kCustomerBarSpring);
    const QColor accent = ui::toQColor(m_customer.accentColor());
    // Content sits 4 in from the sides and 10 from the top and bottom; the first line is 38 tall,
    // the avatar's height.
    const QRectF r = QRectF(rect()).adjusted(4, 10, -4, -10);
    const double lineHeight = 38;
    const double mid = r.top() + lineHeight / 2;

    // Rank badge.
    p.setFont(ui::Fonts::font(11, QFont::Bold, ui::FontDesign::Monospaced));
    p.setPen(rankColor());
    p.drawText(QRectF(r.left(), r.top(), 24, lineHeight), Qt::AlignCenter, rankText());

    // Avatar.
    const QRectF avatar(r.left() + 24 + 14, r.top(), 38, 38);
    ui::paintShadow(p, avatar, 19, ui::ShadowSpec{ui::withOpacity(accent, 0.3), 6, QPointF()}, ui::Silhouette::Ellipse);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(accent, 0.18));
    p.drawEllipse(avatar);
    p.setFont(ui::Fonts::font(13, QFont::Bold));
    p.setPen(accent);
    p.drawText(avatar, Qt::AlignCenter, wire::isolated(m_customer.avatarInitials()));

    // Revenue column (right).
    const QFont amountFont = ui::Fonts::font(14, QFont::Bold, ui::FontDesign::Rounded), captionFont = ui::Fonts::font(9, QFont::Medium);
    const QFontMetricsF am(amountFont), cm(captionFont);
    const QString amount = amountText();
    // The column is as wide as the widest of the new amount, the outgoing amount and the caption,
    // so neither text of a running roll is elided and both align right at the same edge.
    const double columnWidth = std::max({am.horizontalAdvance(amount), am.horizontalAdvance(m_amount->previousText()),
                                         cm.horizontalAdvance(QStringLiteral("lifetime"))});
    // Centres the amount, a 2-point gap and the caption as one block on the middle of the first
    // line.
    double y = mid - (am.height() + 2 + cm.height()) / 2;
    m_amount->paint(p, QRectF(r.right() - columnWidth, y, columnWidth, am.height()), Qt::AlignRight, amountFont, Qt::white);
    y += am.height() + 2;
    p.setFont(captionFont);
    p.setPen(ui::toQColor(Theme::textTertiary()));
    p.drawText(QRectF(r.right() - columnWidth, y, columnWidth, cm.height()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("lifetime"));

    // Name column.
    const QFont nameFont = ui::Fonts::font(13, QFont::DemiBold), ordersFont = ui::Fonts::font(11);
    const QFontMetricsF nm(nameFont), om(ordersFont);
    const double left = avatar.right() + 14;
    // Clamped at 0 so a narrow row whose amount column takes all the room draws an empty name
    // instead of a negative rectangle.
    const double width = std::max(0.0, r.right() - columnWidth - 14 - left);
    y = mid - (nm.height() + 3 + om.height()) / 2;
    p.setFont(nameFont);
    p.setPen(ui::toQColor(Theme::textPrimary()));
    p.drawText(QRectF(left, y, width, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ui::elidedLine(nm, m_customer.name(), width));
    y += nm.height() + 3;
    p.setFont(ordersFont);
    p.setPen(ui::toQColor(Theme::textSecondary()));
    p.drawText(QRectF(left, y, width, om.height()), Qt::AlignLeft | Qt::AlignVCenter, ordersText());

    // The bar, 10 below the line, from where the name column begins.
    const QRectF track(r.left() + kBarIndent, r.top() + lineHeight + 10, std::max(0.0, r.width() - kBarIndent), 3);
    p.fillPath(ui::roundedRectPath(track, 1.5), ui::toQColor(Theme::hairline()));
    // grow can pass 1 while the spring overshoots; a negative value is clamped so the fill never
    // runs left.
    const double fillWidth = track.width() * barFraction() * std::max(0.0, grow);
    if (fillWidth > 0.0) {
        // The overshoot may spill past the track by at most 10%: a full bar with grow at 1.15 is
        // drawn at 1.1 of the track's width.
        const QRectF fill(track.left(), track.top(), std::min(fillWidth, track.width() * 1.1), 3);
        QLinearGradient g(fill.topLeft(), fill.topRight());
        g.setColorAt(0.0, ui::withOpacity(accent, 0.7));
        g.setColorAt(1.0, accent);
        p.fillPath(ui::roundedRectPath(fill, 1.5), g);
    }
}

}  // namespace quillmoor::dashboard

#include "moc_TopCustomerRow.cpp"
