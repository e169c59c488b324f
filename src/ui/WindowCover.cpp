/*
 * Reports whether an X11 window is fully obscured. The first isCovered call for a window installs
 * a native event filter once, asks the server for that window's visibility changes and records the
 * window as not covered. Later calls read the cached state, which the filter updates through
 * setCovered. setCovered emits changed only when the state flips. Built without XCB, nothing is
 * watched and isCovered returns false.
 */
#include "ui/WindowCover.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#ifdef QUILLMOOR_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace quillmoor::ui {

#ifdef QUILLMOOR_HAVE_XCB
namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

// The server's visibility reports for the watched windows.
class WindowCover::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(WindowCover& cover) : m_cover(cover) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type only marks events sent by another client, so it is masked
        // off before the type is compared.
        if ((event->response_type & 0x7f) == XCB_VISIBILITY_NOTIFY) {
            const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            m_cover.setCovered(visibility->window, visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
        }
        // Returning false lets Qt handle every event as usual.
        return false;
    }

private:
    WindowCover& m_cover;
};
#else
class WindowCover::Filter {};
#endif

WindowCover::WindowCover() = default;

WindowCover& WindowCover::shared() {
    // Created on first use and never destroyed.
    static WindowCover* cover = new WindowCover;
    return *cover;
}

bool WindowCover::isCovered(QWindow* window) {
    if (!window || !window->handle())
        return false;
    const quint32 id = quint32(window->winId());
    const auto found = m_watched.constFind(id);
    // The stored pointer is compared as well, so a new window that reuses an old id is watched
    // afresh.
    if (found != m_watched.cend() && found->window == window)
        return found->covered;
#ifdef QUILLMOOR_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    if (!m_filter) {
        m_filter = new Filter(*this);
        qGuiApp->installNativeEventFilter(m_filter);
    }
    // The server reports visibility changes only to those who ask: the window's own event mask
    // with them added (Qt does not ask for them).
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(connection, id);
    if (xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection, cookie, nullptr)) {
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    // Until the server's first report arrives, the window counts as uncovered.
    m_watched.insert(id, Watched{window, false});
    // The entry is erased only while its pointer reads null, so an entry already replaced by a
    // newer window with the same id is kept.
    connect(window, &QObject::destroyed, this, [this, id] {
        const auto gone = m_watched.constFind(id);
        if (gone != m_watched.cend() && !gone->window)
            m_watched.erase(gone);
    });
#endif
    return false;
}

void WindowCover::setCovered(quint32 windowId, bool covered) {
    const auto found = m_watched.find(windowId);
    if (found == m_watched.end() || found->covered == covered)
        return;
    found->covered = covered;
    if (found->window)
        Q_EMIT changed(found->window);
}

}  // namespace quillmoor::ui

#include "moc_WindowCover.cpp"
