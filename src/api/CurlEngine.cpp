/*
 * Drives libcurl's multi interface from Qt's event loop, one engine for each network manager.
 * libcurl's socket callback goes through watch(), which makes or toggles a read and a write
 * notifier for each socket, and its timer callback arms one single-shot timer. A notifier or the
 * timer firing calls act(), which hands the event to curl_multi_socket_action and then runs
 * settle(). settle() delivers what touched replies recorded and passes finished transfers to their
 * replies, stopping at once if a reply's signals deleted the engine.
 */
#include "api/CurlEngine.h"

#include <QNetworkAccessManager>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <utility>

// The engine of each manager: libcurl's multi handle, the sockets it asks to be watched, its one timer,
// and the turn in which the replies say what their transfers recorded (WireReply.cpp holds the replies).

namespace quillmoor::Http {

CurlEngine& CurlEngine::of(QNetworkAccessManager& manager) {
    auto* engine = manager.findChild<CurlEngine*>(QStringLiteral("quillmoorTransfers"), Qt::FindDirectChildrenOnly);
    // The engine is found by its object name among the manager's direct children, so only the
    // first call makes one; as the manager's child it is deleted with it.
    return engine ? *engine : *new CurlEngine(&manager);
}

CurlEngine::CurlEngine(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("quillmoorTransfers"));
    static std::once_flag initialised;
    // call_once runs libcurl's global setup only once in the process, before the first multi
    // handle, even when several managers are made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlEngine::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlEngine::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(WireReply::kConnectionsPerOrigin));
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // A timer timeout acts on CURL_SOCKET_TIMEOUT with no mask, so libcurl runs whatever its own
    // timers had due.
    connect(m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlEngine::~CurlEngine() {
    // Replies that outlive the manager end without their transfers.
    const QSet<WireReply*> replies = std::exchange(m_replies, {});
    for (WireReply* reply : replies) {
        if (reply->m_transfer && reply->m_transfer->easy)
            curl_multi_remove_handle(m_multi, reply->m_transfer->easy);
        reply->m_engine = nullptr;
    }
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
        delete it->read;
        delete it->write;
    }
    curl_multi_cleanup(m_multi);
}

curl_socket_t CurlEngine::socketAt(int port) const {
    for (const curl_socket_t socket : m_open) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            continue;
        // The local port is read from the IPv6 or IPv4 address by family and turned from network
        // byte order.
        const int local = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                        : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (local == port)
            return socket;
    }
    return CURL_SOCKET_BAD;
}

void CurlEngine::settle() {
    // The guard turns null when a reply's delivery deletes the engine, and each check then returns
    // without touching a member.
    const QPointer<CurlEngine> alive(this);
    for (;;) {
        // The list is taken whole: replies touched while these deliver are queued for the next
        // round.
        const QList<QPointer<WireReply>> touched = std::exchange(m_touched, {});
        for (const QPointer<WireReply>& reply : touched)
            if (reply) {
                reply->m_touched = false;
                reply->deliver();
                if (!alive)
                    return;
            }
        int left = 0;
        bool ended = false;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            WireReply* reply = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &reply);
            const CURLcode result = message->data.result;
            if (reply && m_replies.contains(reply)) {
                ended = true;
                reply->transferDone(int(result));
                if (!alive)
                    return;
                // After one finished transfer the loop breaks and the outer loop reads libcurl's
                // messages again.
                break;  // the reply's signals may have changed the queue: read it anew
            }
        }
        // Rounds repeat until one delivered nothing new and ended no transfer.
        if (m_touched.isEmpty() && !ended)
            return;
    }
}

void CurlEngine::act(curl_socket_t socket, int mask) {
    int running = 0;
    curl_multi_socket_action(m_multi, socket, mask, &running);
    settle();
}

int CurlEngine::onClose(void* self, curl_socket_t socket) {
    // The socket is forgotten before it closes, so socketAt() never returns a closed descriptor.
    static_cast<CurlEngine*>(self)->m_open.remove(socket);
    return ::close(socket);
}
int CurlEngine::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    static_cast<CurlEngine*>(self)->watch(socket, what);
    return 0;
}
int CurlEngine::onTimer(CURLM*, long ms, void* self) {
    auto* engine = static_cast<CurlEngine*>(self);
    if (ms < 0)
        engine->m_timer->stop();
    else
        engine->m_timer->start(int(std::min<long>(ms, 24L * 3600 * 1000)));
    return 0;
}

void CurlEngine::drop(QSocketNotifier*& notifier) {
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

void CurlEngine::watch(curl_socket_t socket, int what) {
    if (what == CURL_POLL_REMOVE) {
        auto it = m_watched.find(socket);
        if (it != m_watched.end()) {
            drop(it->read);
            drop(it->write);
            m_watched.erase(it);
        }
        return;
    }
    // The first event for a socket makes its entry with no notifiers.
    Watch& w = m_watched[socket];
    const bool in = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool out = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (in && !w.read) {
        w.read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(w.read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
    }
    if (out && !w.write) {
        w.write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
        connect(w.write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    // A notifier already made is disabled when libcurl stops asking for that direction:
    // CURL_POLL_OUT after CURL_POLL_INOUT keeps the read notifier, disabled.
    if (w.read)
        w.read->setEnabled(in);
    if (w.write)
        w.write->setEnabled(out);
}

}  // namespace quillmoor::Http
