#pragma once
// Text in one font and colour, wrapped onto lines of the widget's width: between words, and inside a
// word only where the word alone is wider than the line, so no text asks for more width than it is
// given (an address or a number of a hundred characters without a space breaks like any other). At
// most `maxLines` lines, the last one elided (0: as many lines as the text needs), or one line,
// elided, when `maxLines` is 1. Its height follows its width; its minimum width never depends on the
// text, and its preferred width is the text's on one line, at most about 80 characters. The text lies
// inside the widget's contents margins.
//
// Each line shows isolated (wire::isolated): text from the service cannot reorder itself or what
// stands around it. What is laid out is bounded (wire::bounded: to wire::kShownLine on one line,
// wire::kShownBlock on more); text() keeps the text as given.
//
// A selectable text (setSelectable) is selected with the mouse, as a label's is: a drag selects, a
// double click takes a word; Copy (its keys or the context menu) copies what shows selected. It then
// takes the focus by a click, never by Tab.

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;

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
    ~WrappedText() override;
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setLineSpacing(double extra);
    void setTextFont(const QFont& font);
    void setTextColor(const QColor& color) { m_color = color; update(); }
    const QFont& textFont() const { return m_font; }
    // Shown lines at the current width (inside the contents margins).
    QStringList lines() const;

    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    // What shows selected, as Copy puts it on the clipboard: the lines' characters without the
    // direction controls, a line break where the text has one, the spaces a wrap fell on.
    QString selectedText() const;
    void selectAll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One shown line: its text as laid out (before isolation) and what the wrap after it fell on
    // ("" inside a word, the spaces between two words, "\n" at a line break).
    struct Line {
        QString text;
        QString after;
    };
    // A place in the shown lines: a line and a position in its isolated text.
    struct Spot {
        int line = 0;
        int position = 0;
        friend bool operator<(const Spot& a, const Spot& b) {
            return a.line != b.line ? a.line < b.line : a.position < b.position;
        }
        friend bool operator==(const Spot& a, const Spot& b) { return a.line == b.line && a.position == b.position; }
    };
    // The lines at one width, and (for painting and the mouse) each one's layout.
    struct Shown {
        int width = -1;
        std::vector<Line> lines;
        std::vector<std::unique_ptr<QTextLayout>> layouts;
    };

    QString laidOut() const;
    std::vector<Line> linesFor(int width) const;
    const std::vector<Line>& linesAt(int width) const;
    const Shown& shownNow() const;
    double lineHeight() const;
    double firstLineTop(qsizetype lines) const;
    Spot spotAt(const QPointF& point) const;
    bool hasSelection() const { return !(m_anchor == m_cursor); }
    void clearSelection();
    void copySelection() const;
    void laidOutAgain();

    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_alignment;
    double m_lineSpacing = 0.0;
    bool m_selectable = false;
    Spot m_anchor;
    Spot m_cursor;
    // The lines at the widget's width, with their layouts, and at the width a layout last measured.
    mutable Shown m_shown;
    mutable Shown m_measured;
    mutable int m_preferredWidth = -1;
};

}  // namespace quillmoor::ui
