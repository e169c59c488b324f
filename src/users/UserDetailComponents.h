#pragma once
// The pieces the user detail screen is built from: a titled card with a hover lift, an info row, a
// labelled switch row, a stat pill, a result banner, the hairline between rows, the role capsule
// and a text that wraps onto a limited number of lines.

#include "records/UserType.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
class Presence;
class Switch;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// Text in one font and colour, wrapped at word boundaries onto at most `maxLines` lines (the last
// one elided), or kept on one line and elided when `maxLines` is 1.
class WrappedText final : public QWidget {
    Q_OBJECT
public:
    WrappedText(const QString& text, QFont font, QColor color, int maxLines, Qt::Alignment alignment,
                QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setLineSpacing(double extra) { m_lineSpacing = extra; updateGeometry(); }
    void setTextFont(const QFont& font) { m_font = font; updateGeometry(); update(); }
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
    QStringList linesFor(int width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_alignment;
    double m_lineSpacing = 0.0;
};

// A rounded card: an icon tile and an upper-case title, a hairline, then its content. Hovering
// deepens its shadow.
class ProCard final : public QWidget {
    Q_OBJECT
public:
    ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QWidget* content() const { return m_content; }
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString m_title;
    QWidget* m_content;
    bool m_hovering = false;
    ui::AnimatedValue* m_hover;  // 0 … 1, eased over 0.2 s
    ui::DropShadow* m_shadow = nullptr;
};

// Icon, label (72 points wide) and a value at the trailing side on at most two lines.
class ProInfoRow final : public QWidget {
    Q_OBJECT
public:
    ProInfoRow(const QString& icon, const QString& label, const QString& value, QColor color,
               QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString label() const;
    QString value() const;

private:
    QLabel* m_label;
    WrappedText* m_value;
};

// An icon tile, a label with a description, and a switch. The switch shows `isOn` as read from
// the owner; a click hands the wanted value to `onChange` and the switch then reads the state back.
class ProToggleRow final : public QWidget {
    Q_OBJECT
public:
    ProToggleRow(const QString& icon, const QString& label, QColor activeColor, QWidget* parent = nullptr);
    void setState(bool isOn, const QString& description, bool isDisabled);
    void setOnChange(std::function<void(bool)> onChange) { m_onChange = std::move(onChange); }
    // Reads the state again after a change (the binding's getter).
    void setReadBack(std::function<bool()> readBack) { m_readBack = std::move(readBack); }

    ui::Switch* toggle() const { return m_switch; }
    QString label() const;
    QString description() const;
    bool isOn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_activeColor;
    QWidget* m_tile;
    QString m_icon;
    ui::AnimatedValue* m_tileOn;
    QLabel* m_label;
    QLabel* m_description;
    ui::Switch* m_switch;
    std::function<void(bool)> m_onChange;
    std::function<bool()> m_readBack;
};

// Icon, value (one line, elided) and caption, sharing a row's width with its siblings.
class StatPill final : public QWidget {
    Q_OBJECT
public:
    StatPill(const QString& value, const QString& label, const QString& icon, QWidget* parent = nullptr);
    QString value() const;
    QString label() const;
    QString icon() const;

private:
    ui::SymbolLabel* m_icon;
    WrappedText* m_value;
    QLabel* m_label;
};

// A green success or red error strip with its symbol and message.
class FeedbackBanner final : public QWidget {
    Q_OBJECT
public:
    FeedbackBanner(bool isError, QWidget* parent = nullptr);
    void setMessage(const QString& message);
    // Shows or hides the banner: it slides down from above its place while fading in, and back out
    // (at once while animations are off). isVisible() stays true until it has left.
    void setShown(bool shown);
    bool isShown() const;
    QString message() const;
    bool isError() const { return m_isError; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isError;
    QLabel* m_message;
    ui::Presence* m_presence;
};

// The hairline between two rows.
class RowDivider final : public QWidget {
    Q_OBJECT
public:
    explicit RowDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The role capsule as a widget.
class RoleBadge final : public QWidget {
    Q_OBJECT
public:
    explicit RoleBadge(UserType type, QWidget* parent = nullptr);
    UserType type() const { return m_type; }
    QString label() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UserType m_type;
};

}  // namespace quillmoor::users
