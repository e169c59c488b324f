#pragma once
// The users list with nothing to show.

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace quillmoor::ui {
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// "person.3" and "No users yet", or "magnifyingglass" and "No results", with "Clear filters" while
// a search or a status filter is on.
class EmptyStateView final : public QWidget {
    Q_OBJECT
public:
    explicit EmptyStateView(QWidget* parent = nullptr);
    void setState(const QString& searchText, bool showClear);
    QString title() const;
    QString symbol() const;
    QAbstractButton* clearButton() const { return m_clear; }
    QList<QWidget*> revealParts() const;

Q_SIGNALS:
    void clearFilters();

private:
    ui::SymbolLabel* m_symbol;
    QLabel* m_title;
    QAbstractButton* m_clear;
};

}  // namespace quillmoor::users
