#pragma once
// Within the transport only: the record of one libcurl transfer that a reply (WireReply.cpp) and its
// manager's engine (CurlEngine.cpp) share, and the engine that drives the transfers. The rest of the
// program uses WireReply.h.

#include "api/WireReply.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>

#include <curl/curl.h>

class QNetworkAccessManager;
class QSocketNotifier;
class QTimer;

namespace quillmoor::Http {

struct WireReply::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    QByteArray address;
    QByteArray authorities;  // the request's own trusted certificates (PEM), when it has its own
    bool added = false;

    // The answer's head as it comes (interim answers are read and dropped).
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> fields;
    QSet<QByteArray> names;  // lower case
    qsizetype headBytes = 0;
    int headLines = 0;
    bool chunked = false;
    qint64 declared = -1;
    // Its connection is to carry nothing more: what it carried was not one plain answer.
    bool spoiled = false;
    // The last bytes of the body as they came off the connection, framing and all.
    char tail[3] = {};
    int tailSize = 0;
    // How the request went, as its heads went out: to a proxy that passes it on (its address whole
    // in the request line), or through a tunnel asked of a proxy (CONNECT).
    bool forwarded = false;
    bool tunnelAsked = false;
    // The first line a proxy answered a CONNECT with was no HTTP status line (libcurl takes any
    // line for one of a head, and says only that the CONNECT was aborted).
    bool tunnelAnswered = false;
    bool tunnelAnswerNotHttp = false;

    // A head as it goes out: its request line says where it goes.
    void sent(const char* data, size_t size) {
        const QByteArrayView head(data, qsizetype(size));
        const qsizetype lineEnd = head.indexOf('\n');
        const QList<QByteArray> parts = head.first(lineEnd < 0 ? head.size() : lineEnd).trimmed().toByteArray().split(' ');
        if (parts.size() != 3 || !parts[2].startsWith("HTTP/"))
            return;  // not the start of a request's head
        if (parts[0] == "CONNECT")
            tunnelAsked = true;
        else if (parts[1].contains("://"))
            forwarded = true;
    }
    // A line of a head as it came in.
    void received(const char* data, size_t size) {
        if (tunnelAsked && !tunnelAnswered) {
            tunnelAnswered = true;
            tunnelAnswerNotHttp = !QByteArrayView(data, qsizetype(size)).startsWith("HTTP/");
        }
    }

    void took(const char* data, size_t size) {
        for (size_t i = size > 3 ? size - 3 : 0; i < size; ++i) {
            if (tailSize == 3) {
                tail[0] = tail[1];
                tail[1] = tail[2];
                tailSize = 2;
            }
            tail[tailSize++] = data[i];
        }
    }
    // A chunked body that libcurl let end with the connection one byte short of its last line's end
    // (its last chunk and its trailers, then a carriage return and the close): nothing tells that
    // the close was the service's ending, so it is cut, as where any other byte of the frame is missing.
    bool endsOneByteShort() const { return tailSize == 3 && tail[0] == '\r' && tail[1] == '\n' && tail[2] == '\r'; }

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// libcurl's multi interface on Qt's event loop, one for each manager: the manager's pool of
// connections. Every callback of libcurl only records what happened; the replies say it (their
// signals, which may end or start transfers) after libcurl has returned, in settle().
class CurlEngine final : public QObject {
public:
    static CurlEngine& of(QNetworkAccessManager& manager);

    explicit CurlEngine(QObject* parent);
    ~CurlEngine() override;

    void add(WireReply& reply, CURL* easy) {
        m_replies.insert(&reply);
        curl_multi_add_handle(m_multi, easy);
    }
    void remove(WireReply& reply, CURL* easy) {
        m_replies.remove(&reply);
        curl_multi_remove_handle(m_multi, easy);
    }
    void touch(WireReply* reply) {
        if (!reply->m_touched) {
            reply->m_touched = true;
            m_touched.append(reply);
        }
    }

    // The connections' sockets, as libcurl opens and closes them (a connection outlives the transfer
    // that opened it, not the engine).
    void opened(curl_socket_t socket) { m_open.insert(socket); }
    void watchClosing(CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlEngine::onClose);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    }
    // The open socket whose local end is `port`.
    curl_socket_t socketAt(int port) const;

    // Says what the callbacks recorded, and ends the transfers libcurl finished. A reply's signals may
    // end or start anything, the manager and this engine with it: nothing of it is touched after one
    // that deleted it.
    void settle();

    void act(curl_socket_t socket, int mask);

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    static int onClose(void* self, curl_socket_t socket);
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int onTimer(CURLM*, long ms, void* self);

    // A notifier is never deleted while it may be the one that called: disabled now, deleted later.
    static void drop(QSocketNotifier*& notifier);

    void watch(curl_socket_t socket, int what);

    CURLM* m_multi = nullptr;
    QTimer* m_timer = nullptr;
    QHash<curl_socket_t, Watch> m_watched;
    QList<QPointer<WireReply>> m_touched;
    QSet<WireReply*> m_replies;
    QSet<curl_socket_t> m_open;
};

}  // namespace quillmoor::Http
