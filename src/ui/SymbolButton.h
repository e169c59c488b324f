#pragma once
// A clickable symbol: the glyph in a fixed frame, optionally on a rounded fill with a 1-point
// outline, optionally rotated. Shows the pointing hand while hovered; takes the focus by Tab and
// shows the focus ring while it has it from the keyboard.

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {

class FocusRing;

class SymbolButton final : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(QString symbol, double pointSize, QColor color, QSize frame, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Fill and outline behind the symbol (transparent: none); a radius of half the side is a circle.
    void setBackground(const QColor& fill, double cornerRadius, const QColor& stroke = Qt::transparent);
    void setRotation(double degrees);
    double rotation() const { return m_rotation; }

    QSize sizeHint() const override { return m_frame; }
    QSize minimumSizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_pointSize;
    QColor m_color;
    QSize m_frame;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    double m_radius = 0.0;
    double m_rotation = 0.0;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
