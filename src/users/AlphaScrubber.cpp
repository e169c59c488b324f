/*
 * Draws the letter strip and turns presses and drags on it into letter picks. The spacing between
 * letters comes from UserListLogic, given the letter count and the available height. sizeHint,
 * marks() and painting all read it through pitch(), so a change of letters or height must update
 * geometry before the next paint. Two animated values drive the look: one fades the highlight from
 * the previous letter to the current one, the other fades in the capsule while the pointer is
 * down. On a short strip marks() folds runs of letters into dots, and the paint pass still draws
 * any lit letter that was folded.
 */
#include "users/AlphaScrubber.h"

#include "ui/AnimatedValue.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListLogic.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

AlphaScrubber::AlphaScrubber(QWidget* parent)
    : QWidget(parent), m_highlightFade(new ui::AnimatedValue(1.0, this)), m_dragAmount(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each tick of either animation repaints the strip; qOverload picks the no-argument update().
    connect(m_dragAmount, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_highlightFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void AlphaScrubber::setLetters(const QStringList& letters) {
    // An equal list returns early, so the size and paint are left alone.
    if (letters == m_letters)
        return;
    m_letters = letters;
    updateGeometry();
    // Takes the new height at once, instead of waiting for a layout pass to apply the hint.
    resize(sizeHint());
    update();
}

void AlphaScrubber::setHighlighted(const std::optional<QString>& letter) {
    if (letter == m_highlighted)
        return;
    // The old letter is kept so paint can fade it out while the new one fades in; the fade
    // restarts at 0 and climbs to 1 over 0.12 s, also when the highlight is cleared.
    m_previousHighlighted = m_highlighted;
    m_highlighted = letter;
    m_highlightFade->setValue(0.0);
    m_highlightFade->animateTo(1.0, 0.12);
    update();
}

void AlphaScrubber::setAvailableHeight(int height) {
    if (height == m_availableHeight)
        return;
    // A new height changes pitch(), so the hint and every letter's position move with it.
    m_availableHeight = height;
    updateGeometry();
    update();
}

double AlphaScrubber::pitch() const {
    return UserListLogic::scrubberPitch(int(m_letters.size()), double(m_availableHeight));
}

QSize AlphaScrubber::sizeHint() const {
    const double height = UserListLogic::scrubberHeight(int(m_letters.size()), pitch());
    // One cell wide plus 2 px each side, since letters are drawn from x = 2; the height is rounded
    // up.
    return {int(UserListLogic::kScrubberCell + 4), int(std::ceil(height))};
}

void AlphaScrubber::setDragging(bool dragging) {
    // Only a change starts the 0.18 s capsule fade, so repeated drag positions do not restart it.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    m_dragAmount->animateTo(dragging ? 1.0 : 0.0, 0.18);
}

void AlphaScrubber::track(double y) {
    setDragging(true);
    // scrubberPick also gets the highlighted letter, and a signal goes out only when it returns a
    // letter.
    if (const auto letter = UserListLogic::scrubberPick(y, m_letters, m_highlighted, pitch()))
        Q_EMIT letterSelected(*letter);
}

void AlphaScrubber::mousePressEvent(QMouseEvent* event) {
    // Only the left button picks, but the event is accepted for any button, so it does not travel
    // on to the parent.
    if (event->button() == Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseMoveEvent(QMouseEvent* event) {
    // buttons() is the held set; button() is NoButton during a move.
    if (event->buttons() & Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends the drag, whichever button it was.
    setDragging(false);
    event->accept();
}

QList<AlphaScrubber::Mark> AlphaScrubber::marks() const {
    const int n = int(m_letters.size());
    const double step = pitch();
    const double half = UserListLogic::scrubberCellHeight(step) / 2.0;
    // Centre of letter k: top padding, k pitches down, then half a cell.
    const auto centreOf = [&](int k) { return UserListLogic::kScrubberPadding + k * step + half; };
    QList<Mark> marks;
    if (n == 0)
        return marks;
    // Letters at least kLegibleGap apart: every one is shown and there are no dots.
    if (step >= kLegibleGap) {
        for (int k = 0; k < n; ++k)
            marks.append({k, centreOf(k)});
        return marks;
    }
    // Letters far enough apart for a dot between them as well.
    constexpr double kFoldedGap = 2.0 * kLegibleGap - 4.0;
    // Shown letters stand at least kFoldedGap apart, two letters at the least; e.g. step 8 gives
    // ceil(22 / 8) = 3.
    const int stride = std::max(2, int(std::ceil(kFoldedGap / step)));
    QList<int> shown;
    // The loop stops short of the last letter, which is added below.
    for (int k = 0; k < n - 1; k += stride)
        shown.append(k);
    // The last letter always shows ("#" closes the list): it replaces a letter too close above it.
    if (!shown.isEmpty() && shown.size() > 1 && (n - 1 - shown.last()) * step < kLegibleGap)
        shown.removeLast();
    // Adds the last letter unless the stride already landed on it; with one letter the loop adds
    // nothing and this is the only mark.
    if (shown.isEmpty() || shown.last() != n - 1)
        shown.append(n - 1);
    for (int i = 0; i < shown.size(); ++i) {
        // A dot only where at least one letter is skipped and the pair is kFoldedGap or more
        // apart; n = 9, step 8 gives 0, 3, 6, 8, and 6 to 8 (16 px) gets no dot.
        if (i > 0 && shown[i] - shown[i - 1] >= 2 && (shown[i] - shown[i - 1]) * step >= kFoldedGap)
            marks.append({-1, (centreOf(shown[i - 1]) + centreOf(shown[i])) / 2.0});
        marks.append({shown[i], centreOf(shown[i])});
    }
    return marks;
}

void AlphaScrubber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The capsule shows only while the press amount is above 0, with fill and outline scaled by
    // it; the half-pixel inset keeps the outline inside the widget.
    const double d = std::clamp(m_dragAmount->value(), 0.0, 1.0);
    if (d > 0.0) {
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillRounded(p, r, capsuleRadius(r), surface(0.95 * d), hairline(d));
    }
    const QFont f = roundedFont(10, QFont::Bold);
    const double fade = std::clamp(m_highlightFade->value(), 0.0, 1.0);
    // The current letter follows the fade, the previous one 1 − fade; e.g. at fade 0.25 the new
    // letter is a quarter lit, the old three quarters.
    const auto litAmount = [&](const QString& letter) {
        return m_highlighted && *m_highlighted == letter                   ? fade
               : m_previousHighlighted && *m_previousHighlighted == letter ? 1.0 - fade
                                                                           : 0.0;
    };
    const double step = pitch();
    const double cell = UserListLogic::kScrubberCell;
    // The circle behind a lit letter is never taller than the room between two letters.
    const double circle = std::min(cell, std::max(step, kLegibleGap));
    const auto paintLetter = [&](int k, double centreY) {
        const double lit = litAmount(m_letters[k]);
        if (lit > 0.0) {
            p.setPen(Qt::NoPen);
            p.setBrush(purple(0.18 * lit));
            p.drawEllipse(QPointF(2.0 + cell / 2.0, centreY), circle / 2.0, circle / 2.0);
        }
        p.setFont(f);
        p.setPen(mixColor(textTertiary(), purple(), lit));
        p.drawText(QRectF(2.0, centreY - cell / 2.0, cell, cell), Qt::AlignCenter | Qt::TextSingleLine, m_letters[k]);
    };
    // Records which letters the marks drew, so the second pass skips them.
    QList<bool> drawn(m_letters.size(), false);
    for (const Mark& mark : marks()) {
        // Index −1 is a dot: a point of radius 1.5 px in the tertiary text colour.
        if (mark.index < 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(textTertiary());
            p.drawEllipse(QPointF(2.0 + cell / 2.0, mark.centreY), 1.5, 1.5);
            continue;
        }
        drawn[mark.index] = true;
        paintLetter(mark.index, mark.centreY);
    }
    // A letter picked between the ones shown still lights up in its own place while it is lit.
    for (qsizetype k = 0; k < m_letters.size(); ++k) {
        // Same centre formula as marks(), so a folded letter lights at its own place.
        if (!drawn[k] && litAmount(m_letters[k]) > 0.0)
            paintLetter(int(k), UserListLogic::kScrubberPadding + k * step + UserListLogic::scrubberCellHeight(step) / 2.0);
    }
}

}  // namespace quillmoor::users

#include "moc_AlphaScrubber.cpp"
