/*
 * Draws a revenue-mix donut with its legend and lets the user select one category by mouse or
 * keyboard. setData turns the values into proportional arcs and replays the rise only when the
 * values changed. paintEvent sweeps the arcs in on the RisingChart timeline, each with a cached
 * blurred glow, then cross-fades the centre text between the previous and the current selection,
 * then draws the legend rows. Each category has an AnimatedValue that springs a selected arc wider
 * and larger. drawnArcs repeats that geometry, so hit testing follows what is drawn. When the view
 * is too narrow for a readable legend beside the ring, the legend moves below it and the height
 * follows the width.
 */
#include "dashboard/DonutChartView.h"

#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
// The sweep starts 0.15 s into the rise and lasts 0.9 s, so riseLength() is 1.05 s.
constexpr double kDonutDelay = 0.15;
constexpr double kDonutDuration = 0.9;
// Spring used for each arc's move into or out of selection.
constexpr ui::Spring kSelectSpring{0.35, 0.7};
constexpr double kLegendGap = 20.0;
constexpr double kRowSpacing = 10.0;

}  // namespace

// The soft glow of an arc: the stroked arc blurred with `radius`. The blurred image is kept per arc
// and made again only when the arc's look changes (during a sweep or a selection spring).
void DonutChartView::paintArcGlow(QPainter& painter, int index, const QPainterPath& arc, const QPen& pen,
                                  const QColor& color, double radius) const {
    // The device pixel ratio is part of the key, so moving to a screen with another ratio makes
    // the glow again.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The end point tells apart arcs that share a bounding rect but differ in sweep. Width,
    // radius, colour and ratio cover the selection spring's changes.
    GlowKey key{arc.boundingRect(), arc.elementCount() > 0 ? QPointF(arc.currentPosition()) : QPointF(), pen.widthF(),
                radius, color.rgba(), dpr};
    if (index < m_glows.size() && m_glows[index].key == key) {
        painter.drawImage(m_glows[index].topLeft, m_glows[index].image);
        return;
    }
    // The control-point rect grown by the full pen width covers the stroke and its round caps.
    const QRectF bounds = arc.controlPointRect().adjusted(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF());
    const double margin = ui::blurMargin(radius);
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    QImage image((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A null image, from an empty or oversized area, draws no glow and caches nothing.
    if (image.isNull())
        return;
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        QPen glowPen = pen;
        glowPen.setColor(color);
        p.setPen(glowPen);
        p.drawPath(arc);
    }
    // The image is in device pixels, so the blur radius is scaled by the same ratio.
    ui::blurImage(image, radius * dpr);
    painter.drawImage(area.topLeft(), image);
    // The cache is indexed by arc and only ever grows.
    if (m_glows.size() <= index)
        m_glows.resize(index + 1);
    m_glows[index] = Glow{key, image, area.topLeft()};
}

QPainterPath AnimatedArcShape::path(const QRectF& rect, double progress) const {
    const double radius = std::min(rect.width(), rect.height()) / 2.0;
    // Example: start 0 and end 1.2 at progress 0.5 draw up to 0.6; progress 0 gives no sweep.
    const double drawnEnd = startAngle + (endAngle - startAngle) * progress;
    return arcPath(rect.center(), radius, startAngle, drawnEnd);
}

DonutChartView::DonutChartView(QWidget* parent)
    : RisingChart(parent), m_centreFade(new ui::AnimatedValue(1.0, this)), m_focusRing(new ui::FocusRing(this)) {
    connect(m_centreFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // A Tab stop while there is a legend to move through.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height depends on width because a narrow view stacks the legend below the ring.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DonutChartView::setData(const QList<RevenueCategory>& data) {
    // Old values are compared with the new ones, so a refresh with the same numbers does not
    // replay the rise.
    QList<double> oldValues;
    for (const RevenueCategory& c : m_data)
        oldValues.append(c.value());
    QList<double> values;
    for (const RevenueCategory& c : data)
        values.append(c.value());
    m_data = data;
    m_arcs = quillmoor::charts::proportionalArcs(values);
    // Keeps the focused row inside the new rows; with no rows it becomes 0.
    m_focusedRow = std::clamp(m_focusedRow, 0, std::max(0, int(m_data.size()) - 1));
    setFocusPolicy(m_data.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // The view stops taking focus when it has no rows, so focus moves on if it held it.
    if (m_data.isEmpty() && hasFocus())
        focusNextChild();
    syncSelectionAnimations();
    replayRiseIf(values != oldValues);
    updateGeometry();
    update();
}

void DonutChartView::setLineWidth(double width) {
    // A non-finite width returns to the default; any other is held between 0 and the ring size.
    m_lineWidth = std::isfinite(width) ? std::clamp(width, 0.0, kRingSize) : kDefaultLineWidth;
    updateGeometry();
    update();
}

void DonutChartView::syncSelectionAnimations() {
    // Adds a value for each new category; values beyond a later, shorter list are kept, and
    // selectedness() guards the index.
    while (m_selection.size() < m_data.size()) {
        const int index = int(m_selection.size());
        // A new value starts at rest, selected or not, without animating.
        auto* value = new ui::AnimatedValue(m_selected == index ? 1.0 : 0.0, this);
        connect(value, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
        m_selection.append(value);
    }
}

double DonutChartView::selectedness(int index) const {
    return index < m_selection.size() ? m_selection[index]->value() : 0.0;
}

void DonutChartView::toggleSelection(int index) {
    // A negative index is ignored. Selecting the selected index again clears the selection.
    if (index < 0)
        return;
    // The previous selection is kept so the centre can fade its text out.
    m_previousSelected = m_selected;
    m_selected = (m_selected == index) ? std::nullopt : std::optional<int>(index);
    syncSelectionAnimations();
    for (int i = 0; i < m_selection.size(); ++i) {
        const double target = m_selected == i ? 1.0 : 0.0;
        // Only values whose target changes are sprung, so arcs already moving keep their motion.
        if (m_selection[i]->target() != target)
            m_selection[i]->springTo(target, kSelectSpring);
    }
    // Restarting from 0 shows the old centre text fully, then fades it out over 0.2 s while the
    // new one fades in.
    m_centreFade->setValue(0.0);
    m_centreFade->animateTo(1.0, 0.2);
    Q_EMIT selectedIndexChanged();
    update();
}

namespace {
struct CentreText {
    QString caption;
    QString value;
    std::optional<QColor> valueColor;  // white when none
};

CentreText centreFor(const QList<RevenueCategory>& data, std::optional<int> selected) {
    // A selection outside the data, for example after the list shrank, shows the resting caption
    // and value.
    if (selected && *selected >= 0 && *selected < data.size()) {
        const RevenueCategory& c = data[*selected];
        return {c.label(), quillmoor::charts::percentText(c.value()), ui::toQColor(c.color())};
    }
    return {QStringLiteral("Mix"), QStringLiteral("100%"), std::nullopt};
}
}  // namespace

QString DonutChartView::centreCaption() const { return centreFor(m_data, m_selected).caption; }
QString DonutChartView::centreValue() const { return centreFor(m_data, m_selected).value; }

double DonutChartView::riseLength() const { return kDonutDelay + kDonutDuration; }

double DonutChartView::legendRowHeight() const {
    // The taller of the 12-point swatch and the text line, plus 4 above and 4 below to match the
    // row's inner inset.
    return std::max(12.0, QFontMetricsF(ui::Fonts::font(12, QFont::Medium)).height()) + 8.0;
}

double DonutChartView::ringMargin() const {
    // Half the selected stroke, grown by the selection's scale, plus a little of its glow.
    return std::max(kRingPadding, ((m_lineWidth + 4.0) / 2.0) * 1.06 + 6.0 + kRingSize * 0.03);
}

double DonutChartView::legendHeight() const {
    // n rows plus n−1 gaps. Example: 3 rows of 24 give 3·24 + 2·10 = 92.
    return m_data.isEmpty() ? 0.0 : m_data.size() * legendRowHeight() + (m_data.size() - 1) * kRowSpacing;
}

// The legend stands right of the ring while it keeps room to read (kReadableLegend); in a narrower
// card it stands below the ring, the full width, so its names still read.
bool DonutChartView::legendBelowAt(double width) const {
    // Beside the ring, the view needs room for the full ring with its margins, the gap and a
    // legend of readable width.
    return width < kRingSize + 2 * ringMargin() + kLegendGap + kReadableLegend;
}

bool DonutChartView::legendBelow() const { return legendBelowAt(width()); }

double DonutChartView::ringSizeAt(double width) const {
    if (!legendBelowAt(width))
        return kRingSize;
    // With the legend below, the ring shrinks to the width less its margins, between kSmallestRing
    // and kRingSize.
    return std::clamp(width - 2 * ringMargin(), kSmallestRing, kRingSize);
}

double DonutChartView::contentHeightAt(double width) const {
    // Side by side, the view is as tall as the taller of ring and legend; stacked, the two heights
    // add.
    if (!legendBelowAt(width))
        return std::max(kRingSize + 2 * ringMargin(), legendHeight());
    return ringSizeAt(width) + 2 * ringMargin() + legendHeight();
}

QSize DonutChartView::sizeHint() const { return {380, int(std::ceil(contentHeightAt(380)))}; }
QSize DonutChartView::minimumSizeHint() const {
    const int narrowest = int(std::ceil(kSmallestRing + 2 * ringMargin()));
    // Minimum height covers both the 380-wide and the narrowest layout, so a layout that ignores
    // heightForWidth still has room.
    return {narrowest, int(std::ceil(std::max(contentHeightAt(380), contentHeightAt(narrowest))))};
}

int DonutChartView::heightForWidth(int width) const {
    // A minimum height set on the widget is still honoured.
    return std::max(minimumHeight(), int(std::ceil(contentHeightAt(width))));
}

QRectF DonutChartView::ringRect() const {
    const double side = ringSizeAt(width());
    // Below: the ring is centred across the width at the top margin. Beside: it sits at the left
    // margin, centred vertically.
    if (legendBelow())
        return QRectF((width() - side) / 2.0, ringMargin(), side, side);
    return QRectF(ringMargin(), (height() - side) / 2.0, side, side);
}

QPointF DonutChartView::ringCentre() const { return ringRect().center(); }

QRectF DonutChartView::legendRowRect(int index) const {
    const double step = legendRowHeight() + kRowSpacing;
    if (legendBelow()) {
        // The stacked legend starts one margin below the ring and spans the full width.
        const double top = ringRect().bottom() + ringMargin() + index * step;
        return QRectF(0.0, top, width(), legendRowHeight());
    }
    // Beside the legend the ring is always full size, so the legend's left edge uses kRingSize.
    const double left = kRingSize + 2 * ringMargin() + kLegendGap;
    // The legend block is centred vertically.
    const double top = (height() - legendHeight()) / 2.0 + index * step;
    return QRectF(left, top, std::max(0.0, width() - left), legendRowHeight());
}

QList<quillmoor::charts::StrokedArc> DonutChartView::drawnArcs() const {
    // As paintEvent draws them: swept in, and a selected arc wider and grown about the centre.
    const double progress = timeline()->easeOut(kDonutDelay, kDonutDuration);
    QList<quillmoor::charts::StrokedArc> arcs;
    if (!(progress > 0.0))
        return arcs;
    // Before the sweep starts the list is empty, so no arc can be hit.
    for (int i = 0; i < m_arcs.size() && i < m_data.size(); ++i) {
        const double s = selectedness(i);
        const double scale = 1.0 + 0.06 * s;
        const quillmoor::charts::ArcSpan span{m_arcs[i].start, quillmoor::charts::sweptEnd(m_arcs[i], progress)};
        // Radius and stroke are both grown by the scale, matching painter.scale in paintEvent.
        arcs.append({span, ringRadius() * scale, (m_lineWidth + 4.0 * s) * scale});
    }
    return arcs;
}

std::optional<int> DonutChartView::hitIndex(QPointF position) const {
    // Legend rows are tested before the ring.
    for (int i = 0; i < m_data.size(); ++i) {
        if (legendRowRect(i).contains(position))
            return i;
    }
    return quillmoor::charts::strokedArcAt(drawnArcs(), ringCentre(), position);
}

std::optional<int> DonutChartView::arcAt(QPointF position) const {
    return quillmoor::charts::strokedArcAt(drawnArcs(), ringCentre(), position);
}

// Like a button: the category under the press is selected when the button is released over it.
void DonutChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Pressing on nothing stores no index, so the release selects nothing.
    m_pressed = hitIndex(event->position());
    event->accept();
}

void DonutChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press is cleared on every release; releasing over another category or empty space
    // cancels the selection.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    if (pressed && hitIndex(event->position()) == pressed) {
        m_focusedRow = *pressed;
        toggleSelection(*pressed);
    }
    event->accept();
}

void DonutChartView::keyPressEvent(QKeyEvent* event) {
    const int rows = int(m_data.size());
    // The keypad modifier is ignored, so keypad arrows and Enter act like the main keys.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // With no rows or any other modifier, the key goes to the base class, which handles Tab moves.
    if (rows == 0 || !plain)
        return RisingChart::keyPressEvent(event);
    int row = m_focusedRow;
    switch (event->key()) {
    case Qt::Key_Up:
    // Moves stop at the first and last rows; they do not wrap.
    case Qt::Key_Left: row = std::max(0, row - 1); break;
    case Qt::Key_Down:
    case Qt::Key_Right: row = std::min(rows - 1, row + 1); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = rows - 1; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Auto-repeat is ignored, so a held key does not flip the selection over and over.
        if (!event->isAutoRepeat())
            toggleSelection(m_focusedRow);
        event->accept();
        return;
    default: return RisingChart::keyPressEvent(event);
    }
    m_focusedRow = row;
    update();
    event->accept();
}

void DonutChartView::focusInEvent(QFocusEvent* event) {
    // In from elsewhere, the selected category's row has the focus (else the one last focused).
    if (m_selected && *m_selected < m_data.size())
        m_focusedRow = *m_selected;
    RisingChart::focusInEvent(event);
    update();
}

void DonutChartView::focusOutEvent(QFocusEvent* event) {
    RisingChart::focusOutEvent(event);
    update();
}

void DonutChartView::mouseMoveEvent(QMouseEvent* event) {
    // Pointing hand over any legend row or drawn arc.
    if (hitIndex(event->position()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void DonutChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Progress stays 0 until the sweep's delay has passed, so no arcs are drawn before then.
    const double progress = timeline()->easeOut(kDonutDelay, kDonutDuration);
    const QRectF ring = ringRect();
    const QPointF centre = ring.center();

    // Arcs: later ones over earlier ones, so a round cap overlaps its predecessor.
    for (int i = 0; i < m_arcs.size() && i < m_data.size(); ++i) {
        if (!(progress > 0.0))
            break;
        const double s = selectedness(i);
        const QColor color = ui::toQColor(m_data[i].color());
        const AnimatedArcShape shape{m_arcs[i].start, m_arcs[i].end};
        // The stroke is 4 points wider at full selection; round caps make each arc overlap the one
        // before.
        QPen pen(color, m_lineWidth + 4.0 * s, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10.0);
        painter.save();
        // Grows the selected arc by up to 6 % about the ring's centre.
        const double scale = 1.0 + 0.06 * s;
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        const QPainterPath path = shape.path(ring, progress);
        // Glow at half the arc's opacity, with a blur growing from 4 to 12 at full selection.
        paintArcGlow(painter, i, path, pen, ui::withOpacity(color, 0.5), 4.0 + 8.0 * s);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }

    // The centre, cross-fading when the selection changes.
    const auto paintCentre = [&](const CentreText& text, double opacity) {
        if (opacity <= 0.0)
            return;
        const bool selected = text.valueColor.has_value();
        const QFont captionFont = ui::Fonts::font(11, selected ? QFont::Medium : QFont::Normal);
        // A selected category's value is drawn larger, at 22 rather than 20.
        const QFont valueFont = ui::Fonts::font(selected ? 22 : 20, QFont::Bold, ui::FontDesign::Rounded);
        const double captionHeight = QFontMetricsF(captionFont).height();
        const double valueHeight = QFontMetricsF(valueFont).height();
        // Caption, a 2-point gap and the value are stacked and centred on the ring's centre.
        const double top = centre.y() - (captionHeight + 2.0 + valueHeight) / 2.0;
        const double side = ring.width();
        // The caption is elided to the ring's width less one stroke and 8 points, at least 20. The
        // value uses the full ring width and is not elided.
        const double innerWidth = std::max(20.0, side - m_lineWidth - 8.0);
        painter.save();
        painter.setOpacity(opacity);
        const QString caption = QFontMetricsF(captionFont).elidedText(text.caption, Qt::ElideRight, innerWidth);
        paintText(painter, QRectF(centre.x() - innerWidth / 2.0, top, innerWidth, captionHeight), Qt::AlignCenter,
                  caption, captionFont,
                  ui::toQColor(selected ? Theme::textSecondary() : Theme::textTertiary()));
        paintText(painter, QRectF(centre.x() - side / 2.0, top + captionHeight + 2.0, side, valueHeight),
                  Qt::AlignCenter, text.value, valueFont, text.valueColor.value_or(QColor(Qt::white)));
        painter.restore();
    };
    const double fade = m_centreFade->value();
    // While the fade runs, the previous selection's centre is drawn fading out under the new one.
    if (fade < 1.0)
        paintCentre(centreFor(m_data, m_previousSelected), 1.0 - fade);
    paintCentre(centreFor(m_data, m_selected), fade);

    // The legend.
    const QFont labelFont = ui::Fonts::font(12, QFont::Medium);
    const QFont percentFont = ui::Fonts::font(12, QFont::DemiBold, ui::FontDesign::Rounded);
    for (int i = 0; i < m_data.size(); ++i) {
        const RevenueCategory& c = m_data[i];
        const QColor color = ui::toQColor(c.color());
        const QRectF row = legendRowRect(i);
        const double s = selectedness(i);
        if (s > 0.0) {
            painter.setPen(Qt::NoPen);
            // 12 % of the colour at full selection; clamped because the spring can overshoot.
            painter.setBrush(ui::withOpacity(color, 0.12 * std::clamp(s, 0.0, 1.0)));
            painter.drawRoundedRect(row, 8.0, 8.0);
        }
        // Content is inset 8 points at the sides and 4 at the top and bottom, the same 4 counted
        // in the row height.
        const QRectF inner = row.adjusted(8.0, 4.0, -8.0, -4.0);
        const QRectF swatch(inner.left(), inner.center().y() - 6.0, 12.0, 12.0);
        ui::paintShadow(painter, swatch, 3.0, ui::ShadowSpec{ui::withOpacity(color, 0.6), 4.0, QPointF()});
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(swatch, 3.0, 3.0);
        const QString percent = quillmoor::charts::percentText(c.value());
        const double percentWidth = textWidth(percentFont, percent);
        // The percent is right-aligned; the extra point keeps rounding from clipping it.
        paintText(painter, QRectF(inner.right() - percentWidth - 1.0, inner.top(), percentWidth + 1.0, inner.height()),
                  Qt::AlignRight | Qt::AlignVCenter, percent, percentFont, Qt::white);
        const double labelLeft = swatch.right() + 8.0;
        // The label gets what is left between the swatch and the percent, less an 8-point gap, and
        // is elided to fit.
        const double room = std::max(0.0, inner.right() - percentWidth - 8.0 - labelLeft);
        paintText(painter, QRectF(labelLeft, inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                  QFontMetricsF(labelFont).elidedText(c.label(), Qt::ElideRight, room), labelFont,
                  ui::toQColor(Theme::textSecondary()));
        // Only the row the keyboard moves through gets the focus ring, drawn with its label.
        if (i == m_focusedRow)
            m_focusRing->paint(painter, row, 8.0, inner, c.label());
    }
}

}  // namespace quillmoor::dashboard

#include "moc_DonutChartView.cpp"
