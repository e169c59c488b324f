#pragma once
// A button drawn by itself: an optional symbol beside an optional text, on a fill (one colour or a
// leading-to-trailing gradient) with an optional 1-point outline and rounded corners, and an optional
// shadow. While busy a small spinner takes the symbol's place (and a busy text, when given, the
// text's). Each screen gives its own look, pressed and disabled looks included. Shows the pointing hand
// while hovered.

#include "ui/Blur.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMargins>

#include <optional>

namespace quillmoor::ui {

class DropShadow;
class FocusRing;
class Spinner;

class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        double symbolSize = 13;
        QString text;
        QFont font;
        QColor foreground = Qt::white;
        QColor fill = Qt::transparent;
        std::optional<QColor> fillEnd;  // gradient towards this colour at the trailing edge
        QColor stroke = Qt::transparent;
        double radius = 10;
        double spacing = 6;
        QMargins padding{16, 10, 16, 10};
        bool fullWidth = false;
        Qt::Alignment alignment = Qt::AlignCenter;
        // Pressed: the fill replaced by this colour, this colour laid over the fill, and the symbol and
        // text at this opacity.
        std::optional<QColor> pressedFill;
        QColor pressedOverlay = Qt::transparent;
        double pressedForeground = 0.7;
        // Disabled: the symbol and text at this opacity.
        double disabledForeground = 1.0;
        int spinnerSize = 14;
        // The narrowest a full-width button may be laid out.
        int minimumWidth = 80;
        // Lays the symbol and text out with the text's width in whole pixels.
        bool wholePixelText = false;
        // The gradient runs between points this far inside the leading and trailing edges.
        double gradientInset = 0.0;
    };
    explicit PaintedButton(Look look, QWidget* parent = nullptr);
    // A full-width button in an accent: symbol and text in the accent on the accent at `fill` with an
    // outline at `stroke`, 10 points of inset above and below, corner radius 10.
    static Look tinted(const QColor& accent, const QString& symbol, double symbolSize, const QString& text,
                       double fontSize, double spacing, double fill = 0.1, double stroke = 0.25);
    // A bare word in `color` (no fill, no outline) with the text buttons' room around it, in which its
    // focus ring runs clear of the letters (ringRoom()).
    static Look plainText(const QString& text, const QFont& font, const QColor& color);
    // The room a bare word keeps around it for its focus ring; a layout gives it back to keep the
    // word where it would stand without it.
    static QMargins ringRoom();

    const Look& look() const { return m_look; }
    void setLook(const Look& look);
    void setSymbolAndText(const QString& symbol, const QString& text);
    // While busy the spinner replaces the symbol, and `busyText` (if not empty) the text; the button
    // then takes no press but keeps the keyboard focus (it is inert, not disabled).
    void setBusy(bool busy, const QString& busyText = QString());
    bool isBusy() const { return m_busy; }
    // The text shown now (the busy text while busy).
    QString shownText() const;
    // A shadow under the button (a transparent colour: none).
    void setShadow(const QColor& color, double radius, QPointF offset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSpinner();
    double leadWidth() const;
    double contentWidth() const;
    double contentLeft() const;
    void attachShadow();

    Look m_look;
    bool m_busy = false;
    QString m_busyText;
    Spinner* m_spinner = nullptr;
    std::optional<ShadowSpec> m_shadowSpec;
    DropShadow* m_shadow = nullptr;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
