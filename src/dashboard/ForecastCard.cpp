/*
 * Builds the forecast card and its segmented granularity picker. The picker lays out one segment
 * per ForecastGranularity case in a row inside its shadow room. A spring-driven value, counted in
 * segments, slides a pill across them. A mouse release on the pressed segment, or Left/Right,
 * emits picked. The card sends picked to the view model's setForecastGranularity, or refreshes
 * itself when it has none. The view model's three forecast signals call refresh, which syncs the
 * picker, rewrites the subtitle and then puts either the granular chart or the paged monthly chart
 * in the chart slot.
 */
#include "dashboard/ForecastCard.h"

#include "dashboard/DashboardCard.h"
#include "dashboard/ForecastChart.h"
#include "dashboard/GranularForecastChart.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartPainter.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/charts/DashboardChartRules.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
using ui::charts::paintText;
using ui::charts::textWidth;

constexpr ui::Spring kPillSpring{0.35, 0.72};
constexpr double kSegmentSpacing = 4.0;
constexpr double kOuterPadding = 4.0;

// A segment's text is the case's raw value as it stands.
QString segmentLabel(ForecastGranularity granularity) { return rawValue(granularity); }

// One symbol per case, all at glyph size 10 to match symbolBox; a value outside the four listed
// cases paints no symbol.
void paintSegmentSymbol(QPainter& painter, const QRectF& rect, ForecastGranularity granularity, const QColor& color) {
    switch (granularity) {
    case ForecastGranularity::day: ui::Symbols::paint(painter, rect, u"sun.horizon", color, 10); return;
    case ForecastGranularity::week: ui::Symbols::paint(painter, rect, u"calendar.badge.clock", color, 10); return;
    case ForecastGranularity::month: ui::Symbols::paint(painter, rect, u"calendar", color, 10); return;
    case ForecastGranularity::year: ui::Symbols::paint(painter, rect, u"chart.line.uptrend.xyaxis", color, 10); return;
    }
}

QFont segmentFont(bool selected) { return ui::Fonts::font(12, selected ? QFont::DemiBold : QFont::Normal); }
double symbolBox() { return ui::Symbols::glyphPixelSize(10); }
// The bold font is measured here as well, so every segment has the same height whichever one is
// selected: the taller of symbol and text, plus 14 of vertical padding.
double segmentHeight() {
    return std::max(symbolBox(), QFontMetricsF(segmentFont(true)).height()) + 14.0;
}
}  // namespace

// The pill starts at 2.0, in segment units. A setSelected call made while the picker is hidden
// moves it to the selected index without animating.
GranularityPicker::GranularityPicker(QWidget* parent)
    : QWidget(parent), m_pill(new ui::AnimatedValue(2.0, this)), m_focusRing(new ui::FocusRing(this)) {
    // TabFocus: the picker is reached by Tab but does not take the focus on a click.
    setFocusPolicy(Qt::TabFocus);
    // Left and Right alone move the selection; the other keys, and the arrows with a modifier, go on
    // to the page (which they scroll), also while the picker is out of view.
    ui::setActingKeys(this, {Qt::Key_Left, Qt::Key_Right});
    // The user sees the capsule and its ring: with the page's edge in the room around it, the picker
    // shows and its keys act.
    ui::setFaceMargins(this, QMargins(kPillRoom, kPillRoom, kPillRoom, kPillRoom));
    setAccessibleName(QStringLiteral("Forecast granularity"));
    // Each step of the pill's spring repaints the picker.
    connect(m_pill, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // The pointing hand over the capsule only, not over the room kept around it (mouseMoveEvent).
    setMouseTracking(true);
    // Fixed policy keeps the picker at its sizeHint. The translucent background lets the card show
    // through the room around the capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

// m_selected changes at once, so the labels' colours and weights switch on the next paint, while
// the pill may still be moving.
void GranularityPicker::setSelected(ForecastGranularity granularity) {
    const int index = int(allCases<ForecastGranularity>().indexOf(granularity));
    m_selected = granularity;
    // The check is against the target, not the current value. A repeated call during a spring
    // toward the same index therefore leaves that animation running, while a new index restarts
    // it. A hidden picker jumps straight there, so nothing slides when it is shown.
    if (m_pill->target() != index) {
        if (isVisible())
            m_pill->springTo(index, kPillSpring);
        else
            m_pill->setValue(index);
    }
    update();
}

// Each segment is 12 padding, the symbol, a 5 gap, the label and 12 padding, rounded up, placed 4
// apart starting after the room and outer padding. For example, symbol 12 and label 30 give a
// width of 71, so the next segment starts 75 further right.
QList<QRectF> GranularityPicker::segmentRects() const {
    QList<QRectF> rects;
    // Measured with the selected weight, so segments keep their places when the selection moves.
    const QFont font = segmentFont(true);
    const double h = segmentHeight();
    double x = kPillRoom + kOuterPadding;
    for (ForecastGranularity g : allCases<ForecastGranularity>()) {
        const double w = 12.0 + symbolBox() + 5.0 + textWidth(font, segmentLabel(g)) + 12.0;
        rects.append(QRectF(x, kPillRoom + kOuterPadding, std::ceil(w), h));
        x += std::ceil(w) + kSegmentSpacing;
    }
    return rects;
}

QRectF GranularityPicker::segmentRect(ForecastGranularity granularity) const {
    const QList<QRectF> rects = segmentRects();
    const qsizetype index = allCases<ForecastGranularity>().indexOf(granularity);
    // A case missing from allCases yields an empty rectangle.
    return index >= 0 && index < rects.size() ? rects[index] : QRectF();
}

QRectF GranularityPicker::capsuleRect() const { return QRectF(rect()).adjusted(kPillRoom, kPillRoom, -kPillRoom, -kPillRoom); }

// Width: the last segment's right edge plus outer padding and the right-hand room; the left room
// is already inside the rects' x. Height: the segment plus padding above and below, plus room on
// both sides.
QSize GranularityPicker::sizeHint() const {
    const QList<QRectF> rects = segmentRects();
    return {int(std::ceil(rects.last().right() + kOuterPadding)) + kPillRoom,
            int(std::ceil(segmentHeight() + 2 * kOuterPadding)) + 2 * kPillRoom};
}

void GranularityPicker::mouseMoveEvent(QMouseEvent* event) {
    if (capsuleRect().contains(event->position()))
        ui::setPointingHandCursor(this);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

// The press only remembers which segment, or -1 for none, is under the pointer; accepting the
// event keeps the matching release coming to this widget.
void GranularityPicker::mousePressEvent(QMouseEvent* event) {
    m_pressed = -1;
    const QList<QRectF> rects = segmentRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(event->position()))
            m_pressed = i;
    }
    event->accept();
}

void GranularityPicker::mouseReleaseEvent(QMouseEvent* event) {
    const QList<QRectF> rects = segmentRects();
    const int pressed = m_pressed;
    m_pressed = -1;
    // The release must land in the same segment that was pressed: dragging off a segment, or
    // pressing between segments, selects nothing.
    if (pressed >= 0 && pressed < rects.size() && rects[pressed].contains(event->position())) {
        // No comparison first: pressing the selected segment writes the same case again.
        const ForecastGranularity granularity = allCases<ForecastGranularity>()[pressed];
        setSelected(granularity);
        Q_EMIT picked(granularity);
    }
    event->accept();
}

void GranularityPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    // Inset by half a unit so the outline's stroke, centred on the edge, stays inside the capsule.
    const QRectF bounds = capsule.adjusted(0.5, 0.5, -0.5, -0.5);
    ui::charts::paintCapsule(painter, bounds, ui::toQColor(Theme::surface()), ui::toQColor(Theme::hairline()));

    // The pill slides between segments.
    const QList<QRectF> rects = segmentRects();
    // The pill blends between the two segments on either side of the value. For example, 1.25
    // gives from 1, to 2 and t 0.25, so the pill's left edge and width are a quarter of the way
    // from segment 1's to segment 2's. At the last index, to equals from and t is 0.
    const double position = std::clamp(m_pill->value(), 0.0, double(rects.size() - 1));
    const int from = int(std::floor(position));
    const int to = std::min(int(rects.size()) - 1, from + 1);
    const double t = position - from;
    const QRectF a = rects[from];
    const QRectF b = rects[to];
    const QRectF pill(a.left() + (b.left() - a.left()) * t, a.top(), a.width() + (b.width() - a.width()) * t, a.height());
    const QColor purple = ui::toQColor(Theme::purple());
    ui::paintShadow(painter, pill, pill.height() / 2.0, ui::ShadowSpec{ui::withOpacity(purple, 0.45), 8.0, QPointF(0.0, 3.0)});
    ui::charts::paintCapsule(painter, pill, purple);

    // The selected label is drawn bold in the background colour over the pill. Each label's
    // content is measured in its own weight and centred in its segment, so a lighter, narrower
    // label still sits in the middle.
    const QList<ForecastGranularity>& cases = allCases<ForecastGranularity>();
    for (int i = 0; i < cases.size() && i < rects.size(); ++i) {
        const bool selected = cases[i] == m_selected;
        const QColor color = ui::toQColor(selected ? Theme::background() : Theme::textSecondary());
        const QFont font = segmentFont(selected);
        const QString label = segmentLabel(cases[i]);
        const double content = symbolBox() + 5.0 + textWidth(font, label);
        double x = rects[i].center().x() - content / 2.0;
        paintSegmentSymbol(painter, QRectF(x, rects[i].top(), symbolBox(), rects[i].height()), cases[i], color);
        x += symbolBox() + 5.0;
        paintText(painter, QRectF(x, rects[i].top(), textWidth(font, label) + 2.0, rects[i].height()),
                  Qt::AlignLeft | Qt::AlignVCenter, label, font, color);
    }
    // The focus ring follows the capsule's outline, not the whole widget with its room.
    m_focusRing->paint(painter, capsule, capsule.height() / 2.0);
}

void GranularityPicker::keyPressEvent(QKeyEvent* event) {
    const QList<ForecastGranularity> all = allCases<ForecastGranularity>();
    const qsizetype index = all.indexOf(m_selected);
    qsizetype wanted = index;
    // Any modifier except the keypad flag sends the key on to QWidget, so keypad arrows still act
    // while modified arrows reach the page.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Left)
        wanted = std::max<qsizetype>(0, index - 1);
    else if (event->key() == Qt::Key_Right)
        wanted = std::min<qsizetype>(all.size() - 1, index + 1);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
    // At either end the key is accepted but nothing changes. Unlike a click, a key emits picked
    // only when the selection actually moves.
    if (wanted == index)
        return;
    setSelected(all[wanted]);
    Q_EMIT picked(all[wanted]);
}

ForecastCard::ForecastCard(SalesDashboardViewModel* vm, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    // The picker's room for its pill's shadow spreads into the card's padding and the 16 points
    // between the picker and the chart; the chart stands where it would without it.
    constexpr int room = GranularityPicker::kPillRoom;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    // With a room of 12 the spacing is 4: the picker's bottom room plus this spacing leaves the
    // capsule 16 above the chart.
    column->setSpacing(16 - room);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the picker to the right edge of its row.
    row->addStretch(1);
    m_picker = new GranularityPicker;
    row->addWidget(m_picker);
    column->addLayout(row);
    m_chartSlot = new QVBoxLayout;
    m_chartSlot->setContentsMargins(room, 0, room, 0);
    column->addLayout(m_chartSlot);
    m_card = new DashboardCard(QStringLiteral("Revenue Forecast"), charts::forecastSubtitle(m_picker->selected()),
                               ui::toQColor(Theme::amber()), 0.52, m_content);
    m_card->setContentRoom(QMargins(room, room, room, 0));
    outer->addWidget(m_card);
    // With a view model, the choice goes there, and its forecastGranularityChanged calls refresh.
    // Without one, refresh runs directly, keeps the picker's own choice and updates the subtitle
    // from it.
    connect(m_picker, &GranularityPicker::picked, this, [this](ForecastGranularity granularity) {
        if (m_vm)
            m_vm->setForecastGranularity(granularity);
        else
            refresh();
    });
    // Called last because refresh reads m_picker, m_card and m_chartSlot, which must already
    // exist.
    setViewModel(vm);
}

SalesDashboardViewModel* ForecastCard::viewModel() const { return m_vm.data(); }

// Every connection from the old model to this card is dropped before the new one is wired up. m_vm
// is a QPointer, so a destroyed model reads as null and the card falls back to its empty paged
// chart.
void ForecastCard::setViewModel(SalesDashboardViewModel* vm) {
    if (m_vm)
        disconnect(m_vm, nullptr, this, nullptr);
    m_vm = vm;
    if (vm) {
        connect(vm, &SalesDashboardViewModel::forecastGranularityChanged, this, &ForecastCard::refresh);
        connect(vm, &SalesDashboardViewModel::forecastPointsChanged, this, &ForecastCard::refresh);
        connect(vm, &SalesDashboardViewModel::revenueForecastChanged, this, &ForecastCard::refresh);
    }
    refresh();
}

QString ForecastCard::subtitle() const { return charts::forecastSubtitle(m_picker->selected()); }

// The picker is synced first so that subtitle(), which reads the picker, already reflects the
// model's granularity.
void ForecastCard::refresh() {
    if (m_vm)
        m_picker->setSelected(m_vm->forecastGranularity());
    m_card->setSubtitle(subtitle());
    rebuildChart();
}

// Points present means the granular chart is used; otherwise the paged chart shows
// revenueForecast, or an empty list without a model. The chart that is not needed is deleted and
// the one kept is reused, so it keeps its state (such as the paged chart's page) across refreshes.
void ForecastCard::rebuildChart() {
    const bool granular = m_vm && !m_vm->forecastPoints().isEmpty();
    QVBoxLayout* column = m_chartSlot;
    if (granular) {
        if (m_paged) {
            delete m_paged;
            m_paged = nullptr;
        }
        if (!m_granular) {
            m_granular = new GranularForecastChart;
            column->addWidget(m_granular);
        }
        m_granular->setData(m_vm->forecastPoints(), m_vm->forecastGranularity());
    } else {
        if (m_granular) {
            delete m_granular;
            m_granular = nullptr;
        }
        if (!m_paged) {
            m_paged = new ForecastChart;
            m_paged->setFixedHeight(240);
            column->addWidget(m_paged);
        }
        m_paged->setData(m_vm ? m_vm->revenueForecast() : QList<MonthlyRevenue>());
    }
}

}  // namespace quillmoor::dashboard

#include "moc_ForecastCard.cpp"
