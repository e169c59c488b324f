#pragma once
// A green success or red error strip with its symbol and message.

#include <QWidget>

class QLabel;

namespace quillmoor::ui {

class Presence;

class FeedbackBanner final : public QWidget {
    Q_OBJECT
public:
    FeedbackBanner(bool isError, QWidget* parent = nullptr);
    void setMessage(const QString& message);
    // Shows or hides the banner: it slides down from above its place while fading in, and back out
    // (at once while animations are off). isVisible() stays true until it has left.
    void setShown(bool shown);
    bool isShown() const;
    QString message() const;
    bool isError() const { return m_isError; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isError;
    QLabel* m_message;
    Presence* m_presence;
};

}  // namespace quillmoor::ui
