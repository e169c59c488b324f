#pragma once
// The catalogue's message strip: symbol, text and a close button (arrow cursor), all in one colour on
// that colour at 10 % with a 30 % ring, corner radius 10.

#include "ui/MessageBanner.h"

namespace quillmoor::catalogue {

class BannerRow final : public ui::MessageBanner {
    Q_OBJECT
public:
    BannerRow(QColor color, const QString& symbol, QWidget* parent = nullptr);
};

}  // namespace quillmoor::catalogue
