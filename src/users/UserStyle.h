#pragma once
// The users screens' own look: the role capsule and the status marks (the palette is ui/Palette.h).

#include "records/Theme.h"
#include "records/UserType.h"
#include "ui/Palette.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillmoor::users {

using namespace ui::palette;

// The role capsule: label, symbol and colour of each role.
struct RoleLook {
    QString label;
    QString symbol;
    QColor color;
};
RoleLook roleLook(UserType type);
QSizeF roleBadgeSize(UserType type);
void paintRoleBadge(QPainter& painter, const QPointF& topLeft, UserType type);

// Colour of a status mark ("Active", "Blocked", "Restricted", "Admin").
QColor statusMarkColor(const QString& mark);

}  // namespace quillmoor::users
