#pragma once
// The users list after a failed fetch with no users ever loaded.

#include <QWidget>

class QAbstractButton;

namespace quillmoor::ui {
class WrappedText;
}  // namespace quillmoor::ui

namespace quillmoor::users {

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
    ui::WrappedText* m_message;
    QAbstractButton* m_retry;
};

}  // namespace quillmoor::users
