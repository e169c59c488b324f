#include "ui/FocusPages.h"
#include "ui/KeyboardFocus.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

// The pages that keep the keyboard's focus in view (scrollToFocus) and what a key or a report pins
// there (showUntilFocusMoves); the keyboard rules (KeyboardFocus.cpp) tell them when a key acted and
// when the user scrolled.

namespace quillmoor::ui {

using pages::kKeyScrollProperty;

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

// Keeps in view, while the content settles around it, what the user has just acted on or been told:
// the control a key was pressed on (its own change may move it: a status that changes the cards above
// it), or a widget that reports an outcome (a banner). Until the focus moves or the user scrolls. A
// change of the content that nobody asked for here (figures arriving, another width) moves nothing.
class ContentWatcher final : public QObject {
public:
    ContentWatcher(QScrollArea* area, int margin)
        : QObject(area), m_area(area), m_viewport(area->viewport()), m_focusMargin(margin) {
        m_viewport->installEventFilter(this);
    }

    void pin(QWidget* widget, int margin) {
        m_pinned = widget;
        m_pinMargin = margin;
        m_pinnedFocus = false;
    }
    // Keeps the focused control in view (a key was pressed on it).
    void pinFocus(QWidget* focus) {
        if (m_pinned == focus && m_pinnedFocus)
            return;
        m_pinned = focus;
        m_pinMargin = m_focusMargin;
        m_pinnedFocus = true;
    }
    void unpin() { m_pinned = nullptr; }
    int focusMargin() const { return m_focusMargin; }
    // Brings the pinned widget into view while it shows; forgets it once it has gone.
    void show() {
        if (!m_pinned)
            return;
        if (!m_area->widget() || !m_area->widget()->isAncestorOf(m_pinned) || m_pinned->isHidden() ||
            (m_pinnedFocus && !m_pinned->hasFocus())) {
            m_pinned = nullptr;
            return;
        }
        QPointer<QScrollArea> guarded(m_area);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (guarded && m_pinned)
            guarded->ensureWidgetVisible(m_pinned, m_pinnedFocus ? m_pinMargin : 0, m_pinMargin);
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
        if (watched == m_content && event->type() == QEvent::Resize && m_pinned && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                show();
            });
        } else if (event->type() == QEvent::Wheel && watched == m_viewport) {
            // The user takes the page elsewhere.
            unpin();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
    // Held from the start: the viewport still sends its events while the area is being destroyed
    // (its children go first), when the area may no longer be asked for anything.
    QPointer<QWidget> m_viewport;
    int m_focusMargin;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_pinned;
    int m_pinMargin = 0;
    bool m_pinnedFocus = false;
    bool m_queued = false;
};

ContentWatcher* watcherOf(QScrollArea* area) {
    for (QObject* child : area->children())
        if (auto* watcher = dynamic_cast<ContentWatcher*>(child))
            return watcher;
    return nullptr;
}

}  // namespace

namespace pages {

int focusMarginOf(QScrollArea* area) {
    const ContentWatcher* watcher = watcherOf(area);
    return watcher ? watcher->focusMargin() : 16;
}

void keyActedOn(QWidget* focus) {
    // Every page around the control keeps it in view while what the key did settles.
    for (QWidget* w = focus->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->property(kKeyScrollProperty).toBool() || !area->widget() ||
            !area->widget()->isAncestorOf(focus))
            continue;
        if (ContentWatcher* watcher = watcherOf(area))
            watcher->pinFocus(focus);
    }
}

void userScrolled(QAbstractScrollArea* area) {
    if (auto* scroll = qobject_cast<QScrollArea*>(area))
        if (ContentWatcher* watcher = watcherOf(scroll))
            watcher->unpin();
}

}  // namespace pages

void scrollToFocus(QScrollArea* area, int margin) {
    installKeyboardRules();
    area->setFocusPolicy(Qt::NoFocus);
    area->setProperty(kKeyScrollProperty, true);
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
        // A focus Qt handed on after a click took its holder away is about to go: nothing to show. A
        // focus that only came back with its window leaves the page where the user left it; one that
        // came as the window opened leaves it at its top (the first key brings the control into view).
        if (holdsStrayFocus(now) || pages::focusCameWithWindow(now))
            return;
        watcher->unpin();
        showFocus(scroll, margin);
    });
}

void showUntilFocusMoves(QScrollArea* area, QWidget* widget, int margin) {
    if (!area || !widget)
        return;
    if (ContentWatcher* watcher = watcherOf(area)) {
        watcher->watch(area->widget());
        watcher->pin(widget, margin);
        watcher->show();
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->ensureWidgetVisible(widget, 0, margin);
}

}  // namespace quillmoor::ui
