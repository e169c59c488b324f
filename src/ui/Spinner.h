#pragma once
// The indeterminate progress spinner: eight spokes fading round a circle, one turn per second. It
// ticks on the shared frame clock while visible; with animations off it shows a still frame.

#include <QColor>
#include <QWidget>

namespace quillmoor::ui {

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr, int diameter = 20, QColor color = Qt::white);

    void setColor(const QColor& color);
    void setDiameter(int diameter);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QObject* m_ticks = nullptr;  // the clock's subscription while shown
    int m_diameter;
    QColor m_color;
    double m_phase = 0.0;
};

}  // namespace quillmoor::ui
