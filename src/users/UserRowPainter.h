#pragma once
// Painting of the users list's rows: a user row in its two densities, its loading placeholder with
// the diagonal shimmer, and a section header. The list delegate and the screenshots use these; the
// sizes below are the row's own (the list adds its row insets around them).

#include "records/User.h"

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillmoor::users {

struct RowMetrics {
    double avatar;          // 32 / 44
    double spacing;         // 8 / 16
    double verticalPadding; // 6 / 10
    double cornerRadius;    // 12 / 16
    double placeholderIcon; // 13 / 17
    double skeletonRadius;  // 16 / 22
    double cardHeight() const { return avatar + 2 * verticalPadding; }
};
RowMetrics rowMetrics(bool compact);

// Space around each row inside the list (the list's row insets).
inline constexpr double kRowInsetH = 10.0;
inline constexpr double kRowInsetV = 4.0;
inline constexpr double kSectionHeaderHeight = 28.0;

// The avatar circle: the picture (aspect fill) or the gradient placeholder with "person.fill".
void paintAvatar(QPainter& painter, const QRectF& rect, const QPixmap& picture, double iconSize,
                 double placeholderOpacity = 0.4);

struct UserRowState {
    bool compact = false;
    double selected = 0.0;  // 0…1, animated: 1 is the selected row
    double hover = 0.0;     // 0…1, animated
};
// One user card in `card` (the card's own rectangle, without the list's insets).
void paintUserRow(QPainter& painter, const QRectF& card, const User& user, const UserRowState& state,
                  const QPixmap& avatar);
// The loading placeholder; `shimmerPhase` runs from -1 to 1.
void paintSkeletonRow(QPainter& painter, const QRectF& card, bool compact, double shimmerPhase);
// A section header filling `rect`.
void paintSectionHeader(QPainter& painter, const QRectF& rect, const QString& letter, int count);

}  // namespace quillmoor::users
