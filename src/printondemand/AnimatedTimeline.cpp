/*
 * Paints the shipping-step timeline and keeps one animated value per step. Each value starts at 1
 * for steps up to the current status and 0 after it, and springs to its new end whenever
 * setCurrentStatus moves the status. Node colours read those values on every paint, while label
 * pens and bar colours switch at once from the current index. sizeHint and minimumSizeHint add up
 * the same columns that paintEvent lays out, so the requested sizes follow what is painted.
 */
#include "printondemand/AnimatedTimeline.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

namespace {

// Margin around the content on every side.
constexpr int kInset = 16;
// Diameter of a step's node circle.
constexpr int kNode = 28;
// Caps a step column's label width, and is the width of every label box, which wraps longer
// labels.
constexpr int kMaxLabelWidth = 78;

}  // namespace

AnimatedTimeline::AnimatedTimeline(PrintondemandOrderStatus currentStatus, QList<PrintondemandOrderStatus> steps,
                                   QWidget* parent)
    : QWidget(parent), m_current(currentStatus), m_steps(std::move(steps)) {
    const int c = currentIndex();
    for (int i = 0; i < m_steps.size(); ++i) {
        // A step that is already reached starts fully coloured, with no animation at construction.
        auto* value = new ui::AnimatedValue(i <= c ? 1.0 : 0.0, this);
        // Every tick of a step's value repaints the whole widget.
        connect(value, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
        m_reached.append(value);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int AnimatedTimeline::currentIndex() const { return stepIndex(m_steps, m_current); }

bool AnimatedTimeline::isReached(int step) const { return step <= currentIndex(); }

void AnimatedTimeline::setCurrentStatus(PrintondemandOrderStatus status) {
    m_current = status;
    const int c = currentIndex();
    // Every step springs toward its new end from wherever it is now, so changing the status
    // mid-animation carries on smoothly.
    for (int i = 0; i < m_reached.size(); ++i)
        m_reached[i]->springTo(i <= c ? 1.0 : 0.0, ui::Spring{0.5, 1.0});
    update();
}

QColor AnimatedTimeline::nodeColor(int step) const {
    // At value 0 the node shows the hairline grey, at 1 the step's status colour, and blends the
    // two in between.
    return ui::mixColor(themeColor(Theme::hairline()), statusColor(m_steps[step]), m_reached[step]->value());
}

QColor AnimatedTimeline::barColor(int step) const {
    // Bar i joins step i to step i + 1 and is coloured only when step i + 1 is reached too. With
    // the current index 2, bars 0 and 1 are coloured and bar 2 is grey. The bar switches at once
    // rather than animating.
    return step < currentIndex() ? statusColor(m_steps[step]) : themeColor(Theme::hairline());
}

double AnimatedTimeline::labelWidth(int step) const {
    const QFontMetrics fm(ui::Fonts::font(ui::TextStyle::Caption2));
    // The text advance plus 1, capped at 78. A longer label takes a 78-wide column and wraps
    // inside its box.
    return std::min<double>(kMaxLabelWidth, fm.horizontalAdvance(rawValue(m_steps[step])) + 1);
}

QSize AnimatedTimeline::sizeHint() const {
    const QFontMetrics fm(ui::Fonts::font(ui::TextStyle::Caption2));
    double width = 2 * kInset;
    for (int i = 0; i < m_steps.size(); ++i)
        width += std::max<double>(kNode, labelWidth(i)) + (i + 1 < m_steps.size() ? 8 + 24 + 8 : 0);
    // Height: the two insets, the node, a 6 gap, and two lines of label text.
    return {int(std::ceil(width)), 2 * kInset + kNode + 6 + 2 * fm.height()};
}

// As narrow as the steps' columns and the least gaps between them, as painted: narrower, the last
// labels would be cut at the right.
QSize AnimatedTimeline::minimumSizeHint() const {
    double width = 2 * kInset;
    for (int i = 0; i < m_steps.size(); ++i)
        width += std::max<double>(kNode, labelWidth(i)) + (i + 1 < m_steps.size() ? 16 : 0);
    return {int(std::ceil(width)), sizeHint().height()};
}

void AnimatedTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The surface is filled before the empty check, so a timeline without steps still shows its
    // rounded background.
    p.fillPath(ui::roundedRectPath(rect(), 24), themeColor(Theme::surface()));
    if (m_steps.isEmpty())
        return;
    const QFont font = ui::Fonts::font(ui::TextStyle::Caption2);
    const QFontMetrics fm(font);
    const int c = currentIndex();
    // Column widths; the bars share what is left.
    QList<double> columns;
    double fixed = 0;
    for (int i = 0; i < m_steps.size(); ++i) {
        columns.append(std::max<double>(kNode, labelWidth(i)));
        fixed += columns.last();
    }
    const int bars = int(m_steps.size()) - 1;
    // Whatever width remains after the insets, the columns and the 16 of margins per gap goes to
    // the bars. It is clamped at 0, so a widget narrower than the minimum draws zero-width bars
    // rather than negative ones.
    const double free = std::max(0.0, width() - 2.0 * kInset - fixed - bars * 16.0);
    // A single step has no bars, and barWidth stays 0 instead of dividing by zero.
    const double barWidth = bars > 0 ? free / bars : 0;
    const double nodeTop = kInset;
    double x = kInset;
    for (int i = 0; i < m_steps.size(); ++i) {
        const double col = columns[i];
        // The node is centred horizontally in its column, which is at least kNode wide.
        const QRectF node(x + (col - kNode) / 2.0, nodeTop, kNode, kNode);
        p.setPen(Qt::NoPen);
        p.setBrush(nodeColor(i));
        p.drawEllipse(node);
        ui::Symbols::paint(p, node, statusStyle(m_steps[i]).icon, Qt::white, 12);
        p.setFont(font);
        // The label colour follows the current index directly, so text brightens at once while the
        // node colour is still springing.
        p.setPen(i <= c ? themeColor(Theme::textPrimary()) : themeColor(Theme::textTertiary()));
        // The label box is always kMaxLabelWidth wide and centred on the column, so under a
        // narrower column it overhangs into the bar margins.
        const QRectF label(x + col / 2.0 - kMaxLabelWidth / 2.0, nodeTop + kNode + 6, kMaxLabelWidth, 2 * fm.height());
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, rawValue(m_steps[i]));
        x += col;
        if (i < bars) {
            // A 2-high bar centred on the node's middle, starting 8 after the column. x then skips
            // the bar and both 8 margins, matching the 16 per gap counted in free.
            const QRectF bar(x + 8, nodeTop + kNode / 2.0 - 1, barWidth, 2);
            p.fillRect(bar, barColor(i));
            x += barWidth + 16;
        }
    }
}

}  // namespace quillmoor::printondemand

#include "moc_AnimatedTimeline.cpp"
