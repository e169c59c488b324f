#pragma once
// A capsule with an optional leading symbol or dot, a text and a tint behind (and optionally an outline
// around) them.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace quillmoor::demo {

struct BadgeStyle {
    QString symbol;             // symbol name, or empty
    double symbolSize = 9;
    double dot = 0;             // diameter of a leading dot (instead of a symbol), 0 for none
    double textSize = 10;
    QFont::Weight weight = QFont::Bold;
    double spacing = 3;
    double hInset = 7;
    double vInset = 3;
    double fillOpacity = 0.12;
    double outlineOpacity = 0;  // 0: no outline
};

class DemoBadge final : public QWidget {
    Q_OBJECT
public:
    DemoBadge(const QString& text, QColor color, BadgeStyle style, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QString symbol() const { return m_style.symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    BadgeStyle m_style;
};

}  // namespace quillmoor::demo
