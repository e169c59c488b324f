/*
 * Gives a widget the pointing-hand cursor; a null widget is ignored.
 */
#include "ui/Cursor.h"

#include <QWidget>

namespace quillmoor::ui {

void setPointingHandCursor(QWidget* widget) {
    if (widget)
        widget->setCursor(Qt::PointingHandCursor);
}

}  // namespace quillmoor::ui
