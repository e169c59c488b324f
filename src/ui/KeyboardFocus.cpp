#include "ui/KeyboardFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace quillmoor::ui {

namespace {

const char* const kInertProperty = "quillmoorInert";

// Swallows what would press the control; everything else passes.
class InertFilter final : public QObject {
public:
    explicit InertFilter(QWidget* widget) : QObject(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isInert(static_cast<QWidget*>(watched)))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Select: return true;
            default: return false;
            }
        default: return false;
        }
    }
};

}  // namespace

void setInert(QWidget* widget, bool inert) {
    if (!widget || isInert(widget) == inert)
        return;
    // The filter is no QObject subclass with meta-object of its own, so look for it by its C++ type
    // (findChild would take any child for it).
    const QObjectList& children = widget->children();
    const bool filtered = std::any_of(children.cbegin(), children.cend(),
                                      [](QObject* child) { return dynamic_cast<InertFilter*>(child) != nullptr; });
    if (!filtered)
        widget->installEventFilter(new InertFilter(widget));
    widget->setProperty(kInertProperty, inert);
    // A press that was under way when the control went busy never completes.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && inert)
        button->setDown(false);
    widget->update();
}

bool isInert(const QWidget* widget) { return widget && widget->property(kInertProperty).toBool(); }

bool looksEnabled(const QWidget* widget) { return widget->isEnabled() && !isInert(widget); }

namespace {

// Brings the focused widget inside `area` into view, if there is one.
void showFocus(QScrollArea* area, int margin) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !area->widget() || !area->widget()->isAncestorOf(focus))
        return;
    // Laid out first: a sheet that has just opened, or content that has just changed, may not have
    // its final places yet. Only as far as the area scrolls: a widget taller than the view shows
    // its top.
    QPointer<QScrollArea> guarded(area);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (guarded && QApplication::focusWidget() == focus)
        guarded->ensureWidgetVisible(focus, margin, margin);
}

// Follows the content's size: content that grows or shrinks above the focused widget (a status
// change, a banner) would otherwise carry it out of view.
class ContentWatcher final : public QObject {
public:
    ContentWatcher(QScrollArea* area, int margin) : QObject(area), m_area(area), m_margin(margin) {}

    // Keeps `widget` in view instead of the focus until the focus moves.
    void pin(QWidget* widget, int margin) {
        m_pinned = widget;
        m_pinMargin = margin;
    }
    void unpin() { m_pinned = nullptr; }
    // Brings the pinned widget, else the focused one, into view.
    void show() {
        if (m_pinned && m_area->widget() && m_area->widget()->isAncestorOf(m_pinned) && !m_pinned->isHidden()) {
            QPointer<QScrollArea> guarded(m_area);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (guarded && m_pinned)
                guarded->ensureWidgetVisible(m_pinned, 0, m_pinMargin);
            return;
        }
        showFocus(m_area, m_margin);
    }

    void watch(QWidget* content) {
        if (content == m_content)
            return;
        if (m_content)
            m_content->removeEventFilter(this);
        m_content = content;
        if (content)
            content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_content && event->type() == QEvent::Resize && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                show();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
    int m_margin;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_pinned;
    int m_pinMargin = 0;
    bool m_queued = false;
};

}  // namespace

void scrollToFocus(QScrollArea* area, int margin) {
    area->setFocusPolicy(Qt::NoFocus);
    auto* watcher = new ContentWatcher(area, margin);
    watcher->watch(area->widget());
    // Held as a plain object: while the area is being destroyed (its widget part moves the focus away)
    // it is no scroll area any more, and the cast below says so.
    QPointer<QObject> guarded(area);
    QObject::connect(qApp, &QApplication::focusChanged, area, [guarded, watcher, margin](QWidget*, QWidget* now) {
        auto* scroll = qobject_cast<QScrollArea*>(guarded.data());
        if (!scroll || !now)
            return;
        // The content may have been set after this call.
        watcher->watch(scroll->widget());
        watcher->unpin();
        showFocus(scroll, margin);
    });
}

void showUntilFocusMoves(QScrollArea* area, QWidget* widget, int margin) {
    if (!area || !widget)
        return;
    for (QObject* child : area->children()) {
        if (auto* watcher = dynamic_cast<ContentWatcher*>(child)) {
            watcher->pin(widget, margin);
            watcher->show();
            return;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->ensureWidgetVisible(widget, 0, margin);
}

void chainTabOrder(const QList<QWidget*>& widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace quillmoor::ui
