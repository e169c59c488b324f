#include "printondemand/AddCard.h"

#include "printondemand/DetailCard.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <QLabel>

namespace quillmoor::printondemand {

AddCard::AddCard(const QString& title, const QString& icon, const QColor& color, QWidget* content, QWidget* parent)
    : ui::SectionCard(title, icon, color, DetailCard::podCardLook(), content, parent),
      m_badge(new QLabel(QStringLiteral("Required"), this)) {
    m_badge->setFont(ui::Fonts::font(10, QFont::DemiBold));
    m_badge->setContentsMargins(7, 3, 7, 3);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                               .arg(ui::red().name(QColor::HexArgb), ui::red(0.12).name(QColor::HexArgb)));
    m_badge->hide();
    addHeaderItem(m_badge);
}

void AddCard::setShowRequiredBadge(bool show) {
    if (m_required == show)
        return;
    m_required = show;
    m_badge->setVisible(show);
    setDividerColor(show ? ui::red(0.4) : ui::hairline());
    setOutline(show ? ui::red(0.5) : ui::hairline(), show ? 1.5 : 1.0);
}

}  // namespace quillmoor::printondemand
