#include "ui/KeyboardFocus.h"

#include "ui/FocusRing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quillmoor::ui {

namespace {

const char* const kInertProperty = "quillmoorInert";
// Set on the scroll areas that scrollToFocus looks after: the keys that no control takes scroll them.
const char* const kKeyScrollProperty = "quillmoorKeyScroll";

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

bool plain(const QKeyEvent* key) { return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// What a key that no control took does to a page: scrolls it by a line, a page or to an end.
bool isScrollKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return plain(key);
    case Qt::Key_Space: return key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier;
    default: return false;
    }
}

bool canScroll(const QScrollArea* area) {
    const QScrollBar* bar = area->verticalScrollBar();
    return area->isVisible() && area->widget() && bar->maximum() > bar->minimum();
}

void scrollByKey(QScrollArea* area, const QKeyEvent* key) {
    QScrollBar* bar = area->verticalScrollBar();
    switch (key->key()) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->setValue(bar->minimum()); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    case Qt::Key_Space:
        bar->triggerAction(key->modifiers() == Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                 : QAbstractSlider::SliderPageStepAdd);
        break;
    default: break;
    }
}

// The page of `window` that the keys scroll when they reach the window itself: the largest scroll
// area shown there that follows the focus and has somewhere to scroll.
QScrollArea* pageOf(QWidget* window) {
    QScrollArea* best = nullptr;
    qint64 bestArea = 0;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->property(kKeyScrollProperty).toBool() || area->window() != window || !canScroll(area))
            continue;
        const QSize shown = area->viewport()->size();
        const qint64 size = qint64(shown.width()) * shown.height();
        if (size > bestArea) {
            best = area;
            bestArea = size;
        }
    }
    return best;
}

bool vanished(const QWidget* widget) { return !widget->isVisible() || !widget->isEnabled(); }

// Defined with the scroll areas below.
void keyActedOn(QWidget* focus);
void userScrolled(QScrollArea* area);

class KeyboardRules final : public QObject {
public:
    static KeyboardRules* instance() {
        static QPointer<KeyboardRules> rules;
        if (!rules && qApp) {
            rules = new KeyboardRules(qApp);
            qApp->installEventFilter(rules);
        }
        return rules;
    }

    bool keyboard = false;
    QPointer<QWidget> stray;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: keyboard = false; break;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                m_lastFocusOut = static_cast<QWidget*>(watched);
            break;
        case QEvent::FocusIn: focusIn(watched, static_cast<QFocusEvent*>(event)); break;
        default: break;
        }
        return false;
    }

private:
    explicit KeyboardRules(QObject* parent) : QObject(parent) {}

    bool keyPress(QObject* watched, QKeyEvent* key) {
        keyboard = true;
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain(key) && !key->isAutoRepeat() &&
            widget == QApplication::focusWidget())
            return pressButton(widget);
        if (widget == QApplication::focusWidget())
            keyActedOn(widget);
        if (!isScrollKey(key))
            return false;
        if (auto* area = qobject_cast<QScrollArea*>(widget); area && area->property(kKeyScrollProperty).toBool()) {
            // On its way up from a control inside that did not take the key.
            if (canScroll(area)) {
                userScrolled(area);
                scrollByKey(area, key);
                key->accept();
                return true;
            }
            // Nothing to scroll here (a band of chips): on to the page around it, past Qt's own
            // handling, which would take the key and do nothing.
            key->ignore();
            return true;
        }
        if (widget->isWindow()) {
            // Nothing in the window took the key (or nothing has the focus): the page scrolls.
            if (QScrollArea* page = pageOf(widget)) {
                userScrolled(page);
                scrollByKey(page, key);
                key->accept();
                return true;
            }
        }
        return false;
    }

    static bool pressButton(QWidget* widget) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button)
            return false;
        // A dialog presses its focused push button itself.
        if (qobject_cast<QPushButton*>(button) && qobject_cast<QDialog*>(button->window()))
            return false;
        // A busy control takes no press (its own filter swallows the key).
        if (!looksEnabled(button) || !button->isVisible())
            return false;
        button->click();
        return true;
    }

    void focusIn(QObject* watched, const QFocusEvent* focus) {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        // The control that lost the focus just before (each focus change sends the one, then the other).
        const QWidget* before = std::exchange(m_lastFocusOut, nullptr);
        if (focus->reason() != Qt::TabFocusReason && focus->reason() != Qt::BacktabFocusReason)
            return;
        // A dialog being shown tells its focus widget before the window has the focus: no change yet.
        if (!widget->hasFocus())
            return;
        if (keyboard || FocusRing::givingKeyboardFocus() || !before || before == widget || !vanished(before))
            return;
        // Qt hands the focus of a control that went away (a click hid or disabled it) to the next in
        // the chain, as Tab would: no keyboard's doing, so it goes to nothing instead, once Qt is done.
        stray = widget;
        QTimer::singleShot(0, widget, [this, widget] {
            if (stray == widget && widget->hasFocus() && !keyboard)
                widget->clearFocus();
            if (stray == widget)
                stray = nullptr;
        });
    }

    QPointer<QWidget> m_lastFocusOut;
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

void installKeyboardRules() { KeyboardRules::instance(); }

bool lastInputFromKeyboard() {
    const KeyboardRules* rules = KeyboardRules::instance();
    return rules && rules->keyboard;
}

bool holdsStrayFocus(const QWidget* widget) {
    const KeyboardRules* rules = KeyboardRules::instance();
    return rules && widget && rules->stray == widget && widget->hasFocus();
}

void handFocusTo(QWidget* target) {
    if (target && lastInputFromKeyboard()) {
        FocusRing::giveKeyboardFocus(target);
        return;
    }
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
}

QWidget* firstTabStop(QWidget* container) {
    if (!container)
        return nullptr;
    // The chain runs through the whole window, from the window itself; a widget moved in the chain may
    // stand before its container, one made later at the end, wherever they show.
    QWidget* window = container->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}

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

void userScrolled(QScrollArea* area) {
    if (ContentWatcher* watcher = watcherOf(area))
        watcher->unpin();
}

}  // namespace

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
        // A focus Qt handed on after a click took its holder away is about to go: nothing to show.
        if (holdsStrayFocus(now))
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
