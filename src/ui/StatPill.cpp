/*
 * Builds a small centred column of a symbol, a one-line value and a caption. The three child
 * widgets hold the pill's content, and the accessors read it back from them. The pill expands
 * sideways, so pills placed in one row split its width.
 */
#include "ui/StatPill.h"

#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::ui {

StatPill::StatPill(const QString& value, const QString& label, const QString& icon, QWidget* parent)
    : QWidget(parent),
      m_icon(new SymbolLabel(icon, 11, textTertiary(), this)),
      m_value(new WrappedText(value, typeface(13, QFont::DemiBold), textPrimary(), 1, Qt::AlignHCenter | Qt::AlignVCenter, this)),
      m_label(makeLabel(label, typeface(10), textTertiary(), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    // An ignored width lets a long value shrink with the pill instead of widening it. The height
    // is pinned to one line of the value's font, rounded up.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_value->setFixedHeight(int(std::ceil(QFontMetricsF(typeface(13, QFont::DemiBold)).height())));
    column->addWidget(m_value);
    m_label->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString StatPill::value() const { return m_value->text(); }
QString StatPill::label() const { return m_label->text(); }
QString StatPill::icon() const { return m_icon->name(); }

}  // namespace quillmoor::ui

#include "moc_StatPill.cpp"
