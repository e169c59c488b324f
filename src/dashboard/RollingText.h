#pragma once
// A figure whose changes roll like a counter: the characters that changed move up and fade out while
// their successors rise from below and fade in; characters that stay keep their place (texts of
// different lengths roll whole). The owner widget is repainted while a roll runs and paints the text
// with paint(). While animations are off a new text shows at once.

#include "ui/Spring.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QWidget;

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::dashboard {

class RollingText final : public QObject {
    Q_OBJECT
public:
    RollingText(QWidget* owner, ui::Spring spring);

    const QString& text() const { return m_text; }
    // Shows `text` at once.
    void setText(const QString& text);
    // Rolls from the text shown to `text` (nothing when they are equal).
    void rollTo(const QString& text);

    bool isRolling() const;
    // 0 when a roll starts, 1 at rest (the spring may overshoot a little).
    double progress() const;
    // The text rolling out while a roll runs, else nothing.
    QString previousText() const;

    // Paints the text (elided to the rectangle's width) in `rect`, vertically centred, aligned left,
    // right or centred by `alignment`; a running roll moves the changed characters by 0.6 of the
    // rectangle's height.
    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
               const QColor& color) const;

private:
    QString m_text;
    QString m_previous;
    ui::Spring m_spring;
    ui::AnimatedValue* m_roll;
};

}  // namespace quillmoor::dashboard
