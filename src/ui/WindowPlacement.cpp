#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#ifdef QUILLMOOR_HAVE_XCB
#include <QElapsedTimer>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#include <algorithm>

namespace quillmoor::ui {

namespace {

// Until the window manager has framed a window, Qt reports no margins: the frame it said it would give
// (askFrameMargins), else a common title bar.
constexpr QMargins kTypicalFrame(1, 28, 1, 1);

// Where askFrameMargins keeps the answer on the widget, in points.
const char* const kAskedFrame = "quillmoorAskedFrame";

// The position in [low, high] nearest to `at`; with no room (high < low) the start wins, so a title
// bar at the top or the left edge stays on screen.
int clampStart(int at, int low, int high) { return high < low ? low : std::clamp(at, low, high); }

const QString kKeeperName = QStringLiteral("quillmoorScreenKeeper");

// The frame margins the window manager has given `window` as it stands now (Qt's own copy in the widget
// is only brought up to date when the window moves or is resized), null while it has given none.
QMargins currentFrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

// Watches one top-level window for what can take its frame off its screen: the window manager framing
// it, or framing it anew (a window that becomes resizable gains a grip below; the frame it was placed
// with no longer holds), another screen, or its screen's available area changing (a resolution or
// scale change, a panel appearing).
class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
        watchScreen();
    }

    void setBounds(const QSize& minimum, const QSize& maximum) {
        m_bounded = true;
        m_minimum = minimum;
        m_maximum = maximum;
        applyBounds();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Framed afresh each time it is shown.
            if (!event->spontaneous())
                m_margins = QMargins();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::UpdateRequest:
            // The window manager says nothing when it frames a window anew: the frame is looked at
            // again as the window moves, changes size or shows a new picture. Only a new frame moves
            // the window, so one the user moves later stays where it is put.
            if (m_window->isVisible()) {
                const QMargins margins = currentFrameMargins(m_window);
                if (!margins.isNull() && margins != m_margins) {
                    m_margins = margins;
                    applyBounds();
                    bringOnScreen(false);
                }
            }
            break;
        case QEvent::ScreenChangeInternal:
            watchScreen();
            applyBounds();
            // Moved by the user onto another screen, it may straddle both: only a frame too large for
            // its new screen is moved.
            bringOnScreen(true);
            break;
        default: break;
        }
        return false;
    }

private:
    void watchScreen() {
        QScreen* screen = m_window->screen();
        if (screen == m_screen)
            return;
        disconnect(m_areaChanged);
        m_screen = screen;
        if (screen)
            m_areaChanged = connect(screen, &QScreen::availableGeometryChanged, this, [this] {
                applyBounds();
                bringOnScreen(false);
            });
    }

    // The bounds asked for, lowered to what the screen holds.
    void applyBounds() {
        const QRect available = availableArea(m_window);
        if (!m_bounded || available.isEmpty())
            return;
        const QSize minimum = m_minimum.boundedTo(largestContentSize(available, frameMargins(m_window)));
        m_window->setMinimumSize(minimum);
        m_window->setMaximumSize(m_minimum == m_maximum ? minimum : m_maximum.expandedTo(minimum));
    }

    // The whole frame onto the available area; with `onlyTooLarge`, only where it is larger than that.
    void bringOnScreen(bool onlyTooLarge) {
        const QRect available = availableArea(m_window);
        const QMargins margins = frameMargins(m_window);
        const QRect frame = m_window->geometry().marginsAdded(margins);
        if (available.isEmpty() || !m_window->isVisible() || available.contains(frame) ||
            (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return;
        if (onlyTooLarge && frame.width() <= available.width() && frame.height() <= available.height())
            return;
        placeWindow(m_window, keepFrameOnScreen(available, margins, m_window->geometry()));
    }

    QWidget* m_window;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_areaChanged;
    // The frame the window was last kept on the screen with (null: not framed yet).
    QMargins m_margins;
    bool m_bounded = false;
    QSize m_minimum;
    QSize m_maximum;
};

ScreenKeeper* keeperOf(QWidget* window) {
    if (auto* keeper = window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly))
        return static_cast<ScreenKeeper*>(keeper);
    return new ScreenKeeper(window);
}

}  // namespace

QSize largestContentSize(const QRect& available, const QMargins& frame) {
    return {std::max(1, available.width() - frame.left() - frame.right()),
            std::max(1, available.height() - frame.top() - frame.bottom())};
}

QRect keepFrameOnScreen(const QRect& available, const QMargins& frame, const QRect& wanted) {
    const QSize size = wanted.size().boundedTo(largestContentSize(available, frame)).expandedTo(QSize(1, 1));
    const int x = clampStart(wanted.x(), available.left() + frame.left(),
                             available.left() + available.width() - frame.right() - size.width());
    const int y = clampStart(wanted.y(), available.top() + frame.top(),
                             available.top() + available.height() - frame.bottom() - size.height());
    return {QPoint(x, y), size};
}

QRect centredOnScreen(const QRect& available, const QMargins& frame, const QSize& size) {
    const int frameWidth = size.width() + frame.left() + frame.right();
    const int frameHeight = size.height() + frame.top() + frame.bottom();
    const QPoint frameTopLeft(available.left() + (available.width() - frameWidth) / 2,
                              available.top() + (available.height() - frameHeight) / 2);
    return keepFrameOnScreen(available, frame, QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size));
}

QMargins frameMargins(const QWidget* window) {
    if (!window || !window->isWindow())
        return {};
    QMargins margins = currentFrameMargins(window);
    // Not framed yet: the frame the window manager said it would give (askFrameMargins), if it did.
    if (const QVariant asked = window->property(kAskedFrame); margins.isNull() && asked.isValid())
        margins = asked.value<QMargins>();
    // Qt gives the frame in points rounded to the nearest. At a scale other than 1× and 2× a side may
    // have been rounded down (a pixel at 3× is a third of a point, given as none), and a window placed
    // with it would lose that part of its frame off the screen's edge: a point more on each side.
    if (const qreal dpr = window->devicePixelRatioF();
        !margins.isNull() && !qFuzzyCompare(dpr, 1.0) && !qFuzzyCompare(dpr, 2.0))
        margins += QMargins(1, 1, 1, 1);
    if (margins.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        return kTypicalFrame;
    return margins;
}

#ifdef QUILLMOOR_HAVE_XCB
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Whether the window manager lists `atom` in the root window's _NET_SUPPORTED.
bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return false;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        found = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, atom) !=
                atoms + xcb_get_property_value_length(reply) / 4;
    }
    std::free(reply);
    return found;
}

// _NET_FRAME_EXTENTS of `window` (device pixels: left, right, top, bottom), if it is set.
bool frameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents, quint32 (&sides)[4]) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool set = reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
                     xcb_get_property_value_length(reply) == 16;
    if (set)
        std::memcpy(sides, xcb_get_property_value(reply), sizeof sides);
    std::free(reply);
    return set;
}

// The frame the window manager would give the unmapped `window` as it stands, asked for with
// _NET_REQUEST_FRAME_EXTENTS (EWMH): it answers by setting _NET_FRAME_EXTENTS on the window. Waits at
// most `waitMs` for the answer; null where there is none.
QMargins requestFrameExtents(QWindow* window, int waitMs) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->handle())
        return {};
    const auto id = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (!screen || extents == XCB_ATOM_NONE || !supportedByWindowManager(connection, screen->root, request))
        return {};
    // An answer left from an earlier request would be taken for this one.
    xcb_delete_property(connection, id, extents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The property is read back (a round trip each) rather than its PropertyNotify awaited: Qt's own
    // thread reads the connection's events.
    QElapsedTimer waited;
    waited.start();
    quint32 sides[4] = {};
    while (!frameExtents(connection, id, extents, sides)) {
        if (waited.elapsed() >= waitMs)
            return {};
        QThread::usleep(1000);
    }
    // In points as Qt gives a window's frame (each side rounded to the nearest).
    const qreal dpr = window->devicePixelRatio();
    return {qRound(sides[0] / dpr), qRound(sides[2] / dpr), qRound(sides[1] / dpr), qRound(sides[3] / dpr)};
}

}  // namespace
#endif

void askFrameMargins(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible())
        return;
    window->setProperty(kAskedFrame, QVariant());
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return;
    // The native window made now (as showing would), its size bounds with it, for the window system
    // to look at: a platform that knows a window's frame before it is shown (offscreen) gives it from
    // then on.
    window->winId();
#ifdef QUILLMOOR_HAVE_XCB
    // Under X11 the window manager gives the frame when it frames the window (after it is shown):
    // asked beforehand.
    if (QWindow* handle = window->windowHandle(); handle && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QMargins asked = requestFrameExtents(handle, 500);
        if (!asked.isNull())
            window->setProperty(kAskedFrame, QVariant::fromValue(asked));
    }
#endif
}

QRect availableArea(const QWidget* window) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeWindow(QWidget* window, const QRect& content) {
    if (!window)
        return;
    // A minimum larger than the screen would undo the placement: the screen wins. A window of fixed
    // size stays fixed, at the size that fits.
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize minimum = window->minimumSize();
    if (minimum.width() > content.width() || minimum.height() > content.height())
        window->setMinimumSize(minimum.boundedTo(content.size()));
    if (fixed && window->maximumSize() != content.size())
        window->setMaximumSize(content.size().expandedTo(window->minimumSize()));
    window->setGeometry(content);
}

void keepOnScreen(QWidget* window) {
    if (window && window->isWindow())
        keeperOf(window);
}

void keepOnScreen(QWidget* window, const QSize& minimum, const QSize& maximum) {
    if (window && window->isWindow())
        keeperOf(window)->setBounds(minimum, maximum);
}

}  // namespace quillmoor::ui
