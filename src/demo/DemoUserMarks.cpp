/*
 * Implements the user avatar widget and three badge factories over the shared DemoBadge. The
 * avatar draws the user's initial from demoInitial, centred on a gradient disc. When the ring is
 * on, it also draws a fixed gradient circle around the disc, and its fixed size comes from
 * sizeHint. The factories only fill in a BadgeStyle and take text and colour from the DemoLogic
 * functions. A style with a dot and one with a symbol differ only in what DemoBadge draws before
 * the text.
 */
#include "demo/DemoUserMarks.h"

#include "demo/DemoBadge.h"
#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "viewmodels/DemoLogic.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quillmoor::demo {

DemoAvatar::DemoAvatar(const DemoUser& user, double diameter, double initialSize, bool ring, QWidget* parent)
    : QWidget(parent), m_initial(demoInitial(user.name)), m_diameter(diameter), m_initialSize(initialSize), m_ring(ring) {
    // The size is fixed to the hint so layouts never stretch the circle. Diameter 44 without the
    // ring gives 44 × 44; diameter 104 with the ring gives 112 × 112.
    setFixedSize(sizeHint());
}

QSize DemoAvatar::sizeHint() const {
    // ceil keeps a fractional diameter from being clipped: 44.5 becomes 45.
    const int side = int(std::ceil(m_ring ? std::max(112.0, m_diameter) : m_diameter));
    return {side, side};
}

void DemoAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (m_ring) {
        const QRectF ringRect(centre.x() - 55, centre.y() - 55, 110, 110);  // 112 across, 2-point line
        QLinearGradient ringGradient(ringRect.topLeft(), ringRect.bottomRight());
        ringGradient.setColorAt(0.0, qcolor(Theme::purple()));
        ringGradient.setColorAt(0.5, qcolor(Theme::pink()));
        // The ring runs purple to pink to a fully transparent purple, so it fades out towards the
        // bottom right.
        ringGradient.setColorAt(1.0, qcolor(Theme::purple(), 0.0));
        p.setPen(QPen(QBrush(ringGradient), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ringRect);
    }
    // The disc is centred in the widget. With the ring on and a diameter of 104, it spans 4 to 108
    // inside the 112 square.
    const QRectF circle(centre.x() - m_diameter / 2, centre.y() - m_diameter / 2, m_diameter, m_diameter);
    QLinearGradient fill(circle.topLeft(), circle.bottomRight());
    fill.setColorAt(0.0, qcolor(Theme::purple(), 0.4));
    fill.setColorAt(1.0, qcolor(Theme::pink(), 0.4));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    p.setFont(demoFont(m_initialSize, QFont::Bold));
    p.setPen(Qt::white);
    // The initial is drawn in white at initialSize, bold, centred in the disc's rectangle.
    p.drawText(circle, Qt::AlignCenter, m_initial);
}

DemoBadge* makeDemoRoleBadge(const DemoUser& user, double hInset, double vInset, QWidget* parent) {
    BadgeStyle style;
    // A symbol and no dot; DemoBadge draws the symbol at symbolSize 9 before the role text.
    style.symbol = demoUserRoleIcon(user);
    style.symbolSize = 9;
    style.textSize = 10;
    style.weight = QFont::Bold;
    style.spacing = 3;
    style.hInset = hInset;
    style.vInset = vInset;
    style.fillOpacity = 0.12;
    return new DemoBadge(user.role, qcolor(demoUserRoleColor(user)), style, parent);
}

DemoBadge* makeDemoStatusBadge(const DemoUser& user, StatusBadgeSize size, QWidget* parent) {
    // Row is the compact list size and Header the larger one: dot 5 against 6, text 10 against 11,
    // insets 7 × 3 against 10 × 4.
    const bool row = size == StatusBadgeSize::Row;
    BadgeStyle style;
    style.dot = row ? 5 : 6;
    style.textSize = row ? 10 : 11;
    style.weight = QFont::DemiBold;
    style.spacing = row ? 3 : 5;
    style.hInset = row ? 7 : 10;
    style.vInset = row ? 3 : 4;
    style.fillOpacity = row ? 0.10 : 0.12;
    return new DemoBadge(demoUserStatusText(user), qcolor(demoUserStatusColor(user)), style, parent);
}

DemoBadge* makeDemoRestrictedBadge(QWidget* parent) {
    BadgeStyle style;
    style.dot = 5;
    style.textSize = 10;
    style.weight = QFont::DemiBold;
    style.spacing = 3;
    style.hInset = 7;
    style.vInset = 3;
    style.fillOpacity = 0.10;
    // The same metrics as the row status badge, so the two sit evenly side by side in a list row.
    return new DemoBadge(QStringLiteral("Restricted"), qcolor(Theme::warningAmber()), style, parent);
}

}  // namespace quillmoor::demo

#include "moc_DemoUserMarks.cpp"
