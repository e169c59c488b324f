/*
 * Renders one row of the recent-orders list from a single order. A ChartTimeline, started on the
 * first showing, drives the slide-in. paintEvent draws in two layers. First comes a PaintCache
 * holding the texts, plus the tile for delivered orders. Then, for undelivered orders,
 * pre-rendered ring-and-tile frames, looked up by the pulse phase from an AmbientStart. Both
 * layers get the same opacity and offset, so they move as one. podStatusStyle maps each status to
 * its pill text, symbol and colour.
 */
#include "dashboard/PODRecentOrderRow.h"

#include "dashboard/DashboardLogic.h"
#include "dashboard/DashboardMotion.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/FrameClock.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>

#include <QPainter>

#include <cmath>
#include <map>
#include <memory>

namespace quillmoor::dashboard {

namespace {
const ui::Spring kPodRowSpring{0.45, 0.8};
constexpr double kPulsePeriod = 1.6;
constexpr double kTile = 36;
}  // namespace

PODStatusStyle podStatusStyle(PrintondemandOrderStatus status) {
    switch (status) {
    case PrintondemandOrderStatus::orderGenerated:
        // The pill text is the status's raw value. The colour and symbol are chosen per status.
        return {rawValue(status), QStringLiteral("shippingbox"), ui::toQColor(Theme::purple())};
    case PrintondemandOrderStatus::trackingIDAdded:
        return {rawValue(status), QStringLiteral("barcode.viewfinder"), ui::toQColor(Theme::pink())};
    case PrintondemandOrderStatus::outForDelivery:
        return {rawValue(status), QStringLiteral("truck.box"), ui::toQColor(Color::fromHex(u"#A78BFA"))};
    case PrintondemandOrderStatus::delivered:
        return {rawValue(status), QStringLiteral("checkmark.seal.fill"), ui::toQColor(Theme::green())};
    }
    // Reached only for a status value outside the four cases; such a status is drawn like a
    // generated order.
    return {rawValue(status), QStringLiteral("shippingbox"), ui::toQColor(Theme::purple())};
}

PODRecentOrderRow::PODRecentOrderRow(PrintondemandOrder order, double delay, QWidget* parent)
    : QWidget(parent),
      m_order(std::move(order)),
      m_delay(delay),
      m_dateText(abbreviatedDate(m_order.createdAt)),
      m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
}

bool PODRecentOrderRow::appeared() const { return m_timeline->isStarted(); }

void PODRecentOrderRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_timeline->isStarted())
        return;
    // The timeline runs until the slide-in spring settles; the pulse has no end and is driven
    // separately by m_pulse.
    m_timeline->start(m_delay + 0.44 + ui::charts::ChartTimeline::springLength(kPodRowSpring));
    if (hasPulseRing())
        m_pulse.begin(this, m_delay, [this] { return pulseArea(); });
}

namespace {
// The status symbol on its tinted tile.
void paintTile(QPainter& p, const QRectF& tile, const PODStatusStyle& style) {
    p.fillPath(ui::roundedRectPath(tile, 10), ui::withOpacity(style.color, 0.12));
    ui::Symbols::paint(p, tile, style.symbol, style.color, 13);
}
}  // namespace

QRectF PODRecentOrderRow::tileRect() const {
    const QRectF r = QRectF(rect()).adjusted(16, 10, -16, -10);
    // The tile is 36 square at the left of the padded area (16 in, 10 down), centred vertically;
    // in a 56-tall row it spans y 10 to 46.
    return QRectF(r.left(), r.center().y() - kTile / 2, kTile, kTile);
}

QRect PODRecentOrderRow::pulseArea() const {
    // The ring's largest radius is 18 × 1.7 = 30.6 before the pen; the extra 1.5 covers the stroke
    // and antialiasing. The repainted square is about 64.2 wide.
    const double reach = kTile / 2 * 1.7 + 1.5;
    return QRectF(tileRect().center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

void PODRecentOrderRow::paintEvent(QPaintEvent*) {
    const double shown = m_timeline->spring(m_delay + 0.44, kPodRowSpring);
    // Until delay + 0.44 s the spring is 0 and nothing is drawn at all.
    if (shown <= 0.0)
        return;
    QPainter p(this);
    // The texts (and a delivered order's tile) come from a layer made once (again only while the row
    // slides in); the pulsing icon from pictures made once per pulse step.
    m_texts.paint(p, *this, {shown}, [this, shown](QPainter& layer) { paintTexts(layer, shown); });
    if (!hasPulseRing())
        return;
    const PODStatusStyle style = podStatusStyle(m_order.status);
    // The frames are static, one set per status, and shared by every row with that status, so the
    // pulse pictures are built only once per status.
    static std::map<int, std::unique_ptr<AmbientFrames>> icons;
    std::unique_ptr<AmbientFrames>& frames = icons[int(m_order.status)];
    if (!frames) {
        frames = std::make_unique<AmbientFrames>(kTile / 2 * 1.7 + 1.0, [style](QPainter& icon, double progress) {
            // The ring, then the tile over it.
            const double eased = progress < 0.0 ? 0.0 : ui::easeOut().valueForProgress(progress);
            icon.setPen(QPen(ui::withOpacity(style.color, mix(0.4, 0.0, eased)), 1.5));
            icon.setBrush(Qt::NoBrush);
            // Subtracting half the 1.5 pen keeps the stroke just inside the radius, so at rest the
            // ring sits on the tile's edge.
            const double radius = kTile / 2 * mix(1.0, 1.7, eased) - 0.75;
            icon.drawEllipse(QPointF(0, 0), radius, radius);
            paintTile(icon, QRectF(-kTile / 2, -kTile / 2, kTile, kTile), style);
        });
    }
    p.setOpacity(std::clamp(shown, 0.0, 1.0));
    p.translate(-16.0 * (1.0 - shown), 0);
    const double since = m_pulse.seconds();
    // The phase wraps every 1.6 s: for example, 2.0 s after the pulse began gives fmod(2.0, 1.6) /
    // 1.6 = 0.25.
    frames->paint(p, tileRect().center(), since > 0.0 ? std::fmod(since, kPulsePeriod) / kPulsePeriod : -1.0);
}

void PODRecentOrderRow::paintTexts(QPainter& p, double shown) const {
    const PODStatusStyle style = podStatusStyle(m_order.status);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(std::clamp(shown, 0.0, 1.0));
    // The same fade and 16-point slide as the pulsing icon, so the cached layer and the icon stay
    // aligned during the entrance.
    p.translate(-16.0 * (1.0 - shown), 0);
    const QRectF r = QRectF(rect()).adjusted(16, 10, -16, -10);
    const double mid = r.center().y();
    const QRectF tile = tileRect();
    // Undelivered orders get their tile from the pulse frames, drawn over this layer, so it is
    // left out here to avoid drawing it twice.
    if (!hasPulseRing())
        paintTile(p, tile, style);

    // Status column (right), measured first so the texts on the left give way to it.
    const QFont pillFont = ui::Fonts::font(10, QFont::DemiBold), dateFont = ui::Fonts::font(10);
    const QFontMetricsF pm(pillFont), dm(dateFont);
    // The pill is the text plus 7 on each side and 3 above and below; its corner radius is half
    // its height, which gives it round ends.
    const QSizeF pill(pm.horizontalAdvance(style.pillText) + 14, pm.height() + 6);
    const double columnHeight = pill.height() + 3 + dm.height();
    const double columnWidth = std::max(pill.width(), dm.horizontalAdvance(m_dateText));
    double y = mid - columnHeight / 2;
    const QRectF pillRect(r.right() - pill.width(), y, pill.width(), pill.height());
    p.fillPath(ui::roundedRectPath(pillRect, pill.height() / 2), ui::withOpacity(style.color, 0.12));
    p.setFont(pillFont);
    p.setPen(style.color);
    p.drawText(pillRect, Qt::AlignCenter, style.pillText);
    y += pill.height() + 3;
    p.setFont(dateFont);
    p.setPen(ui::toQColor(Theme::textTertiary()));
    p.drawText(QRectF(r.right() - columnWidth, y, columnWidth, dm.height()), Qt::AlignRight | Qt::AlignVCenter, m_dateText);

    // Text column.
    const QFont idFont = ui::Fonts::font(13, QFont::DemiBold), nameFont = ui::Fonts::font(11);
    const QFontMetricsF im(idFont), nm(nameFont);
    const double left = tile.right() + 16;
    // For example, in a 360-wide row the area ends at 344 and the text starts at 68 (the tile's
    // right edge at 52, plus 16). With a 70-wide status column the texts get 344 − 70 − 16 − 68 =
    // 190; a row too narrow gives 0, not a negative width.
    const double width = std::max(0.0, r.right() - columnWidth - 16 - left);
    y = mid - (im.height() + 3 + nm.height()) / 2;
    p.setFont(idFont);
    p.setPen(ui::toQColor(Theme::textPrimary()));
    p.drawText(QRectF(left, y, width, im.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ui::elidedLine(im, m_order.orderID, width));
    y += im.height() + 3;
    p.setFont(nameFont);
    p.setPen(ui::toQColor(Theme::textSecondary()));
    p.drawText(QRectF(left, y, width, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ui::elidedLine(nm, m_order.userName, width));
}

}  // namespace quillmoor::dashboard

#include "moc_PODRecentOrderRow.cpp"
