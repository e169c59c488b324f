#pragma once
// The strip of section letters at the trailing edge of the users list.

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {
class AnimatedValue;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// The vertical strip of section letters. Pressing or dragging reports the letter under the pointer
// (unless it is the highlighted one already); the strip shows a capsule while pressed.
class AlphaScrubber final : public QWidget {
    Q_OBJECT
public:
    explicit AlphaScrubber(QWidget* parent = nullptr);

    void setLetters(const QStringList& letters);
    // The tallest the strip may be: the letters close up so that all of them fit.
    void setAvailableHeight(int height);
    double pitch() const;
    const QStringList& letters() const { return m_letters; }
    void setHighlighted(const std::optional<QString>& letter);
    const std::optional<QString>& highlighted() const { return m_highlighted; }
    bool isDragging() const { return m_dragging; }

    // What the strip draws: every letter while they stand at least a legible distance apart; on a
    // shorter strip every few letters (always the first and the last) with a dot for each run left
    // out, so that no two letters touch. Each entry is a letter's index, or -1 for a dot, with the
    // centre of what is drawn (y in the strip's coordinates). Picking still reaches every letter.
    struct Mark {
        int index = -1;
        double centreY = 0.0;
    };
    QList<Mark> marks() const;
    // The nearest two drawn letters may stand, centre to centre.
    static constexpr double kLegibleGap = 13.0;

    QSize sizeHint() const override;

Q_SIGNALS:
    void letterSelected(const QString& letter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void track(double y);
    void setDragging(bool dragging);

    QStringList m_letters;
    int m_availableHeight = QWIDGETSIZE_MAX;
    std::optional<QString> m_highlighted;
    std::optional<QString> m_previousHighlighted;
    ui::AnimatedValue* m_highlightFade;  // 0 … 1 from the previous letter's highlight to the current one
    bool m_dragging = false;
    ui::AnimatedValue* m_dragAmount;
};

}  // namespace quillmoor::users
