#pragma once
// The painted card of one catalogue item in the items list: thumbnail (or its placeholder), name,
// customer price with the struck list price, "File available", the discount badge and the chevron;
// its shadow deepens and the card grows by 0.4 % while hovered.

#include "records/QuillmoorItem.h"

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace quillmoor::catalogue {

// Sizes of a row: the card is 74 points high (a 54-point thumbnail and 10 points around it); rows
// are 8 points apart and inset 16 points at the sides; 48 points of space follow the last row.
inline constexpr double kRowCardHeight = 74.0;
inline constexpr double kRowSpacing = 8.0;
inline constexpr double kRowInsetH = 16.0;
inline constexpr int kListBottomPadding = 48;

struct ItemRowLook {
    double hover = 0.0;  // 0…1
    QPixmap thumbnail;   // null: the placeholder
    bool thumbnailLoading = false;
    double thumbnailOpacity = 1.0;  // below 1 while a just-arrived picture fades in over the placeholder
    double spinnerPhase = 0.0;  // 0…1, one turn
};
// Paints one item card in `card` (its shadow reaches a little beyond).
void paintItemRow(QPainter& painter, const QRectF& card, const QuillmoorItem& item, const ItemRowLook& look);
// The neutral thumbnail tile: background colour and the "photo" symbol.
void paintThumbPlaceholder(QPainter& painter, const QRectF& rect);

}  // namespace quillmoor::catalogue
