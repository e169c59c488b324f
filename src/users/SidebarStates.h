#pragma once
// Pieces of the users sidebar around the list: the user count pill of the header, a capsule text
// button ("Clear filters", "Retry"), the empty state and the failed-fetch state of the list body.

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class QLabel;

namespace quillmoor::ui {
class AnimatedValue;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// "person.2.fill" and the number, in a purple capsule.
class CountPill final : public QWidget {
    Q_OBJECT
public:
    explicit CountPill(QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double widthFor(int count) const;

    int m_count = 0;
    int m_previousCount = 0;
    ui::AnimatedValue* m_change;  // 0 … 1 from the previous number to the current one (width and text)
};

// A capsule button with a text in `color` on a faint tint of it.
class CapsuleTextButton final : public QAbstractButton {
    Q_OBJECT
public:
    CapsuleTextButton(const QString& text, QColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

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
    CapsuleTextButton* m_clear;
};

// The failed fetch with no users loaded: the error text and "Retry".
class ErrorStateView final : public QWidget {
    Q_OBJECT
public:
    explicit ErrorStateView(QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString message() const;
    QAbstractButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    void retry();

private:
    QLabel* m_message;
    CapsuleTextButton* m_retry;
};

}  // namespace quillmoor::users
