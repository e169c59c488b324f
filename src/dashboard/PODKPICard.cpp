/*
 * Draws and animates one KPI card. A ChartTimeline, started on the first showing, drives the
 * entrance: applyEffect reads the reveal from it, paintEvent reads the border fade and light
 * sweep, and valueText reads the count-up. Its changed signal triggers a repaint. After setValue
 * or setDisplayText, a RollingText takes over the value line and springs to the new text instead.
 * valueText picks what is shown, in order: the display text, then a value fixed by a later change,
 * then the count-up figure. The graphics effect exists only while animations are enabled and is
 * dropped once the timeline finishes.
 */
#include "dashboard/PODKPICard.h"

#include "dashboard/DashboardMotion.h"
#include "dashboard/RollingText.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/DropShadow.h"
#include "ui/Fonts.h"
#include "ui/Reveal.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {

constexpr double kRadius = 24, kPad = 16, kLineSpacing = 10;
constexpr double kCountSeconds = 0.35;
const ui::Spring kAppearSpring{0.5, 0.75};
const ui::Spring kChangeSpring{0.4, 0.8};

QFont iconFont() { return ui::Fonts::font(22); }
QFont valueFont() { return ui::Fonts::font(28, QFont::Bold, ui::FontDesign::Rounded); }
QFont kpiTitleFont() { return ui::Fonts::font(12, QFont::DemiBold); }
QFont subFont() { return ui::Fonts::font(11); }

}  // namespace

PODKPICard::PODKPICard(Data data, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_rolling(new RollingText(this, kChangeSpring)), m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each timeline tick first updates the reveal effect (or removes it at the end), then repaints
    // the border, sweep and count-up.
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] {
        applyEffect();
        update();
    });
    // With animations off there is no reveal effect, so the card is painted in place without the
    // fade, rise or growth.
    if (ui::Animations::enabled()) {
        m_effect = new ui::RevealEffect(this);
        setGraphicsEffect(m_effect);
        applyEffect();
    }
}

// Values above 30 still take 30 steps, so a large figure never needs more than 31 distinct texts.
int PODKPICard::countUpSteps(qint64 value) { return int(std::clamp<qint64>(value, 0, 30)); }

qint64 PODKPICard::countUpValue(qint64 value, double seconds) {
    // The negated comparison also rejects NaN, and any negative time before the count-up starts
    // shows 0.
    if (value < 1 || !(seconds >= 0.0))
        return 0;
    const int steps = countUpSteps(value);
    // For example, with value 100 the count uses 30 steps, each about 0.0117 s long. At 0.1 s,
    // step = floor(8.57) = 8, and the card shows trunc(100 × 8 / 30) = 26.
    const double interval = kCountSeconds / steps;
    // Finished timelines report a very large time: clamp before converting.
    const double step = std::floor(seconds / interval + 1e-9);
    const int i = step >= steps ? steps : int(step);
    return qint64(std::trunc(double(value) * i / steps));
}

void PODKPICard::setValue(std::optional<qint64> value) {
    // Comparing the optional to the stored value also skips a repeat of the current figure, so an
    // unchanged refresh starts no roll.
    if (!value || value == m_data.value)
        return;
    const QString before = shownText();
    m_data.value = value;
    // Once set, this value replaces the count-up in valueText for good.
    m_fixedValue = value;
    rollFrom(before);
}

void PODKPICard::setDisplayText(std::optional<QString> text) {
    if (text == m_data.displayText)
        return;
    const QString before = shownText();
    m_data.displayText = std::move(text);
    rollFrom(before);
}

// Before any change the rolling text is empty, so the text on screen is the count-up figure as it
// stands at this moment.
QString PODKPICard::shownText() const { return m_rolling->text().isEmpty() ? valueText() : m_rolling->text(); }

// From the text shown before the change (mid count-up, say) to the new one; before the card has
// been shown there is nothing to roll from.
void PODKPICard::rollFrom(const QString& before) {
    // Setting the old text first makes the roll start from what the user saw, even mid count-up,
    // rather than from the previous target.
    m_rolling->setText(before);
    if (m_timeline->isStarted())
        m_rolling->rollTo(valueText());
    else
        m_rolling->setText(valueText());
    update();
}

double PODKPICard::rollProgress() const { return m_rolling->progress(); }

void PODKPICard::setSub(const QString& sub) {
    if (sub == m_data.sub)
        return;
    m_data.sub = sub;
    update();
}

bool PODKPICard::appeared() const { return m_timeline->isStarted(); }

QString PODKPICard::valueText() const {
    if (m_data.displayText)
        return *m_data.displayText;
    if (m_fixedValue)
        return QString::number(*m_fixedValue);
    // Before the first showing, and for a missing or non-positive value, the line reads "0".
    if (!m_data.value || *m_data.value < 1 || !m_timeline->isStarted())
        return QStringLiteral("0");
    // The elapsed time is measured from the timeline start, so subtracting delay + 0.1 makes the
    // count begin after the card's own delay.
    return QString::number(countUpValue(*m_data.value, m_timeline->elapsed() - countUpStart()));
}

QSize PODKPICard::sizeHint() const {
    // The icon row is at least 20 tall so the 20-point accent bar always fits. This sum matches
    // the rows paintEvent lays out, line for line.
    const double icon = std::max(QFontMetricsF(iconFont()).height(), 20.0);
    const double h = kPad + icon + kLineSpacing + QFontMetricsF(valueFont()).height() + kLineSpacing +
                     QFontMetricsF(kpiTitleFont()).height() + 2 + QFontMetricsF(subFont()).height() + kPad;
    return {200, int(std::ceil(h))};
}

QSize PODKPICard::minimumSizeHint() const { return {120, sizeHint().height()}; }

void PODKPICard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing plays the entrance; hiding and reshowing the card leaves it at rest.
    if (m_timeline->isStarted())
        return;
    // The shadow is attached once and needs a parent, because it spreads outside the card; it uses
    // the accent colour at 15 % opacity.
    if (!m_shadow && parentWidget()) {
        QColor c = m_data.color;
        c.setAlphaF(0.15f);
        m_shadow = ui::DropShadow::attach(this, ui::ShadowSpec{c, 14, QPointF(0, 5)}, kRadius);
    }
    // The timeline runs until the last of three things ends: the appear spring, the light sweep
    // (delay + 0.7 s) and the count-up, which gets a 0.02 s margin so its final value is painted.
    const double end = std::max({m_data.delay + ui::charts::ChartTimeline::springLength(kAppearSpring),
                                 m_data.delay + 0.15 + 0.55, countUpStart() + kCountSeconds + 0.02});
    m_timeline->start(end);
}

void PODKPICard::applyEffect() {
    if (!m_effect)
        return;
    // Once the entrance is over, removing the effect lets the card paint straight to the screen.
    // setGraphicsEffect(nullptr) deletes the old effect, so the pointer is cleared here.
    if (m_timeline->isStarted() && !m_timeline->isRunning()) {
        setGraphicsEffect(nullptr);
        m_effect = nullptr;
        return;
    }
    const double a = m_timeline->spring(m_data.delay, kAppearSpring);
    m_effect->setState(a, 16.0 * (1.0 - a), mix(0.95, 1.0, a));
}

void PODKPICard::paintEvent(QPaintEvent*) {
    const double appeared = m_timeline->spring(m_data.delay, kAppearSpring);
    const double sweep = m_timeline->easeInOut(m_data.delay + 0.15, 0.55);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath shape = ui::roundedRectPath(r, kRadius);
    p.fillPath(shape, ui::toQColor(Theme::surface()));
    // The light band: parked 1.5 widths left before the sweep, 1.5 widths right after it.
    if (sweep > 0.0 && sweep < 1.0) {
        // Across the sweep the band moves 3 widths. At sweep 0.5, dx is 0, so the band lies over
        // the card itself.
        const double dx = mix(-1.5, 1.5, sweep) * r.width();
        QLinearGradient g(QPointF(dx, 0), QPointF(dx + r.width(), r.height()));
        g.setColorAt(0.0, ui::white(0.0));
        g.setColorAt(0.5, ui::white(0.07));
        g.setColorAt(1.0, ui::white(0.0));
        p.save();
        p.setClipPath(shape);
        p.fillRect(r.translated(dx, 0), g);
        p.restore();
    }
    // The border fades in with the appear spring; the clamp keeps the spring's overshoot from
    // pushing the opacity past 0.25.
    p.setPen(QPen(ui::withOpacity(m_data.color, 0.25 * std::clamp(appeared, 0.0, 1.0)), 1.0));
    p.setBrush(Qt::NoBrush);
    // Insetting the path by half a pixel puts the 1-pixel stroke fully inside the widget.
    p.drawPath(ui::roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5));

    const double w = r.width() - 2 * kPad;
    double y = kPad;
    const QFontMetricsF im(iconFont());
    const double iconRow = std::max(im.height(), 20.0);
    p.setFont(iconFont());
    p.setPen(Qt::white);
    p.drawText(QRectF(kPad, y, w - 10, iconRow), Qt::AlignLeft | Qt::AlignVCenter, m_data.icon);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(m_data.color, 0.25));
    // The accent bar is 3 wide and 20 tall at the right edge, centred vertically in the icon row.
    p.drawRoundedRect(QRectF(kPad + w - 3, y + (iconRow - 20) / 2, 3, 20), 1.5, 1.5);
    y += iconRow + kLineSpacing;

    // The value: one line, shrinking down to 70 % when it does not fit.
    QFont vf = valueFont();
    const QString value = valueText();
    const QFontMetricsF vm(vf);
    const double valueHeight = vm.height();
    const double natural = vm.horizontalAdvance(value);
    if (natural > w && natural > 0) {
        // For example, a 240-wide value in 168 of room gives w / natural = 0.7. Any text wider
        // than that is held at 70 % and elided.
        const double factor = std::max(0.7, w / natural);
        vf.setPixelSize(std::max(1, int(std::floor(vf.pixelSize() * factor))));
    }
    // The plain drawing path runs until the first later change; after that the rolling text paints
    // the value with the same shrunk font.
    if (m_rolling->text().isEmpty()) {
        p.setFont(vf);
        p.setPen(Qt::white);
        p.drawText(QRectF(kPad, y, w, valueHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(vf).elidedText(value, Qt::ElideRight, w));
    } else {
        m_rolling->paint(p, QRectF(kPad, y, w, valueHeight), Qt::AlignLeft, vf, Qt::white);
    }
    // The row advances by the unshrunk line height so the title and sub-line keep their places
    // whatever the value's size.
    y += valueHeight + kLineSpacing;

    const QFontMetricsF tm(kpiTitleFont()), sm(subFont());
    p.setFont(kpiTitleFont());
    p.setPen(ui::toQColor(Theme::textSecondary()));
    p.drawText(QRectF(kPad, y, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, tm.elidedText(m_data.title, Qt::ElideRight, w));
    y += tm.height() + 2;
    p.setFont(subFont());
    p.setPen(ui::toQColor(Theme::textTertiary()));
    p.drawText(QRectF(kPad, y, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(m_data.sub, Qt::ElideRight, w));
}

}  // namespace quillmoor::dashboard

#include "moc_PODKPICard.cpp"
