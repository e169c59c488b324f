#pragma once
// A green success or red error strip with its symbol and message (no close button).

#include "ui/MessageBanner.h"

namespace quillmoor::ui {

class Presence;

class FeedbackBanner final : public MessageBanner {
    Q_OBJECT
public:
    FeedbackBanner(bool isError, QWidget* parent = nullptr);
    void setMessage(const QString& message) { setText(message); }
    // Shows or hides the banner: it slides down from above its place while fading in, and back out
    // (at once while animations are off). isVisible() stays true until it has left.
    void setShown(bool shown);
    bool isShown() const;
    QString message() const { return text(); }
    bool isError() const { return m_isError; }

private:
    bool m_isError;
    Presence* m_presence;
};

}  // namespace quillmoor::ui
