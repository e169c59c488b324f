#pragma once
// The red banner of a failed operation: symbol, the message verbatim (wrapping, selectable) and the
// dismiss "xmark".

#include "ui/MessageBanner.h"

namespace quillmoor::printondemand {

class ErrorBanner final : public ui::MessageBanner {
    Q_OBJECT
public:
    // `pointingHand`: whether the dismiss button shows the pointing hand (the list's does not).
    explicit ErrorBanner(bool pointingHand = true, QWidget* parent = nullptr);
    QAbstractButton* dismissButton() const { return closeButton(); }
};

}  // namespace quillmoor::printondemand
