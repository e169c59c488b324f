#include "ui/RemoteImage.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/WireReply.h"
#include "platform/BackgroundWorker.h"
#include "ui/Colors.h"
#include "ui/Symbols.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace quillmoor::ui {

namespace {
constexpr int kCacheKilobytes = 96 * 1024;
// Pictures downloaded and decoded at a time: the bytes of at most this many are held, and one of them
// is decoded at a time on the pictures' lane. Fewer than the connections the transport opens to one
// origin (WireReply::kConnectionsPerOrigin), so that a service call never waits behind pictures.
constexpr int kLoadsAtOnce = 4;
static_assert(kLoadsAtOnce < Http::WireReply::kConnectionsPerOrigin);
constexpr qint64 kReadPiece = 256 * 1024;
// The pieces taken out at a time: small enough that their blocks are reused, warm, from one piece to
// the next (a fresh block for each would fault its pages in on the main thread).
constexpr qint64 kHandedPiece = 64 * 1024;

constexpr auto kPictures = background::Lane::pictures;
// Every download here has someone waiting for it (one whose askers have gone ends at its next
// piece), so its bytes are joined and decoded at the program's own priority: behind the window, a
// 15 MB picture took seconds to show on a busy desktop. What nobody waits for, letting go of a
// refused download's bytes and of the bytes once decoded, stays behind the window.
constexpr auto kShown = background::Urgency::userWaits;

// A download's bytes: counted on the main thread, joined on the pictures' lane (its thread for
// work the user waits for; every piece in turn, then the decode).
struct Received {
    std::shared_ptr<QByteArray> joined = std::make_shared<QByteArray>();  // touched on that lane only
    qint64 size = 0;
    bool refused = false;
    std::optional<QUrl> redirectTo;  // the answer was a redirect to this address

    // Room for a declared length, made on the pictures' lane. Nothing once refused: Qt may still report
    // the headers of a reply it has been told to abort.
    void expect(qint64 declared) {
        if (joined)
            background::post(kPictures, kShown, [joined = joined, declared] { joined->reserve(qsizetype(declared)); });
    }
    // Takes out what has arrived, piece by piece, and hands it over to be joined.
    void take(QNetworkReply& reply) {
        while (joined && reply.bytesAvailable() > 0) {
            QByteArray piece = reply.read(std::min(reply.bytesAvailable(), kHandedPiece));
            if (piece.isEmpty())
                break;
            size += piece.size();
            background::post(kPictures, kShown, [joined = joined, piece = std::move(piece)]() mutable {
                joined->append(piece);
                piece = QByteArray();  // freed here, not where the posted call is destroyed
            });
        }
    }
    // Lets go of what was joined so far (freed on the pictures' lane).
    void refuse() {
        refused = true;
        size = 0;
        if (joined)
            background::disposeLater(kPictures, std::exchange(joined, nullptr));
    }
};
}  // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    static RemoteImageLoader* loader = new RemoteImageLoader;
    return *loader;
}

RemoteImageLoader::RemoteImageLoader(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent), m_manager(manager ? manager : &Http::manager()) {
    m_cache.setMaxCost(kCacheKilobytes);
}

RemoteImageLoader::~RemoteImageLoader() {
    // Downloads still under way end here: nothing would read them any more.
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (!reply)
            continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

std::optional<QImage> RemoteImageLoader::cached(const QUrl& url) const {
    if (const QImage* image = m_cache.object(url.toString(QUrl::FullyEncoded)))
        return *image;
    return std::nullopt;
}

void RemoteImageLoader::clearCache() { m_cache.clear(); }

void RemoteImageLoader::setBounds(const ImageBounds& bounds, int deadlineMs) { m_bounds = std::pair{bounds, deadlineMs}; }

void RemoteImageLoader::load(const QUrl& url, QObject* context, Callback done) {
    if (!done)
        return;
    QPointer<QObject> guard(context);
    if (!url.isValid() || !isFetchableUrl(url)) {
        // Reported on the next turn, like a failed download.
        QTimer::singleShot(0, this, [guard, done = std::move(done)] {
            if (guard)
                done(QImage());
        });
        return;
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage* image = m_cache.object(key)) {
        done(*image);
        return;
    }
    auto& waiters = m_pending[key];
    waiters.append(Waiter{guard, std::move(done)});
    if (waiters.size() > 1)
        return;
    m_waiting.append(url);
    startWaiting();
}

bool RemoteImageLoader::isWanted(const QString& key) const {
    const auto it = m_pending.constFind(key);
    return it != m_pending.constEnd() &&
           std::any_of(it->cbegin(), it->cend(), [](const Waiter& w) { return !w.context.isNull(); });
}

void RemoteImageLoader::startWaiting() {
    // The address asked for last goes first: while a list scrolls, the rows on screen now are the
    // ones asking last. An address whose askers have all gone is dropped without being fetched.
    while (m_loading < kLoadsAtOnce && !m_waiting.isEmpty()) {
        const QUrl url = m_waiting.takeLast();
        const QString key = url.toString(QUrl::FullyEncoded);
        if (isWanted(key))
            start(url, key);
        else
            m_pending.remove(key);
    }
}

void RemoteImageLoader::start(const QUrl& url, const QString& key, std::shared_ptr<Http::RedirectTrail> trail) {
    if (!trail)
        trail = std::make_shared<Http::RedirectTrail>(url);
    ++m_loading;
    const ServiceConfig& config = ServiceConfig::shared();
    const ImageBounds bounds = m_bounds ? m_bounds->first : ImageBounds::from(config);
    const int deadlineMs = m_bounds ? m_bounds->second : config.callDeadlineMs;
    QNetworkRequest request(url);
    request.setTransferTimeout(config.requestTimeoutMs);
    // Redirects are taken below, each target passing the same address rule as the first address
    // (https, or plain http to this computer only); anything else ends the download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    ++m_downloads;
    // Spoken by the program itself, as every service call is: an answer ends where its framing says,
    // and one cut anywhere (inside a chunk's size line too) is cut, never taken whole.
    QNetworkReply* reply = new Http::WireReply(*m_manager, "GET", request, nullptr, false, m_manager);
    m_replies.removeIf([](const QPointer<QNetworkReply>& r) { return r.isNull(); });
    m_replies.append(reply);
    // The bytes are handed over a little at a time: no single large copy here.
    reply->setReadBufferSize(kReadPiece);
    // The bytes are taken as they arrive and counted: a reply beyond the cap (declared or received)
    // or past the deadline is aborted, and only what was received is ever held. They are joined on
    // the pictures' lane (where the picture is decoded and the bytes are freed): the main thread only
    // takes them out in small pieces and hands each over. A download that nobody waits for any more
    // ends at its next piece.
    auto received = std::make_shared<Received>();
    const qint64 maxBytes = bounds.maxBytes;
    const auto refuse = [reply, received] {
        received->refuse();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, received, maxBytes, refuse] {
        if (received->refused)
            return;
        // A redirect's own body is never read: the download ends here and goes on to its target.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (Http::isRedirectStatus(status) && reply->hasRawHeader("Location")) {
            received->redirectTo = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
            refuse();
            return;
        }
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes)
            refuse();
        else if (known && declared > 0)
            received->expect(declared);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, key, received, maxBytes, refuse] {
        if (received->refused)
            return;
        if (!isWanted(key) || received->size + reply->bytesAvailable() > maxBytes)
            refuse();
        else
            received->take(*reply);
    });
    if (deadlineMs > 0)
        QTimer::singleShot(deadlineMs, reply, [reply, refuse] {
            if (!reply->isFinished())
                refuse();
        });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, received, bounds, trail] {
        reply->deleteLater();
        if (const std::optional<QUrl> target = received->redirectTo;
            target && target->isValid() && isFetchableUrl(*target) && isWanted(key) && trail->follow(*target)) {
            --m_loading;
            start(*target, key, trail);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (received->refused || reply->error() != QNetworkReply::NoError ||
            !(status == 0 || (status >= 200 && status < 300)) || !isWanted(key)) {
            received->refuse();
            finish(key, QImage());
            return;
        }
        if (reply->isOpen())
            received->take(*reply);
        // An answer with a length or in chunks arrived whole (the exchange says when it was cut); one
        // that ended with the connection may have been cut anywhere.
        const bool mayBeCut = Http::endsWithTheConnection(*reply);
        // Decoded on the pictures' lane, after the last piece is joined; the bytes are then let go
        // of behind the window.
        background::run(
            kPictures, kShown, this,
            [joined = std::exchange(received->joined, nullptr), bounds, mayBeCut] {
                QByteArray bytes = std::exchange(*joined, QByteArray());
                const auto letGo = qScopeGuard([&bytes] { background::disposeLater(kPictures, std::move(bytes)); });
                if (mayBeCut && endsBeforeItsFormatEnds(bytes))
                    return QImage();
                return decodeBounded(bytes, bounds, true).image;
            },
            [this, key](QImage image) {
                if (!image.isNull())
                    m_cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
                finish(key, image);
            });
    });
}

void RemoteImageLoader::finish(const QString& key, const QImage& image) {
    --m_loading;
    const QList<Waiter> waiters = m_pending.take(key);
    for (const Waiter& w : waiters) {
        if (w.context)
            w.done(image);
    }
    startWaiting();
}

RemoteImageView::RemoteImageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void RemoteImageView::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
    update();
}

void RemoteImageView::setUrl(const QUrl& url) {
    if (url == m_url && m_state != State::Failed)
        return;
    m_url = url;
    m_image = QImage();
    const int generation = ++m_generation;
    if (url.isEmpty()) {
        setState(State::Empty);
        return;
    }
    setState(State::Loading);
    RemoteImageLoader* loader = m_loader ? m_loader : &RemoteImageLoader::shared();
    loader->load(url, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        setState(image.isNull() ? State::Failed : State::Loaded);
    });
}

void RemoteImageView::setContentMode(ContentMode mode) {
    m_mode = mode;
    update();
}

void RemoteImageView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void RemoteImageView::setCircular(bool circular) {
    m_circular = circular;
    update();
}

void RemoteImageView::setPlaceholderSymbol(const QString& name) {
    m_placeholder = name;
    update();
}

void RemoteImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    QPainterPath clip;
    if (m_circular)
        clip.addEllipse(r);
    else
        clip.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
    p.setClipPath(clip);
    if (m_state != State::Loaded) {
        p.fillRect(r, white(0.05));
        const double size = std::min(r.width(), r.height()) * 0.35;
        Symbols::paint(p, r, m_state == State::Failed ? QStringLiteral("photo.badge.exclamationmark") : m_placeholder, white(0.3),
                       std::max(8.0, size));
        return;
    }
    QSizeF s = m_image.size();
    s.scale(r.size(), m_mode == ContentMode::Fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
    p.drawImage(target, m_image);
}

}  // namespace quillmoor::ui

#include "moc_RemoteImage.cpp"
