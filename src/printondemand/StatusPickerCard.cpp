/*
 * Builds the status picker: a section card whose content holds one StatusOptionRow per status, in
 * allCases order, each painting itself from its selected and locked flags plus an eased hover
 * value. The card keeps the current status and the tracking-lock flag; both setters store their
 * value and call refresh(), which recomputes every row's state. A click on an unlocked row emits
 * statusPicked, but the card never changes m_status itself, so the mark moves only when the owner
 * calls setOrderStatus.
 */
#include "printondemand/StatusPickerCard.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::printondemand {

namespace {

// Surface, radius 24, hairline ring and a still shadow (black 0.14, blur 8, drop 3).
ui::SectionCardLook pickerLook() {
    ui::SectionCardLook look;
    look.lift = ui::stillLook(24, 0.14, 8, 3);
    look.insetOutline = true;
    return look;
}

}  // namespace

StatusOptionRow::StatusOptionRow(PrintondemandOrderStatus status, QWidget* parent)
    : QAbstractButton(parent), m_status(status), m_hover(new ui::AnimatedValue(0.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    setText(rawValue(status));
    setAccessibleName(text());
    // TabFocus lets the row take focus only by Tab, not by click, so the focus ring comes up only
    // during keyboard navigation.
    setFocusPolicy(Qt::TabFocus);
    // Each step of the hover animation repaints the row; qOverload picks the argument-free
    // update().
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

// Disabling a locked row stops QAbstractButton from emitting clicked for it. The arrow cursor
// replaces the pointing hand. updateGeometry() is needed because sizeHint's height depends on
// m_locked.
void StatusOptionRow::setState(bool selected, bool locked) {
    m_selected = selected;
    m_locked = locked;
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateGeometry();
    update();
}

// 8 + 28 + 8 = 44 px normally; a locked row is 8 + 34 + 8 = 50 px, leaving room for the hint line
// under the title.
QSize StatusOptionRow::sizeHint() const { return {300, 8 + (m_locked ? 34 : 28) + 8}; }

// Clamped so the fill opacity below never goes past 0.6 × 1.
double StatusOptionRow::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

void StatusOptionRow::enterEvent(QEnterEvent* event) {
    m_hover->animateTo(1.0, 0.15);
    QAbstractButton::enterEvent(event);
}

void StatusOptionRow::leaveEvent(QEvent* event) {
    m_hover->animateTo(0.0, 0.15);
    QAbstractButton::leaveEvent(event);
}

void StatusOptionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = statusColor(m_status);
    const QColor tertiary = themeColor(Theme::textTertiary());
    const QPainterPath shape = ui::roundedRectPath(rect(), 10);
    if (m_locked)
        p.setOpacity(0.5);
    // The hover fill reaches surface colour at 0.6 opacity when fully hovered. It shows only on
    // rows that are neither selected nor locked.
    if (!m_selected && !m_locked && hoverAmount() > 0.0)
        p.fillPath(shape, ui::withOpacity(themeColor(Theme::surface()), 0.6 * hoverAmount()));
    if (m_locked)
        p.fillPath(shape, ui::withOpacity(tertiary, 0.04));
    else if (m_selected)
        p.fillPath(shape, ui::withOpacity(color, 0.08));

    // The 28 px tile is centred vertically: in a 44 px row its top is (44 − 28) / 2 = 8.
    const QRectF tile(8, (height() - 28) / 2.0, 28, 28);
    // The tile is faint tertiary when locked, solid status colour (with a white icon) when
    // selected, and the status colour at 0.12 otherwise.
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
    if (m_locked) {
        const QFont hintFont = ui::Fonts::font(10);
        const QFontMetrics hm(hintFont);
        // Title, 2 px gap and hint are centred as one block; the hint is then drawn fm.height() +
        // 2 below the title's top.
        const double top = (height() - fm.height() - 2 - hm.height()) / 2.0;
        p.drawText(QRectF(x, top, width() - x - 8, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setFont(hintFont);
        p.setPen(tertiary);
        p.drawText(QRectF(x, top + fm.height() + 2, width() - x - 8, hm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Add courier & tracking number first"));
    } else {
        // 40 px is kept clear on the right for the checkmark drawn when selected.
        p.drawText(QRectF(x, 0, width() - x - 40, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (m_selected && !m_locked) {
        const int side = ui::Symbols::glyphPixelSize(14);
        ui::Symbols::paint(p, QRectF(width() - 8 - side, (height() - side) / 2.0, side, side), u"checkmark.circle.fill",
                           color, 14);
    }
    // Opacity is restored so the focus ring is not halved on a locked row.
    p.setOpacity(1.0);
    m_focusRing->paint(p, rect(), 10);
}

StatusPickerCard::StatusPickerCard(QWidget* parent)
    : ui::SectionCard(QStringLiteral("Status"), QStringLiteral("arrow.triangle.2.circlepath"), ui::purple(), pickerLook(),
                      new QWidget, parent) {
    QWidget* rowsHost = content();
    auto* rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(8);
    for (PrintondemandOrderStatus status : allCases<PrintondemandOrderStatus>()) {
        auto* option = new StatusOptionRow(status, rowsHost);
        // Only an unlocked row reports. Clicking the row that is already current still emits
        // statusPicked.
        connect(option, &QAbstractButton::clicked, this, [this, option] {
            if (!option->isLocked())
                Q_EMIT statusPicked(option->status());
        });
        rows->addWidget(option);
        m_rows.append(option);
    }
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

// Only the trackingIDAdded row can be locked, and only while m_disableTracking is set. A locked
// row can still be the selected one.
void StatusPickerCard::refresh() {
    for (StatusOptionRow* row : m_rows)
        row->setState(row->status() == m_status,
                      m_disableTracking && row->status() == PrintondemandOrderStatus::trackingIDAdded);
}

}  // namespace quillmoor::printondemand

#include "moc_StatusPickerCard.cpp"
