#pragma once
// The users list after a failed fetch with no users ever loaded.

#include <QWidget>

class QAbstractButton;
class QLabel;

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
    QLabel* m_message;
    QAbstractButton* m_retry;
};

}  // namespace quillmoor::users
