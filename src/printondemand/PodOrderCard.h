#pragma once
// The painted card of one print-on-demand order (`PODOrderCardRow`'s look): the status accent bar,
// order number and status badge, customer, e-mail, courier, tracking number and last update, the
// chevron; hover lifts it, a press shrinks it a little, and while it is swiped towards the trailing
// edge the next status's action shows at its leading side. The order number, the customer's name
// and the courier wrap onto a second line, between words (inside a word too long for the line), the
// second elided when the text goes on; the e-mail and the tracking number stay on one line, shortened
// in the middle. The card is as tall as its lines at its width, so no served text makes it taller
// than two lines of each.

#include "records/PrintondemandOrder.h"

#include <QRectF>
#include <QStringList>

class QFont;
class QPainter;

namespace quillmoor::printondemand {

struct CardLook {
    double hover = 0;  // 0…1
    double press = 0;  // 0…1 (springs, may pass 1): the press shrink, scale × (1 − 0.015 × press)
    double swipe = 0;  // ≥ 0: the card moved towards the trailing edge by this much
};
constexpr int kCardSpacing = 8;
constexpr int kCardInsetH = 16;
constexpr int kSwipeActionWidth = 120;
// The card's height at `width` (its own width, insets excluded). With `oneLine`, whether none of its
// texts wraps there: the card then keeps this height at every greater width.
int cardHeight(const PrintondemandOrder& order, double width, bool* oneLine = nullptr);
// The height from the card's whole layout, as it is painted: cardHeight gives the same, without
// measuring what cannot change it.
int cardLayoutHeight(const PrintondemandOrder& order, double width);
// The lines a wrapping text of the card takes at `width` in `font`: broken at word boundaries, inside
// a word only when the word alone is wider than the line (each line with its trailing space), without
// the card's limit of lines.
QStringList wrappedLines(const QString& text, const QFont& font, double width);
// The card in `card` (its own rectangle); the swipe action beside it when swiped.
void paintOrderCard(QPainter& painter, const QRectF& card, const PrintondemandOrder& order, const CardLook& look);

}  // namespace quillmoor::printondemand
