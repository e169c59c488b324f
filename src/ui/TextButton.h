#pragma once
// A plain text button (no bezel, no press highlight): its text in one font and colour; the pointing
// hand while hovered unless the screen's design leaves the arrow, and the focus ring while it has the
// focus from the keyboard.

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace quillmoor::ui {

class FocusRing;

class TextButton final : public QAbstractButton {
    Q_OBJECT
public:
    TextButton(const QString& text, QFont font, QColor color, bool pointingHand = true, QWidget* parent = nullptr);
    // Measures the text in whole pixels (rounded) instead of rounding its width up.
    void setWholePixelSize(bool wholePixels);
    QSize sizeHint() const override;
    // Room left and right, and above and below the text: the focus ring runs there, clear of it.
    static constexpr int kRoomX = 5;
    static constexpr int kRoomY = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_color;
    bool m_wholePixels = false;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
