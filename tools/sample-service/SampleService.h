#pragma once
// The local web service: the REST API on 127.0.0.1 with in-memory sample data, a log of every
// request, and faults injected per path. Each area registers its routes from its own
// Routes<Area>.cpp through registerRoutes<Area>().
//
// Threading: the server lives on whatever thread calls listen() (tests use a QThread of their own
// so the client's timers never stall). Handlers run on that thread with the data mutex held; tests
// read the request log and change the data through the locked accessors below.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace quillmoor::sample {

struct Request {
    QByteArray method;
    QByteArray rawPath;  // as sent, percent-encoding kept
    QString path;        // decoded
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;  // names as sent
    QByteArray body;

    QByteArray header(const QByteArray& name) const;  // case-insensitive, empty when absent
    bool hasHeader(const QByteArray& name) const;
    // Parses the body as a JSON object (empty object when it is not one).
    QJsonObject jsonBody() const;
};

struct Response {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QByteArray> chunks;  // when non-empty: sent with chunked transfer encoding, one write each
    QList<std::pair<QByteArray, QByteArray>> headers;

    static Response json(const QJsonObject& object, int status = 200);
    static Response json(const QJsonArray& array, int status = 200);
    static Response error(int status, const QString& message, const char* key = "error");
    static Response raw(int status, QByteArray body, QByteArray contentType = "application/json");
    static Response empty(int status = 204);
};

// How a reply's body goes on the wire.
enum class Framing {
    asRouted,         // a "Content-Length", or the route's own chunks, each in its own write 20 ms apart
    chunkedOneWrite,  // chunked in 8 KB chunks, the whole reply in one write, as a buffering proxy or
                      // a server compressing on the fly sends it
    closeDelimited,   // neither length nor chunks: the body ends where the server closes the connection
};

struct Fault {
    std::optional<int> status;        // replace the status
    std::optional<QByteArray> body;   // replace the body
    int delayMs = 0;                  // answer late
    bool partialBody = false;         // send half of the body (as sent: compressed, chunked), then close
    bool resetMidBody = false;        // send half of the body, then reset the connection
    // With partialBody or resetMidBody: send this many bytes of the body as it goes on the wire
    // (compressed, chunk sizes and the last chunk included) in place of half of it; a negative count
    // leaves that many bytes off its end. Zero sends the head alone.
    std::optional<qsizetype> cutAtByte;
    std::optional<QByteArray> redirectTo;  // answer `redirectStatus` with this "Location" instead
    int redirectStatus = 307;
    bool dropConnection = false;      // close without answering
    bool dropAfterHandling = false;   // carry the request out, then close without answering
    // Carry the request out, then send these bytes in place of its answer and close (a head cut
    // short, an interim answer and what followed it, anything a server or proxy may send).
    std::optional<QByteArray> rawAnswer;
    bool chunked = false;             // send the body in two chunks (chunked transfer encoding)
    Framing framing = Framing::asRouted;  // how the body goes, when `chunked` is not set
    qsizetype chunkBytes = 8 * 1024;      // the size of each chunk with Framing::chunkedOneWrite
    std::optional<QByteArray> redirectBody;  // the body of a `redirectTo` answer (none by default)
    bool gzip = false;                // send the body gzip-compressed ("Content-Encoding: gzip")
    bool noAnswer = false;            // keep the connection open and never answer
    bool held = false;                // answer only when releaseHeld() is called (a delay that real
                                      // time cannot end while a test samples motion)
    int times = -1;                   // how many requests it applies to (-1 = until cleared)
};

// The in-memory state, in the service's own wire forms. Areas add what they need.
struct Data {
    QJsonArray orders;       // elements of the order list reply
    QJsonArray podOrders;    // print-on-demand orders
    QJsonArray items;        // catalogue items
    QJsonArray users;        // users of every role
    QHash<QString, QByteArray> files;  // uploaded and sample images by path ("/uploads/…")
    QHash<QString, QByteArray> fileTypes;
    QStringList deviceTokens;
    QString adminEmail = QStringLiteral("admin@quillmoor.example");
    QString adminPassword = QStringLiteral("portrait-admin-2026");
    QString sessionToken = QStringLiteral("sample-session-token-7f1d");
    qint64 nextId = 100000;

    // The written replies of the list GETs, each with the revision it was written at, so a long list
    // is written once per change instead of on every poll. `revision` goes up with every request
    // that may change the data (any method but GET and HEAD) and every withData().
    quint64 revision = 0;
    QHash<QString, std::pair<quint64, QByteArray>> listReplies;
};

// A large shop: every list of `data` (orders, print orders, items, users) repeated to `count` records.
void repeatEveryList(Data& data, int count);

// The JSON reply of a list GET named `key`: written when the data changed since it was last written,
// else the bytes written then.
Response listReply(Data& data, const QString& key, const QJsonObject& reply);
Response listReply(Data& data, const QString& key, const QJsonArray& reply);

class SampleServer;

class SampleService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<Response(const Request& request, const QStringList& captures, Data& data)>;

    struct Options {
        QString proxyKey = QStringLiteral("sample-proxy-key-0123456");
        QDateTime now = QDateTime::currentDateTimeUtc();
        bool withSampleData = true;
    };

    explicit SampleService(Options options, QObject* parent = nullptr);
    ~SampleService() override;

    // Listens on 127.0.0.1; port 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString siteRoot() const;  // "http://127.0.0.1:<port>"
    const Options& options() const { return m_options; }

    // Pattern segments "{}" capture one decoded path segment; "{*}" at the end captures the rest.
    void route(const QByteArray& method, const QString& pattern, Handler handler);

    // Request log (thread-safe).
    QList<Request> requests() const;
    void clearRequests();
    // Blocks (polling the caller's event loop) until `count` requests have been logged or time runs out.
    // The time is a guard against a test that would wait for ever, never a measure: a machine busy
    // with other work may take many seconds to carry a few requests.
    bool waitForRequests(qsizetype count, int timeoutMs = 60000) const;

    // Faults (thread-safe). `path` is the decoded request path, matched exactly, e.g. "/api/orders".
    void setFault(const QString& path, const Fault& fault);
    void clearFaults();
    // Sends the answers that `held` faults keep back (thread-safe).
    void releaseHeld();
    // A fault of every connection (thread-safe): the service closes each kept-alive connection
    // `delayMs` after a complete reply on it, like a server with that short a keep-alive time, and
    // from the reply on the connection counts as closed: a request the client sends on it meanwhile
    // crosses the closing and is lost (the connection is reset; the request is neither logged nor
    // carried out). -1 (the default) keeps connections open.
    void setCloseAfterReply(int delayMs);
    // How every reply is sent from now on, as a proxy in front of the service would pass it on
    // (thread-safe): `framing` for every body, gzip-compressed where the client accepts gzip. A
    // fault's own framing and compression win.
    void setReplyForm(Framing framing, bool gzip);
    // A slow link for long lists (thread-safe): the answer of every GET of a list ("/api/orders",
    // "/api/printondemand", "/api/Items", "/api/user") is made at once, as the request arrives, and
    // written `delayMs` later, so writes made meanwhile are answered before it. 0 (the default) writes
    // at once. A fault's own delay or hold wins.
    void setDeliverLate(int delayMs);
    static bool isListRead(const Request& request);

    // Runs `f` with the data locked (thread-safe).
    void withData(const std::function<void(Data&)>& f);

    // Handles one parsed request on the server thread.
    void handle(const Request& request, QTcpSocket* socket);

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    Response dispatch(const Request& request);
    void registerAllRoutes();

    Options m_options;
    quint16 m_port = 0;
    std::unique_ptr<SampleServer> m_server;
    QList<Route> m_routes;
    mutable QMutex m_mutex;  // guards everything below
    Data m_data;
    QList<Request> m_log;
    QHash<QString, Fault> m_faults;
    QList<std::function<void()>> m_held;  // answers kept back; touched on the service's thread only
    int m_closeAfterReplyMs = -1;
    int m_deliverLateMs = 0;
    Framing m_framing = Framing::asRouted;
    bool m_gzip = false;
};

// Route registration of each area (one file each). Each is defined in Routes<Area>.cpp.
void registerCoreRoutes(SampleService& service);       // uploads/files
void registerOrderRoutes(SampleService& service);      // "/api/orders", "/api/order/…"
void registerPrintOnDemandRoutes(SampleService& service);
void registerItemRoutes(SampleService& service);
void registerOrderStatusRoutes(SampleService& service);  // PUT "/api/order/…" status paths
void registerUserRoutes(SampleService& service);       // login, users, block, restrict
void registerDeviceTokenRoutes(SampleService& service);  // "/api/admin/device-token"
void registerTestingRoutes(SampleService& service);    // "/api/testing/…": echo, statuses, chunked replies

// The body of GET "/api/testing/long/{bytes}": `bytes` bytes of text in which every 64-byte line
// names its own offset.
QByteArray longTestBody(qsizetype bytes);
// The same with the filler of each line drawn at random from its offset (it compresses to about half).
QByteArray noisyTestBody(qsizetype bytes);
// `bytes` compressed with deflate: windowBits 31 gives gzip, 15 a zlib stream ("deflate"), -15 raw
// deflate data (zlib's own numbering).
QByteArray compressed(const QByteArray& bytes, int windowBits);

// Fills `data` with the built-in sample data.
void fillSampleData(Data& data, const QDateTime& now, const QString& siteRoot);

}  // namespace quillmoor::sample
