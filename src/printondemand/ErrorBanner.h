#pragma once
// The red banner of a failed operation: symbol, the message verbatim (wrapping, selectable) and the
// dismiss "xmark".

#include "ui/MessageBanner.h"

namespace quillmoor::printondemand {

class ErrorBanner final : public ui::MessageBanner {
    Q_OBJECT
public:
    explicit ErrorBanner(QWidget* parent = nullptr);
    QAbstractButton* dismissButton() const { return closeButton(); }
};

}  // namespace quillmoor::printondemand
