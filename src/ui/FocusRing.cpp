/*
 * Paints a keyboard focus ring only while the widget holds a focus that the keyboard gave it. The
 * constructor filters the widget's events: FocusIn sets m_fromKeyboard from the focus reason,
 * while FocusOut and mouse presses clear it. paint() draws only while isShown() holds, and records
 * where it drew for lastPainted(). giveKeyboardFocus() sets the flag and the file-wide s_giving
 * marker around setFocus, so that the filter counts that handover as keyboard focus.
 */
#include "ui/FocusRing.h"

#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/KeyboardFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace quillmoor::ui {

namespace {
// True only while setFocus runs inside giveKeyboardFocus; the FocusIn filter reads it through
// givingKeyboardFocus() and then ignores holdsStrayFocus.
bool s_giving = false;
}  // namespace

FocusRing::FocusRing(QWidget* widget) : QObject(widget), m_widget(widget) {
    installKeyboardRules();
    widget->installEventFilter(this);
}

QColor FocusRing::color() { return withOpacity(SystemColor::blue(), 0.85); }

FocusRing* FocusRing::of(const QWidget* widget) {
    return widget ? widget->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FocusRing::giveKeyboardFocus(QWidget* widget) {
    // The flag is set before setFocus. If the window is inactive, the later FocusIn carries
    // ActiveWindowFocusReason, which leaves the flag as it is, so the ring shows then.
    if (FocusRing* ring = of(widget))
        ring->m_fromKeyboard = true;
    s_giving = true;
    widget->setFocus(Qt::TabFocusReason);
    s_giving = false;
    widget->update();
}

bool FocusRing::givingKeyboardFocus() { return s_giving; }

bool FocusRing::isShown() const { return m_fromKeyboard && m_widget->hasFocus(); }

void FocusRing::showOnFocus() {
    if (m_fromKeyboard || !m_widget->hasFocus())
        return;
    m_fromKeyboard = true;
    m_widget->update();
}

void FocusRing::paint(QPainter& painter, const QRectF& shape, double radius, const QRectF& content,
                      const QString& part) const {
    if (!isShown())
        return;
    const QTransform& world = painter.worldTransform();
    // Mapped through the world transform so that lastPainted() gives widget coordinates; an
    // invalid `content` is recorded as an empty rectangle.
    m_painted = {dynamic_cast<QWidget*>(painter.device()), world.mapRect(shape),
                 content.isValid() ? world.mapRect(content) : QRectF(), part};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(), kWidth));
    // The pen straddles the path, so insetting by half the width keeps the stroke inside `shape`:
    // with kWidth 2 and radius 8, the path is inset by 1 with radius 7, and the radius never goes
    // below 0.
    const double inset = kWidth / 2.0;
    painter.drawPath(roundedRectPath(shape.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset)));
    painter.restore();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // Not when Qt hands on the focus of a control that a click took away.
            m_fromKeyboard = givingKeyboardFocus() || !holdsStrayFocus(m_widget);
            break;
        case Qt::ShortcutFocusReason: m_fromKeyboard = true; break;
        // The window came back, or a menu closed: the focus returns as it was given.
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason: break;
        default: m_fromKeyboard = false; break;
        }
        m_widget->update();
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Deactivation or a popup keeps the flag, so the ring comes back with the focus.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_fromKeyboard = false;
        m_widget->update();
        break;
    }
    // A click clears the ring even when the widget keeps the focus.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_fromKeyboard) {
            m_fromKeyboard = false;
            m_widget->update();
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillmoor::ui

#include "moc_FocusRing.cpp"
