#pragma once
// A message strip: a symbol, the message (shown verbatim, wrapping; inside a word where a word alone
// is wider than the strip, so a message quoting a long served text never widens it) and, where the
// screen has one, a close button, on the accent at 10 % inside a ring of it. Each screen gives its own
// look: accent, symbol, insets, corner radius, text colour and the close button's size and colour.

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QWidget>

class QAbstractButton;

namespace quillmoor::ui {

class SymbolButton;
class WrappedText;

struct MessageBannerLook {
    QColor accent;
    QString symbol;
    double symbolSize = 13;
    QColor textColor;  // invalid: the accent
    QMargins margins{16, 8, 16, 8};
    double radius = 10;
    double ringOpacity = 0.3;
    // The tint and the ring share one outline half a point inside the edge.
    bool insetOutline = false;
    bool selectable = false;
    // The close button: "xmark" at this size in a frame (an empty frame: no close button).
    double closeSize = 11;
    QColor closeColor;  // invalid: the accent
    QSize closeFrame{20, 20};
    bool closePointingHand = true;
    QString closeName = QStringLiteral("Dismiss");
};

class MessageBanner : public QWidget {
    Q_OBJECT
public:
    explicit MessageBanner(const MessageBannerLook& look, QWidget* parent = nullptr);
    // The message as given; it shows isolated (wire::isolated), as messages carry the service's texts.
    void setText(const QString& text);
    QString text() const;
    // Null when the look has no close button.
    QAbstractButton* closeButton() const;

Q_SIGNALS:
    // The close button was clicked.
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MessageBannerLook m_look;
    WrappedText* m_text;
    SymbolButton* m_close = nullptr;
};

}  // namespace quillmoor::ui
