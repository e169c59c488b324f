#pragma once
// One line of text that first shrinks (down to a minimum scale of its size) and then is cut short.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace quillmoor::demo {

class ShrinkText final : public QWidget {
    Q_OBJECT
public:
    ShrinkText(const QString& text, QFont font, QColor color, double minimumScale, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    // The point size used at the current width.
    double shownSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_minimumScale;
};

}  // namespace quillmoor::demo
