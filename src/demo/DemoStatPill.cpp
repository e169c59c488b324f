/*
 * Builds a compact vertical cell: a centred symbol, the value in a ShrinkText that starts at 13
 * and scales down to 0.7 of that before eliding, and a small centred caption. Label and value are
 * kept for the accessors, and the label is also the accessible name.
 */
#include "demo/DemoStatPill.h"

#include "demo/DemoStyle.h"
#include "demo/ShrinkText.h"
#include "records/Theme.h"
#include "ui/Symbols.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoStatPill::DemoStatPill(const QString& icon, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value) {
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    column->addWidget(new ui::SymbolLabel(icon, 11, qcolor(Theme::textTertiary()), this), 0, Qt::AlignHCenter);
    column->addWidget(new ShrinkText(value, demoFont(13, QFont::DemiBold), qcolor(Theme::textPrimary()), 0.7, this));
    auto* caption = makeLabel(label, demoFont(9), qcolor(Theme::textTertiary()), this);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    // Expanding width lets pills added with equal stretch to one row share its width equally.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

}  // namespace quillmoor::demo

#include "moc_DemoStatPill.cpp"
