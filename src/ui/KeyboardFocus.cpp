#include "ui/KeyboardFocus.h"

#include "ui/FocusPages.h"
#include "ui/FocusRing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace quillmoor::ui {

using pages::focusMarginOf;
using pages::keyActedOn;
using pages::kKeyScrollProperty;
using pages::userScrolled;

namespace {

const char* const kInertProperty = "quillmoorInert";
// Set by setActingKeys: the keys a control acts on.
const char* const kActingKeysProperty = "quillmoorActingKeys";
// Set on the lists that setKeyPage names: a page of the window for the keys that reach the window.
const char* const kKeyPageProperty = "quillmoorKeyPage";
// Set by setFaceMargins: the room a control keeps around its face (for a shadow or a glow).
const char* const kFaceMarginsProperty = "quillmoorFaceMargins";
// Set by setRingAround: the box around a control that its ring runs around.
const char* const kRingBoxProperty = "quillmoorRingBox";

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

bool canScroll(const QAbstractScrollArea* area) {
    if (const auto* scroll = qobject_cast<const QScrollArea*>(area); scroll && !scroll->widget())
        return false;
    const QScrollBar* bar = area->verticalScrollBar();
    return area->isVisible() && bar->maximum() > bar->minimum();
}

void scrollByKey(QAbstractScrollArea* area, const QKeyEvent* key) {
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

// Held by a widget whose keys that no control takes scroll a list beside its controls (setKeyPage).
class KeyPage final : public QObject {
public:
    KeyPage(QWidget* holder, QAbstractScrollArea* page) : QObject(holder), page(page) {}
    QPointer<QAbstractScrollArea> page;
};

QAbstractScrollArea* keyPageOf(const QWidget* holder) {
    for (QObject* child : holder->children())
        if (const auto* known = dynamic_cast<const KeyPage*>(child))
            return known->page;
    return nullptr;
}

// The page of `window` that the keys scroll when they reach the window itself: the largest scroll
// area shown there that follows the focus, or list that is a page, and has somewhere to scroll.
QAbstractScrollArea* pageOf(QWidget* window) {
    QAbstractScrollArea* best = nullptr;
    qint64 bestArea = 0;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        const bool page = area->property(kKeyScrollProperty).toBool() || area->property(kKeyPageProperty).toBool();
        if (!page || area->window() != window || !canScroll(area))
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

// A field that takes what is typed (its caret shows where the focus is; a click into it is how it is
// meant to be used).
bool isTextInput(const QWidget* widget) {
    if (qobject_cast<const QAbstractItemView*>(widget))
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool isActivationKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

bool isMoveKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

bool isPageKey(int key) { return key == Qt::Key_PageUp || key == Qt::Key_PageDown; }

// The key with its modifiers as a control declares it (the keypad's flag says only where it lies).
int combinationOf(const QKeyEvent* key) {
    return QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())).toCombined();
}

bool matchesAny(const QKeyEvent* key, std::initializer_list<QKeySequence::StandardKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [key](QKeySequence::StandardKey k) { return key->matches(k); });
}

// Whether a field that takes typing acts on `key`, whatever its modifiers: what it types, and the
// keys that edit the text or move or widen its caret. A one-line field takes neither Up and Down nor
// the page keys (they scroll the page around it); one of several lines takes them to move its caret,
// and a spin box or combo box to step its value.
bool fieldActsOn(const QWidget* field, const QKeyEvent* key) {
    const Qt::KeyboardModifiers commands = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!commands && !key->text().isEmpty() && key->text().at(0).isPrint())
        return true;
    if (isActivationKey(key->key()) || key->key() == Qt::Key_Backspace)
        return true;
    if (matchesAny(key, {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Copy,
                         QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete, QKeySequence::DeleteEndOfLine,
                         QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteCompleteLine,
                         QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
                         QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                         QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine,
                         QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
                         QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
                         QKeySequence::SelectEndOfBlock}))
        return true;
    const int k = key->key();
    if (qobject_cast<const QTextEdit*>(field) || qobject_cast<const QPlainTextEdit*>(field))
        return isMoveKey(k) || isPageKey(k) ||
               matchesAny(key, {QKeySequence::MoveToNextLine, QKeySequence::MoveToPreviousLine, QKeySequence::SelectNextLine,
                                QKeySequence::SelectPreviousLine, QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage,
                                QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage,
                                QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
                                QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument});
    if (qobject_cast<const QAbstractSpinBox*>(field) || qobject_cast<const QComboBox*>(field))
        return k == Qt::Key_Up || k == Qt::Key_Down || isPageKey(k);
    // With a completer, Ctrl and Up or Down go through its completions.
    if (const auto* line = qobject_cast<const QLineEdit*>(field); line && line->completer())
        return (k == Qt::Key_Up || k == Qt::Key_Down) && (key->modifiers() & Qt::ControlModifier);
    return false;
}

// Whether the focused field `field`, which acts on `key`, takes it as typing: what edits its text or
// moves its caret (a character, Space, Backspace, Delete, the arrows, Home and End, with their
// modifiers, paste, undo; a spin box's steps). Such a key is never held back: what the user types
// arrives, however the field lies. Return and Enter are no typing in a field of one line (they
// submit, or press the window's default button); in a field of several lines they break the line.
bool typesIn(const QWidget* field, const QKeyEvent* key) {
    if (!isTextInput(field) || field->property(kActingKeysProperty).isValid())
        return false;
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Select)
        return qobject_cast<const QTextEdit*>(field) || qobject_cast<const QPlainTextEdit*>(field);
    return true;
}

// Whether `key` may do something to the focused `control` (not merely scroll the page around it, move
// the focus on or close the window), with its modifiers: what a control said it acts on (setActingKeys),
// else by its kind. A field acts on what fieldActsOn says; a button on Space (Qt presses it whatever
// the modifiers), Return and Enter; a list also on the keys that move its current row, with any
// modifiers (Ctrl moves it without selecting); any other control on Space, Return, Enter, the arrows,
// Home and End alone.
bool mayActOn(const QWidget* control, const QKeyEvent* key) {
    const QVariant declared = control->property(kActingKeysProperty);
    if (declared.isValid())
        return declared.value<QList<int>>().contains(combinationOf(key));
    if (isTextInput(control))
        return fieldActsOn(control, key);
    const int k = key->key();
    const bool anyModifiers = k == Qt::Key_Space || k == Qt::Key_Select;
    if (qobject_cast<const QAbstractButton*>(control)) {
        if (anyModifiers || (isActivationKey(k) && plain(key)))
            return true;
        // A dialog's push button presses itself on Return or Enter, whatever the modifiers.
        const auto* push = qobject_cast<const QPushButton*>(control);
        return push && (k == Qt::Key_Return || k == Qt::Key_Enter) && (push->autoDefault() || push->isDefault());
    }
    if (qobject_cast<const QAbstractItemView*>(control))
        return anyModifiers || isMoveKey(k) || isPageKey(k) || (isActivationKey(k) && plain(key));
    return plain(key) && (isActivationKey(k) || isMoveKey(k));
}

// Held by a list whose top something covers (setCoveredTop): how high that is now.
class CoveredTop final : public QObject {
public:
    CoveredTop(QObject* view, std::function<int()> covered) : QObject(view), height(std::move(covered)) {}
    std::function<int()> height;
};

int coveredTopOf(const QAbstractItemView* view) {
    for (QObject* child : view->children())
        if (const auto* covered = dynamic_cast<const CoveredTop*>(child))
            return std::max(0, covered->height());
    return 0;
}

// Whether `shown` holds `rect` whole along one axis, or as much of it as it has room for. No room
// (a list lower than what covers its top) holds nothing.
bool holdsSpan(int shownStart, int shownLength, int start, int length) {
    if (shownLength <= 0)
        return false;
    const int visible = std::min(shownStart + shownLength, start + length) - std::max(shownStart, start);
    return visible >= std::min(length, shownLength);
}

bool holds(const QRect& shown, const QRect& rect) {
    return holdsSpan(shown.left(), shown.width(), rect.left(), rect.width()) &&
           holdsSpan(shown.top(), shown.height(), rect.top(), rect.height());
}

// The scroll areas around `widget` that scroll it (a page, a sheet's column), innermost first.
QList<QScrollArea*> areasAround(const QWidget* widget) {
    QList<QScrollArea*> areas;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(widget))
            areas.append(area);
    return areas;
}

// The part of `control` that the user sees as the control (its face, its ring inside it), in its own
// coordinates: the whole of it, less the room it keeps around its face (setFaceMargins); or the box
// around it that its ring runs around (setRingAround).
QRect faceOf(const QWidget* control) {
    if (const auto* box = qobject_cast<const QWidget*>(control->property(kRingBoxProperty).value<QObject*>());
        box && box->isAncestorOf(control))
        return QRect(box->mapTo(control->window(), QPoint(0, 0)) - control->mapTo(control->window(), QPoint(0, 0)),
                     box->size());
    const QVariant margins = control->property(kFaceMarginsProperty);
    return margins.isValid() ? control->rect().marginsRemoved(margins.value<QMargins>()) : control->rect();
}

// Where the ring of the focused `control` goes, in its own coordinates: a list's current row (as much
// of it as the list shows), else the control's face.
QRect ringPlaceOf(const QWidget* control) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control); view && view->currentIndex().isValid()) {
        const QRect row = view->visualRect(view->currentIndex()).intersected(view->viewport()->rect());
        if (!row.isEmpty())
            return QRect(view->viewport()->mapTo(control, row.topLeft()), row.size());
    }
    return faceOf(control);
}

// Whether the focused `control` shows where its ring goes: for a list, its current row whole in the
// list, below what covers its top; and that place whole in every scroll area around it (or as much of
// it as the area has room for).
bool shownInView(const QWidget* control) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        const QModelIndex current = view->currentIndex();
        const QRect room = view->viewport()->rect().adjusted(0, coveredTopOf(view), 0, 0);
        if (current.isValid() && !holds(room, view->visualRect(current)))
            return false;
    }
    const QRect place = ringPlaceOf(control);
    for (const QScrollArea* area : areasAround(control)) {
        const QWidget* port = area->viewport();
        if (!holds(port->rect(), QRect(control->mapTo(port, place.topLeft()), place.size())))
            return false;
    }
    return true;
}

// Defined with the scroll areas below.

// Scrolls `bar` of a view `view` long so that the span from `start`, `length` long, shows whole with
// `margin` to spare where there is room for it; a span longer than the view fills it.
void showSpan(QScrollBar* bar, int view, int start, int length, int margin) {
    int value = bar->value();
    if (length <= view) {
        const int spare = std::min(margin, (view - length) / 2);
        if (start - spare < value)
            value = start - spare;
        else if (start + length + spare > value + view)
            value = start + length + spare - view;
    } else if (value < start) {
        value = start;
    } else if (value + view > start + length) {
        value = start + length - view;
    }
    bar->setValue(value);
}

// Brings the focused `control` into view in every scroll area around it, innermost first: the whole
// of its ring's place, as shownInView asks (the area's own ensureWidgetVisible brings only a field's caret,
// which would leave a field cut at an edge out of view for good).
void bringIntoView(QWidget* control) {
    QPointer<QWidget> guarded(control);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!guarded)
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->currentIndex().isValid())
        view->scrollTo(view->currentIndex());
    for (QScrollArea* area : areasAround(control)) {
        const int margin = focusMarginOf(area);
        // Asked again in each area: an inner one that scrolled moved the place within the outer ones.
        const QRect place = ringPlaceOf(control);
        const QRect rect(control->mapTo(area->widget(), place.topLeft()), place.size());
        showSpan(area->horizontalScrollBar(), area->viewport()->width(), rect.left(), rect.width(), margin);
        showSpan(area->verticalScrollBar(), area->viewport()->height(), rect.top(), rect.height(), margin);
    }
}

// Defined with the scroll areas below.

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

    // Whether the focus that `widget` just received came with its window: back with it (the user went
    // to another window and returned: nothing moved, so neither does the page), or as the window
    // opened (it opens at its top, whatever its first control; a key brings that into view).
    bool cameWithWindow(const QWidget* widget) const { return widget && m_cameWithWindow == widget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return keyRelease(watched, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: inputMethodText(watched, static_cast<QInputMethodEvent*>(event)); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: keyboard = false; break;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                focusOut(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
            break;
        case QEvent::FocusIn: focusIn(watched, static_cast<QFocusEvent*>(event)); break;
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous())
                windowShown(static_cast<QWidget*>(watched));
            break;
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
        if (widget == QApplication::focusWidget()) {
            if (key->isAutoRepeat() && m_held == widget && m_heldKey == key->key())
                return true;
            if (!key->isAutoRepeat())
                m_held = nullptr;
            if (mayActOn(widget, key) && typesIn(widget, key)) {
                // Typing is never held back: the field takes it at once and comes into view with it.
                bringIntoViewIfAway(widget);
            } else if (mayActOn(widget, key) && revealed(widget)) {
                // This key only showed the user where the focus is: it does nothing else, nor does
                // its release or its repeats while it is held.
                m_held = widget;
                m_heldKey = key->key();
                key->accept();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain(key) && !key->isAutoRepeat() &&
                pressButton(widget)) {
                keyActedOn(widget);
                return true;
            }
            awaitKey(widget, key);
        } else if (key == m_awaited) {
            // On its way up: the control let it pass.
            *m_awaitedPassed = true;
            m_awaited = nullptr;
        }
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
        if (QAbstractScrollArea* page = widget != QApplication::focusWidget() ? keyPageOf(widget) : nullptr) {
            // On its way up from a control beside the list that is this part's page (its search field).
            if (canScroll(page)) {
                userScrolled(page);
                scrollByKey(page, key);
                key->accept();
                return true;
            }
            // The field's own list cannot move (one match, none): the key moves nothing, and never
            // another list of the window.
            if (const QWidget* focus = QApplication::focusWidget(); focus && isTextInput(focus)) {
                key->accept();
                return true;
            }
        }
        if (widget->isWindow()) {
            // Nothing in the window took the key (or nothing has the focus): the page scrolls.
            if (QAbstractScrollArea* page = pageOf(widget)) {
                userScrolled(page);
                scrollByKey(page, key);
                key->accept();
                return true;
            }
        }
        return false;
    }

    bool keyRelease(QObject* watched, const QKeyEvent* key) {
        if (!m_held || watched != m_held || key->key() != m_heldKey)
            return false;
        if (!key->isAutoRepeat())
            m_held = nullptr;
        return true;
    }

    // Brings the focused `control` into view if it lies out of view, and keeps it there while the page
    // settles.
    static void bringIntoViewIfAway(QWidget* control) {
        if (shownInView(control))
            return;
        bringIntoView(control);
        keyActedOn(control);
    }

    // Text typed through an input method comes to the focused field as it does by keys.
    static void inputMethodText(QObject* watched, const QInputMethodEvent* input) {
        if (!watched->isWidgetType() || watched != QApplication::focusWidget())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        if (isTextInput(widget) && (!input->commitString().isEmpty() || !input->preeditString().isEmpty()))
            bringIntoViewIfAway(widget);
    }

    // Shows the focused `control` to the user if they cannot see it (scrolled out of view, or without
    // its ring after a click gave it the focus). True when it had to.
    static bool revealed(QWidget* control) {
        FocusRing* ring = isTextInput(control) ? nullptr : FocusRing::of(control);
        const bool ringless = ring && !ring->isShown();
        const bool away = !shownInView(control);
        if (!ringless && !away)
            return false;
        // Kept there while the page settles (an outcome shown before gives way to it).
        if (away)
            bringIntoViewIfAway(control);
        if (ring)
            ring->showOnFocus();
        return true;
    }

    // A key reached the focused control: the control acted on it unless it comes back up to a parent
    // (the control ignored it). What it acted on is then kept in view while its outcome settles. The
    // check runs after the key, before what the key changed is laid out.
    void awaitKey(QWidget* control, const QKeyEvent* key) {
        m_awaited = key;
        m_awaitedPassed = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            this,
            [this, control = QPointer<QWidget>(control), passed = m_awaitedPassed] {
                if (m_awaitedPassed == passed)
                    m_awaited = nullptr;
                if (control && !*passed && control->hasFocus())
                    keyActedOn(control);
            },
            Qt::QueuedConnection);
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

    // A window (a sheet, a dialog, the main window) is shown anew: the focus it opens with is yet to come.
    void windowShown(QWidget* widget) {
        const Qt::WindowType type = widget->windowType();
        if (!widget->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet))
            return;
        m_opening.removeIf([](const QPointer<QWidget>& w) { return !w; });
        if (!m_opening.contains(widget))
            m_opening.append(widget);
    }

    void focusOut(QWidget* widget, const QFocusEvent* focus) {
        m_lastFocusOut = widget;
        // Its window went to the background (or a menu opened over it): the focus will come back here.
        const bool popup = focus->reason() == Qt::PopupFocusReason && QApplication::activePopupWidget();
        if (focus->reason() == Qt::ActiveWindowFocusReason || popup) {
            m_leftWithWindow.removeIf([widget](const QPointer<QWidget>& w) { return !w || w->window() == widget->window(); });
            m_leftWithWindow.append(widget);
        }
    }

    void focusIn(QObject* watched, const QFocusEvent* focus) {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        const bool returning = focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason;
        // The first focus a window shown anew gives (a dialog being shown tells its focus widget before
        // the window has the focus: not yet).
        const bool opening = widget->hasFocus() && m_opening.removeAll(widget->window()) > 0;
        m_cameWithWindow = (returning && m_leftWithWindow.contains(widget)) ||
                                   (opening && focus->reason() == Qt::ActiveWindowFocusReason)
                               ? widget
                               : nullptr;
        m_leftWithWindow.removeIf([widget](const QPointer<QWidget>& w) { return !w || w->window() == widget->window(); });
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
    // The focus each window had when it went to the background; the windows shown whose focus is yet
    // to come; the focus that just came with its window.
    QList<QPointer<QWidget>> m_leftWithWindow;
    QList<QPointer<QWidget>> m_opening;
    QPointer<QWidget> m_cameWithWindow;
    // The key that only revealed the focus, while it is held.
    QPointer<QWidget> m_held;
    int m_heldKey = 0;
    // The key on its way through the focused control (compared, never read), and whether it came
    // back up past it.
    const QKeyEvent* m_awaited = nullptr;
    std::shared_ptr<bool> m_awaitedPassed;
};

}  // namespace

namespace pages {

const char* const kKeyScrollProperty = "quillmoorKeyScroll";

bool focusCameWithWindow(const QWidget* widget) {
    const KeyboardRules* rules = KeyboardRules::instance();
    return rules && rules->cameWithWindow(widget);
}

}  // namespace pages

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

void setActingKeys(QWidget* control, const QList<QKeyCombination>& keys) {
    QList<int> combined;
    combined.reserve(keys.size());
    for (const QKeyCombination& key : keys)
        combined.append(key.toCombined());
    control->setProperty(kActingKeysProperty, QVariant::fromValue(combined));
}

void setFaceMargins(QWidget* control, const QMargins& room) {
    control->setProperty(kFaceMarginsProperty, QVariant::fromValue(room));
}

void setRingAround(QWidget* control, QWidget* box) {
    if (control && box && box->isAncestorOf(control))
        control->setProperty(kRingBoxProperty, QVariant::fromValue(static_cast<QObject*>(box)));
}

void setKeyPage(QWidget* holder, QAbstractScrollArea* page) {
    installKeyboardRules();
    page->setProperty(kKeyPageProperty, true);
    for (QObject* child : holder->children())
        if (auto* known = dynamic_cast<KeyPage*>(child)) {
            known->page = page;
            return;
        }
    new KeyPage(holder, page);
}

void setCoveredTop(QAbstractItemView* view, std::function<int()> covered) {
    for (QObject* child : view->children())
        if (auto* known = dynamic_cast<CoveredTop*>(child)) {
            known->height = std::move(covered);
            return;
        }
    new CoveredTop(view, std::move(covered));
}

bool lastInputFromKeyboard() {
    const KeyboardRules* rules = KeyboardRules::instance();
    return rules && rules->keyboard;
}

bool holdsStrayFocus(const QWidget* widget) {
    const KeyboardRules* rules = KeyboardRules::instance();
    return rules && widget && rules->stray == widget && widget->hasFocus();
}

namespace {

// A focus the program handed over comes into view as Tab's does, in every scroll area up to the
// window, and stays there while what changed with it settles: the content that came or went with the
// hand-over (a screen just built, a page swapped) is laid out on the next turn.
void showHandedFocus(QWidget* target) {
    bringIntoView(target);
    if (!target->hasFocus())
        return;
    keyActedOn(target);
    QTimer::singleShot(0, target, [target] {
        if (target->hasFocus() && !shownInView(target))
            bringIntoView(target);
    });
}

// Keeps the focus inside a holder that takes no keys (followFocus) in view. It shows the focus once
// the areas inside have followed it and the content has been laid out (on the next turn), and again
// whenever the focused control or what holds it moves or changes size as what changed with the focus
// settles (a page swapped, a screen built); until the user's next input (a key, the wheel, a click),
// after which the layout moves nothing.
class FocusFollower final : public QObject {
public:
    explicit FocusFollower(QScrollArea* area) : QObject(area), m_holder(area) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_pinned)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            if (watched->isWidgetType() && inside(static_cast<QWidget*>(watched)) &&
                (watched == m_pinned || static_cast<QWidget*>(watched)->isAncestorOf(m_pinned)))
                showSoon();
            else if (QScrollArea* holder = area(); holder && watched == holder->widget())
                showSoon();
            break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress: m_pinned = nullptr; break;
        default: break;
        }
        return false;
    }

private:
    bool inside(const QWidget* widget) const {
        const QScrollArea* holder = area();
        return holder && widget && holder->widget() && holder->widget()->isAncestorOf(widget);
    }

    void follow(QWidget* now) {
        m_pinned = nullptr;
        // A focus Qt handed on after a click took its holder away is about to go; one that came back
        // with its window, or as the window opened, leaves the page where it is.
        if (!inside(now) || holdsStrayFocus(now) || pages::focusCameWithWindow(now))
            return;
        m_pinned = now;
        showSoon();
    }

    void showSoon() {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_queued = false;
            if (m_pinned && m_pinned->hasFocus() && inside(m_pinned) && !shownInView(m_pinned))
                bringIntoView(m_pinned);
        });
    }

    // The holder while it is a scroll area: as it is destroyed, the focus moves among its children
    // while it is a plain widget already (and the pointer not yet cleared).
    QScrollArea* area() const { return qobject_cast<QScrollArea*>(m_holder.data()); }

    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_pinned;
    bool m_queued = false;
};

}  // namespace

int coveredTop(const QAbstractItemView* view) { return view ? coveredTopOf(view) : 0; }

void followFocus(QScrollArea* area) {
    installKeyboardRules();
    area->setFocusPolicy(Qt::NoFocus);
    new FocusFollower(area);
}

void handFocusTo(QWidget* target) {
    if (target && lastInputFromKeyboard()) {
        FocusRing::giveKeyboardFocus(target);
        showHandedFocus(target);
        return;
    }
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
}

namespace {

// Watches a sheet until it closes, then gives the focus back to its opener if the keyboard closed it.
class FocusReturn final : public QObject {
public:
    FocusReturn(QWidget* sheet, std::function<QWidget*()> opener) : QObject(sheet), m_opener(std::move(opener)) {
        sheet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window hidden by the window system (minimised with the window under it) stays open.
        if (event->type() != QEvent::Hide || event->spontaneous() || watched != parent())
            return QObject::eventFilter(watched, event);
        watched->removeEventFilter(this);
        const std::function<QWidget*()> opener = std::exchange(m_opener, nullptr);
        deleteLater();
        if (!lastInputFromKeyboard() || !opener)
            return false;
        // Once Qt has done with the close (it settles the focus of the window under the sheet as the
        // sheet goes); also while that window is still to become active again: the focus and the ring
        // come with its activation.
        QTimer::singleShot(0, QCoreApplication::instance(), [opener] {
            QWidget* target = opener();
            if (target && target->isVisible() && target->isEnabled() && target->focusPolicy() != Qt::NoFocus) {
                FocusRing::giveKeyboardFocus(target);
                showHandedFocus(target);
            }
        });
        return false;
    }

private:
    std::function<QWidget*()> m_opener;
};

}  // namespace

void returnFocusOnKeyboardClose(QWidget* sheet, std::function<QWidget*()> opener) {
    if (sheet && opener)
        new FocusReturn(sheet, std::move(opener));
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
