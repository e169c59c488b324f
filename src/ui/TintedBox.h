#pragma once
// A container painted as a rounded rectangle (or capsule with radius < 0) with a fill and a ring.

#include <QColor>
#include <QWidget>

namespace quillmoor::ui {

class TintedBox : public QWidget {
    Q_OBJECT
public:
    TintedBox(QColor fill, QColor stroke, double radius, QWidget* parent = nullptr);
    void setColors(const QColor& fill, const QColor& stroke);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_stroke;
    double m_radius;
};

// The "Refreshing…" strip of a list screen over the rows it is reloading: a spinner and the text on
// a flat tint, as wide as the screen.
TintedBox* makeRefreshingStrip(const QColor& tint, const QColor& spinnerColor, int spinnerSize, QWidget* parent);

}  // namespace quillmoor::ui
