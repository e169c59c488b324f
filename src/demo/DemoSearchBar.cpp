/*
 * Builds a rounded search field: a magnifier icon, a frameless QLineEdit and a clear button that
 * shows only while there is text. The field's textChanged is forwarded as the bar's own
 * textChanged. Pressing the clear button empties the field, which fires textChanged once more, so
 * the button hides itself and listeners receive the empty text.
 */
#include "demo/DemoSearchBar.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace quillmoor::demo {

using ui::fillRounded;

DemoSearchBar::DemoSearchBar(const QString& placeholder, QColor tint, QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass", 13, qcolor(Theme::textTertiary()), this));
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    m_field->setFont(demoFont(13));
    // This turns off the macOS focus rectangle, which would otherwise draw over the rounded bar.
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A transparent Base lets the bar's own painted surface show through; selections use the tint
    // at 45%.
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, qcolor(Theme::textPrimary()));
    pal.setColor(QPalette::PlaceholderText, qcolor(Theme::textTertiary()));
    pal.setColor(QPalette::Highlight, ui::withOpacity(tint, 0.45));
    pal.setColor(QPalette::HighlightedText, qcolor(Theme::textPrimary()));
    m_field->setPalette(pal);
    // The style sheet also removes the frame, background and padding that some styles would draw
    // despite the palette.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_field, 1);
    m_clear = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 13, qcolor(Theme::textTertiary()),
                                      QSize(16, 16), this);
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    // The button starts hidden because the field starts empty.
    m_clear->hide();
    row->addWidget(m_clear);
    // The button's visibility follows the text on every change, including the change made by
    // clear().
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
}

void DemoSearchBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bar paints a surface fill with a hairline outline, rounded to a radius of 10.
    fillRounded(p, QRectF(rect()), 10.0, qcolor(Theme::surface()), qcolor(Theme::hairline()));
}

}  // namespace quillmoor::demo

#include "moc_DemoSearchBar.cpp"
