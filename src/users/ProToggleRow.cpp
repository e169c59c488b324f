#include "users/ProToggleRow.h"

#include "ui/AnimatedValue.h"
#include "ui/KeyboardFocus.h"
#include "ui/Switch.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "users/UserStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::users {


ProToggleRow::ProToggleRow(const QString& icon, const QString& label, QColor activeColor, QWidget* parent)
    : QWidget(parent),
      m_activeColor(std::move(activeColor)),
      m_tile(new QWidget(this)),
      m_icon(icon),
      m_tileOn(new ui::AnimatedValue(0.0, this)),
      // Both wrap: in a narrow pane the row gives its texts what the tile and the switch leave,
      // instead of widening the page past the pane.
      m_label(new ui::WrappedText(label, typeface(14, QFont::DemiBold), textPrimary(), 0, Qt::AlignLeft | Qt::AlignVCenter, this)),
      m_description(new ui::WrappedText(QString(), typeface(11), textTertiary(), 0, Qt::AlignLeft | Qt::AlignVCenter, this)),
      m_switch(new ui::Switch(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(16);
    m_tile->setFixedSize(34, 34);
    m_tile->installEventFilter(this);
    row->addWidget(m_tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    m_switch->setTint(m_activeColor);
    m_switch->setAccessibleName(label);
    row->addWidget(m_switch);
    connect(m_tileOn, &ui::AnimatedValue::valueChanged, m_tile, qOverload<>(&QWidget::update));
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
    m_tileOn->animateTo(isOn ? 1.0 : 0.0, 0.2);
    m_description->setText(description);
    // While a change is under way the switch takes no input but keeps the focus: a second Space after
    // the reply turns it back, instead of pressing whatever Qt would have moved the focus to.
    ui::setInert(m_switch, isDisabled);
}

bool ProToggleRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tile && event->type() == QEvent::Paint) {
        QPainter p(m_tile);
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
bool ProToggleRow::isOn() const { return m_switch->isChecked(); }

}  // namespace quillmoor::users

#include "moc_ProToggleRow.cpp"
