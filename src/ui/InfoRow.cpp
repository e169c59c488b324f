/*
 * Lays out a row as one horizontal layout: symbol, label, a stretch, then the value, all sized
 * from an InfoRowLook. The accessors below read and write the label, value and symbol widgets made
 * there.
 */
#include "ui/InfoRow.h"

#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillmoor::ui {

InfoRowLook InfoRowLook::sheet() {
    // Only the fonts differ from the struct's defaults.
    InfoRowLook look;
    look.labelFont = typeface(12);
    look.valueFont = typeface(13, QFont::Medium);
    return look;
}

InfoRow::InfoRow(const QString& icon, const QColor& color, const QString& label, const QString& value,
                 const InfoRowLook& look, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.margins);
    row->setSpacing(look.spacing);
    m_icon = new SymbolLabel(icon, look.symbolSize, color, this);
    m_icon->setFixedWidth(look.symbolWidth);
    row->addWidget(m_icon);
    m_label = makeLabel(label, look.labelFont, textTertiary(), this);
    m_label->setWordWrap(look.labelWraps);
    if (look.labelWidth > 0)
        m_label->setFixedWidth(look.labelWidth);
    row->addWidget(m_label);
    // This stretch of 1, set against the value's valueStretch, splits the free width between empty
    // space and the value, which pushes the value to the trailing edge.
    row->addStretch(1);
    m_value = new WrappedText(value, look.valueFont, textPrimary(), look.valueLines, Qt::AlignRight | Qt::AlignVCenter,
                              this);
    // The value only takes mouse selection when the look asks for it.
    m_value->setSelectable(look.valueSelectable);
    row->addWidget(m_value, look.valueStretch);
}

QString InfoRow::label() const { return m_label->text(); }

QString InfoRow::value() const { return m_value->text(); }

void InfoRow::setValue(const QString& value) { m_value->setText(value); }

void InfoRow::setIcon(const QString& icon) { m_icon->setName(icon); }

}  // namespace quillmoor::ui

#include "moc_InfoRow.cpp"
