#pragma once
// The print-on-demand screens' painted button: the kit's painted button with the content centred
// (symbol 8 points before the text), always as wide as its place, a plain button (no press
// highlight), faded while disabled, with a 16-point spinner in place of the symbol while busy. Its size and layout keep
// the screens' measure of text in whole pixels.

#include "ui/PaintedButton.h"

#include <optional>

namespace quillmoor::printondemand {

class PodButton final : public ui::PaintedButton {
    Q_OBJECT
public:
    struct Style {
        QColor fillFrom;
        QColor fillTo;  // invalid: plain fill
        QColor stroke = Qt::transparent;
        QColor foreground = Qt::white;
        double cornerRadius = 16;
        int verticalPadding = 13;
        int horizontalPadding = 16;
        double iconSize = 13;
        int textSize = 14;
        QFont::Weight textWeight = QFont::DemiBold;
        std::optional<QColor> shadow;  // coloured shadow under the button
        double shadowRadius = 10;
        double shadowY = 4;
    };
    PodButton(const QString& icon, const QString& text, const Style& style, QWidget* parent = nullptr);

    void setStyle(const Style& style);
    const Style& buttonStyle() const { return m_style; }
    void setIcon(const QString& icon);
    void setLabel(const QString& text);
    QString label() const { return look().text; }
    // Spinner instead of the symbol; the text stays (the owner sets a busy text itself).
    void setBusy(bool busy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    Look lookFor(const QString& icon, const QString& text) const;

    Style m_style;
};

}  // namespace quillmoor::printondemand
