/*
 * Builds rows and a badge for the user detail view. ProInfoRow lines up an icon, a fixed-width
 * label and a right-aligned value that wraps to two lines. ProToggleRow pairs an icon tile,
 * painted through its event filter, with a label, a description and a switch. A click on the
 * switch goes to m_onChange, and the switch then shows m_readBack's answer. setState is the path
 * for changes made in code: it moves the switch and animates the tile's colour. RoleBadge sizes
 * and paints itself from its UserType.
 */
#include "users/UserDetailComponents.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Switch.h"
#include "ui/Symbols.h"
#include "ui/Labels.h"
#include "ui/WrappedText.h"
#include "users/UserStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

using ui::makeLabel;

}  // namespace

// ProInfoRow --------------------------------------------------------------------------------------

ProInfoRow::ProInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent)
    : QWidget(parent),
      m_label(makeLabel(label, typeface(13, QFont::Medium), textTertiary(), this)),
      m_value(new ui::WrappedText(value, typeface(13), textPrimary(), 2, Qt::AlignRight | Qt::AlignVCenter, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(16);
    auto* symbol = new ui::SymbolLabel(icon, 13, color, this);
    // The fixed icon and label widths keep the values of stacked rows starting at the same x.
    symbol->setFixedWidth(20);
    row->addWidget(symbol);
    m_label->setFixedWidth(72);
    row->addWidget(m_label);
    row->addStretch(1);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The value's stretch factor of 100 against the spacer's 1 gives it nearly all the spare
    // width.
    row->addWidget(m_value, 100);
}

void ProInfoRow::setValue(const QString& value) { m_value->setText(value); }
QString ProInfoRow::label() const { return m_label->text(); }
QString ProInfoRow::value() const { return m_value->text(); }

// ProToggleRow ------------------------------------------------------------------------------------

ProToggleRow::ProToggleRow(const QString& icon, const QString& label, QColor activeColor, QWidget* parent)
    : QWidget(parent),
      m_activeColor(std::move(activeColor)),
      m_tile(new QWidget(this)),
      m_icon(icon),
      m_tileOn(new ui::AnimatedValue(0.0, this)),
      m_label(makeLabel(label, typeface(14, QFont::DemiBold), textPrimary(), this)),
      m_description(makeLabel(QString(), typeface(11), textTertiary(), this)),
      m_switch(new ui::Switch(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(16);
    m_tile->setFixedSize(34, 34);
    // The tile is a plain QWidget; this row paints it in eventFilter.
    m_tile->installEventFilter(this);
    row->addWidget(m_tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_description);
    row->addLayout(texts);
    row->addStretch(1);
    m_switch->setTint(m_activeColor);
    m_switch->setAccessibleName(label);
    row->addWidget(m_switch);
    // qOverload picks the no-argument update, since QWidget::update is overloaded.
    connect(m_tileOn, &ui::AnimatedValue::valueChanged, m_tile, qOverload<>(&QWidget::update));
    // `wanted` is the switch's checked state after the click.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool wanted) {
        if (m_onChange)
            m_onChange(wanted);
        // Whatever the owner made of it, the switch shows the owner's state.
        if (m_readBack)
            m_switch->setChecked(m_readBack());
    });
}

void ProToggleRow::setState(bool isOn, const QString& description, bool isDisabled) {
    // Only clicks report a change (`clicked`), so setting the state here reports nothing.
    if (m_switch->isChecked() != isOn)
        m_switch->setChecked(isOn);
    // The tile's colour eases toward the new state even when the switch already matched it.
    m_tileOn->animateTo(isOn ? 1.0 : 0.0, 0.2);
    m_description->setText(description);
    // A disabled switch takes no clicks, but setState still moves it.
    m_switch->setEnabled(!isDisabled);
}

bool ProToggleRow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true replaces the tile's own painting; any other event goes on to the base filter.
    if (watched == m_tile && event->type() == QEvent::Paint) {
        QPainter p(m_tile);
        // Tertiary grey when off, the active colour when on. The fill is drawn at 0.1 opacity and
        // the glyph at full strength.
        const QColor color = mixColor(textTertiary(), m_activeColor, std::clamp(m_tileOn->value(), 0.0, 1.0));
        fillRounded(p, m_tile->rect(), 10.0, ui::withOpacity(color, 0.1));
        QFont f = ui::Symbols::font(14);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(color);
        p.drawText(m_tile->rect(), Qt::AlignCenter, ui::Symbols::text(m_icon));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ProToggleRow::label() const { return m_label->text(); }
QString ProToggleRow::description() const { return m_description->text(); }
// Reads the switch, so the result reflects both setState and the read-back after a click.
bool ProToggleRow::isOn() const { return m_switch->isChecked(); }

// RoleBadge ---------------------------------------------------------------------------------------

RoleBadge::RoleBadge(UserType type, QWidget* parent) : QWidget(parent), m_type(type) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString RoleBadge::label() const { return roleLook(m_type).label; }

QSize RoleBadge::sizeHint() const {
    const QSizeF s = roleBadgeSize(m_type);
    // Rounded up so the badge is never clipped by a fractional size.
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void RoleBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted from the origin; the fixed size policy keeps the widget at the badge's own size.
    paintRoleBadge(p, QPointF(0, 0), m_type);
}

}  // namespace quillmoor::users
