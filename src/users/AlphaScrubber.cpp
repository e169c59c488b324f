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
    connect(m_dragAmount, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_highlightFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void AlphaScrubber::setLetters(const QStringList& letters) {
    if (letters == m_letters)
        return;
    m_letters = letters;
    updateGeometry();
    resize(sizeHint());
    update();
}

void AlphaScrubber::setHighlighted(const std::optional<QString>& letter) {
    if (letter == m_highlighted)
        return;
    m_previousHighlighted = m_highlighted;
    m_highlighted = letter;
    m_highlightFade->setValue(0.0);
    m_highlightFade->animateTo(1.0, 0.12);
    update();
}

void AlphaScrubber::setAvailableHeight(int height) {
    if (height == m_availableHeight)
        return;
    m_availableHeight = height;
    updateGeometry();
    update();
}

double AlphaScrubber::pitch() const {
    return UserListLogic::scrubberPitch(int(m_letters.size()), double(m_availableHeight));
}

QSize AlphaScrubber::sizeHint() const {
    const double height = UserListLogic::scrubberHeight(int(m_letters.size()), pitch());
    return {int(UserListLogic::kScrubberCell + 4), int(std::ceil(height))};
}

void AlphaScrubber::setDragging(bool dragging) {
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    m_dragAmount->animateTo(dragging ? 1.0 : 0.0, 0.18);
}

void AlphaScrubber::track(double y) {
    setDragging(true);
    if (const auto letter = UserListLogic::scrubberPick(y, m_letters, m_highlighted, pitch()))
        Q_EMIT letterSelected(*letter);
}

void AlphaScrubber::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseReleaseEvent(QMouseEvent* event) {
    setDragging(false);
    event->accept();
}

void AlphaScrubber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::clamp(m_dragAmount->value(), 0.0, 1.0);
    if (d > 0.0) {
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillRounded(p, r, capsuleRadius(r), surface(0.95 * d), hairline(d));
    }
    const QFont f = roundedFont(10, QFont::Bold);
    const double step = pitch();
    const double cellHeight = UserListLogic::scrubberCellHeight(step);
    for (qsizetype k = 0; k < m_letters.size(); ++k) {
        const QRectF cell(2.0, UserListLogic::kScrubberPadding + k * step, UserListLogic::kScrubberCell, cellHeight);
        const double fade = std::clamp(m_highlightFade->value(), 0.0, 1.0);
        const double lit = m_highlighted && *m_highlighted == m_letters[k]                   ? fade
                           : m_previousHighlighted && *m_previousHighlighted == m_letters[k] ? 1.0 - fade
                                                                                               : 0.0;
        if (lit > 0.0) {
            p.setPen(Qt::NoPen);
            p.setBrush(purple(0.18 * lit));
            p.drawEllipse(cell);
        }
        p.setFont(f);
        p.setPen(mixColor(textTertiary(), purple(), lit));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, m_letters[k]);
    }
}

}  // namespace quillmoor::users
