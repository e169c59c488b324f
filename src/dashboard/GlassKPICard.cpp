/*
 * Builds and paints one headline card of the sales dashboard. The constructor creates the hover
 * animation, the rolling figure and the pulse dot child. setData stores every field but passes the
 * raw value on to setRawValue, which rolls the figure only when its formatted text changes.
 * Painting goes through a cached layer, keyed by a version counter, the hover value and the roll
 * progress, so paintLayer runs again only when one of those moves. The drop shadow is attached
 * once the card has a parent and is retuned as the hover animates, and the entrance reveal starts
 * on the first show only.
 */
#include "dashboard/GlassKPICard.h"

#include "dashboard/DashboardMotion.h"
#include "dashboard/PulseDot.h"
#include "dashboard/RollingText.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/DropShadow.h"
#include "ui/Fonts.h"
#include "ui/Reveal.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartPainter.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
using ui::charts::paintText;
using ui::charts::textWidth;

// The card outline and its drop shadow share this radius, so they keep the same corners.
constexpr double kRadius = 24.0;
constexpr double kPadding = 18.0;
constexpr ui::Spring kEntrance{0.65, 0.72};
constexpr ui::Spring kRoll{0.5, 0.75};

// Converts a record colour and scales its alpha by opacity; every accent tint on the card goes
// through it.
QColor accent(const Color& color, double opacity = 1.0) { return ui::withOpacity(ui::toQColor(color), opacity); }
}  // namespace

GlassKPICard::GlassKPICard(QWidget* parent)
    : QWidget(parent),
      m_hover(new ui::AnimatedValue(0.0, this)),
      m_figure(new RollingText(this, kRoll)),
      m_dot(new PulseDot(Qt::white, this)) {
    // The dot is painted over the card's surface colour, so this backdrop must match the fill
    // drawn first in paintLayer.
    m_dot->setBackdrop(ui::toQColor(Theme::surface()));
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Each hover step resizes the shadow and repaints; the hover value is part of the layer's
    // cache key, so the layer is redrawn too.
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this] {
        syncShadow();
        update();
    });
    // Sets the starting text directly, without a roll, from the default raw value.
    m_figure->setText(figureText());
}

GlassKPICard::GlassKPICard(const GlassKPIData& data, QWidget* parent) : GlassKPICard(parent) { setData(data); }

GlassKPICard::~GlassKPICard() = default;

void GlassKPICard::setData(const GlassKPIData& data) {
    // The new raw value is held back and applied through setRawValue, the only path that rolls the
    // figure; the version bump below covers the texts, colour and other fields.
    const double oldValue = m_data.rawValue;
    m_data = data;
    m_data.rawValue = oldValue;
    ++m_layerVersion;
    m_dot->setColor(ui::toQColor(m_data.color));
    setRawValue(data.rawValue);
    update();
    syncShadow();
}

void GlassKPICard::setRawValue(double value) {
    m_data.rawValue = value;
    const QString after = figureText();
    // When two raw values format to the same text, nothing rolls and the cached layer stays valid.
    if (after == m_figure->text())
        return;
    // The changed digits roll: the old ones out upwards, the new ones in from below.
    m_figure->rollTo(after);
    ++m_layerVersion;
    update();
}

QString GlassKPICard::figureText() const { return charts::formattedKPIValue(m_data.rawValue); }

double GlassKPICard::figureRoll() const { return m_figure->progress(); }

void GlassKPICard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncShadow();
    // The guard keeps the reveal to the first show; later hide and show cycles do not replay the
    // entrance.
    if (!m_appearStarted) {
        m_appearStarted = true;
        m_reveal = new ui::Reveal(this);
        m_reveal->add(this, ui::RevealStep{m_data.delay, 16.0, 0.88});
        m_reveal->start(kEntrance);
    }
}

void GlassKPICard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    m_hover->animateTo(1.0, 0.25);
}

void GlassKPICard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_hover->animateTo(0.0, 0.25);
}

void GlassKPICard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The dot is a child widget, so it must be moved by hand whenever the title row shifts with
    // the card's size, and it is centred on whole pixels.
    const QPointF c = pulseCentre();
    m_dot->move(int(std::lround(c.x() - m_dot->width() / 2.0)), int(std::lround(c.y() - m_dot->height() / 2.0)));
}

void GlassKPICard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // syncShadow cannot attach a shadow without a parent, so a card created without one gets its
    // shadow here, once it is reparented.
    if (event->type() == QEvent::ParentChange)
        syncShadow();
}

void GlassKPICard::syncShadow() {
    const double h = m_hover->value();
    // At rest (h = 0) the shadow has opacity 0.15 and blur 14; fully hovered (h = 1) it has 0.35
    // and 24, always 8 points down.
    const ui::ShadowSpec spec{accent(m_data.color, 0.15 + 0.2 * h), 14.0 + 10.0 * h, QPointF(0.0, 8.0)};
    if (!m_shadow) {
        if (!parentWidget())
            return;
        m_shadow = ui::DropShadow::attach(this, spec, kRadius);
        return;
    }
    // The spec is changed only while the shadow still targets this card.
    if (m_shadow->target() == this)
        m_shadow->setSpec(spec);
}

void GlassKPICard::paintTopRow(QPainter& painter, const QRectF& content) {
    // Icon badge.
    const QRectF badge(content.left(), content.top(), 44.0, 44.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent(m_data.color, 0.15));
    painter.drawPath(ui::roundedRectPath(badge, 12.0));
    paintText(painter, badge, Qt::AlignCenter, m_data.icon, ui::Fonts::font(22), Qt::white);

    // Trend capsule.
    const QColor tint = ui::toQColor(m_data.trendUp ? Theme::green() : Theme::pink());
    const QFont trendFont = ui::Fonts::font(11, QFont::DemiBold);
    const double arrowBox = ui::Symbols::glyphPixelSize(9);
    const double trendWidth = textWidth(trendFont, m_data.trend);
    const double height = std::max(arrowBox, QFontMetricsF(trendFont).height()) + 8.0;
    // Padding 8, the arrow box, a gap of 3, the text and padding 8: an arrow box of 12 and a text
    // width of 40 give a capsule 71 wide, aligned to the right edge.
    const double width = 8.0 + arrowBox + 3.0 + trendWidth + 8.0;
    const QRectF capsule(content.right() - width, content.top(), width, height);
    ui::charts::paintCapsule(painter, capsule, ui::withOpacity(tint, 0.14));
    const QRectF arrow(capsule.left() + 8.0, capsule.top() + (height - arrowBox) / 2.0, arrowBox, arrowBox);
    if (m_data.trendUp)
        ui::Symbols::paint(painter, arrow, u"arrow.up.right", tint, 9);
    else
        ui::Symbols::paint(painter, arrow, u"arrow.down.right", tint, 9);
    paintText(painter, QRectF(arrow.right() + 3.0, capsule.top(), trendWidth + 1.0, height),
              Qt::AlignLeft | Qt::AlignVCenter, m_data.trend, trendFont, tint);
}

void GlassKPICard::paintFigure(QPainter& painter, const QRectF& row) {
    const QFont figureFont = ui::Fonts::font(28, QFont::Bold, ui::FontDesign::Rounded);
    const QFont prefixFont = ui::Fonts::font(14, QFont::Medium, ui::FontDesign::Rounded);
    const QFontMetricsF figureMetrics(figureFont);
    // The baseline comes from the figure font's ascent, so the prefix and the rolling digits line
    // up even though their font sizes differ.
    const double baseline = row.top() + figureMetrics.ascent();
    double x = row.left();
    if (!m_data.prefix.isEmpty()) {
        painter.setFont(prefixFont);
        painter.setPen(ui::toQColor(Theme::textSecondary()));
        // Shares the figure's baseline, then raised 4 points.
        painter.drawText(QPointF(x, baseline - 4.0), m_data.prefix);
        x += textWidth(prefixFont, m_data.prefix) + 1.0;
    }
    // The paint rect runs 40 points past the content's right edge, so a wide figure is not cut at
    // the padding.
    m_figure->paint(painter, QRectF(x, row.top(), row.right() - x + 40.0, row.height()), Qt::AlignLeft, figureFont,
                    Qt::white);
}

QRectF GlassKPICard::titleRow() const {
    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The row is as tall as the dot or the caption font, whichever is taller, and sits on the
    // content's bottom edge.
    const double titleHeight = std::max(PulseDot::kSize, QFontMetricsF(ui::Fonts::font(12, QFont::Medium)).height());
    return QRectF(content.left(), content.bottom() - titleHeight, content.width(), titleHeight);
}

QPointF GlassKPICard::pulseCentre() const {
    const QRectF row = titleRow();
    return QPointF(row.left() + PulseDot::kSize / 2.0, row.center().y());
}

// The card without its pulsing dot.
void GlassKPICard::paintLayer(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    const double h = m_hover->value();

    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::toQColor(Theme::surface()));
    painter.drawPath(ui::roundedRectPath(card, kRadius));
    QLinearGradient border(card.topLeft(), card.bottomRight());
    border.setColorAt(0.0, accent(m_data.color, 0.3 + 0.25 * h));
    border.setColorAt(0.5, Qt::transparent);
    border.setColorAt(1.0, Qt::transparent);
    painter.setPen(QPen(QBrush(border), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ui::roundedRectPath(card.adjusted(0.6, 0.6, -0.6, -0.6), kRadius - 0.6));

    const QRectF content = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    paintTopRow(painter, content);

    // Title row at the bottom (after the dot), the figure above it.
    const QRectF row = titleRow();
    paintText(painter, row.adjusted(PulseDot::kSize + 6.0, 0.0, 0.0, 0.0), Qt::AlignLeft | Qt::AlignVCenter, m_data.title,
              ui::Fonts::font(12, QFont::Medium), ui::toQColor(Theme::textSecondary()));
    const double figureHeight = QFontMetricsF(ui::Fonts::font(28, QFont::Bold, ui::FontDesign::Rounded)).height();
    // The figure sits 14 points above the title row, its height taken from the same font that
    // paintFigure uses.
    paintFigure(painter, QRectF(content.left(), row.top() - 14.0 - figureHeight, content.width(), figureHeight));
}

void GlassKPICard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The layer is drawn again only when its figure, texts, hover or size change (the pulsing dot is
    // a child of its own).
    m_layer.paint(painter, *this, {double(m_layerVersion), m_hover->value(), m_figure->progress()},
                  [this](QPainter& layer) { paintLayer(layer); });
}

}  // namespace quillmoor::dashboard

#include "moc_GlassKPICard.cpp"
