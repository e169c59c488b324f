/*
 * Builds the add-order form's section card and drives its "required" flag. The flag controls three
 * things together: a header badge shown and hidden through a Presence, and an animated 0 … 1 value
 * whose every change recolours the divider and the outline. setShowRequiredBadge moves the flag,
 * and a repeated call with the same value returns early, so a running transition is not restarted.
 */
#include "printondemand/AddCard.h"

#include "printondemand/DetailCard.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Presence.h"

#include <QLabel>

#include <algorithm>

namespace quillmoor::printondemand {

AddCard::AddCard(const QString& title, const QString& icon, const QColor& color, QWidget* content, QWidget* parent)
    : ui::SectionCard(title, icon, color, DetailCard::podCardLook(), content, parent),
      m_badge(new QLabel(QStringLiteral("Required"), this)), m_requiredLook(new ui::AnimatedValue(0.0, this)) {
    m_badge->setFont(ui::Fonts::font(10, QFont::DemiBold));
    m_badge->setContentsMargins(7, 3, 7, 3);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                               .arg(ui::red().name(QColor::HexArgb), ui::red(0.12).name(QColor::HexArgb)));
    m_badge->hide();
    addHeaderItem(m_badge);
    m_badgePresence = new ui::Presence(m_badge, {false, 0.85, 0.2, ui::easeInOut()});
    connect(m_requiredLook, &ui::AnimatedValue::valueChanged, this, &AddCard::applyRequiredLook);
}

QWidget* AddCard::requiredBadge() const { return m_badge; }

// Clamped to 0 … 1 whatever the animated value holds, the same range applyRequiredLook paints
// with.
double AddCard::requiredAmount() const { return std::clamp(m_requiredLook->value(), 0.0, 1.0); }

void AddCard::setShowRequiredBadge(bool show) {
    if (m_required == show)
        return;
    m_required = show;
    m_badgePresence->setShown(show);
    m_requiredLook->animateTo(show ? 1.0 : 0.0, 0.2);
}

void AddCard::applyRequiredLook(double amount) {
    const double t = std::clamp(amount, 0.0, 1.0);
    setDividerColor(ui::mixColor(ui::hairline(), ui::red(0.4), t));
    // The ring widens with t: 1.0 point at t = 0, 1.25 at t = 0.5, and 1.5 once fully red.
    setOutline(ui::mixColor(ui::hairline(), ui::red(0.5), t), 1.0 + 0.5 * t);
}

}  // namespace quillmoor::printondemand

#include "moc_AddCard.cpp"
