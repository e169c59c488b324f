#pragma once
// A horizontal band that scrolls (chips, a strip of cards) turns with the mouse wheel whichever way the
// wheel turns: an up-and-down wheel, the only one most mice have, scrolls it sideways too.

class QScrollArea;
class QWheelEvent;

namespace quillmoor::ui {

// Scrolls `area` sideways by the wheel's turn (the larger of its two axes; a touchpad's pixel delta
// as it comes). False when the band has nowhere to scroll: the event then goes on to what lies behind.
bool scrollSideways(QScrollArea* area, const QWheelEvent* event);

}  // namespace quillmoor::ui
