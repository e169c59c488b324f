/*
 * Stacks a symbol, a title and a "Clear filters" button centred in one column. setState switches
 * symbol and title by the search text alone, while the caller decides whether the button shows.
 * The button's click is passed on as clearFilters(), and revealParts hands out the three parts
 * from top to bottom.
 */
#include "users/EmptyStateView.h"

#include "ui/Labels.h"
#include "ui/Symbols.h"
#include "users/CapsuleTextButton.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListLogic.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::users {

using ui::makeLabel;

EmptyStateView::EmptyStateView(QWidget* parent)
    : QWidget(parent),
      m_symbol(new ui::SymbolLabel(u"person.3", 40, textTertiary(0.5), this)),
      m_title(makeLabel(QStringLiteral("No users yet"), typeface(16, QFont::DemiBold), textTertiary(), this)),
      m_clear(new CapsuleTextButton(QStringLiteral("Clear filters"), purple(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    // 60 px above and below, 16 px between parts; the trailing stretch keeps the parts at the top
    // of a taller view.
    layout->setContentsMargins(0, 60, 0, 60);
    layout->setSpacing(16);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_clear, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_clear, &QAbstractButton::clicked, this, &EmptyStateView::clearFilters);
}

void EmptyStateView::setState(const QString& searchText, bool showClear) {
    // Symbol and title both come from UserListLogic, given only the search text.
    m_symbol->setName(UserListLogic::emptySymbol(searchText));
    m_title->setText(UserListLogic::emptyTitle(searchText));
    m_clear->setVisible(showClear);
}

QString EmptyStateView::title() const { return m_title->text(); }
QString EmptyStateView::symbol() const { return m_symbol->name(); }
QList<QWidget*> EmptyStateView::revealParts() const { return {m_symbol, m_title, m_clear}; }

}  // namespace quillmoor::users

#include "moc_EmptyStateView.cpp"
