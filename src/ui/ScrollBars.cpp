/*
 * Builds an 8-pixel vertical bar: faint white rounded handle at least 24 pixels tall, transparent
 * track, no arrow buttons.
 */
#include "ui/ScrollBars.h"

namespace quillmoor::ui {

QString thinScrollBarStyle() {
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,46); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

}  // namespace quillmoor::ui
