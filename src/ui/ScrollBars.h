#pragma once
// The kit's vertical scroll bar on dark screens: a thin, faint, rounded handle on a transparent
// track, without arrow buttons. A style sheet fragment for the scroll area that shows the bar (set on
// the area itself: a style sheet on an ancestor would restyle its dialogs too).

#include <QString>

namespace quillmoor::ui {

QString thinScrollBarStyle();

}  // namespace quillmoor::ui
