/*
 * Shows the detail column's placeholder: a symbol, a title and a wrapped hint, centred by
 * stretches above and below. The first time the widget is shown by the application, two Reveal
 * animations are started: one for the symbol and one for the two text lines.
 */
#include "shell/SplitDetailPlaceholder.h"

#include "ui/Reveal.h"
#include "ui/Symbols.h"
#include "ui/Palette.h"
#include "ui/Labels.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quillmoor {

using namespace ui::palette;

namespace {

QLabel* makeLabel(const QString& text, const QFont& f, const QColor& color, QWidget* parent) {
    QLabel* label = ui::makeLabel(text, f, color, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

SplitDetailPlaceholder::SplitDetailPlaceholder(QWidget* parent)
    : QWidget(parent),
      m_symbol(new ui::SymbolLabel(u"person.crop.circle.badge.questionmark", 48, textTertiary(), this)),
      m_title(makeLabel(QStringLiteral("Select a user or tool"), typeface(16, QFont::DemiBold), textSecondary(), this)),
      m_subtitle(makeLabel(QStringLiteral("Pick someone from the list or tap a tool above."), typeface(13), textTertiary(),
                           this)) {
    // The subtitle member is declared as a QWidget, but makeLabel built it as a QLabel, so this
    // cast is sound.
    auto* subtitle = static_cast<QLabel*>(m_subtitle);
    subtitle->setWordWrap(true);
    subtitle->setFixedWidth(260);
    // With the width fixed at 260, the height the wrapped text needs is fixed here too, so the
    // layout never reflows it.
    subtitle->setFixedHeight(subtitle->heightForWidth(260));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void SplitDetailPlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::background());
}

void SplitDetailPlaceholder::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show caused by the application starts the reveal, and m_appeared limits it
    // to once for the widget's lifetime.
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    auto* symbol = new ui::Reveal(this);
    symbol->add(m_symbol, {0.05, 0.0, 0.85});
    symbol->start({0.5, 0.7});
    auto* lines = new ui::Reveal(this);
    lines->add(m_title, {0.12, 8.0, 1.0});
    lines->add(m_subtitle, {0.18, 8.0, 1.0});
    lines->start({0.5, 0.8});
}

}  // namespace quillmoor

#include "moc_SplitDetailPlaceholder.cpp"
