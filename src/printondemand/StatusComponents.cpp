/*
 * Draws the status parts of the order detail sheet. The timeline keeps one animated value per
 * step, springing nodes toward their status colour as the current status passes them, while its
 * bars change colour at once. The picker card owns one option row per status; refresh() marks the
 * row of the current status as selected and, when tracking is disabled, locks the tracking-ID row,
 * and a click emits statusPicked with the row's status unless the row is locked. The shipping
 * history log rebuilds its rows from the order each time it is set.
 */
#include "printondemand/StatusComponents.h"

#include "printondemand/PodWidgets.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

namespace {

// A status's theme colour, taken from its status style.
QColor statusColor(PrintondemandOrderStatus s) { return themeColor(statusStyle(s).color); }

// Linear blend of each channel, alpha included: t = 0 gives a, t = 1 gives b, t = 0.5 the
// midpoint.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Card inset, node diameter and the widest a step label may be before it wraps.
constexpr int kInset = 16;
constexpr int kNode = 28;
constexpr int kMaxLabelWidth = 78;

}  // namespace

// ---- AnimatedTimeline

AnimatedTimeline::AnimatedTimeline(PrintondemandOrderStatus currentStatus, QList<PrintondemandOrderStatus> steps,
                                   QWidget* parent)
    : QWidget(parent), m_current(currentStatus), m_steps(std::move(steps)) {
    // Steps at or before the current one start fully reached without animation; later ones start
    // at 0.
    const int c = currentIndex();
    for (int i = 0; i < m_steps.size(); ++i) {
        auto* value = new ui::AnimatedValue(i <= c ? 1.0 : 0.0, this);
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
    for (int i = 0; i < m_reached.size(); ++i)
        m_reached[i]->springTo(i <= c ? 1.0 : 0.0, ui::Spring{0.5, 1.0});
    update();
}

QColor AnimatedTimeline::nodeColor(int step) const {
    // The reached value blends the node from hairline grey to its status colour, which animates
    // the fill.
    return mix(themeColor(Theme::hairline()), statusColor(m_steps[step]), m_reached[step]->value());
}

QColor AnimatedTimeline::barColor(int step) const {
    // Bar i is coloured only when i is before the current index, i.e. it leads into a reached
    // step: current index 2 colours bars 0 and 1. Bars change without animation.
    return step < currentIndex() ? statusColor(m_steps[step]) : themeColor(Theme::hairline());
}

double AnimatedTimeline::labelWidth(int step) const {
    const QFontMetrics fm(ui::Fonts::font(ui::TextStyle::Caption2));
    // Text width plus one pixel, capped at 78, so long labels wrap in a fixed box.
    return std::min<double>(kMaxLabelWidth, fm.horizontalAdvance(rawValue(m_steps[step])) + 1);
}

QSize AnimatedTimeline::sizeHint() const {
    const QFontMetrics fm(ui::Fonts::font(ui::TextStyle::Caption2));
    double width = 2 * kInset;
    for (int i = 0; i < m_steps.size(); ++i)
        width += std::max<double>(kNode, labelWidth(i)) + (i + 1 < m_steps.size() ? 8 + 24 + 8 : 0);
    // Insets, node, a 6 px gap and room for two label lines.
    return {int(std::ceil(width)), 2 * kInset + kNode + 6 + 2 * fm.height()};
}

// The minimum leaves room for the nodes only, letting bars shrink to nothing.
QSize AnimatedTimeline::minimumSizeHint() const { return {kInset * 2 + int(m_steps.size()) * kNode, sizeHint().height()}; }

void AnimatedTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillPath(ui::roundedRectPath(rect(), 24), themeColor(Theme::surface()));
    // With no steps only the card background is drawn.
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
    // Bars share the width left after insets, columns and 16 px of gaps per bar, never below 0:
    // width 400, columns 150 and 2 bars leave 186, so each bar is 93 wide.
    const double free = std::max(0.0, width() - 2.0 * kInset - fixed - bars * 16.0);
    const double barWidth = bars > 0 ? free / bars : 0;
    const double nodeTop = kInset;
    double x = kInset;
    for (int i = 0; i < m_steps.size(); ++i) {
        const double col = columns[i];
        const QRectF node(x + (col - kNode) / 2.0, nodeTop, kNode, kNode);
        p.setPen(Qt::NoPen);
        p.setBrush(nodeColor(i));
        p.drawEllipse(node);
        ui::Symbols::paint(p, node, statusStyle(m_steps[i]).icon, Qt::white, 12);
        p.setFont(font);
        p.setPen(i <= c ? themeColor(Theme::textPrimary()) : themeColor(Theme::textTertiary()));
        // The label box is always 78 wide and centred on the column, so a short column's label may
        // reach past it.
        const QRectF label(x + col / 2.0 - kMaxLabelWidth / 2.0, nodeTop + kNode + 6, kMaxLabelWidth, 2 * fm.height());
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, rawValue(m_steps[i]));
        x += col;
        if (i < bars) {
            // A 2 px bar through the middle of the nodes, starting 8 px after the column.
            const QRectF bar(x + 8, nodeTop + kNode / 2.0 - 1, barWidth, 2);
            p.fillRect(bar, barColor(i));
            x += barWidth + 16;
        }
    }
}

// ---- StatusOptionRow

StatusOptionRow::StatusOptionRow(PrintondemandOrderStatus status, QWidget* parent)
    : QAbstractButton(parent), m_status(status) {
    // The status text is the button text that paintEvent draws.
    setText(rawValue(status));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

void StatusOptionRow::setState(bool selected, bool locked) {
    m_selected = selected;
    m_locked = locked;
    // A disabled button emits no clicked signal, so a locked row cannot be picked.
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The size hint depends on the lock (room for the hint line), so layouts are told to ask
    // again.
    updateGeometry();
    update();
}

// A 28 px tile, or 34 px for the name plus hint line, with 8 px above and below.
QSize StatusOptionRow::sizeHint() const { return {300, 8 + (m_locked ? 34 : 28) + 8}; }

void StatusOptionRow::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StatusOptionRow::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StatusOptionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = statusColor(m_status);
    const QColor tertiary = themeColor(Theme::textTertiary());
    const QPainterPath shape = ui::roundedRectPath(rect(), 10);
    // A locked row is drawn at half opacity throughout.
    if (m_locked)
        p.setOpacity(0.5);
    if (m_hovering && !m_selected && !m_locked)
        p.fillPath(shape, ui::withOpacity(themeColor(Theme::surface()), 0.6));
    if (m_locked)
        p.fillPath(shape, ui::withOpacity(tertiary, 0.04));
    else if (m_selected)
        p.fillPath(shape, ui::withOpacity(color, 0.08));

    const QRectF tile(8, (height() - 28) / 2.0, 28, 28);
    // Locked: a faint grey tile; selected: solid status colour under a white icon; otherwise a 12
    // % tint.
    const QColor tileFill = m_locked ? ui::withOpacity(tertiary, 0.1) : m_selected ? color : ui::withOpacity(color, 0.12);
    p.fillPath(ui::roundedRectPath(tile, 10), tileFill);
    if (m_locked)
        ui::Symbols::paint(p, tile, u"lock.fill", tertiary, 11);
    else
        ui::Symbols::paint(p, tile, statusStyle(m_status).icon, m_selected ? Qt::white : color, 13);

    const double x = tile.right() + 8;
    const QFont font = ui::Fonts::font(13, m_selected ? QFont::DemiBold : QFont::Normal);
    const QFontMetrics fm(font);
    const QColor textColor =
        m_locked ? tertiary : m_selected ? themeColor(Theme::textPrimary()) : themeColor(Theme::textSecondary());
    p.setFont(font);
    p.setPen(textColor);
    // Name and hint are stacked 2 px apart and centred vertically as one block.
    if (m_locked) {
        const QFont hintFont = ui::Fonts::font(10);
        const QFontMetrics hm(hintFont);
        const double top = (height() - fm.height() - 2 - hm.height()) / 2.0;
        p.drawText(QRectF(x, top, width() - x - 8, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setFont(hintFont);
        p.setPen(tertiary);
        p.drawText(QRectF(x, top + fm.height() + 2, width() - x - 8, hm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Add courier & tracking number first"));
    } else {
        // 40 px at the right are kept clear for the checkmark.
        p.drawText(QRectF(x, 0, width() - x - 40, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // A row both selected and locked shows the lock, not the checkmark.
    if (m_selected && !m_locked) {
        const int side = ui::Symbols::glyphPixelSize(14);
        ui::Symbols::paint(p, QRectF(width() - 8 - side, (height() - side) / 2.0, side, side), u"checkmark.circle.fill",
                           color, 14);
    }
}

// ---- StatusPickerCard

StatusPickerCard::StatusPickerCard(QWidget* parent) : QWidget(parent) {
    // Header, hairline divider, then the option rows with no gaps between the three.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* header = makeCardHeader(QStringLiteral("Status"), QStringLiteral("arrow.triangle.2.circlepath"),
                                     themeColor(Theme::purple()), nullptr, this);
    column->addWidget(header);
    column->addWidget(new HairlineDivider(this));
    auto* rowsHost = new QWidget(this);
    auto* rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(8);
    // One row for each status, in allCases order.
    for (PrintondemandOrderStatus status : allCases<PrintondemandOrderStatus>()) {
        auto* option = new StatusOptionRow(status, rowsHost);
        connect(option, &QAbstractButton::clicked, this, [this, option] {
            // A second guard besides the disabled state: a locked row emits nothing.
            if (!option->isLocked())
                Q_EMIT statusPicked(option->status());
        });
        rows->addWidget(option);
        m_rows.append(option);
    }
    column->addWidget(rowsHost);
    // Applies the initial selection before the card first shows.
    refresh();
}

void StatusPickerCard::setOrderStatus(PrintondemandOrderStatus status) {
    m_status = status;
    refresh();
}

void StatusPickerCard::setDisableTrackingStatus(bool disable) {
    m_disableTracking = disable;
    refresh();
}

void StatusPickerCard::refresh() {
    // Only the tracking-ID row can be locked, and only while m_disableTracking is set; it may also
    // be the selected one.
    for (StatusOptionRow* row : m_rows)
        row->setState(row->status() == m_status,
                      m_disableTracking && row->status() == PrintondemandOrderStatus::trackingIDAdded);
}

void StatusPickerCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The shadow is attached once, on the first show that has a parent; the flag stops later shows
    // from adding more.
    if (!m_shadowAttached && parentWidget()) {
        m_shadowAttached = true;
        ui::DropShadow::attach(this, {ui::black(0.14), 8, {0, 3}}, 24);
    }
}

void StatusPickerCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on pixel centres so it draws sharp.
    const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24);
    p.fillPath(path, themeColor(Theme::surface()));
    // A 12 % purple 28 px tile at (16, 16), painted on the card under the header.
    p.fillPath(ui::roundedRectPath(QRectF(16, 16, 28, 28), 10), ui::withOpacity(themeColor(Theme::purple()), 0.12));
    p.setPen(QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(path);
}

// ---- ShippingHistoryLog

ShippingHistoryLog::ShippingHistoryLog(const PrintondemandOrder& order, QList<PrintondemandOrderStatus> steps,
                                       QWidget* parent)
    : QWidget(parent), m_order(order), m_steps(std::move(steps)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Shipping History"), this);
    title->setFont(ui::Fonts::font(ui::TextStyle::Headline, QFont::DemiBold));
    m_column->addWidget(title);
    rebuild();
}

void ShippingHistoryLog::setOrder(const PrintondemandOrder& order) {
    m_order = order;
    rebuild();
}

QStringList ShippingHistoryLog::rowTitles() const { return m_titles; }

void ShippingHistoryLog::rebuild() {
    // The title is not in m_rowWidgets, so only step rows are removed.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_titles.clear();
    if (m_steps.isEmpty())
        return;
    // Rows run to the current step's index inclusive, capped at the step count; a current status
    // at index 1 gives 2 rows.
    const int shown = std::min<int>(stepIndex(m_steps, m_order.status) + 1, int(m_steps.size()));
    const QString time = abbreviatedDateTime(m_order.updatedAt);
    for (int i = 0; i < shown; ++i) {
        const PrintondemandOrderStatus step = m_steps[i];
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* dot = new QLabel(row);
        dot->setFixedSize(8, 8);
        // The 4 px radius on an 8 x 8 label makes a round dot.
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(statusColor(step).name()));
        layout->addWidget(dot);
        auto* text = new QLabel(rawValue(step), row);
        text->setFont(ui::Fonts::font(ui::TextStyle::Subheadline));
        layout->addWidget(text);
        layout->addStretch(1);
        auto* when = new QLabel(time, row);
        when->setFont(ui::Fonts::font(ui::TextStyle::Caption2));
        QPalette pal = when->palette();
        pal.setColor(QPalette::WindowText, themeColor(Theme::textTertiary()));
        when->setPalette(pal);
        layout->addWidget(when);
        m_column->addWidget(row);
        m_rowWidgets.append(row);
        m_titles.append(rawValue(step));
    }
}

void ShippingHistoryLog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rounded surface behind the rows is painted by the card itself.
    p.fillPath(ui::roundedRectPath(rect(), 24), themeColor(Theme::surface()));
}

}  // namespace quillmoor::printondemand
