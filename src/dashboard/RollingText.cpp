/*
 * Animates a text change as a vertical roll painted into its owner widget. rollTo keeps the old
 * string and drives an AnimatedValue from 0 to 1 under the spring, and each value change repaints
 * the owner; setText jumps without rolling. paint draws the old text sliding up and fading out
 * while the new text rises from below, character by character when both elided strings have the
 * same length.
 */
#include "dashboard/RollingText.h"

#include "ui/AnimatedValue.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace quillmoor::dashboard {

RollingText::RollingText(QWidget* owner, ui::Spring spring)
    : QObject(owner), m_spring(spring), m_roll(new ui::AnimatedValue(1.0, this)) {
    // The owner repaints on every animation step, and paint reads the current value.
    connect(m_roll, &ui::AnimatedValue::valueChanged, owner, qOverload<>(&QWidget::update));
}

void RollingText::setText(const QString& text) {
    m_text = text;
    m_previous.clear();
    // Setting 1 directly sends paint down its still branch.
    m_roll->setValue(1.0);
}

void RollingText::rollTo(const QString& text) {
    // Rolling to the text already shown does nothing, so an unchanged value never restarts the
    // roll.
    if (text == m_text)
        return;
    m_previous = m_text;
    m_text = text;
    m_roll->setValue(0.0);
    m_roll->springTo(1.0, m_spring);
}

bool RollingText::isRolling() const { return m_roll->isRunning(); }

double RollingText::progress() const { return m_roll->value(); }

QString RollingText::previousText() const { return isRolling() ? m_previous : QString(); }

void RollingText::paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
                        const QColor& color) const {
    const QFontMetricsF metrics(font);
    // Centres the line box vertically in rect and puts the baseline one ascent below its top.
    const double baseline = rect.top() + (rect.height() - metrics.height()) / 2.0 + metrics.ascent();
    const auto left = [&](const QString& text) {
        const double width = metrics.horizontalAdvance(text);
        if (alignment & Qt::AlignRight)
            return rect.right() - width;
        if (alignment & Qt::AlignHCenter)
            return rect.left() + (rect.width() - width) / 2.0;
        return rect.left();
    };
    // Both strings are elided to the rect's width before their lengths are compared, so the
    // per-character path compares what is actually drawn.
    const QString now = metrics.elidedText(m_text, Qt::ElideRight, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const double roll = progress();
    const double base = painter.opacity();
    // The still state: the roll is done, or there is no previous text.
    if (roll >= 1.0 || m_previous.isEmpty()) {
        painter.drawText(QPointF(left(now), baseline), now);
        painter.restore();
        return;
    }
    const QString before = metrics.elidedText(m_previous, Qt::ElideRight, rect.width());
    // Each text travels 60% of the rect's height: a 20-point rect moves it 12 points.
    const double distance = rect.height() * 0.6;
    const double in = std::clamp(roll, 0.0, 1.0);
    // The clip reaches one travel distance above and below the rect and intersects any existing
    // clip, so sliding text is cut beyond that band.
    painter.setClipRect(rect.adjusted(0.0, -distance, 0.0, distance), Qt::IntersectClip);
    const auto draw = [&](const QString& text, qsizetype from, qsizetype count, double x0, double dy, double opacity) {
        if (opacity <= 0.0)
            return;
        painter.setOpacity(base * opacity);
        // The x offset is the advance of the preceding characters, so a single character lands
        // where it would in the whole string.
        painter.drawText(QPointF(x0 + metrics.horizontalAdvance(text.left(from)), baseline + dy), text.mid(from, count));
    };
    const double xNow = left(now), xBefore = left(before);
    // When the lengths differ, the whole strings roll: going from 99 to 100 rolls every character.
    if (now.size() != before.size()) {
        draw(before, 0, before.size(), xBefore, -distance * roll, 1.0 - in);
        draw(now, 0, now.size(), xNow, distance * (1.0 - roll), in);
    } else {
        // Character by character: the ones that stay are drawn still, the others roll.
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) {
                draw(now, i, 1, xNow, 0.0, 1.0);
            } else {
                draw(before, i, 1, xBefore, -distance * roll, 1.0 - in);
                draw(now, i, 1, xNow, distance * (1.0 - roll), in);
            }
        }
    }
    painter.restore();
}

}  // namespace quillmoor::dashboard

#include "moc_RollingText.cpp"
