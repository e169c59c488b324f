#include "ui/SearchField.h"

#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace quillmoor::ui {

SearchField::SearchField(const Look& look, QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 8);
    auto* box = new TintedBox(surface(), hairline(), 16.0, this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(new SymbolLabel(u"magnifyingglass", look.textSize, textTertiary(), box));
    m_field = new QLineEdit(box);
    m_field->setFrame(false);
    m_field->setPlaceholderText(look.placeholder);
    m_field->setFont(typeface(look.textSize));
    if (!look.accessibleName.isEmpty())
        m_field->setAccessibleName(look.accessibleName);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, textPrimary());
    pal.setColor(QPalette::PlaceholderText, textTertiary());
    pal.setColor(QPalette::Highlight, withOpacity(look.accent, 0.45));
    pal.setColor(QPalette::HighlightedText, textPrimary());
    m_field->setPalette(pal);
    if (look.flat)
        m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_field, 1);
    m_clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), look.textSize, textTertiary(), QSize(18, 18), box);
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->hide();
    row->addWidget(m_clear);
    outer->addWidget(box);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    connect(m_field, &QLineEdit::textEdited, this, &SearchField::textEdited);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->clear();
        Q_EMIT textEdited(QString());
    });
}

QString SearchField::text() const { return m_field->text(); }

void SearchField::setText(const QString& text) {
    if (m_field->text() != text)
        m_field->setText(text);
}

}  // namespace quillmoor::ui
