/*
 * Draws a dashboard card in two parts: the card paints its header (accent bar, title, optional
 * subtitle, menu dots, divider) itself, and a holder below carries the content widget, pushed down
 * by a top margin equal to the header height. One timeline drives the whole entrance: look() turns
 * its time into staggered values for each piece, applyEffects hands the card's fade, rise and
 * scale to a RevealEffect, and paintEvent caches the painted layer keyed by those values. A second
 * timeline crossfades the subtitle when it appears or disappears; setSubtitle also bumps a layer
 * version and re-applies the layout because the header height changes.
 */
#include "dashboard/DashboardCard.h"

#include "dashboard/DashboardMotion.h"
#include "dashboard/GlowModifier.h"
#include "dashboard/RevealVeil.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Reveal.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {

// headerHeight, the text room and the dot positions all derive from these, so changing one also
// moves the content's top margin.
constexpr double kPadSide = 20, kPadTop = 20, kPadBottom = 16;
constexpr double kBarWidth = 3, kBarHeight = 20, kBarRadius = 3;
constexpr double kDot = 4, kDotSpacing = 4;
constexpr double kTitleSpacing = 2;
constexpr double kContentRise = 8;
constexpr double kDividerHeight = 0.5;
// Length of the subtitle crossfade; paintEvent reads the second timeline over the same span.
constexpr double kSubtitleSeconds = 0.35;

const ui::Spring kCardSpring{0.65, 0.8};
const ui::Spring kCardBarSpring{0.5, 0.72};
const ui::Spring kDotSpring{0.4, 0.6};
const ui::Spring kContentSpring{0.6, 0.82};

QFont cardTitleFont() { return ui::Fonts::font(15, QFont::DemiBold); }
QFont cardSubtitleFont() { return ui::Fonts::font(11); }

// The header row: the accent bar, the texts and the menu dots, left to right.
constexpr double kDotsWidth = 3 * kDot + 2 * kDotSpacing;
// Texts start after the side padding, the 3-point bar and a 10-point gap: 33 points. With the
// 20-point dots, headerTextWidth leaves width − 83, for example 217 on a 300-wide card.
constexpr double kTextLeft = kPadSide + kBarWidth + 10;
// The room the header leaves for its texts on a card `width` wide.
double headerTextWidth(double width) { return std::max(0.0, width - kPadSide - kDotsWidth - 10 - kTextLeft); }

}  // namespace

DashboardCard::DashboardCard(QString title, std::optional<QString> subtitle, QColor accentColor, double delay,
                             QWidget* content, QWidget* parent)
    : QWidget(parent),
      m_title(std::move(title)),
      m_subtitle(std::move(subtitle)),
      m_accent(std::move(accentColor)),
      m_delay(std::max(0.0, delay)),
      m_holder(new QWidget(this)),
      m_timeline(new ui::charts::ChartTimeline(this)),
      m_subtitleTimeline(new ui::charts::ChartTimeline(this)),
      m_subtitleShowing(m_subtitle.has_value()) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(m_holder);
    auto* inner = new QVBoxLayout(m_holder);
    // kContentPadding is the default; setContentRoom later subtracts room from it per side.
    inner->setContentsMargins(kContentPadding, kContentPadding, kContentPadding, kContentPadding);
    inner->setSpacing(0);
    // Must come after the outer layout exists, since applyLayout writes that layout's margins.
    applyLayout();
    if (content)
        setContent(content);
    // Every tick both updates the card's effect and repaints the header layer.
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] {
        applyEffects();
        update();
    });
    connect(m_subtitleTimeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
    // With animations off, no RevealEffect or veil is attached, so applyEffects finds no effect to
    // drive.
    if (ui::Animations::enabled()) {
        m_cardEffect = new ui::RevealEffect(this);
        setGraphicsEffect(m_cardEffect);
        // The content fades in under a veil of the card's own colour while rising 8 points: effects
        // do not nest, and the content may hold entering views with effects of their own.
        RevealVeil::attach(m_holder, m_delay + 0.12, kContentSpring, ui::toQColor(Theme::surface()), kContentRise);
        // Sets the effect's starting state right away instead of waiting for the first timeline
        // tick.
        applyEffects();
    }
}

void DashboardCard::setContent(QWidget* content) {
    // Passing the current content again is a no-op rather than deleting it.
    if (m_content == content)
        return;
    if (m_content) {
        // Out of the layout at once, so the card never measures the old and the new content together.
        m_holder->layout()->removeWidget(m_content);
        m_content->hide();
        // The card owns replaced content: it is hidden now and deleted on the event loop.
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        m_holder->layout()->addWidget(content);
}

void DashboardCard::setContentRoom(const QMargins& room) {
    // Each side's padding shrinks by the room given, letting content paint into it: 10 points of
    // room leaves kContentPadding − 10 on that side.
    m_holder->layout()->setContentsMargins(kContentPadding - room.left(), kContentPadding - room.top(), kContentPadding - room.right(),
                                           kContentPadding - room.bottom());
}

void DashboardCard::setSubtitle(std::optional<QString> subtitle) {
    // An equal optional, present or absent, changes nothing and starts no crossfade.
    if (subtitle == m_subtitle)
        return;
    const bool had = m_subtitle.has_value();
    // The old text is kept for the fade-out, because m_subtitle is about to become empty.
    if (had && !subtitle)
        m_fadingSubtitle = *m_subtitle;
    m_subtitle = std::move(subtitle);
    m_subtitleShowing = m_subtitle.has_value();
    // Only a change of presence starts the crossfade; replacing one text with another shows the
    // new text at once.
    if (had != m_subtitleShowing)
        m_subtitleTimeline->start(kSubtitleSeconds);
    // The version is part of the layer's cache key, so new text repaints even when no animated
    // value has moved.
    ++m_layerVersion;
    // Adding or removing the subtitle changes headerHeight, and with it the content's top margin.
    applyLayout();
    update();
}

DashboardCard::Look DashboardCard::look() const {
    const auto& tl = *m_timeline;
    const double d = m_delay;
    Look look;
    // Each piece starts at its own offset after the card's delay: bar 0.08 s, tint 0.1 s, content
    // 0.12 s, divider 0.15 s, dots 0.18, 0.25 and 0.32 s, shimmer 0.25 s.
    look.appeared = tl.spring(d, kCardSpring);
    look.barHeight = kBarHeight * tl.spring(d + 0.08, kCardBarSpring);
    for (int i = 0; i < 3; ++i)
        look.dotScale[size_t(i)] = tl.spring(d + 0.18 + 0.07 * i, kDotSpring);
    look.divider = tl.easeOut(d + 0.15, 0.45);
    look.content = tl.spring(d + 0.12, kContentSpring);
    look.tint = tl.easeOut(d + 0.1, 0.6);
    // Sweeps from −1 to 1.4 over 0.75 s; paintLayer draws the shimmer only strictly between those
    // ends, so it is absent before and after.
    look.shimmerPhase = mix(-1.0, 1.4, tl.easeInOut(d + 0.25, 0.75));
    return look;
}

bool DashboardCard::entranceStarted() const { return m_timeline->isStarted(); }

QSize DashboardCard::minimumSizeHint() const {
    // The layout's minimum already includes the header's top margin and the content's own minimum.
    const QSize laidOut = QWidget::minimumSizeHint();
    const double title = QFontMetricsF(cardTitleFont()).horizontalAdvance(m_title);
    // The narrowest width whose header text room holds the title.
    const int header = int(std::ceil(title + kPadSide + kDotsWidth + 10 + kTextLeft));
    // A 150-point title needs ceil(150 + 20 + 20 + 10 + 33) = 233 points.
    return {std::max(laidOut.width(), header), laidOut.height()};
}

double DashboardCard::entranceEnd(double d) {
    using ui::charts::ChartTimeline;
    // At least 1 s past the delay, which covers the eased pieces (shimmer ends at 0.25 + 0.75 =
    // 1.0, tint at 0.7, divider at 0.6); a longer spring extends it. The dots use 0.32, the last
    // dot's start.
    return std::max({d + 1.0, d + ChartTimeline::springLength(kCardSpring), d + 0.08 + ChartTimeline::springLength(kCardBarSpring),
                     d + 0.32 + ChartTimeline::springLength(kDotSpring),
                     d + 0.12 + ChartTimeline::springLength(kContentSpring)});
}

int DashboardCard::headerHeight() const {
    const QFontMetricsF title(cardTitleFont());
    double block = title.height();
    if (m_subtitle)
        block += kTitleSpacing + QFontMetricsF(cardSubtitleFont()).height();
    // Title 18 and subtitle 13 give a block of 18 + 2 + 13 = 33, so 20 + 33 + 16 = 69; a title
    // alone is raised to the bar's 20, giving 56.
    return int(std::ceil(kPadTop + std::max(block, kBarHeight) + kPadBottom));
}

// The extra point leaves room for the divider drawn at y = headerHeight.
void DashboardCard::applyLayout() { layout()->setContentsMargins(0, headerHeight() + 1, 0, 0); }

void DashboardCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Started once only, so showing the card again does not replay its entrance.
    if (!m_timeline->isStarted())
        m_timeline->start(entranceEnd(m_delay));
}

void DashboardCard::applyEffects() {
    const Look l = look();
    // Done means started and no longer running, not merely idle before the first show.
    const bool done = m_timeline->isStarted() && !m_timeline->isRunning();
    if (m_cardEffect) {
        if (done)
            setGraphicsEffect(nullptr);  // deletes the effect
        else
            m_cardEffect->setState(l.appeared, 14.0 * (1.0 - l.appeared), mix(0.96, 1.0, l.appeared));
    }
}

void DashboardCard::paintEvent(QPaintEvent*) {
    const Look l = look();
    // With no crossfade started, the subtitle is fully shown.
    const double subtitleProgress = m_subtitleTimeline->isStarted() ? m_subtitleTimeline->easeInOut(0.0, kSubtitleSeconds) : 1.0;
    // Drawn into a layer once per change of its look: the small repaints of what moves over the card
    // (pulsing rings, the backdrop's drift) copy their rectangles of it.
    QPainter painter(this);
    // The layer is redrawn only when one of these keys changes; every other repaint reuses it.
    m_layer.paint(painter, *this,
                  {l.appeared, l.barHeight, l.dotScale[0], l.dotScale[1], l.dotScale[2], l.divider, l.tint, l.shimmerPhase,
                   subtitleProgress, double(m_layerVersion)},
                  [this, &l, subtitleProgress](QPainter& layer) { paintLayer(layer, l, subtitleProgress); });
}

void DashboardCard::paintLayer(QPainter& p, const Look& l, double subtitleProgress) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const QPainterPath shape = ui::roundedRectPath(r, kCornerRadius);

    // Background: fill, shimmer (while it sweeps), accent tint, border.
    p.fillPath(shape, ui::toQColor(Theme::surface()));
    if (l.shimmerPhase > -1.0 && l.shimmerPhase < 1.4) {
        // A diagonal band 0.6 widths long centred at phase × width: phase 0.5 on a 300-wide card
        // runs from x = 60 to 240.
        QLinearGradient g(QPointF(r.width() * (l.shimmerPhase - 0.3), 0), QPointF(r.width() * (l.shimmerPhase + 0.3), r.height()));
        g.setColorAt(0.0, Qt::transparent);
        g.setColorAt(0.45, ui::white(0.055));
        g.setColorAt(0.5, ui::white(0.1));
        g.setColorAt(0.55, ui::white(0.055));
        g.setColorAt(1.0, Qt::transparent);
        p.fillPath(shape, g);
    }
    if (l.tint > 0.0) {
        // The tint covers the top 48 points only, fading out downwards, clipped to the rounded
        // shape below.
        QLinearGradient g(QPointF(0, 0), QPointF(0, 48));
        g.setColorAt(0.0, ui::withOpacity(m_accent, 0.1 * l.tint));
        g.setColorAt(1.0, ui::withOpacity(m_accent, 0.0));
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, r.width(), 48), g);
        p.restore();
    }
    p.setPen(QPen(ui::toQColor(Theme::hairline()), 1.0));
    p.setBrush(Qt::NoBrush);
    // A half-point inset puts the 1-point pen on whole pixels, with the radius reduced to match.
    p.drawPath(ui::roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));

    // Header row.
    const QFontMetricsF tm(cardTitleFont()), sm(cardSubtitleFont());
    const double rowTop = kPadTop;
    // Derived from headerHeight, so the bar, texts and dots centre on the same row the layout
    // reserves.
    const double rowHeight = headerHeight() - kPadTop - kPadBottom;
    const double rowMid = rowTop + rowHeight / 2.0;
    if (l.barHeight > 0.0) {
        const QRectF bar(kPadSide, rowMid - l.barHeight / 2.0, kBarWidth, l.barHeight);
        // The radius never exceeds half of the bar's smaller side, so the short bar early in the
        // entrance still gives a valid rounded path.
        const double radius = std::min(kBarRadius, std::min(bar.width(), bar.height()) / 2.0);
        GlowModifier(m_accent).paint(p, bar, radius);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0.0, m_accent);
        g.setColorAt(1.0, ui::withOpacity(m_accent, 0.3));
        p.fillPath(ui::roundedRectPath(bar, radius), g);
    }
    const double textLeft = kTextLeft;
    const double textWidth = headerTextWidth(r.width());
    double block = tm.height();
    // A fade-out is drawn only while the crossfade runs and old text was saved.
    const bool fadingOut = !m_subtitle && subtitleProgress < 1.0 && !m_fadingSubtitle.isEmpty();
    // During a fade-out the block no longer counts the subtitle, so the title is centred alone and
    // the old subtitle fades below it.
    if (m_subtitle)
        block += kTitleSpacing + sm.height();
    double y = rowMid - block / 2.0;
    p.setPen(ui::toQColor(Theme::textPrimary()));
    p.setFont(cardTitleFont());
    p.drawText(QRectF(textLeft, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, textWidth));
    y += tm.height() + kTitleSpacing;
    if (m_subtitle || fadingOut) {
        const QString text = m_subtitle ? *m_subtitle : m_fadingSubtitle;
        // The same value sets the opacity and a drop of up to 6 points.
        const double shown = m_subtitle ? subtitleProgress : 1.0 - subtitleProgress;
        p.save();
        p.setOpacity(shown);
        p.setPen(ui::toQColor(Theme::textSecondary()));
        p.setFont(cardSubtitleFont());
        p.drawText(QRectF(textLeft, y + 6.0 * (1.0 - shown), textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(text, Qt::ElideRight, textWidth));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ui::toQColor(Theme::textTertiary()));
    for (int i = 0; i < 3; ++i) {
        const double s = l.dotScale[size_t(i)];
        if (s <= 0.0)
            continue;
        // The dots sit at the right of the header: on a 300-wide card their centres are 262, 270
        // and 278.
        const QPointF c(r.width() - kPadSide - kDotsWidth + kDot / 2.0 + i * (kDot + kDotSpacing), rowMid);
        p.drawEllipse(c, kDot / 2.0 * s, kDot / 2.0 * s);
    }

    // Divider, drawn across from the leading edge.
    if (l.divider > 0.0)
        p.fillRect(QRectF(0, headerHeight(), r.width() * l.divider, kDividerHeight), ui::toQColor(Theme::hairline()));
}

}  // namespace quillmoor::dashboard

#include "moc_DashboardCard.cpp"
