#pragma once
// Text in one font and colour, wrapped at word boundaries onto at most `maxLines` lines (the last
// one elided), or kept on one line and elided when `maxLines` is 1. Each line shows isolated
// (wire::isolated): text from the service cannot reorder itself or what stands around it. What is laid
// out is bounded (wire::bounded: to wire::kShownLine on one line, wire::kShownBlock on more); text()
// keeps the text as given.

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace quillmoor::ui {

// `text` laid out in lines of `width` at word boundaries (or anywhere when a word is too long), at
// most `maxLines` of them, each trimmed; the last one takes the rest of the text, elided. What is laid
// out is bounded as WrappedText bounds it.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines);

class WrappedText final : public QWidget {
    Q_OBJECT
public:
    WrappedText(const QString& text, QFont font, QColor color, int maxLines, Qt::Alignment alignment,
                QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setLineSpacing(double extra) { m_lineSpacing = extra; updateGeometry(); }
    void setTextFont(const QFont& font) { m_font = font; updateGeometry(); update(); }
    void setTextColor(const QColor& color) { m_color = color; update(); }
    const QFont& textFont() const { return m_font; }
    // Shown lines at the current width.
    QStringList lines() const { return linesFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString laidOut() const;
    QStringList linesFor(int width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_alignment;
    double m_lineSpacing = 0.0;
};

}  // namespace quillmoor::ui
