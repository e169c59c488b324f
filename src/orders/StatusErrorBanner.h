#pragma once
// The failed status call's message on the order detail screen: a red warning symbol, the message in
// the secondary text colour and a small close button, on red at 10 % inside a red ring, radius 16.

#include "ui/MessageBanner.h"

namespace quillmoor::orders {

class StatusErrorBanner final : public ui::MessageBanner {
    Q_OBJECT
public:
    explicit StatusErrorBanner(QWidget* parent = nullptr);
    void setMessage(const QString& message) { setText(message); }
    QString message() const { return text(); }
};

}  // namespace quillmoor::orders
