#pragma once
// Small controls of the users sidebar: a tile of the admin tools grid, a filter chip (role and
// status), and the letter scrubber at the trailing edge of the list.

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// An icon tile, the tool's name (up to two lines) and a hover response: tint, outline, coloured
// shadow and a slight growth. Fills its grid column; at least 48 points high.
class ToolGridChip final : public QAbstractButton {
    Q_OBJECT
public:
    ToolGridChip(QString icon, QString label, QColor color, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // Transparent margin around the tile (room for the hover growth); layouts subtract it.
    static constexpr int kMargin = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    int labelLines(int width) const;

    QString m_icon;
    QString m_label;
    QColor m_color;
    bool m_hovered = false;
    ui::AnimatedValue* m_hover;
    ui::DropShadow* m_shadow = nullptr;
};

// A capsule chip: its text in the tertiary colour on the surface colour, or in its own colour on a
// tint of it while selected. Clicking runs the button's `clicked`.
class UserListFilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    UserListFilterChip(QString label, QColor color, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_selected = false;
    ui::AnimatedValue* m_selection;
};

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
